#pragma once
#include <QWidget>

class TStringGrid;

// Real and mock papers of every subject.
class TFrmStatPaper : public QWidget {
    Q_OBJECT
public:
    explicit TFrmStatPaper(QWidget* parent = nullptr);
    TStringGrid* sg;
};

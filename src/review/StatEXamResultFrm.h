#pragma once
#include <QWidget>

class TStringGrid;

// History of submitted papers.
class TFrmStatEXamResult : public QWidget {
    Q_OBJECT
public:
    explicit TFrmStatEXamResult(QWidget* parent = nullptr);
    TStringGrid* sg;
};

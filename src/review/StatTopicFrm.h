#pragma once
#include <QWidget>

class TStringGrid;

// Question counts per subject and kind.
class TFrmStatTopic : public QWidget {
    Q_OBJECT
public:
    explicit TFrmStatTopic(QWidget* parent = nullptr);
    TStringGrid* sg;
};

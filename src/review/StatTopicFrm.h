#pragma once
#include <QWidget>

class TStringGrid;

// Question counts per subject and kind, and their total.
class TFrmStatTopic : public QWidget {
    Q_OBJECT
public:
    explicit TFrmStatTopic(QWidget* parent = nullptr);
    TStringGrid* sg;

    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
};

#pragma once
#include <QWidget>

class TStringGrid;

// Question counts per subject and kind, and their total.
class TFrmStatTopic : public QWidget {
    Q_OBJECT
public:
    explicit TFrmStatTopic(QWidget* parent = nullptr);

    // Rebuilds the counts; after a failed query the grid is left empty and the error rethrown.
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowHeaders();
    void ShowCounts();
    void ShowEmpty();

private:
    // ---- controls (reached from outside by their object names) ----
    TStringGrid* sg;
};

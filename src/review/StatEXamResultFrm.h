#pragma once
#include <QWidget>

class QLabel;
class QToolButton;
class TRadioGroup;
class TStringGrid;

// History of submitted papers: one row per question kind and submission,
// filtered by subject and kind, with the average accuracy of the listed rows.
class TFrmStatEXamResult : public QWidget {
    Q_OBJECT
public:
    explicit TFrmStatEXamResult(QWidget* parent = nullptr);

    TRadioGroup* gbKM;
    TRadioGroup* gbTestType;
    QLabel* lblAllAccuracyRate;
    QToolButton* sbtnClear;
    TStringGrid* sg;

    void FormShow();
    void gbKMClick();
    void gbTestTypeClick();
    // Refills the list; after a failed query the list and the average are empty,
    // 清空记录 is disabled and the error is rethrown.
    void ShowExamResults();
    void sbtnClearClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowHeaders();
    void FitTimeColumn();
};

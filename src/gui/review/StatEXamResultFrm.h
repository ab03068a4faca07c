#pragma once
#include <QVector>
#include <QWidget>

class QChart;
class QCheckBox;
class QChartView;
class QLabel;
class QTabWidget;
class QToolButton;
class TRadioGroup;
class TStringGrid;

// History of submitted papers: one row per question kind and submission,
// filtered by subject and kind, with the average accuracy of the listed rows and
// their right answers over their questions; beside it the same history by
// sitting (paper, score) and a chart of each day's accuracy, one line per
// question kind of the chosen subject, or per subject under 全部.
class TFrmStatEXamResult : public QWidget {
    Q_OBJECT
public:
    explicit TFrmStatEXamResult(QWidget* parent = nullptr);

    void FormShow();
    void gbKMClick();
    void gbTestTypeClick();
    // Refills the list; after a failed query the list and the average are empty,
    // 清空记录 is disabled and the error is rethrown.
    void ShowExamResults();
    void sbtnClearClick();
    // The sittings of the chosen subject, newest first.
    void ShowSittings();
    // The selected sitting's time: its total and its slowest questions.
    void ShowSittingTime();
    // Asks, then removes the selected sitting with its result rows.
    void sbtnDeleteSittingClick();
    // Each day's accuracy, filtered like the list, with its 7-day average when asked for.
    void ShowChart();
    // The sitting each listed row stands for.
    const QVector<qint64>& SittingIds() const { return m_sittingIds; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowHeaders();
    void FitTimeColumn();
    void ShowAll();
    QVector<qint64> m_sittingIds;

private:
    // ---- controls (reached from outside by their object names) ----
    TRadioGroup* gbKM;
    TRadioGroup* gbTestType;
    QLabel* lblAllAccuracyRate;
    QLabel* lblQuestionAccuracyRate;
    QCheckBox* ckbMovingAverage;
    QToolButton* sbtnClear;
    TStringGrid* sg;
    QTabWidget* tabs;
    TStringGrid* sgSitting;
    QToolButton* sbtnDeleteSitting;
    QLabel* lblSittingTime;
    QChartView* chartView;
    QLabel* lblChartEmpty;
};

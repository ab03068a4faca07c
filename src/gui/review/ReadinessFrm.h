#pragma once
// 备考评估: for each of the four subjects, the sentence that says what score the
// last 30 days' accuracy points to on a real paper, and a chart of that estimate
// week by week beside the pass line. A view over review/Readiness.

#include "review/Readiness.h"

#include <QVector>
#include <QWidget>

class QChartView;
class QLabel;

class TFrmReadiness : public QWidget {
    Q_OBJECT
public:
    explicit TFrmReadiness(QWidget* parent = nullptr);

    // Reads the log and the papers again as of today; after a failed read the
    // sentences and charts are empty and the error is rethrown.
    void FormShow();
    // Shows reports made elsewhere (one per subject, in subject order).
    void ShowReports(const QVector<Readiness::Report>& reports);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showChart(int index, const Readiness::Report& report);

    // ---- controls (reached from outside by their object names) ----
    QLabel* lblSentence[4];
    QChartView* chartView[4];
};

#pragma once
#include "practice/Paper.h"
#include "review/WeakLaws.h"

#include <QWidget>

class QChartView;
class QLabel;
class QToolButton;
class TRadioGroup;
class TStringGrid;

// 薄弱法律: per subject, the laws cited by the questions answered, weakest first
// (accuracy, answers, last practised), with a bar chart of their accuracy; laws
// answered fewer than five times apart under 数据不足. 练习 asks for a paper of
// the chosen law's questions, weak ones first.
class TFrmWeakLaws : public QWidget {
    Q_OBJECT
public:
    explicit TFrmWeakLaws(QWidget* parent = nullptr);

    // Refills the lists and the chart for the chosen subject.
    void ShowLaws();
    // The law of the chosen row (of either list) as a paper; tells the user when
    // it has no question on a shown paper.
    void sbtnPracticeClick();
    // The subject chosen, 1..4.
    int subject() const;

signals:
    void practiceRequested(const Paper& paper, const QString& caption);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill(TStringGrid* grid, const QVector<WeakLaws::Row>& rows);
    void showChart(const QVector<WeakLaws::Row>& rows);
    QString chosenLaw() const;

    TRadioGroup* gbKM;
    TStringGrid* sg;
    QLabel* lblScarce;
    TStringGrid* sgScarce;
    QChartView* chartView;
    QLabel* lblEmpty;
    QToolButton* sbtnPractice;
    TStringGrid* m_chosenGrid = nullptr; // the list a row was last chosen in
    QVector<WeakLaws::Row> m_ranked;     // as listed in sg
    QVector<WeakLaws::Row> m_scarce;     // as listed in sgScarce
};

/*
 * Shows one readiness report per subject in a two-by-two grid of group boxes, each holding a
 * wrapped sentence and a chart of weekly expected scores against the pass line. Whenever the
 * program shows the window, FormShow reads the reports again as of today and hands them to
 * ShowReports. ShowReports fills the four panels in subject order and pads missing reports with
 * empty ones. showChart replaces each panel's chart as a whole, so nothing from an earlier report
 * stays behind.
 */
#include "review/ReadinessFrm.h"

#include "bank/Vocabulary.h"
#include "widgets/Dialogs.h"
#include "widgets/EscapeCloses.h"
#include "widgets/FormFrame.h"

#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QDateTimeAxis>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineSeries>
#include <QShowEvent>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace {
// A day's point is placed at its noon.
QDateTime noonOf(const QDate& day) {
    return day.startOfDay().addSecs(12 * 3600);
}

QString weekLabel(const Readiness::Week& w) {
    const QString day = w.last.toString(QStringLiteral("yyyy-MM-dd"));
    // A week with too few answers shows its answer count in place of a score range.
    if (!w.estimate.enough)
        return QStringLiteral("截至 %1 的近%2天：数据不足（作答 %3 题）")
            .arg(day)
            .arg(Readiness::kWindowDays)
            .arg(w.estimate.answers);
    return QStringLiteral("截至 %1 的近%2天：预计 %3 分（%4–%5），作答 %6 题")
        .arg(day)
        .arg(Readiness::kWindowDays)
        .arg(Readiness::pointsText(w.estimate.expected), Readiness::pointsText(w.estimate.low),
             Readiness::pointsText(w.estimate.high))
        .arg(w.estimate.answers);
}
} // namespace

TFrmReadiness::TFrmReadiness(QWidget* parent) : QWidget(parent, Qt::Window) {
    EscapeCloses::Install(this);
    setObjectName(QStringLiteral("FrmReadiness"));
    setWindowTitle(QStringLiteral("备考评估"));
    resize(1100, 700);
    InitFormFrame(this);
    auto* grid = new QGridLayout(this);
    const QVector<Subject>& subjects = Vocabulary::subjects();
    // Indexes subjects[0..3], so Vocabulary must list at least four subjects. Panel i sits at row
    // i / 2 and column i % 2.
    for (int i = 0; i < 4; ++i) {
        auto* box = new QGroupBox(Vocabulary::subjectName(subjects[i]), this);
        auto* l = new QVBoxLayout(box);
        lblSentence[i] = new QLabel(box);
        lblSentence[i]->setObjectName(QStringLiteral("lblSentence%1").arg(i + 1));
        lblSentence[i]->setTextFormat(Qt::PlainText);
        lblSentence[i]->setWordWrap(true);
        chartView[i] = new QChartView(new QChart, box);
        chartView[i]->setObjectName(QStringLiteral("chartView%1").arg(i + 1));
        chartView[i]->setRenderHint(QPainter::Antialiasing);
        chartView[i]->setMinimumHeight(160);
        l->addWidget(lblSentence[i]);
        l->addWidget(chartView[i], 1);
        grid->addWidget(box, i / 2, i % 2);
    }
    FitToScreen(this);
}

void TFrmReadiness::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only a show the program asks for reloads; a window restored by the window system keeps its
    // panels.
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TFrmReadiness::FormShow() {
    try {
        ShowReports(Readiness::Reports(QDate::currentDate(), Readiness::PassShare()));
    } catch (...) {
        // No estimate of an earlier showing or another bank stays behind.
        ShowReports({});
        // Rethrown after the clearing, so the caller still receives the failure.
        throw;
    }
}

void TFrmReadiness::ShowReports(const QVector<Readiness::Report>& reports) {
    for (int i = 0; i < 4; ++i) {
        // Past the end of reports, the label becomes empty and the chart gets a
        // default-constructed Report.
        const Readiness::Report report = i < reports.size() ? reports[i] : Readiness::Report{};
        lblSentence[i]->setText(i < reports.size() ? report.sentence() : QString());
        showChart(i, report);
    }
}

void TFrmReadiness::showChart(int index, const Readiness::Report& report) {
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    // The view takes the new chart before the old one is deleted, so it never holds a freed chart.
    // Deleting the old chart also frees the series and axes it owns.
    QChart* old = chartView[index]->chart();
    chartView[index]->setChart(chart);
    delete old;
    // A subject without a paper or without weeks keeps an empty chart with no axes.
    if (!report.hasPaper || report.weeks.isEmpty())
        return;
    auto* x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("MM-dd"));
    // Pads three days on each side of the first and last week ends: weeks ending on days D and
    // D+21 give a range from noon of D−3 to noon of D+24.
    x->setRange(noonOf(report.weeks.first().last.addDays(-3)), noonOf(report.weeks.last().last.addDays(3)));
    // One tick per week, capped at 7.
    x->setTickCount(int(qMin<qsizetype>(report.weeks.size(), 7)));
    auto* y = new QValueAxis;
    y->setRange(0, report.full);
    y->applyNiceNumbers(); // round ticks up to full marks or a little above
    y->setLabelFormat(QStringLiteral("%g"));
    y->setTitleText(QStringLiteral("分"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);

    // Weeks without enough answers have no point: the line joins the weeks that have one.
    auto* expected = new QLineSeries;
    expected->setName(QStringLiteral("预计得分（按近%1天）").arg(Readiness::kWindowDays));
    expected->setPointsVisible(true);
    QStringList labels;
    for (const Readiness::Week& w : report.weeks)
        if (w.estimate.enough) {
            expected->append(double(noonOf(w.last).toMSecsSinceEpoch()), w.estimate.expected);
            // A label is added only together with a point, so label k belongs to point k of the
            // series.
            labels << weekLabel(w);
        }
    auto* pass = new QLineSeries;
    pass->setName(QStringLiteral("及格线 %1 分").arg(Readiness::pointsText(report.passLine)));
    // The pass line is a two-point horizontal segment spanning the same padded range as the x
    // axis.
    pass->append(double(noonOf(report.weeks.first().last.addDays(-3)).toMSecsSinceEpoch()), report.passLine);
    pass->append(double(noonOf(report.weeks.last().last.addDays(3)).toMSecsSinceEpoch()), report.passLine);
    // attachAxis needs the series to be in the chart already, so addSeries comes first.
    for (QLineSeries* s : {expected, pass}) {
        chart->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    }
    expected->setColor(QColor(0x20, 0x9f, 0xdf));
    QPen pen(QColor(0xbf, 0x59, 0x3e));
    pen.setStyle(Qt::DashLine);
    pen.setWidth(2);
    pass->setPen(pen);
    // Captures labels by value and finds the point whose x is nearest the pointer. With points at
    // noon of days 1 and 8 and the pointer at day 6, the day-8 point wins. The text is
    // HTML-escaped because a tooltip may be read as rich text.
    connect(expected, &QLineSeries::hovered, expected, [expected, labels](const QPointF& at, bool state) {
        if (!state) {
            QToolTip::hideText();
            return;
        }
        const QList<QPointF> points = expected->points();
        int best = -1;
        for (int i = 0; i < points.size(); ++i)
            if (best < 0 || qAbs(points[i].x() - at.x()) < qAbs(points[best].x() - at.x()))
                best = i;
        // The bounds check covers an empty series, where best stays -1.
        if (best >= 0 && best < labels.size())
            QToolTip::showText(QCursor::pos(), labels[best].toHtmlEscaped());
    });
}

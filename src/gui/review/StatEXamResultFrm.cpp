/*
 * Builds the exam-history window: subject and kind filters above three tabs. The tabs hold a
 * per-row result grid with two accuracy figures, a per-sitting grid with timing and delete, and a
 * daily accuracy chart. Every programmatic show, filter click, clear and delete goes through
 * ShowAll, which refills all three views from the store using the filters' current texts.
 * m_sittingIds mirrors the sitting grid's data rows, so grid row r (r ≥ 1) is sitting
 * m_sittingIds[r - 1]. Clear and delete change the bank before the views are read again.
 */
#include "review/StatEXamResultFrm.h"
#include "widgets/EscapeCloses.h"

#include "bank/Vocabulary.h"
#include "review/RadioGroup.h"
#include "review/DailyTrend.h"
#include "review/ReviewQueries.h"
#include "widgets/SGridHelper.h"
#include "widgets/Dialogs.h"
#include "widgets/StringGrid.h"
#include "bank/AnswerLog.h"
#include "bank/Sittings.h"
#include "review/SittingTime.h"
#include "text/StringHelper.h"
#include "bank/BankTransaction.h"
#include "bank/SqliteHelper.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCursor>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QTabWidget>
#include <QToolTip>
#include <QValueAxis>

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Header text and starting width of the result columns. The count 7 is also written out in the
// constructor and ShowHeaders, so those must change with this table.
const struct {
    const char* header;
    int width;
} kColumns[] = {{"学习时间", 130}, {"考试科目", 130}, {"试题类型", 100}, {"试题数量", 70},
                {"答对数量", 70},  {"答错数量", 70},  {"正确率%", 70}};

const struct {
    const char* header;
    int width;
} kSittingColumns[] = {{"学习时间", 130}, {"考试科目", 130}, {"试卷", 200}, {"得分/满分", 90}, {"正确率%", 70}, {"用时", 90}};
// Derived from the table, so the sitting loops follow its length.
constexpr int kSittingColumnCount = int(sizeof(kSittingColumns) / sizeof(kSittingColumns[0]));

// The filter item as the store's argument: "全部" means any.
QString filterArg(const QString& item) {
    // An empty QString stands for no filter; the chart chooses its lines per subject on that empty
    // value.
    return item == ReviewQueries::AllItem() ? QString() : item;
}
} // namespace

TFrmStatEXamResult::TFrmStatEXamResult(QWidget* parent) : QWidget(parent) {
    EscapeCloses::Install(this);
    setObjectName(QStringLiteral("FrmStatEXamResult"));
    setWindowTitle(QStringLiteral("学习成绩分析"));
    resize(688, 512);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);

    // Item 0 of each filter is AllItem and is checked below, so both filters start unfiltered; the
    // subjects follow in Vocabulary order.
    QStringList subjects{ReviewQueries::AllItem()};
    for (Subject subject : Vocabulary::subjects())
        subjects << Vocabulary::subjectName(subject);
    gbKM = new TRadioGroup(QStringLiteral("考试科目"), 5, subjects, this);
    gbKM->setObjectName(QStringLiteral("gbKM"));
    gbKM->SetItemIndex(0);
    l->addWidget(gbKM);

    QStringList kinds{ReviewQueries::AllItem()};
    for (QuestionKind kind : Vocabulary::kinds())
        kinds << Vocabulary::kindName(kind);
    gbTestType = new TRadioGroup(QStringLiteral("试题类型"), 5, kinds, this);
    gbTestType->setObjectName(QStringLiteral("gbTestType"));
    gbTestType->SetItemIndex(0);
    l->addWidget(gbTestType);

    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("总正确率:"), this);
    caption->setTextFormat(Qt::PlainText);
    row->addWidget(caption);
    lblAllAccuracyRate = new QLabel(QStringLiteral("0"), this);
    lblAllAccuracyRate->setTextFormat(Qt::PlainText);
    lblAllAccuracyRate->setObjectName(QStringLiteral("lblAllAccuracyRate"));
    QFont bold = lblAllAccuracyRate->font();
    bold.setBold(true);
    lblAllAccuracyRate->setFont(bold);
    row->addWidget(lblAllAccuracyRate);
    // Beside the average of the rows: every question weighing the same.
    row->addSpacing(16);
    auto* byQuestions = new QLabel(QStringLiteral("按题数:"), this);
    byQuestions->setTextFormat(Qt::PlainText);
    byQuestions->setToolTip(QStringLiteral("所列记录答对题数之和 ÷ 试题数量之和"));
    row->addWidget(byQuestions);
    lblQuestionAccuracyRate = new QLabel(QStringLiteral("0"), this);
    lblQuestionAccuracyRate->setTextFormat(Qt::PlainText);
    lblQuestionAccuracyRate->setObjectName(QStringLiteral("lblQuestionAccuracyRate"));
    lblQuestionAccuracyRate->setFont(bold);
    row->addWidget(lblQuestionAccuracyRate);
    row->addStretch(1);
    sbtnClear = new QToolButton(this);
    sbtnClear->setObjectName(QStringLiteral("sbtnClear"));
    sbtnClear->setText(QStringLiteral("清空记录"));
    sbtnClear->setMinimumSize(90, 28);
    row->addWidget(sbtnClear);
    l->addLayout(row);

    // A header row plus one data row, which stays even when there are no results.
    sg = new TStringGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(7);
    sg->SetRowCount(2);
    sg->SetFixedRows(1);
    sg->SetRowSelect(true);
    // Set once: a refresh (a filter click) keeps the widths the user dragged.
    for (int c = 0; c < 7; ++c)
        sg->SetColWidth(c, kColumns[c].width);
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->addTab(sg, QStringLiteral("成绩记录"));

    auto* sittingPage = new QWidget(tabs);
    auto* sl = new QVBoxLayout(sittingPage);
    sl->setContentsMargins(0, 0, 0, 0);
    sgSitting = new TStringGrid(sittingPage);
    sgSitting->setObjectName(QStringLiteral("sgSitting"));
    sgSitting->SetColCount(kSittingColumnCount);
    sgSitting->SetRowCount(2);
    sgSitting->SetFixedRows(1);
    sgSitting->SetRowSelect(true);
    for (int c = 0; c < kSittingColumnCount; ++c)
        sgSitting->SetColWidth(c, kSittingColumns[c].width);
    sl->addWidget(sgSitting, 1);
    lblSittingTime = new QLabel(sittingPage);
    lblSittingTime->setObjectName(QStringLiteral("lblSittingTime"));
    lblSittingTime->setTextFormat(Qt::PlainText); // it quotes question texts
    lblSittingTime->setWordWrap(true);
    sl->addWidget(lblSittingTime);
    auto* sittingRow = new QHBoxLayout;
    sittingRow->addStretch(1);
    sbtnDeleteSitting = new QToolButton(sittingPage);
    sbtnDeleteSitting->setObjectName(QStringLiteral("sbtnDeleteSitting"));
    sbtnDeleteSitting->setText(QStringLiteral("删除该次记录"));
    sbtnDeleteSitting->setMinimumSize(100, 28);
    sittingRow->addWidget(sbtnDeleteSitting);
    sl->addLayout(sittingRow);
    tabs->addTab(sittingPage, QStringLiteral("按场次"));

    auto* chartPage = new QWidget(tabs);
    auto* cl = new QVBoxLayout(chartPage);
    cl->setContentsMargins(0, 0, 0, 0);
    ckbMovingAverage = new QCheckBox(QStringLiteral("显示7日平均"), chartPage);
    ckbMovingAverage->setObjectName(QStringLiteral("ckbMovingAverage"));
    ckbMovingAverage->setToolTip(QStringLiteral("每天及其前6天内答对题数之和 ÷ 试题数量之和"));
    cl->addWidget(ckbMovingAverage);
    lblChartEmpty = new QLabel(QStringLiteral("还没有成绩记录：交卷后，这里按天显示正确率的变化。"), chartPage);
    lblChartEmpty->setObjectName(QStringLiteral("lblChartEmpty"));
    lblChartEmpty->setTextFormat(Qt::PlainText);
    lblChartEmpty->setAlignment(Qt::AlignCenter);
    cl->addWidget(lblChartEmpty);
    chartView = new QChartView(new QChart, chartPage);
    chartView->setObjectName(QStringLiteral("chartView"));
    chartView->setRenderHint(QPainter::Antialiasing);
    cl->addWidget(chartView, 1);
    tabs->addTab(chartPage, QStringLiteral("正确率走势"));
    l->addWidget(tabs, 1);

    // Each handler runs through Guarded. The checkbox only redraws the chart; it does not touch
    // the grids.
    connect(gbKM, &TRadioGroup::clicked, this, [this] { Guarded([this] { gbKMClick(); }); });
    connect(gbTestType, &TRadioGroup::clicked, this, [this] { Guarded([this] { gbTestTypeClick(); }); });
    connect(sbtnClear, &QToolButton::clicked, this, [this] { Guarded([this] { sbtnClearClick(); }); });
    connect(ckbMovingAverage, &QCheckBox::toggled, this, [this] { Guarded([this] { ShowChart(); }); });
    connect(sbtnDeleteSitting, &QToolButton::clicked, this, [this] { Guarded([this] { sbtnDeleteSittingClick(); }); });
    // A click on a sitting shows that sitting's time below the grid.
    connect(sgSitting, &TStringGrid::cellClicked, this, [this] { Guarded([this] { ShowSittingTime(); }); });
}

void TFrmStatEXamResult::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window restored from the task bar was not hidden; only a real showing rebuilds.
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TFrmStatEXamResult::FormShow() {
    // FormShow and both filter clicks do the same thing: refill every view with the current filter
    // texts.
    ShowAll();
}
void TFrmStatEXamResult::gbKMClick() {
    ShowAll();
}
void TFrmStatEXamResult::gbTestTypeClick() {
    ShowAll();
}

void TFrmStatEXamResult::ShowAll() {
    // Each view is refilled even when another one fails; the first error is shown.
    std::exception_ptr first;
    // Runs results, then sittings, then the chart. Only the first exception is kept; later ones
    // are dropped once all three have run.
    for (auto show : {&TFrmStatEXamResult::ShowExamResults, &TFrmStatEXamResult::ShowSittings,
                      &TFrmStatEXamResult::ShowChart}) {
        try {
            (this->*show)();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

void TFrmStatEXamResult::ShowHeaders() {
    for (int c = 0; c < 7; ++c)
        sg->SetCell(c, 0, QString::fromUtf8(kColumns[c].header));
}

void TFrmStatEXamResult::FitTimeColumn() {
    // The whole "yyyy-MM-dd hh:mm:ss" text, whatever the skin's font and padding; a
    // column the user made wider stays as it is.
    const int before = sg->ColWidth(0);
    sg->resizeColumnToContents(0);
    // Takes the largest of the previous width, the fitted width and the table's width. For
    // example, previous 150 and fitted 140 keep 150.
    sg->SetColWidth(0, std::max({before, sg->ColWidth(0), kColumns[0].width}));
}

void TFrmStatEXamResult::ShowExamResults() {
    ShowHeaders();
    try {
        // Passes the raw filter texts, AllItem included, whereas Sittings::List receives
        // filterArg's empty string.
        const QVector<ExamResultRow> rows = ReviewQueries::ExamResults(gbKM->ItemText(), gbTestType->ItemText());
        QVector<QStringList> cells;
        cells.reserve(rows.size());
        for (const ExamResultRow& r : rows)
            cells << QStringList{r.satAt, r.subject, r.kind, r.count, r.right, r.wrong, r.accuracy};
        FillGridFromRows(sg, cells, 0, 1);
        FitTimeColumn();
        lblAllAccuracyRate->setText(ReviewQueries::AverageAccuracyText(rows) + QStringLiteral(" %"));
        // Per its tooltip, this figure is summed right answers over summed questions. It differs
        // from a mean of the row rates when the counts differ: rows 1/1 and 5/10 give 6/11 ≈ 54.55
        // here against a mean of 75.
        lblQuestionAccuracyRate->setText(ReviewQueries::QuestionAccuracyText(rows) + QStringLiteral(" %"));
        // Clearing is enabled only after a successful read; the catch disables it again.
        sbtnClear->setEnabled(true);
    } catch (...) {
        // No rows and no average of an earlier filter or bank; nothing to clear that was not read.
        sg->ClearCells();
        ShowHeaders();
        // Back to the header plus one blank row, as at construction.
        sg->SetRowCount(2);
        lblAllAccuracyRate->clear();
        lblQuestionAccuracyRate->clear();
        sbtnClear->setEnabled(false);
        throw;
    }
}

void TFrmStatEXamResult::sbtnClearClick() {
    // Declining the confirmation changes nothing.
    if (!Dialogs::ConfirmYesNo(QStringLiteral("确认"), QStringLiteral("清空后数据无法恢复，真的要清空吗？")))
        return;
    {
        // The sittings go with the rows they stand for.
        BankTransaction t;
        ResultRows::clear(t);
        Sittings::Clear(t);
        t.Commit();
    }
    // Runs after the transaction's block has closed, so the views read the state just committed.
    ShowAll();
    Dialogs::ShowMessage(QStringLiteral("清除记录成功！"));
}

void TFrmStatEXamResult::ShowSittings() {
    // The grid, the id list, the time label and the delete button are reset before the query. A
    // failing List therefore leaves an empty grid, no ids and delete disabled.
    sgSitting->ClearCells();
    m_sittingIds.clear();
    for (int c = 0; c < kSittingColumnCount; ++c)
        sgSitting->SetCell(c, 0, QString::fromUtf8(kSittingColumns[c].header));
    lblSittingTime->clear();
    sgSitting->SetRowCount(2);
    sbtnDeleteSitting->setEnabled(false);
    const QVector<Sittings::Sitting> list = Sittings::List(filterArg(gbKM->ItemText()));
    // At least two rows: no sittings still leave the header and one blank row, and 3 sittings give
    // 4 rows.
    sgSitting->SetRowCount(std::max<int>(2, int(list.size()) + 1));
    for (int i = 0; i < list.size(); ++i) {
        const Sittings::Sitting& s = list[i];
        sgSitting->SetCell(0, i + 1, s.satAt);
        sgSitting->SetCell(1, i + 1, s.subject);
        sgSitting->SetCell(2, i + 1, s.title);
        sgSitting->SetCell(3, i + 1,
                           StringHelper::FloatToStr(s.score) + QLatin1Char('/') + StringHelper::FloatToStr(s.fullMarks));
        sgSitting->SetCell(4, i + 1, QString::number(s.accuracy(), 'f', 2));
        // Ids are appended in list order, which keeps m_sittingIds[i] on grid row i + 1.
        m_sittingIds << s.id;
    }
    // Sittings submitted before answers were logged show no time.
    const QHash<qint64, int> seconds = AnswerLog::SecondsOf(m_sittingIds);
    for (int i = 0; i < m_sittingIds.size(); ++i) {
        const auto found = seconds.constFind(m_sittingIds[i]);
        // A sitting missing from the hash leaves its time column blank.
        if (found != seconds.constEnd())
            sgSitting->SetCell(5, i + 1, SittingTime::DurationText(found.value()));
    }
    sbtnDeleteSitting->setEnabled(!m_sittingIds.isEmpty());
    // The whole time text, as in the list; a wider column stays.
    const int before = sgSitting->ColWidth(0);
    sgSitting->resizeColumnToContents(0);
    sgSitting->SetColWidth(0, std::max({before, sgSitting->ColWidth(0), kSittingColumns[0].width}));
}

void TFrmStatEXamResult::ShowSittingTime() {
    const int row = sgSitting->Row();
    // Row 0 is the header, and a row past the ids is the blank padding row; either one clears the
    // label.
    if (row < 1 || row > m_sittingIds.size()) {
        lblSittingTime->clear();
        return;
    }
    lblSittingTime->setText(SittingTime::Text(SittingTime::Of(m_sittingIds[row - 1])));
}

void TFrmStatEXamResult::sbtnDeleteSittingClick() {
    const int row = sgSitting->Row();
    if (row < 1 || row > m_sittingIds.size())
        return;
    // The prompt names the sitting by the time and paper title shown in its grid row.
    const QString what = sgSitting->Cell(0, row) + QLatin1Char(' ') + sgSitting->Cell(2, row);
    if (!Dialogs::ConfirmYesNo(QStringLiteral("确认"),
                               QStringLiteral("删除这次考试的记录（%1）及其各题型成绩吗？删除后无法恢复。").arg(what)))
        return;
    Sittings::Delete(m_sittingIds[row - 1]);
    // All three views are read again, not only the sitting grid.
    ShowAll();
}

namespace {
// A day's point stands at its noon.
QDateTime noonOf(const QDate& day) {
    return day.startOfDay().addSecs(12 * 3600);
}

// Lines in the order the program names subjects and kinds; names it does not know after them.
QStringList lineOrder(const QStringList& names, DailyTrend::LineBy by) {
    // Orders known names by the program's list, then appends unknown ones in their given order.
    // For example, names {C, A, X} with known order A, B, C give A, C, X.
    QStringList known;
    if (by == DailyTrend::LineBy::Subject)
        for (Subject subject : Vocabulary::subjects())
            known << Vocabulary::subjectName(subject);
    else
        for (QuestionKind kind : Vocabulary::kinds())
            known << Vocabulary::kindName(kind);
    QStringList ordered;
    for (const QString& name : known)
        if (names.contains(name))
            ordered << name;
    for (const QString& name : names)
        if (!known.contains(name))
            ordered << name;
    return ordered;
}

// Shows the label of the point nearest in time to where the pointer is.
void showNearest(const QLineSeries* line, const QStringList& labels, const QPointF& at, bool state) {
    if (!state) {
        QToolTip::hideText();
        return;
    }
    const QList<QPointF> points = line->points();
    int best = -1;
    // Ties keep the earlier point, since only a strictly nearer one replaces best.
    for (int i = 0; i < points.size(); ++i)
        if (best < 0 || qAbs(points[i].x() - at.x()) < qAbs(points[best].x() - at.x()))
            best = i;
    // The escaped label sits in a pre-whitespace paragraph, so a newline, as in the average
    // labels, shows as a line break in the rich-text tooltip.
    if (best >= 0 && best < labels.size())
        QToolTip::showText(QCursor::pos(), QStringLiteral("<p style='white-space:pre'>") +
                                               labels[best].toHtmlEscaped() + QStringLiteral("</p>"));
}
} // namespace

void TFrmStatEXamResult::ShowChart() {
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The old chart goes with its series and axes; the view takes the new one.
    QChart* old = chartView->chart();
    chartView->setChart(chart);
    delete old;
    // One subject: a line per kind; all subjects: a line per subject, so that no
    // day mixes the subjects of one kind into a single point.
    const QString subject = filterArg(gbKM->ItemText());
    const DailyTrend::LineBy by = subject.isEmpty() ? DailyTrend::LineBy::Subject : DailyTrend::LineBy::Kind;
    // Queries the results again with the same raw filter texts as the grid.
    const auto lines = DailyTrend::Lines(ReviewQueries::ExamResults(gbKM->ItemText(), gbTestType->ItemText()), by);
    lblChartEmpty->setVisible(lines.isEmpty());
    // Sittings are read only when there are lines whose day labels need them.
    const QVector<Sittings::Sitting> sittings = lines.isEmpty() ? QVector<Sittings::Sitting>() : Sittings::List(subject);
    auto* x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("yyyy-MM-dd"));
    x->setTitleText(QStringLiteral("日期"));
    auto* y = new QValueAxis;
    y->setRange(0, 100);
    y->setTitleText(QStringLiteral("正确率%（答对题数 ÷ 试题数量）"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    QDate from, to;
    const bool average = ckbMovingAverage->isChecked();
    // Each line keeps its colour whether or not the averages are drawn beside it
    // (the theme would hand the next colour to each average).
    static const QColor colours[] = {QColor(0x20, 0x9f, 0xdf), QColor(0x99, 0xca, 0x53), QColor(0xf6, 0xa6, 0x25),
                                     QColor(0x6d, 0x5f, 0xd5), QColor(0xbf, 0x59, 0x3e)};
    // index counts lines in drawing order, and there are 5 colours, so the sixth line reuses the
    // first colour.
    int index = 0;
    for (const QString& name : lineOrder(lines.keys(), by)) {
        const QVector<DailyTrend::Day>& days = lines[name];
        const QColor colour = colours[index++ % int(std::size(colours))];
        auto* line = new QLineSeries;
        // The legend reads its labels as rich text; a name from the bank is shown as typed.
        line->setName(name.toHtmlEscaped());
        line->setPointsVisible(true);
        QStringList labels;
        for (const DailyTrend::Day& d : days) {
            // x is the day's noon in milliseconds since the epoch, the unit QDateTimeAxis plots.
            line->append(double(noonOf(d.day).toMSecsSinceEpoch()), d.percent());
            labels << DailyTrend::DayLabel(name, d, sittings);
            // from and to collect the earliest and latest day over all lines, averages aside.
            if (!from.isValid() || d.day < from)
                from = d.day;
            if (!to.isValid() || d.day > to)
                to = d.day;
        }
        chart->addSeries(line);
        line->setColor(colour);
        line->attachAxis(x);
        line->attachAxis(y);
        // The series is both the connection's context and the captured pointer, so the connection
        // ends when the old chart deletes its series.
        connect(line, &QLineSeries::hovered, line,
                [line, labels](const QPointF& at, bool state) { showNearest(line, labels, at, state); });
        if (average) {
            auto* mean = new QLineSeries;
            mean->setName((name + QStringLiteral(" 7日平均")).toHtmlEscaped());
            // values is indexed alongside days, so it needs one entry per day.
            const QVector<double> values = DailyTrend::MovingAverage(days, 7);
            QStringList meanLabels;
            for (int i = 0; i < days.size(); ++i) {
                mean->append(double(noonOf(days[i].day).toMSecsSinceEpoch()), values[i]);
                meanLabels << QStringLiteral("%1  %2\n7日平均 %3%")
                                  .arg(days[i].day.toString(QStringLiteral("yyyy-MM-dd")), name,
                                       QString::number(values[i], 'f', 2));
            }
            chart->addSeries(mean);
            // The same colour as its line, dashed.
            QPen pen(line->pen());
            pen.setColor(colour);
            pen.setStyle(Qt::DashLine);
            mean->setPen(pen);
            mean->attachAxis(x);
            mean->attachAxis(y);
            connect(mean, &QLineSeries::hovered, mean,
                    [mean, meanLabels](const QPointF& at, bool state) { showNearest(mean, meanLabels, at, state); });
        }
    }
    // With no lines at all, the axis still shows a range around today.
    if (!from.isValid())
        from = to = QDate::currentDate();
    // A day on each side, so no point sits on the axis ends; one tick per day
    // while they fit, so no two ticks show the same date.
    const qint64 span = from.daysTo(to) + 2;
    x->setRange(noonOf(from.addDays(-1)), noonOf(to.addDays(1)));
    x->setTickCount(int(qMin<qint64>(span + 1, 8)));
    if (span <= 7)
        x->setFormat(QStringLiteral("MM-dd"));
}

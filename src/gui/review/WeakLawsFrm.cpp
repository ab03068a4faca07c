/*
 * Shows one subject's laws ranked by how often their questions were answered correctly, in two
 * grids and a bar chart, and builds a practice paper for a chosen law. ShowLaws fetches a
 * WeakLaws::Of report for the subject picked in the radio group. It writes the ranked rows to sg
 * and the chart, and the rows with too few answers to sgScarce. m_ranked and m_scarce keep those
 * rows in grid order, so a grid's selected row maps back to a law. m_chosenGrid remembers which
 * grid was clicked last. The practice button turns that row's law into a paper, built from a
 * random seed, and emits practiceRequested.
 */
#include "review/WeakLawsFrm.h"

#include "bank/Vocabulary.h"
#include "review/RadioGroup.h"
#include "widgets/Dialogs.h"
#include "widgets/EscapeCloses.h"
#include "widgets/StringGrid.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QRandomGenerator>
#include <QShowEvent>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {
// Header text and width of each grid column, used both when a grid is made and each time it is
// refilled.
const struct {
    const char* header;
    int width;
} kColumns[] = {{"法律", 180}, {"正确率%", 65}, {"作答次数", 65}, {"最近练习", 125}};
// Must equal the number of entries in kColumns; both grids are built and refilled with this many
// columns.
constexpr int kColumnCount = 4;
// The chart's bars: the weakest laws, as many as stay readable.
constexpr int kChartBars = 15;

// A grid with the four headers and a single blank body row, ready for fill.
TStringGrid* newGrid(QWidget* parent, const char* name) {
    auto* g = new TStringGrid(parent);
    g->setObjectName(QLatin1String(name));
    g->SetColCount(kColumnCount);
    g->SetRowCount(2);
    g->SetFixedRows(1);
    g->SetRowSelect(true);
    for (int c = 0; c < kColumnCount; ++c) {
        g->SetColWidth(c, kColumns[c].width);
        g->SetCell(c, 0, QString::fromUtf8(kColumns[c].header));
    }
    g->setMinimumWidth(200);
    return g;
}

// accuracy() is a fraction, as the chart's 0..100 axis also assumes: 0.4567 is shown as "45.7".
QString percent(const WeakLaws::Row& r) {
    return QString::number(r.accuracy() * 100.0, 'f', 1);
}
} // namespace

// Qt::Window makes this a window of its own even when it has a parent.
TFrmWeakLaws::TFrmWeakLaws(QWidget* parent) : QWidget(parent, Qt::Window) {
    EscapeCloses::Install(this);
    setObjectName(QStringLiteral("FrmWeakLaws"));
    setWindowTitle(QStringLiteral("薄弱法律"));
    resize(1000, 600);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);

    QStringList subjects;
    for (Subject s : Vocabulary::subjects())
        subjects << Vocabulary::subjectName(s);
    gbKM = new TRadioGroup(QStringLiteral("考试科目"), 4, subjects, this);
    gbKM->setObjectName(QStringLiteral("gbKM"));
    // The first subject, so subject() starts at 1.
    gbKM->SetItemIndex(0);
    l->addWidget(gbKM);

    lblEmpty = new QLabel(
        QStringLiteral("这一科目还没有引用法律的试题被作答过：练习或考试交卷后，这里按法律列出正确率。"),
        this);
    lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    lblEmpty->setTextFormat(Qt::PlainText);
    lblEmpty->setWordWrap(true);
    l->addWidget(lblEmpty);

    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* lists = new QWidget(split);
    auto* ll = new QVBoxLayout(lists);
    ll->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("按正确率从低到高（作答5次及以上）"), lists);
    caption->setTextFormat(Qt::PlainText);
    ll->addWidget(caption);
    sg = newGrid(lists, "sg");
    ll->addWidget(sg, 3);
    lblScarce = new QLabel(QStringLiteral("数据不足（作答少于%1次）").arg(WeakLaws::kMinAnswers), lists);
    lblScarce->setObjectName(QStringLiteral("lblScarce"));
    lblScarce->setTextFormat(Qt::PlainText);
    ll->addWidget(lblScarce);
    sgScarce = newGrid(lists, "sgScarce");
    ll->addWidget(sgScarce, 1);
    // An empty chart until the first ShowLaws; showChart swaps in a new chart on every refill.
    chartView = new QChartView(new QChart, split);
    chartView->setObjectName(QStringLiteral("chartView"));
    chartView->setRenderHint(QPainter::Antialiasing);
    split->addWidget(lists);
    split->addWidget(chartView);
    // The chart gets the room its law titles need beside the bars.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    split->setSizes({480, 520});
    l->addWidget(split, 1);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    sbtnPractice = new QToolButton(this);
    sbtnPractice->setObjectName(QStringLiteral("sbtnPractice"));
    sbtnPractice->setText(QStringLiteral("练习"));
    sbtnPractice->setToolTip(QStringLiteral("从所选法律的试题中随机组卷，答错过的试题优先"));
    sbtnPractice->setMinimumSize(90, 28);
    row->addWidget(sbtnPractice);
    l->addLayout(row);

    // Until a row is clicked, the practice button reads the ranked list.
    m_chosenGrid = sg;
    connect(gbKM, &TRadioGroup::clicked, this, [this] { Guarded([this] { ShowLaws(); }); });
    for (TStringGrid* g : {sg, sgScarce})
        connect(g, &TStringGrid::cellClicked, this, [this, g] { m_chosenGrid = g; });
    connect(sbtnPractice, &QToolButton::clicked, this, [this] { Guarded([this] { sbtnPracticeClick(); }); });
}

int TFrmWeakLaws::subject() const {
    // Radio index 0..3 maps to subject 1..4.
    return gbKM->ItemIndex() + 1;
}

void TFrmWeakLaws::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window restored from the task bar was not hidden; only a real showing rebuilds.
    if (!event->spontaneous())
        Guarded([this] { ShowLaws(); });
}

void TFrmWeakLaws::ShowLaws() {
    WeakLaws::Report report;
    try {
        report = WeakLaws::Of(subject());
    } catch (...) {
        // Nothing of another subject or an older bank stays on show.
        m_ranked.clear();
        m_scarce.clear();
        fill(sg, {});
        fill(sgScarce, {});
        showChart({});
        sbtnPractice->setEnabled(false);
        throw;
    }
    // Copies of the report kept in grid order, so chosenLaw can map a selected row back to its
    // law.
    m_ranked = report.ranked;
    m_scarce = report.scarce;
    fill(sg, m_ranked);
    fill(sgScarce, m_scarce);
    showChart(report.ranked);
    const bool none = report.ranked.isEmpty() && report.scarce.isEmpty();
    lblEmpty->setVisible(none);
    sbtnPractice->setEnabled(!none);
    // With no ranked rows the scarce list becomes the default, so practice still finds a law
    // there.
    m_chosenGrid = report.ranked.isEmpty() ? sgScarce : sg;
}

void TFrmWeakLaws::fill(TStringGrid* grid, const QVector<WeakLaws::Row>& rows) {
    grid->ClearCells();
    for (int c = 0; c < kColumnCount; ++c)
        grid->SetCell(c, 0, QString::fromUtf8(kColumns[c].header));
    // At least one body row: an empty list shows a header and a single blank row.
    grid->SetRowCount(qMax(2, int(rows.size()) + 1));
    for (int i = 0; i < rows.size(); ++i) {
        const WeakLaws::Row& r = rows[i];
        grid->SetCell(0, i + 1, QStringLiteral("《") + r.law + QStringLiteral("》"));
        grid->SetCell(1, i + 1, percent(r));
        grid->SetCell(2, i + 1, QString::number(r.answered));
        // Only the first 16 characters of the last-practised text are shown.
        grid->SetCell(3, i + 1, r.last.left(16));
    }
    // Row 1 is selected so the practice button has a row to use. With an empty list that row is
    // blank, and chosenLaw returns an empty string for it.
    if (grid->Row() != 1 && grid->RowCount() > 1)
        grid->SetRow(1);
}

void TFrmWeakLaws::showChart(const QVector<WeakLaws::Row>& rows) {
    // QChartView::setChart gives up ownership of the previous chart without deleting it, so the
    // old chart is deleted here after the swap.
    auto* chart = new QChart;
    QChart* old = chartView->chart();
    chartView->setChart(chart);
    delete old;
    chart->setTitle(QStringLiteral("正确率%（答对次数 ÷ 作答次数）"));
    chart->legend()->hide();
    if (rows.isEmpty())
        return;
    auto* set = new QBarSet(QStringLiteral("正确率%"));
    QStringList laws;
    // The weakest at the top: a horizontal chart draws its first category lowest.
    const int n = qMin(kChartBars, int(rows.size()));
    for (int i = n - 1; i >= 0; --i) {
        *set << rows[i].accuracy() * 100.0;
        // Axis labels are read as rich text; a title from the bank is shown as typed.
        laws << (QStringLiteral("《") + rows[i].law + QStringLiteral("》")).toHtmlEscaped();
    }
    auto* series = new QHorizontalBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value"));
    // Labels keep three significant digits, e.g. 45.67 is labelled 45.7.
    series->setLabelsPrecision(3);
    chart->addSeries(series);
    auto* y = new QBarCategoryAxis;
    y->append(laws);
    auto* x = new QValueAxis;
    // A fixed 0 to 100 range, so bar lengths mean the same for every subject.
    x->setRange(0, 100);
    x->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(y, Qt::AlignLeft);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(y);
    series->attachAxis(x);
}

QString TFrmWeakLaws::chosenLaw() const {
    // The vector and the grid are picked by the same test, so grid row 1 maps to index 0 of the
    // vector shown in that grid. A header or blank row gives an empty law.
    const QVector<WeakLaws::Row>& rows = m_chosenGrid == sgScarce ? m_scarce : m_ranked;
    const int at = (m_chosenGrid == sgScarce ? sgScarce : sg)->Row() - 1;
    return at >= 0 && at < rows.size() ? rows[at].law : QString();
}

void TFrmWeakLaws::sbtnPracticeClick() {
    const QString law = chosenLaw();
    if (law.isEmpty()) {
        Dialogs::MessageBox(QStringLiteral("提示"), QStringLiteral("请先在列表中选择一部法律。"),
                            Dialogs::Icon::Information);
        return;
    }
    // A fresh random seed on every click, so pressing the button again can give a different paper
    // for the same law.
    Paper paper =
        WeakLaws::Practice(subject(), law, WeakLaws::kPaperLimit, QRandomGenerator::global()->generate());
    if (paper.isEmpty()) {
        Dialogs::MessageBox(QStringLiteral("提示"),
                            QStringLiteral("《%1》在可练习的试卷中没有试题。").arg(law),
                            Dialogs::Icon::Information);
        return;
    }
    emit practiceRequested(paper, WeakLaws::PaperTitle(law));
}

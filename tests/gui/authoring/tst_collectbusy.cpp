// The analysis while it runs: the grid it leaves is the one the nine passes
// give, whatever the author presses, resets or closes in the middle of it.
#include "support/TestBank.h"
#include "support/FormsFixture.h"
#include "support/Interaction.h"
#include "support/TestMain.h"

#include "authoring/CollectDataFrm.h"
#include "authoring/CollectRules.h"
#include "widgets/Dialogs.h"
#include "widgets/StringGrid.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

using namespace CollectRules;

namespace {
QString samplePage() {
    QFile f(QStringLiteral(LAW_TESTS_DIR "/gui/authoring/data/sample_page.html"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Every stored cell of a grid as "col,row=text", the row count, the fixed rows,
// the counter and the current row.
struct GridState {
    QStringList cells;
    int rows = 0;
    int fixedRows = 0;
    QString counter;
    int current = 0;
};

// The nine passes and the clean-up on a fresh window, one match at a time, as
// the window did before it repainted less often.
GridState describedAnalysis(const QString& page) {
    QMap<QPair<int, int>, QString> cells;
    const QStringList header = HeaderTexts();
    for (int c = 0; c < ColumnCount; ++c)
        cells[{c, 0}] = header[c];
    int rows = 1;
    int fixed = 0;
    QString counter = QStringLiteral("0");
    for (const ExtractPass& pass : ExtractPasses()) {
        const QStringList matches = FindMatches(pass.pattern, page);
        for (int k = 1; k <= matches.size(); ++k) {
            rows = k;
            cells[{0, k}] = QString::number(k);
            cells[{pass.column, k}] = matches[k - 1];
            counter = QString::number(k);
        }
        rows += 2;
        fixed = 1;
    }
    for (int r = 1; r < rows; ++r)
        for (int c : {1, 3, 4, 5, 6, 7, 8, 9, 10})
            cells[{c, r}] = CleanCell(c, cells.value({c, r}));
    GridState s;
    for (auto it = cells.begin(); it != cells.end(); ++it)
        if (!it.value().isEmpty())
            s.cells << QStringLiteral("%1,%2=").arg(it.key().first).arg(it.key().second) + it.value();
    s.cells.sort();
    s.rows = rows;
    s.fixedRows = fixed;
    s.counter = counter;
    s.current = rows - 1;
    return s;
}

GridState stateOf(TFrmCollectData* w) {
    GridState s;
    for (int r = 0; r < control<TStringGrid>(w, "sg")->RowCount() + 200; ++r)
        for (int c = 0; c < ColumnCount; ++c)
            if (!control<TStringGrid>(w, "sg")->Cell(c, r).isEmpty())
                s.cells << QStringLiteral("%1,%2=").arg(c).arg(r) + control<TStringGrid>(w, "sg")->Cell(c, r);
    s.cells.sort();
    s.rows = control<TStringGrid>(w, "sg")->RowCount();
    s.fixedRows = control<TStringGrid>(w, "sg")->FixedRows();
    s.counter = control<QLabel>(w, "lblMsg")->text();
    s.current = control<TStringGrid>(w, "sg")->Row();
    return s;
}

void compareStates(const GridState& actual, const GridState& expected) {
    QCOMPARE(actual.rows, expected.rows);
    QCOMPARE(actual.fixedRows, expected.fixedRows);
    QCOMPARE(actual.counter, expected.counter);
    QCOMPARE(actual.current, expected.current);
    QCOMPARE(actual.cells.size(), expected.cells.size());
    QCOMPARE(actual.cells, expected.cells);
}

// Runs action once, at the given event round of the analysis (a zero timer
// fires once per round), and tells whether the analysis was then running.
class MidAnalysis {
public:
    MidAnalysis(TFrmCollectData* w, int round, std::function<void()> action) : m_w(w) {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this, round, action] {
            if (++m_rounds < round)
                return;
            m_timer.stop();
            m_busy = m_w && m_w->Busy();
            action();
            if (m_w)
                m_w->SetPumpInterval(16); // the rest of the analysis at its usual pace
        });
        m_timer.start();
    }
    bool ranWhileBusy() const { return m_busy; }

private:
    QPointer<TFrmCollectData> m_w;
    QTimer m_timer;
    int m_rounds = 0;
    bool m_busy = false;
};
} // namespace

class TestCollectBusy : public QObject {
    Q_OBJECT

    std::unique_ptr<TestBank> bank;
    std::unique_ptr<TFrmCollectData> w;

    void analyse(const QString& page) {
        control<PageMemo>(w, "memHtml")->setPlainText(page);
        QTest::mouseClick(control<QPushButton>(w, "btnHTML"), Qt::LeftButton);
    }

private slots:
    void init() {
        bank = std::make_unique<TestBank>();
        w = std::make_unique<TFrmCollectData>();
        w->setWindowState(Qt::WindowNoState);
        w->resize(1100, 700);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->SetPumpInterval(0); // input may come in at every match
    }
    void cleanup() {
        w.reset();
        bank.reset();
    }

    // The grid of the faster analysis is the grid of the described passes, cell
    // for cell, with every match repainted and with a repaint per frame.
    void sameGridAsThePasses_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("interval");
        const QString sample = ::samplePage();
        const QString surplus = sample + QStringLiteral("value='A'>&nbsp;&nbsp;多一<br>value='C'>&nbsp;&nbsp;多二<br>"
                                                        "value='C'>&nbsp;&nbsp;多三<br>");
        QTest::newRow("sample page, every match") << sample << 0;
        QTest::newRow("sample page, per frame") << sample << 16;
        QTest::newRow("surplus matches") << surplus << 0;
        QTest::newRow("empty page") << QString() << 0;
    }
    void sameGridAsThePasses() {
        QFETCH(QString, page);
        QFETCH(int, interval);
        w->SetPumpInterval(interval);
        analyse(page);
        compareStates(stateOf(w.get()), describedAnalysis(page));
        QVERIFY(Dialogs::ShownLog().isEmpty());
    }

    // Commands the author may press while the grid fills: none of them reaches the
    // grid or the bank until the analysis is over.
    void inputDuringAnalysis_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("round"); // 90 matches a pass: 150 lies in pass 2, 700 in pass 8
        for (const char* a : {"analyse button", "analyse handler", "numbering", "save single", "save case",
                              "create papers", "import pictures", "right click", "type into the memo"})
            QTest::newRow(a) << QString::fromLatin1(a) << 150;
        // After option E is written: clearing it then would lose the column.
        QTest::newRow("clear E") << QStringLiteral("clear E") << 700;
        QTest::newRow("add row") << QStringLiteral("add row") << 700;
    }
    void inputDuringAnalysis() {
        QFETCH(QString, action);
        QFETCH(int, round);
        const int paper = bank->addPaper(1, QStringLiteral("2004综合法律知识真题"));
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("旧题"), {"a"}, "A", "1", 0,
                          QStringLiteral("p.jpg"));
        w->FillPaperList();
        control<QComboBox>(w, "cbSingleBegin")->setEditText(QStringLiteral("1"));
        control<QComboBox>(w, "cbSingleEnd")->setEditText(QStringLiteral("40"));
        control<QComboBox>(w, "cbCaseBegin")->setEditText(QStringLiteral("1"));
        control<QComboBox>(w, "cbCaseEnd")->setEditText(QStringLiteral("90"));
        const QString page = ::samplePage();
        const GridState expected = describedAnalysis(page);
        Dialogs::QueueAnswer(QStringLiteral("yes")); // any save warning, should one come
        const std::function<void()> act = [&] {
            if (action == QLatin1String("analyse button"))
                QTest::mouseClick(control<QPushButton>(w, "btnHTML"), Qt::LeftButton);
            else if (action == QLatin1String("analyse handler"))
                w->btnHTMLClick();
            else if (action == QLatin1String("add row"))
                QTest::mouseClick(control<QPushButton>(w, "btnSgAddRow"), Qt::LeftButton);
            else if (action == QLatin1String("clear E"))
                QTest::mouseClick(control<QPushButton>(w, "btnClearE"), Qt::LeftButton);
            else if (action == QLatin1String("numbering"))
                QTest::mouseClick(control<QPushButton>(w, "btnExamID"), Qt::LeftButton);
            else if (action == QLatin1String("save single"))
                QTest::mouseClick(control<QPushButton>(w, "btnSingle"), Qt::LeftButton);
            else if (action == QLatin1String("save case"))
                QTest::mouseClick(control<QPushButton>(w, "btnCase"), Qt::LeftButton);
            else if (action == QLatin1String("create papers"))
                QTest::mouseClick(control<QPushButton>(w, "btnCreatePaper"), Qt::LeftButton);
            else if (action == QLatin1String("import pictures"))
                QTest::mouseClick(control<QPushButton>(w, "btnImportPic"), Qt::LeftButton);
            else if (action == QLatin1String("right click")) {
                QTest::mouseClick(control<TStringGrid>(w, "sg")->viewport(), Qt::RightButton, Qt::NoModifier,
                                  control<TStringGrid>(w, "sg")->CellRect(3, 1).center());
                QVERIFY(!control<QMenu>(w, "popGo")->isVisible());
            } else if (action == QLatin1String("type into the memo")) {
                control<PageMemo>(w, "memHtml")->setFocus();
                QTest::keyClicks(control<PageMemo>(w, "memHtml"), QStringLiteral("<b>999."));
            }
        };
        MidAnalysis mid(w.get(), round, act);
        analyse(page);
        QVERIFY(mid.ranWhileBusy());
        compareStates(stateOf(w.get()), expected);
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Single1")), qint64(1));
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_CaseItem1")), qint64(0));
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Paper1")), qint64(1));
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Pic")), qint64(0));
        QCOMPARE(control<PageMemo>(w, "memHtml")->toPlainText(), page);
        QVERIFY(Dialogs::ShownLog().isEmpty());
        // Afterwards the commands work again.
        QVERIFY(control<QPushButton>(w, "btnHTML")->isEnabled() && control<QGroupBox>(w, "gbSaveData")->isEnabled() && control<TStringGrid>(w, "sg")->isEnabled());
        QVERIFY(!control<PageMemo>(w, "memHtml")->isReadOnly());
    }

    void progressWhileAnalysing() {
        bool visible = false, disabled = false;
        int value = -1;
        MidAnalysis mid(w.get(), 400, [&] {
            visible = control<QProgressBar>(w, "pbAnalyse")->isVisible();
            value = control<QProgressBar>(w, "pbAnalyse")->value();
            disabled = !control<QPushButton>(w, "btnHTML")->isEnabled() && !control<QPushButton>(w, "btnSingle")->isEnabled() && control<QPushButton>(w, "btnCleanMemHtml")->isEnabled();
        });
        analyse(::samplePage());
        QVERIFY(mid.ranWhileBusy());
        QVERIFY(visible);
        QVERIFY2(value > control<QProgressBar>(w, "pbAnalyse")->maximum() / 9 * 4 && value < control<QProgressBar>(w, "pbAnalyse")->maximum(),
                 qPrintable(QString::number(value)));
        QVERIFY(disabled);
        QVERIFY(!control<QProgressBar>(w, "pbAnalyse")->isVisible());
    }

    // The reset is the way to stop an analysis: the grid ends as after a reset.
    void resetDuringAnalysis() {
        MidAnalysis mid(w.get(), 300, [&] { QTest::mouseClick(control<QPushButton>(w, "btnCleanMemHtml"), Qt::LeftButton); });
        analyse(::samplePage());
        QVERIFY(mid.ranWhileBusy());
        QCOMPARE(control<TStringGrid>(w, "sg")->RowCount(), 1);
        QCOMPARE(control<TStringGrid>(w, "sg")->StoredCellCount(), 12);
        QVERIFY(control<PageMemo>(w, "memHtml")->toPlainText().isEmpty());
        QVERIFY(control<QLabel>(w, "lblPassCounts")->text().isEmpty());
        QVERIFY(!w->Busy());
        // The next analysis starts from the reset grid.
        control<QPushButton>(w, "btnCleanMemHtml")->click();
        analyse(::samplePage());
        compareStates(stateOf(w.get()), describedAnalysis(::samplePage()));
    }

    // Closing hides the window; the analysis completes behind it.
    void closeDuringAnalysis() {
        MidAnalysis mid(w.get(), 200, [&] { w->close(); });
        analyse(::samplePage());
        QVERIFY(mid.ranWhileBusy());
        QVERIFY(!w->isVisible());
        compareStates(stateOf(w.get()), describedAnalysis(::samplePage()));
    }

    // The window going away in the middle: the analysis ends without touching it.
    void windowDestroyedDuringAnalysis() {
        QPointer<TFrmCollectData> guard(w.get());
        TFrmCollectData* raw = w.release();
        MidAnalysis mid(raw, 200, [raw] { delete raw; });
        control<PageMemo>(raw, "memHtml")->setPlainText(::samplePage());
        raw->btnHTMLClick();
        QVERIFY(mid.ranWhileBusy());
        QVERIFY(guard.isNull());
    }
};

LAW_TEST_MAIN(TestCollectBusy)
#include "tst_collectbusy.moc"

// 薄弱法律 opened from the statistics page: the laws of the chosen subject,
// weakest first, the 数据不足 list apart, titles shown as typed, and 练习
// starting a paper of the chosen law's questions.
#include "support/GuiTest.h"
#include "support/Interaction.h"
#include "support/TestMain.h"

#include "bank/AnswerLog.h"
#include "bank/BankTransaction.h"
#include "main/MainFrm.h"
#include "bank/LawIndex.h"
#include "review/RadioGroup.h"
#include "review/StatFrame.h"
#include "review/WeakLawsFrm.h"
#include "widgets/FrameBar.h"
#include "widgets/StringGrid.h"

#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>

// Registers Paper as a meta-type so QSignalSpy can store the practiceRequested argument in a
// QVariant and value<Paper>() can read it back; init() pairs this with qRegisterMetaType.
Q_DECLARE_METATYPE(Paper)

namespace {
// Collects one column's cells from row 1 downward, skipping row 0; a grid left with a single empty
// data row gives {""}, which is what the checks after a subject switch expect.
QStringList column(TStringGrid* grid, int col) {
    QStringList cells;
    for (int r = 1; r < grid->RowCount(); ++r)
        cells << grid->Cell(col, r);
    return cells;
}
} // namespace

class TestWeakLawsWindow : public GuiTest {
    Q_OBJECT

    QHash<QString, QString> m_law; // question id -> the law it cites

    // Subject 1: questions citing 《公司法》 (answered 1 of 5 right), 《<b>票据法</b>》
    // (3 of 5) and 《证券法》 (twice, both right).
    void fillBank() {
        // Every question of this subject is filed under this one paper, so a practice paper built
        // from a law's questions draws on it alone.
        const int p = bank->addPaper(1, QStringLiteral("2014综合法律知识真题"));
        QVector<AnswerLog::Entry> log;
        const struct {
            const char* law;
            const char* answers;
        } rows[] = {{"公司法", "wwrww"}, {"<b>票据法</b>", "rrwwr"}, {"证券法", "rr"}};
        for (const auto& r : rows) {
            const QString law = QString::fromUtf8(r.law);
            // Each law gets two questions, but only the first (n == 0) receives log entries, so a
            // law's practice paper must still hold both, answered or not.
            for (int n = 0; n < 2; ++n) {
                const int id = bank->addQuestion(
                    "tb_Single1", p, QStringLiteral("依据《%1》第%2条").arg(law).arg(n), {"a", "b"}, "A");
                // Every id is recorded, including the unanswered second question, so
                // practiceStartsThePaper can check that each question in the paper cites the
                // chosen law.
                m_law.insert(QString::number(id), law);
                if (n == 1)
                    continue;
                for (QChar c : QString::fromLatin1(r.answers)) {
                    AnswerLog::Entry e;
                    e.table = QStringLiteral("tb_Single1");
                    e.id = QString::number(id);
                    e.subject = 1;
                    e.right = c == QLatin1Char('r');
                    // One fixed time for every entry; the grid shows it cut to minutes, as
                    // "2024-05-01 09:00".
                    e.at = QStringLiteral("2024-05-01 09:00:00");
                    log << e;
                }
            }
        }
        BankTransaction t;
        // The callback passed here returns std::nullopt for every pair it is given.
        AnswerLog::Append(t, log, [](const auto&, const auto&) { return std::nullopt; });
        // The log is committed before the window opens, so the statistics read the entries written
        // above.
        t.Commit();
    }

    // Opens bar item 4, the statistics page, and clicks its tree item 4; the window is then looked
    // up as a child of the main window, so a failure to open returns null, which the tests check.
    TFrmWeakLaws* openFromStatPage() {
        mainWindow()->show();
        control<TFrameBar>(mainWindow(), "sFrameBar1")->OpenItem(4);
        auto* page = qobject_cast<TFrameStat*>(control<TFrameBar>(mainWindow(), "sFrameBar1")->Frame(4));
        ClickTreeItem(control<QTreeWidget>(page, "sTreeView1"), 4);
        return mainWindow()->findChild<TFrmWeakLaws*>();
    }

private slots:
    // The meta-type is registered before any spy is made, the law index is reset with
    // LawIndex::Forget before the GUI starts, and the bank is filled only after startGui().
    void init() {
        qRegisterMetaType<Paper>();
        LawIndex::Forget();
        startGui();
        fillBank();
    }
    void cleanup() { stopGui(); }

    void listsTheSubjectsLaws() {
        TFrmWeakLaws* w = openFromStatPage();
        QVERIFY(w && w->isVisible());
        QVERIFY(!w->isModal());
        auto* sg = control<TStringGrid>(w, "sg");
        // Weakest first: 20% comes before 60%, and the markup in the title stays literal text
        // rather than being rendered; 《证券法》 appears only in sgScarce.
        QCOMPARE(column(sg, 0), (QStringList{"《公司法》", "《<b>票据法</b>》"}));
        QCOMPARE(column(sg, 1), (QStringList{"20.0", "60.0"}));
        // Column 2 counts answers, not questions: each listed law has 5 log entries on its first
        // question.
        QCOMPARE(column(sg, 2), (QStringList{"5", "5"}));
        QCOMPARE(column(sg, 3), (QStringList{"2024-05-01 09:00", "2024-05-01 09:00"}));
        QCOMPARE(column(control<TStringGrid>(w, "sgScarce"), 0), QStringList{"《证券法》"});
        QVERIFY(!control<QLabel>(w, "lblEmpty")->isVisible());
        // Another subject: nothing answered there.
        control<TRadioGroup>(w, "gbKM")->Button(1)->click();
        QCOMPARE(column(sg, 0), QStringList{""});
        QCOMPARE(column(control<TStringGrid>(w, "sgScarce"), 0), QStringList{""});
        QVERIFY(control<QLabel>(w, "lblEmpty")->isVisible());
        // With no row to pick, 练习 stays disabled.
        QVERIFY(!control<QToolButton>(w, "sbtnPractice")->isEnabled());
    }

    // 练习 on a row of either list: a paper of that law's questions only, started
    // on the main window, which closes this one.
    void practiceStartsThePaper_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("law");
        // Rows count from 1, the first data row below row 0, matching what column() reads.
        QTest::newRow("the weakest") << "sg" << 1 << "公司法";
        QTest::newRow("a title with marks") << "sg" << 2 << "<b>票据法</b>";
        QTest::newRow("数据不足") << "sgScarce" << 1 << "证券法";
    }
    void practiceStartsThePaper() {
        QFETCH(QString, grid);
        QFETCH(int, row);
        QFETCH(QString, law);
        TFrmWeakLaws* w = openFromStatPage();
        QSignalSpy asked(w, &TFrmWeakLaws::practiceRequested);
        auto* g = control<TStringGrid>(w, grid.toLatin1().constData());
        // Focusing the cell alone is not enough; emitting cellClicked lets the window take the
        // selection as if the user had clicked it.
        g->FocusCell(0, row);
        emit g->cellClicked();
        control<QToolButton>(w, "sbtnPractice")->click();
        QCOMPARE(asked.size(), 1);
        const Paper paper = asked[0][0].value<Paper>();
        // Two questions: the law's answered one and its never-answered one.
        QCOMPARE(paper.count(), 2);
        for (const PaperQuestion& q : paper.questions)
            QCOMPARE(m_law.value(q.id), law);
        // The second signal argument is the paper's title: the plain law name, without 《》,
        // followed by 专项练习.
        QCOMPARE(asked[0][1].toString(), law + QStringLiteral("专项练习"));
        // Starting practice hides the window.
        QVERIFY(!w->isVisible());
    }
};

LAW_TEST_MAIN(TestWeakLawsWindow)
#include "tst_weaklawswindow.moc"

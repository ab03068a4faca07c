// The statistics page and its two windows: question counts and the paper list.
#include "support/GuiTest.h"
#include "support/Interaction.h"
#include "support/TestMain.h"

#include "support/FormsFixture.h"
#include "main/MainFrm.h"
#include "widgets/FrameBar.h"
#include "widgets/StringGrid.h"
#include "bank/ResultRows.h"
#include "review/ReadinessFrm.h"
#include "review/WeakLawsFrm.h"
#include "review/StatEXamResultFrm.h"
#include "review/StatFrame.h"
#include "review/StatPaperFrm.h"
#include "review/StatTopicFrm.h"

#include <QTreeWidget>

namespace {
// The 43-underscore separator that the question-count grid shows above its total.
const QString kUnderline = QString(43, QLatin1Char('_'));
// Index of the statistics page in the frame bar.
const int kStatPage = 4;

// Collects one column's cells from row 1 to the end; row 0 holds the headers.
QStringList column(TStringGrid* grid, int col) {
    QStringList cells;
    for (int r = 1; r < grid->RowCount(); ++r)
        cells << grid->Cell(col, r);
    return cells;
}

// Opens the page and then casts its frame; the result is null if that frame is not a TFrameStat.
TFrameStat* openStatPage() {
    control<TFrameBar>(mainWindow(), "sFrameBar1")->OpenItem(kStatPage);
    return qobject_cast<TFrameStat*>(control<TFrameBar>(mainWindow(), "sFrameBar1")->Frame(kStatPage));
}

// A click on a node as the user makes it.
void clickNode(TFrameStat* page, int index) { ClickTreeItem(control<QTreeWidget>(page, "sTreeView1"), index); }
} // namespace

class TestStatistics : public GuiTest {
    Q_OBJECT
private slots:
    void init() {
        startGui();
    }
    void cleanup() {
        stopGui();
    }

    void topicCountQueryLines() {
        const QStringList lines = ResultRows::kindCountQuery().split("\r\n");
        QCOMPARE(lines.size(), 36); // 35 lines, each ended
        QCOMPARE(lines.last(), QString());
        QCOMPARE(
            lines[0],
            QStringLiteral(" select 1 as T, '《综合法律知识》单项选择题' as TopicType, Count(*) as Total "));
        QCOMPARE(lines[1], QStringLiteral(" from tb_Single1 "));
        QCOMPARE(lines[2], QStringLiteral(" union "));
        QCOMPARE(
            lines[3],
            QStringLiteral(" select 2 as T,'《综合法律知识》多项选择题' as TopicType, Count(*) as Total "));
        QCOMPARE(lines[4], QStringLiteral(" from tb_Multi1 "));
        QCOMPARE(lines[27],
                 QStringLiteral(
                     " select 10 as T, '《企业法律顾问实务》单项选择题' as TopicType, Count(*) as Total "));
        QCOMPARE(lines[30],
                 QStringLiteral(
                     " select 11 as T,'《企业法律顾问实务》多项选择题' as TopicType, Count(*) as Total "));
        QCOMPARE(lines[34], QStringLiteral(" from tb_CaseItem4 "));
        QCOMPARE(lines.count(QStringLiteral(" union ")), 11);
    }

    void questionCount_data() {
        QTest::addColumn<bool>("filled");
        QTest::newRow("empty bank") << false;
        QTest::newRow("after inserts") << true;
    }
    // expected[k-1] is the count for kind k. tb_Single2 is kind 4, tb_Multi2 kind 5 and
    // tb_CaseItem4 kind 12, so the filled row expects 3, 1 and 2.
    void questionCount() {
        QFETCH(bool, filled);
        QList<int> expected(12, 0);
        if (filled) {
            const int p2 = bank->addPaper(2, QStringLiteral("2012经济与民商法律知识真题"));
            const int p4 = bank->addPaper(4, QStringLiteral("2012企业法律顾问实务模拟题"));
            for (int i = 0; i < 3; ++i)
                bank->addQuestion("tb_Single2", p2, "s", {"a", "b"}, "A");
            bank->addQuestion("tb_Multi2", p2, "m", {"a", "b"}, "AB");
            // The case texts themselves are not counted. The second topic has no items and adds
            // nothing.
            const int topic = bank->addCaseTopic(4, QStringLiteral("材料")); // case texts are not counted
            bank->addCaseTopic(4, QStringLiteral("材料二"));
            for (int i = 0; i < 2; ++i)
                bank->addQuestion("tb_CaseItem4", p4, "c", {"a", "b"}, "B", "2", topic);
            expected[3] = 3;
            expected[4] = 1;
            expected[11] = 2;
        }
        statTopicWindow()->show();
        TStringGrid* sg = control<TStringGrid>(statTopicWindow(), "sg");
        QCOMPARE(sg->Cell(0, 0), QStringLiteral("ID"));
        QCOMPARE(sg->Cell(1, 0), QStringLiteral("试题类型"));
        QCOMPARE(sg->Cell(2, 0), QStringLiteral("试题数量"));
        QCOMPARE(sg->ColWidth(1), 333);
        // Fifteen rows: the header, twelve kinds, the separator and the total.
        QCOMPARE(sg->RowCount(), 15);
        int total = 0;
        // Row t shows kind t's ID and count; the total sums them, giving 3 + 1 + 2 = 6 when
        // filled.
        for (int t = 1; t <= 12; ++t) {
            QCOMPARE(sg->Cell(0, t), QString::number(t));
            QCOMPARE(sg->Cell(2, t), QString::number(expected[t - 1]));
            total += expected[t - 1];
        }
        QCOMPARE(sg->Cell(1, 1), QStringLiteral("《综合法律知识》单项选择题"));
        QCOMPARE(sg->Cell(1, 12), QStringLiteral("《企业法律顾问实务》案例分析题"));
        QCOMPARE(sg->Cell(1, 13), kUnderline);
        QCOMPARE(sg->Cell(1, 14), QStringLiteral("试题总量：") + QString::number(total));
        // Columns 0 and 2 stay empty in the separator and total rows.
        for (int c : {0, 2})
            QVERIFY(sg->Cell(c, 13).isEmpty() && sg->Cell(c, 14).isEmpty());
    }

    // Counts are taken when the window is shown: a question added while it is open shows only
    // after a hide and show. The rebuild gives 15 rows, not 17.
    void questionCountRebuiltAtEachOpening() {
        statTopicWindow()->show();
        const int p1 = bank->addPaper(1, QStringLiteral("2013综合法律知识真题"));
        bank->addQuestion("tb_Single1", p1, "s", {"a", "b"}, "A");
        QCOMPARE(control<TStringGrid>(statTopicWindow(), "sg")->Cell(1, 14), QStringLiteral("试题总量：0")); // open: unchanged
        statTopicWindow()->hide();
        statTopicWindow()->show();
        QCOMPARE(control<TStringGrid>(statTopicWindow(), "sg")->RowCount(), 15); // the two extra rows do not pile up
        QCOMPARE(control<TStringGrid>(statTopicWindow(), "sg")->Cell(2, 1), QStringLiteral("1"));
        QCOMPARE(control<TStringGrid>(statTopicWindow(), "sg")->Cell(1, 14), QStringLiteral("试题总量：1"));
    }

    void paperListQueryLines() {
        const QStringList lines = ResultRows::paperTitleQuery().split("\r\n");
        QCOMPARE(lines.size(), 16);
        QCOMPARE(lines[0],
                 QStringLiteral(
                     " select 0 as km, Title from tb_Paper1 where isShow = 1  and Title like '%真题%'"));
        QCOMPARE(lines[1], QStringLiteral(" union all "));
        QCOMPARE(lines[6],
                 QStringLiteral(
                     " select 3 as km, Title from tb_Paper4 where isShow = 1  and Title like '%真题%'"));
        QCOMPARE(lines[8],
                 QStringLiteral(
                     " select 4 as km, Title from tb_Paper1 where isShow = 1  and Title like '%模拟%'"));
        QCOMPARE(lines[14],
                 QStringLiteral(
                     " select 7 as km, Title from tb_Paper4 where isShow = 1  and Title like '%模拟%'"));
    }

    // The grid column is the km value: columns 0..3 hold 真题 titles of subjects 1..4 and columns
    // 4..7 hold 模拟 titles. The hidden paper and the subject 3 title with neither word appear
    // nowhere.
    void paperList() {
        bank->addPaper(1, QStringLiteral("2008综合法律知识真题"));
        bank->addPaper(1, QStringLiteral("2009综合法律知识真题"), 1);
        bank->addPaper(1, QStringLiteral("2010综合法律知识真题"), 0); // isReal is not what counts
        bank->addPaper(4, QStringLiteral("企业法律顾问实务模拟一"));
        bank->addPaper(2, QStringLiteral("2011经济真题（隐藏）"), 1, 0);
        bank->addPaper(3, QStringLiteral("企业管理知识练习卷"));
        statPaperWindow()->show();
        TStringGrid* sg = control<TStringGrid>(statPaperWindow(), "sg");
        QCOMPARE(sg->Cell(0, 0), QStringLiteral("【真题】综合法律知识"));
        QCOMPARE(sg->Cell(7, 0), QStringLiteral("【模拟】企业法律顾问实务"));
        const int widths[] = {135, 170, 140, 160, 135, 170, 140, 160};
        for (int c = 0; c < 8; ++c)
            QCOMPARE(sg->ColWidth(c), widths[c]);
        // Rows are the header, the longest column (three titles here) and one blank row: 1 + 3 + 1
        // = 5.
        QCOMPARE(sg->RowCount(), 5);
        QCOMPARE(column(sg, 0),
                 (QStringList{"2008综合法律知识真题", "2009综合法律知识真题", "2010综合法律知识真题", ""}));
        QCOMPARE(column(sg, 7), (QStringList{"企业法律顾问实务模拟一", "", "", ""}));
        for (int c : {1, 2, 3, 4, 5, 6})
            QCOMPARE(column(sg, c), (QStringList{"", "", "", ""}));
    }

    void paperListEdgeTitles() {
        // A title holding both words is listed under both 真题 (column 1) and 模拟 (column 5) of
        // subject 2. The hidden title "真题" is not listed.
        bank->addPaper(2, QStringLiteral("经济真题模拟合卷"));
        bank->addPaper(2, QStringLiteral("真题"), 1, 0);
        statPaperWindow()->show();
        QCOMPARE(control<TStringGrid>(statPaperWindow(), "sg")->RowCount(), 3);
        QCOMPARE(column(control<TStringGrid>(statPaperWindow(), "sg"), 1), (QStringList{"经济真题模拟合卷", ""}));
        QCOMPARE(column(control<TStringGrid>(statPaperWindow(), "sg"), 5), (QStringList{"经济真题模拟合卷", ""}));
        // Reopened after the paper went away: nothing of it is left in any cell.
        bank->exec("delete from tb_Paper2");
        statPaperWindow()->hide();
        statPaperWindow()->show();
        QCOMPARE(control<TStringGrid>(statPaperWindow(), "sg")->RowCount(), 2);
        // With no titles the grid keeps only the header row and one blank row, and holds the eight
        // header cells only.
        QCOMPARE(control<TStringGrid>(statPaperWindow(), "sg")->StoredCellCount(), 8); // the headers only
    }

    void statPageNodes() {
        TFrameStat* page = openStatPage();
        QVERIFY(page);
        QTreeWidget* tv = control<QTreeWidget>(page, "sTreeView1");
        QCOMPARE(tv->topLevelItemCount(), 5);
        QCOMPARE(tv->topLevelItem(0)->text(0), QStringLiteral("01.成绩分析"));
        QCOMPARE(tv->topLevelItem(1)->text(0), QStringLiteral("02.套题统计"));
        QCOMPARE(tv->topLevelItem(2)->text(0), QStringLiteral("03.试题统计"));
        QCOMPARE(tv->topLevelItem(3)->text(0), QStringLiteral("04.备考评估"));
        QCOMPARE(tv->topLevelItem(4)->text(0), QStringLiteral("05.薄弱法律"));
        QCOMPARE(tv->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    void nodesOpenTheirWindows_data() {
        QTest::addColumn<int>("node");
        QTest::newRow("history") << 0;
        QTest::newRow("papers") << 1;
        QTest::newRow("questions") << 2;
        QTest::newRow("readiness") << 3;
        QTest::newRow("weak laws") << 4;
    }
    // Each node must show only its own window, non-modal, with the main window still enabled.
    // Readiness and weak laws are found as children of the main window and may be null before they
    // are made, hence the null test in the loop.
    void nodesOpenTheirWindows() {
        QFETCH(int, node);
        mainWindow()->show();
        TFrameStat* page = openStatPage();
        clickNode(page, node);
        // 备考评估 and 薄弱法律 are made at their first opening, as windows of the main window.
        QWidget* windows[] = {examResultWindow(), statPaperWindow(), statTopicWindow(),
                              mainWindow()->findChild<TFrmReadiness*>(), mainWindow()->findChild<TFrmWeakLaws*>()};
        QVERIFY(windows[node]);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(windows[i] && windows[i]->isVisible(), i == node);
        QVERIFY(!windows[node]->isModal());
        QVERIFY(mainWindow()->isEnabled());
        if (node == 1)
            QVERIFY(statPaperWindow()->isMaximized());
    }

    // A click on a node whose window is open raises it without requerying. Only after the paper
    // window is hidden does a click rebuild it with the new paper.
    void secondClickOnlyRaises() {
        mainWindow()->show();
        TFrameStat* page = openStatPage();
        clickNode(page, 1);
        clickNode(page, 2);
        const int paper = bank->addPaper(1, QStringLiteral("2014综合法律知识真题"));
        bank->addQuestion("tb_Single1", paper, "s", {"a", "b"}, "A");
        for (int node : {1, 2}) {
            // The selection is cleared before each click, so the click selects the node again.
            control<QTreeWidget>(page, "sTreeView1")->clearSelection();
            clickNode(page, node);
        }
        // Both still show the bank as it was when they opened.
        QCOMPARE(control<TStringGrid>(statPaperWindow(), "sg")->Cell(0, 1), QString());
        QCOMPARE(control<TStringGrid>(statTopicWindow(), "sg")->Cell(1, 14), QStringLiteral("试题总量：0"));
        statPaperWindow()->hide();
        clickNode(page, 1);
        QCOMPARE(control<TStringGrid>(statPaperWindow(), "sg")->Cell(0, 1), QStringLiteral("2014综合法律知识真题"));
    }

    // A handler call with a current item but an empty selection must open none of the three
    // windows.
    void clickWithoutSelectionDoesNothing() {
        mainWindow()->show();
        TFrameStat* page = openStatPage();
        control<QTreeWidget>(page, "sTreeView1")->setCurrentItem(control<QTreeWidget>(page, "sTreeView1")->topLevelItem(2));
        control<QTreeWidget>(page, "sTreeView1")->clearSelection();
        page->sTreeView1Click();
        QVERIFY(!statTopicWindow()->isVisible());
        QVERIFY(!examResultWindow()->isVisible());
        QVERIFY(!statPaperWindow()->isVisible());
    }

};

LAW_TEST_MAIN(TestStatistics)
#include "tst_statistics.moc"

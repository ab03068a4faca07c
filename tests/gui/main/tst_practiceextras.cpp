// Beyond fixed papers, in the main window: a random mock paper from the subject
// page, searching the bank (Ctrl+F) and opening what was found, and the wrong
// bank's list with its sorting, its most-missed-first practice and its double click.
#include "support/GuiTest.h"
#include "support/Interaction.h"
#include "support/TestMain.h"

#include "support/FormsFixture.h"
#include "authoring/PaperPdf.h"
#include "bank/BankTransaction.h"
#include "bank/Notes.h"
#include "bank/Sittings.h"
#include "main/KmFrame.h"
#include "main/MainFrm.h"
#include "main/RandomPaperDlg.h"
#include "main/SearchFrm.h"
#include "widgets/FrameBar.h"
#include "review/WrongTestFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace {
const QStringList kOps{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")};

// Opens the frame-bar item for the subject before fetching its frame; subject 1 maps to index 0.
// Returns null when that frame is not a TFrameKm.
QTreeWidget* subjectTree(int subject) {
    // The item is opened first so that the page is the one on show when a test later clicks its
    // tree.
    control<TFrameBar>(mainWindow(), "sFrameBar1")->OpenItem(subject - 1);
    auto* page = qobject_cast<TFrameKm*>(control<TFrameBar>(mainWindow(), "sFrameBar1")->Frame(subject - 1));
    return page ? control<QTreeWidget>(page, "tv") : nullptr;
}

// Acts on the random-paper dialog once it is up; act returns whether to accept.
void onRandomDialog(std::function<bool(TFrmRandomPaper*)> act) {
    // Must be queued before the click that opens the dialog, so that it runs inside the dialog's
    // own event loop and finds the dialog as the active modal widget. If no TFrmRandomPaper is
    // modal at that moment, nothing closes the dialog.
    QTimer::singleShot(0, mainWindow(), [act] {
        auto* d = qobject_cast<TFrmRandomPaper*>(QApplication::activeModalWidget());
        if (!d)
            return;
        // Either button ends the dialog's loop, so the click that opened it can return to the
        // test.
        if (act(d))
            control<QPushButton>(d, "btnOK")->click();
        else
            control<QPushButton>(d, "btnCancel")->click();
    });
}

// Reads only the top-level rows, in their current view order; children under group rows are not
// included.
QStringList column(const QTreeWidget* tv, int c) {
    QStringList out;
    for (int i = 0; i < tv->topLevelItemCount(); ++i)
        out << tv->topLevelItem(i)->text(c);
    return out;
}

// The table name of the question at the attempt's shown index, which tells which kind of question
// is on screen.
QString shownTable() {
    const Attempt& a = mainWindow()->CurrentAttempt();
    return a.question(a.shown()).table;
}
} // namespace

class TestPracticeExtras : public GuiTest {
    Q_OBJECT
private slots:
    // Every test function starts a fresh GUI here and stops it in cleanup, so window state does
    // not carry from one test to the next.
    void init() {
        startGui();
        mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
    }
    void cleanup() { stopGui(); }

    // -1 in the count columns means the dialog's offered counts are kept as they are. The expected
    // range follows the drawn counts: 4/0/2 gives singles 1~4 and cases 5~6, with no
    // multiple-choice section. 50/1/9 draws all 6 singles (1~6), 1 multiple (7~7) and the only 4
    // case items (8~11), and reports the shortage.
    void randomPaperFromTheSubjectPage_data() {
        QTest::addColumn<int>("single");
        QTest::addColumn<int>("multi");
        QTest::addColumn<int>("cases");
        QTest::addColumn<QString>("range");
        QTest::addColumn<bool>("shortage");
        QTest::newRow("the latest real paper's composition")
            << -1 << -1 << -1 << "单项选择题范围：1~3；多项选择题范围：4~5；案例分析题范围：6~7；" << false;
        QTest::newRow("chosen counts") << 4 << 0 << 2 << "单项选择题范围：1~4；案例分析题范围：5~6；" << false;
        QTest::newRow("more than there are")
            << 50 << 1 << 9 << "单项选择题范围：1~6；多项选择题范围：7~7；案例分析题范围：8~11；" << true;
    }
    void randomPaperFromTheSubjectPage() {
        QFETCH(int, single);
        QFETCH(int, multi);
        QFETCH(int, cases);
        QFETCH(QString, range);
        QFETCH(bool, shortage);
        // An older real paper of 3 / 2 / 2 and a mock paper: 6 singles, 2 multiples, 4 case items.
        for (int p = 0; p < 2; ++p) {
            // p == 0 is the real paper (third argument true) and p == 1 the mock. The real paper
            // gets 3 singles, 2 multiples and 2 case items. The mock gets 3, 1 and 2, so the bank
            // holds 6 singles and 4 case items in all.
            const int paper = bank->addPaper(1, p == 0 ? QStringLiteral("真题") : QStringLiteral("模拟"), p == 0);
            for (int i = 0; i < 3; ++i)
                bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("单选"), kOps, QStringLiteral("A"));
            bank->addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("多选"), kOps, QStringLiteral("AB"));
            if (p == 0)
                bank->addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("多选"), kOps, QStringLiteral("AB"));
            // Each paper gets its own case topic, and its two case items hang from that topic id.
            const int topic = bank->addCaseTopic(1, QStringLiteral("案例材料"));
            for (int i = 0; i < 2; ++i)
                bank->addQuestion(QStringLiteral("tb_CaseItem1"), paper, QStringLiteral("案例题"), kOps,
                                  QStringLiteral("B"), QStringLiteral("2"), topic);
        }
        QTreeWidget* tv = subjectTree(1);
        // Row 1 of the subject tree is the random-paper entry; row 0 is the wrong bank.
        QCOMPARE(tv->topLevelItem(1)->text(0), QStringLiteral("随机组卷"));
        // Zeros to start with, so the check below fails if the dialog callback never ran.
        RandomPaper::Counts offered{0, 0, 0};
        // The counts the dialog offers first are read before any spin box is changed. The test
        // expects 3/2/2, which is the one real paper's make-up, not the whole bank's.
        onRandomDialog([&](TFrmRandomPaper* d) {
            offered = d->counts();
            if (single >= 0) {
                control<QSpinBox>(d, "sedSingle")->setValue(single);
                control<QSpinBox>(d, "sedMulti")->setValue(multi);
                control<QSpinBox>(d, "sedCase")->setValue(cases);
            }
            // Wrong-first ordering is chosen in every row. The checks below still expect the
            // sitting to open on question 1, a single.
            control<QRadioButton>(d, "rbWrongFirst")->setChecked(true);
            return true;
        });
        ClickTreeItem(tv, 1);
        QCOMPARE(offered, (RandomPaper::Counts{3, 2, 2}));
        const Attempt& a = mainWindow()->CurrentAttempt();
        QCOMPARE(a.paper().title, QStringLiteral("随机组卷"));
        // The index title lists one "range" section per kind drawn, in the order singles,
        // multiples, cases.
        QCOMPARE(control<QGroupBox>(mainWindow(), "gbIndex")->title(), range);
        QCOMPARE(control<QLabel>(mainWindow(), "lblCurrentPage")->text(), QStringLiteral("当前试卷：《随机组卷》"));
        // The sitting's timer runs once the random paper has started.
        QVERIFY(control<QTimer>(mainWindow(), "Timer1")->isActive());
        QVERIFY(control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText().startsWith(QStringLiteral("1. 单选")));
        // Only the "more than there are" row expects a message box. Its text names the 50
        // requested and the 6 singles on hand.
        QCOMPARE(ShownTexts(QStringLiteral("box")).size(), shortage ? 1 : 0);
        if (shortage)
            QVERIFY(ShownTexts(QStringLiteral("box")).first().contains(QStringLiteral("要求 50 题，现有 6 题")));
    }

    // A page of many papers groups them by real / mock and year, newest year
    // first, the papers' order kept; each paper sat says how often and its best
    // score (sittings of the wrong bank are no paper's); a grouped paper starts
    // like any other, and the page shows a new score after the submission.
    void papersGroupedWithTheirProgress() {
        // Real titles that share a year go under one year group in the given order, so 2015 holds
        // both 2015 papers. A title with no year, such as "真题汇编", lands under "其他", which comes
        // after the years.
        const QStringList real{"2015年真题", "2014年真题", "2015年真题（补考）", "真题汇编"};
        QStringList mock;
        // Odd i gives 2016 and even i gives 2013, so the 2016 group holds mock 1, 3, 5, 7 and 9 in
        // the order they were added.
        for (int i = 1; i <= 10; ++i)
            mock << QStringLiteral("%1年模拟%2").arg(i % 2 ? 2016 : 2013).arg(i);
        for (const QString& title : real + mock) {
            const int paper = bank->addPaper(1, title, real.contains(title));
            bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("题") + title, kOps, "A");
        }
        {
            // All four sittings are written in one transaction and committed together. The third
            // one has wrongBank true, so its 99 must not count toward any paper's best score.
            BankTransaction t;
            for (const auto& [wrongBank, title, score] :
                 {std::tuple{false, "2015年真题", 60.0}, {false, "2015年真题", 78.5}, {true, "2015年真题", 99.0},
                  {false, "2016年模拟1", 30.0}})
                Sittings::Record(t, {QStringLiteral("综合法律知识"), wrongBank, QString::fromUtf8(title), score, 100, 1, 1},
                                 QStringLiteral("2024-05-01 09:00:00"), 0, 0);
            t.Commit();
        }
        // The sittings went straight into the bank after the window was up, so the page is
        // refilled to show them.
        mainWindow()->refreshFromBank();
        QTreeWidget* tv = subjectTree(1);
        // The fixed entries come first, then the real group, then the mock group.
        QCOMPARE(column(tv, 0), (QStringList{"错题库练习", "随机组卷", "真题", "模拟题"}));
        const auto children = [](QTreeWidgetItem* item) {
            QStringList out;
            for (int i = 0; i < item->childCount(); ++i)
                out << item->child(i)->text(0);
            return out;
        };
        QTreeWidgetItem* realGroup = tv->topLevelItem(2);
        QCOMPARE(children(realGroup), (QStringList{"2015年", "2014年", "其他"}));
        QCOMPARE(children(realGroup->child(0)), (QStringList{"2015年真题", "2015年真题（补考）"}));
        QCOMPARE(children(tv->topLevelItem(3)), (QStringList{"2016年", "2013年"}));
        QCOMPARE(children(tv->topLevelItem(3)->child(0)),
                 (QStringList{"2016年模拟1", "2016年模拟3", "2016年模拟5", "2016年模拟7", "2016年模拟9"}));
        // Only the newest real year is open at first.
        QVERIFY(realGroup->isExpanded() && realGroup->child(0)->isExpanded());
        QVERIFY(!realGroup->child(1)->isExpanded() && !tv->topLevelItem(3)->child(0)->isExpanded());
        // Progress text is kept in item data at Qt::UserRole + 11. The expected 2015 text is 2
        // sittings with a best of 78.5, because the 99 from the wrong bank is left out. 2016年模拟1
        // shows its 30 with no decimals. A paper never sat has an empty string.
        const auto progress = [](QTreeWidgetItem* item) { return item->data(0, Qt::UserRole + 11).toString(); };
        QCOMPARE(progress(realGroup->child(0)->child(0)), QStringLiteral("已做 2 次 · 最高 78.5"));
        QCOMPARE(progress(realGroup->child(0)->child(1)), QString());
        QCOMPARE(progress(tv->topLevelItem(3)->child(0)->child(0)), QStringLiteral("已做 1 次 · 最高 30"));
        // Two lines where there is progress, one where there is none.
        QVERIFY(tv->visualItemRect(realGroup->child(0)->child(0)).height() >
                tv->visualItemRect(realGroup->child(0)->child(1)).height());

        // The candidate's opening stays over a refill.
        tv->topLevelItem(3)->child(1)->setExpanded(true);
        // The newest real year starts open. Closing it, and opening 2013 in the mock group, tests
        // whether the candidate's choice wins over the defaults after a refill.
        realGroup->child(0)->setExpanded(false);
        mainWindow()->refreshFromBank();
        // The group item is looked up again after the refill instead of using the pointer taken
        // earlier.
        realGroup = tv->topLevelItem(2);
        QVERIFY(!realGroup->child(0)->isExpanded());
        QVERIFY(tv->topLevelItem(3)->child(1)->isExpanded());

        // Clicking a group opens nothing; clicking a grouped paper starts it.
        const QRect groupRect = tv->visualItemRect(realGroup);
        // No sitting was started earlier in this test, so hasPaper stays false unless the group
        // click opened something.
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, Qt::NoModifier, groupRect.center());
        QVERIFY(!mainWindow()->CurrentAttempt().hasPaper());
        // Child 1 of the mock group is 2013, which was opened above. This gives its first paper a
        // rectangle on screen to click.
        QTreeWidgetItem* paper = tv->topLevelItem(3)->child(1)->child(0);
        QCOMPARE(paper->text(0), QStringLiteral("2013年模拟2"));
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, Qt::NoModifier, tv->visualItemRect(paper).center());
        QCOMPARE(mainWindow()->CurrentAttempt().paper().title, QStringLiteral("2013年模拟2"));
    }

    // A note is kept per question as typed: after a pause, or at once when
    // another question comes; it shows again with its question, is plain text,
    // goes into the PDF with the answers, and stays hidden in a mock exam.
    void notesKeptPerQuestion() {
        // The question ids are turned into strings because Notes::Of takes the table name and the
        // id as text.
        const int paper = bank->addPaper(1, QStringLiteral("笔记卷"));
        const QString q1 = QString::number(
            bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("第一题"), kOps, "A"));
        const QString q2 = QString::number(
            bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("第二题"), kOps, "B"));
        // Row 2 is the only paper, after the wrong-bank and random-paper rows.
        ClickTreeItem(subjectTree(1), 2);
        QCOMPARE(mainWindow()->CurrentAttempt().paper().title, QStringLiteral("笔记卷"));
        auto* note = control<QPlainTextEdit>(mainWindow(), "memNote");
        // The note box stays hidden until the analysis is shown.
        QVERIFY(!note->isVisible());
        control<QPushButton>(mainWindow(), "btnShowAnalysis")->click();
        QVERIFY(note->isVisible());
        // The text contains markup on purpose. It must be stored and shown back as the same plain
        // text, and come out escaped in the PDF HTML.
        const QString first = QStringLiteral("要点<b>一</b>");
        QVERIFY(note->isEnabled());
        note->insertPlainText(first);
        // Saving waits for a pause in typing, so right after the insert nothing is stored yet.
        // QTRY then waits for the delayed save.
        QCOMPARE(Notes::Of("tb_Single1", q1), QString()); // not at every key
        QTRY_COMPARE(Notes::Of("tb_Single1", q1), first);
        control<QPushButton>(mainWindow(), "btnNext")->click();
        // Moving to question 2 shows that question's note, which is empty.
        QCOMPARE(note->toPlainText(), QString());
        note->insertPlainText(QStringLiteral("第二条"));
        control<QPushButton>(mainWindow(), "btnPre")->click();
        // Going back saves q2's note at once, with no pause, which is why a plain QCOMPARE is
        // enough here.
        QCOMPARE(Notes::Of("tb_Single1", q2), QStringLiteral("第二条"));
        QCOMPARE(note->toPlainText(), first);

        // With the answers flag true the HTML carries a "笔记：" section holding the escaped note.
        // With false, no "笔记" text appears at all.
        const QString html = PaperPdf::Prepare(BankEditor::Questions(1, paper), true).html;
        QVERIFY(html.contains(QStringLiteral("笔记：")));
        QVERIFY(html.contains(first.toHtmlEscaped()));
        QVERIFY(!PaperPdf::Prepare(BankEditor::Questions(1, paper), false).html.contains(QStringLiteral("笔记")));

        // A mock exam reveals no note before it is submitted.
        control<QComboBox>(mainWindow(), "cbMode")->setCurrentIndex(1);
        ClickTreeItem(subjectTree(1), 2);
        QVERIFY(mainWindow()->CurrentAttempt().isMock());
        QVERIFY(!note->isVisible());
    }

    void cancellingTheRandomPaperKeepsTheSitting() {
        const int paper = bank->addPaper(1, QStringLiteral("卷"));
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("单选"), kOps, QStringLiteral("A"));
        QTreeWidget* tv = subjectTree(1);
        ClickTreeItem(tv, 2);
        QCOMPARE(mainWindow()->CurrentAttempt().paper().title, QStringLiteral("卷"));
        // The dialog is cancelled, so the current paper "卷" must still be the sitting.
        onRandomDialog([](TFrmRandomPaper*) { return false; });
        ClickTreeItem(tv, 1);
        QCOMPARE(mainWindow()->CurrentAttempt().paper().title, QStringLiteral("卷"));
        // Nothing to draw from at all: said, and the sitting stays.
        onRandomDialog([](TFrmRandomPaper*) { return true; });
        // Subject 2 has no questions. Accepting the dialog there draws nothing, and one message
        // box says so. The cancel above showed none, so the count is 1.
        ClickTreeItem(subjectTree(2), 1);
        QCOMPARE(mainWindow()->CurrentAttempt().paper().title, QStringLiteral("卷"));
        QCOMPARE(ShownTexts(QStringLiteral("box")).size(), 1);
    }

    void searchOpensWhatWasFound() {
        // The hits are made to cover every place the term can appear: plain question text, text
        // with markup around the term, a case topic's material, and an option of a multiple in
        // subject 2. The first question does not contain the term as a whole, so it still matches
        // "要约" inside "与要约无关".
        const int p1 = bank->addPaper(1, QStringLiteral("一卷"));
        const int p2 = bank->addPaper(2, QStringLiteral("二卷"));
        bank->addQuestion(QStringLiteral("tb_Single1"), p1, QStringLiteral("与要约无关"), kOps, QStringLiteral("A"));
        bank->addQuestion(QStringLiteral("tb_Single1"), p1, QStringLiteral("关于<b>要约</b>的说法"), kOps,
                          QStringLiteral("A"));
        const int topic = bank->addCaseTopic(1, QStringLiteral("甲向乙发出要约"));
        bank->addQuestion(QStringLiteral("tb_CaseItem1"), p1, QStringLiteral("案例题"), kOps, QStringLiteral("B"),
                          QStringLiteral("2"), topic);
        bank->addQuestion(QStringLiteral("tb_Multi2"), p2, QStringLiteral("多选"), {QStringLiteral("要约邀请")},
                          QStringLiteral("A"));

        // A sitting behind: keys typed into the search must not answer it.
        QVERIFY(mainWindow()->BeginPractice(1, PaperSelector::Normal, QStringLiteral("一卷")));
        QVERIFY(control<QPushButton>(mainWindow(), "btnA")->isEnabled());
        QTest::keyClick(mainWindow(), Qt::Key_F, Qt::ControlModifier);
        auto* search = mainWindow()->findChild<TFrmSearch*>();
        QVERIFY(search);
        QVERIFY(search->isVisible());
        control<QLineEdit>(search, "edtSearch")->setText(QStringLiteral("要约"));
        // The typed A and the Backspace leave the phrase at "要约". Return then runs the search.
        QTest::keyClick(control<QLineEdit>(search, "edtSearch"), Qt::Key_A);
        QTest::keyClick(control<QLineEdit>(search, "edtSearch"), Qt::Key_Backspace);
        QTest::keyClick(control<QLineEdit>(search, "edtSearch"), Qt::Key_Return);
        QCOMPARE(mainWindow()->CurrentAttempt().answeredCount(), 0);
        QCOMPARE(control<QLabel>(mainWindow(), "lblUserAnswer")->text(), QString());
        QTreeWidget* lv = control<QTreeWidget>(search, "lvResult");
        // Rows come subject by subject in the order they were added. Each match is wrapped in 【】,
        // even inside existing markup, which is kept as it is.
        QCOMPARE(column(lv, 0), (QStringList{"综合法律知识", "综合法律知识", "综合法律知识", "经济与民商法律知识"}));
        QCOMPARE(column(lv, 2), (QStringList{"单选题", "单选题", "案例题", "多选题"}));
        QCOMPARE(column(lv, 3), (QStringList{"与【要约】无关", "关于<b>【要约】</b>的说法", "甲向乙发出【要约】",
                                             "【要约】邀请"}));
        // The count label reports all 4 hits.
        QCOMPARE(control<QLabel>(search, "lblCount")->text(), QStringLiteral("找到 4 题"));

        // A blank search changes nothing.
        control<QLineEdit>(search, "edtSearch")->setText(QStringLiteral("   "));
        control<QPushButton>(search, "btnSearch")->click();
        QCOMPARE(lv->topLevelItemCount(), 4);

        // The case item opens within its subject's found set, on that question.
        emit lv->itemActivated(lv->topLevelItem(2), 0);
        const Attempt& a = mainWindow()->CurrentAttempt();
        QCOMPARE(a.count(), 3);
        QCOMPARE(a.shown(), 2);
        QCOMPARE(shownTable(), QStringLiteral("tb_CaseItem1"));
        QCOMPARE(control<QLabel>(mainWindow(), "lblCurrentPage")->text(), QStringLiteral("当前试卷：《搜索：要约》"));

        // Down from the box reaches the results and Return opens the chosen hit.
        lv->setCurrentItem(nullptr);
        control<QLineEdit>(search, "edtSearch")->setFocus();
        QTest::keyClick(control<QLineEdit>(search, "edtSearch"), Qt::Key_Down);
        QCOMPARE(lv->currentItem(), lv->topLevelItem(0));
        QTest::keyClick(lv, Qt::Key_Down);
        QTest::keyClick(lv, Qt::Key_Return);
        QCOMPARE(mainWindow()->CurrentAttempt().shown(), 1);
        QCOMPARE(mainWindow()->CurrentAttempt().paper().subject, 1);

        // The chosen row's subject is practised from its first question.
        lv->setCurrentItem(lv->topLevelItem(3));
        control<QPushButton>(search, "btnPractice")->click();
        QCOMPARE(mainWindow()->CurrentAttempt().count(), 1);
        QCOMPARE(mainWindow()->CurrentAttempt().paper().subject, 2);
        QCOMPARE(control<QGroupBox>(mainWindow(), "gbIndex")->title(), QStringLiteral("多项选择题范围：1~1；"));

        // With no hits the list and count are empty, and Practice is disabled since no row can be
        // chosen.
        control<QLineEdit>(search, "edtSearch")->setText(QStringLiteral("没有这个词"));
        control<QPushButton>(search, "btnSearch")->click();
        QCOMPARE(lv->topLevelItemCount(), 0);
        QCOMPARE(control<QLabel>(search, "lblCount")->text(), QStringLiteral("找到 0 题"));
        QVERIFY(!control<QPushButton>(search, "btnPractice")->isEnabled());
    }

    void wrongBankListSortsAndStarts() {
        const int paper = bank->addPaper(1, QStringLiteral("甲卷"));
        // Each question is added, then marked wrong with its WrongTimes set straight in its table
        // through SQL. The order of adding is 9, 10, 2 and 1 wrong times.
        auto add = [&](const QString& table, const QString& topic, int times) {
            const int id = bank->addQuestion(table, paper, topic, kOps, QStringLiteral("A"));
            bank->exec(QStringLiteral("update %1 set isWrong = 1, WrongTimes = %2 where id = %3")
                           .arg(table).arg(times).arg(id));
        };
        add(QStringLiteral("tb_Single1"), QStringLiteral("单选九"), 9);
        add(QStringLiteral("tb_Single1"), QStringLiteral("单选十"), 10);
        add(QStringLiteral("tb_Multi1"), QStringLiteral("多选二"), 2);
        add(QStringLiteral("tb_Single1"), QStringLiteral("单选一"), 1);

        QTreeWidget* lv = nullptr;
        QStringList listed, byTimes, byKind;
        bool closedFirst = false;
        // Queued before the wrong-bank click, so it runs inside the modal wrong-test window. The
        // list must start hidden and empty, and it fills only when btnShowList is pressed.
        QTimer::singleShot(0, wrongTestWindow(), [&] {
            closedFirst = !control<QTreeWidget>(wrongTestWindow(), "lvWrong")->isVisible() && control<QTreeWidget>(wrongTestWindow(), "lvWrong")->topLevelItemCount() == 0;
            control<QToolButton>(wrongTestWindow(), "btnShowList")->click();
            lv = control<QTreeWidget>(wrongTestWindow(), "lvWrong");
            // The list shows singles before multiples, keeping their order of adding within a
            // kind: 单选九, 单选十, 单选一, 多选二.
            listed = column(lv, 1);
            // The times column must sort as numbers. As text, descending order would give 9, 2,
            // 10, 1 instead of 10, 9, 2, 1.
            lv->sortByColumn(2, Qt::DescendingOrder);
            byTimes = column(lv, 2);
            lv->sortByColumn(0, Qt::AscendingOrder);
            byKind = column(lv, 0);
            // Most-missed-first puts 单选十 (10) at the top of the singles. The multiple still comes
            // after all three singles, so the sitting is singles 1~3 and multiple 4~4.
            control<QCheckBox>(wrongTestWindow(), "ckbByWrongTimes")->setChecked(true);
            control<QToolButton>(wrongTestWindow(), "sbtnStart")->click();
        });
        ClickTreeItem(subjectTree(1), 0);
        QVERIFY(closedFirst);
        QCOMPARE(listed, (QStringList{"单选九", "单选十", "单选一", "多选二"}));
        QCOMPARE(byTimes, (QStringList{"10", "9", "2", "1"})); // as numbers, not as text
        QCOMPARE(byKind, (QStringList{"单选题", "单选题", "单选题", "多选题"}));
        QCOMPARE(mainWindow()->CurrentAttempt().count(), 4);
        QCOMPARE(control<QGroupBox>(mainWindow(), "gbIndex")->title(), QStringLiteral("单项选择题范围：1~3；多项选择题范围：4~4；"));
        QCOMPARE(control<QLabel>(mainWindow(), "lblCurrentPage")->text(), QStringLiteral("当前试卷：《错题库练习》"));
        QVERIFY(control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText().startsWith(QStringLiteral("1. 单选十")));
        // Starting practice closes the wrong-test window.
        QVERIFY(!wrongTestWindow()->isVisible());

        // A double click starts the wrong bank (described order) on that question.
        QTimer::singleShot(0, wrongTestWindow(), [&] {
            // With most-missed-first off, the listed order holds, so 多选二 becomes question 4, at
            // shown index 3.
            control<QCheckBox>(wrongTestWindow(), "ckbByWrongTimes")->setChecked(false);
            // value(0) gives null when no row of column 1 matches exactly, and then no activation
            // is sent.
            QTreeWidgetItem* multi = control<QTreeWidget>(wrongTestWindow(), "lvWrong")->findItems(QStringLiteral("多选二"), Qt::MatchExactly, 1).value(0);
            if (multi)
                emit control<QTreeWidget>(wrongTestWindow(), "lvWrong")->itemActivated(multi, 1);
            // The window is closed here if the activation did not close it, so that the click
            // below returns. The checks that follow then fail.
            if (wrongTestWindow()->isVisible())
                wrongTestWindow()->reject();
        });
        ClickTreeItem(subjectTree(1), 0);
        QCOMPARE(mainWindow()->CurrentAttempt().shown(), 3);
        QCOMPARE(shownTable(), QStringLiteral("tb_Multi1"));
        QVERIFY(control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText().startsWith(QStringLiteral("4. 多选二")));
    }
};

LAW_TEST_MAIN(TestPracticeExtras)
#include "tst_practiceextras.moc"

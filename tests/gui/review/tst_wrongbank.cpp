// The wrong-question bank window: counting, clearing, starting practice.
#include "support/GuiTest.h"
#include "support/Interaction.h"
#include "support/AttemptText.h"
#include "support/TestMain.h"

#include "support/FormsFixture.h"
#include "main/KmFrame.h"
#include "main/MainFrm.h"
#include "text/StringHelper.h"
#include "widgets/FrameBar.h"
#include "widgets/StringGrid.h"
#include "bank/ResultRows.h"
#include "review/WrongTestFrm.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {
// Question-kind table prefixes; table() appends the subject, e.g. table("tb_Multi", 2) gives
// "tb_Multi2".
const char* const kKinds[] = {"tb_Single", "tb_Multi", "tb_CaseItem"};

QString table(const char* kind, int subject) {
    return QLatin1String(kind) + QString::number(subject);
}

// Runs the given action as soon as the modal window is up, then lets exec() return.
void whenShown(std::function<void()> action) {
    // A zero-delay timer fires once the event loop runs again, which is inside the modal exec()
    // started by the click that opened the window, so the action sees the window up.
    QTimer::singleShot(0, wrongTestWindow(), [action] {
        if (wrongTestWindow()->isVisible())
            action();
        // The action may already have closed the window (开始练习 and 关闭 both do); if not, reject()
        // ends exec() so the test does not hang.
        if (wrongTestWindow()->isVisible())
            wrongTestWindow()->reject();
    });
}

// The subject page's first item, clicked as the user clicks it.
void clickWrongBankItem(int subject) {
    // Bar items count from 0 and subjects from 1, so subject 2 opens item 1.
    control<TFrameBar>(mainWindow(), "sFrameBar1")->OpenItem(subject - 1);
    auto* page = qobject_cast<TFrameKm*>(control<TFrameBar>(mainWindow(), "sFrameBar1")->Frame(subject - 1));
    // QVERIFY in a void helper returns early from the helper on failure.
    QVERIFY(page);
    // Item 0 of the subject page's tree opens the wrong-question bank.
    ClickTreeItem(control<QTreeWidget>(page, "tv"), 0);
}
} // namespace

class TestWrongBank : public GuiTest {
    Q_OBJECT
private slots:
    void init() {
        startGui();
    }
    void cleanup() {
        stopGui();
    }

    void statements() {
        // The count query sums three per-kind counts, and each counts only rows whose PaperID
        // exists in the same subject's tb_Paper table; the text, with its \r\n breaks and spacing,
        // must match exactly.
        QCOMPARE(ResultRows::wrongCountQuery(Subject(3)),
                 QStringLiteral(
                     "select sum(\r\n"
                     "(select count(*) from tb_Single3 b where isWrong = 1 and exists (select 1 from tb_Paper3 a "
                     "where a.id = b.PaperID))+\r\n"
                     "(select count(*) from tb_Multi3 b where isWrong=1 and exists (select 1 from tb_Paper3 a "
                     "where a.id = b.PaperID)) + \r\n"
                     "(select count(*) from tb_CaseItem3 b where isWrong=1 and exists (select 1 from tb_Paper3 a "
                     "where a.id = b.PaperID)))\r\n as Total \r\n"));
        // One reset statement for each of the three kind tables of the subject, each touching only
        // rows not already zero.
        QCOMPARE(ResultRows::clearWrongTimesStatements(Subject(2)),
                 (QStringList{" update tb_Single2 set WrongTimes = 0 \r\n where WrongTimes <> 0 \r\n",
                              " update tb_Multi2 set WrongTimes = 0 \r\n where WrongTimes <> 0 \r\n",
                              " update tb_CaseItem2 set WrongTimes = 0 \r\n where WrongTimes <> 0 \r\n"}));
        QCOMPARE(ResultRows::clearWrongMarksStatements(Subject(4)),
                 (QStringList{" update tb_Single4 set isWrong = 0 \r\n where isWrong <> 0 \r\n",
                              " update tb_Multi4 set isWrong = 0 \r\n where isWrong <> 0 \r\n",
                              " update tb_CaseItem4 set isWrong = 0 \r\n where isWrong <> 0 \r\n"}));
    }

    void layout() {
        TFrmWrongTest* w = wrongTestWindow();
        QCOMPARE(w->size(), QSize(427, 359));
        // Equal minimum and maximum sizes make the window fixed-size.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QCOMPARE(control<QLabel>(w, "sLabel1")->text(),
                 QStringLiteral(
                     "错题库说明：\n\n1、错题来源于：练习中手动设置为错题的试题；\n\n"
                     "2、错题来源于：交卷后，软件自动记录答错的试题；\n\n"
                     "3、交卷后，没有回答的试题不会记录为易错题；\n\n4、答对的试题会自动从错题库中去除；\n\n"
                     "5、试题每做错一次，软件会自动累计一次做错次数。"));
        QCOMPARE(control<QLabel>(w, "lblNum")->text(), QStringLiteral("错题数量"));
        QVERIFY(control<QLabel>(w, "lblNum")->font().bold() && control<QLabel>(w, "lblMsg")->font().bold());
        // Each button's object name, caption and tooltip; 开始练习 has no tooltip.
        const struct {
            QToolButton* button;
            const char* caption;
            const char* hint;
        } buttons[] = {{control<QToolButton>(w, "sbtnClearWrongTimesZero"), "清空累错次数", "清空做错累计次数！"},
                       {control<QToolButton>(w, "sbtnClear"), "清空错题库", "清空错题库！"},
                       {control<QToolButton>(w, "sSpeedButton1"), "关闭", "关闭当前窗口"},
                       {control<QToolButton>(w, "sbtnStart"), "开始练习", ""}};
        for (const auto& b : buttons) {
            QCOMPARE(b.button->text(), QString::fromUtf8(b.caption));
            QCOMPARE(b.button->toolTip(), QString::fromUtf8(b.hint));
        }
        // Left to right in that order, below the message.
        w->show();
        QVERIFY(control<QToolButton>(w, "sbtnClearWrongTimesZero")->x() < control<QToolButton>(w, "sbtnClear")->x());
        QVERIFY(control<QToolButton>(w, "sbtnClear")->x() < control<QToolButton>(w, "sSpeedButton1")->x());
        QVERIFY(control<QToolButton>(w, "sSpeedButton1")->x() < control<QToolButton>(w, "sbtnStart")->x());
        QVERIFY(control<QLabel>(w, "lblMsg")->geometry().bottom() < control<QToolButton>(w, "sbtnStart")->y());
        // Showing the window must not change its fixed size.
        QCOMPARE(w->size(), QSize(427, 359));
    }

    void count_data() {
        // How many questions of each kind are marked wrong in subject 2.
        QTest::addColumn<QList<int>>("wrongPerKind"); // subject 2: single, multiple, case
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty bank") << QList<int>{0, 0, 0} << "0";
        QTest::newRow("all three kinds") << QList<int>{2, 1, 3} << "6";
        QTest::newRow("case questions only") << QList<int>{0, 0, 1} << "1";
    }
    void count() {
        QFETCH(QList<int>, wrongPerKind);
        QFETCH(QString, shown);
        const int paper = bank->addPaper(2, QStringLiteral("P"));
        for (int k = 0; k < 3; ++k) {
            // Each kind gets one more question than it has wrong ones, and the update marks ids up
            // to the count, so with {2, 1, 3} there are 3 + 2 + 4 questions and 6 shown as wrong.
            for (int i = 0; i < wrongPerKind[k] + 1; ++i) // one more that is not wrong
                bank->addQuestion(table(kKinds[k], 2), paper, "q", {"a", "b"}, "A");
            bank->exec(QStringLiteral("update %1 set isWrong = 1 where id <= %2")
                           .arg(table(kKinds[k], 2))
                           .arg(wrongPerKind[k]));
        }
        // Another subject's wrong questions do not count here.
        const int other = bank->addPaper(1, QStringLiteral("Q"));
        bank->addQuestion("tb_Single1", other, "q", {"a", "b"}, "A");
        bank->exec("update tb_Single1 set isWrong = 1");

        wrongTestWindow()->setSubject(2);
        wrongTestWindow()->show();
        QCOMPARE(control<QLabel>(wrongTestWindow(), "lblNum")->text(),
                 QStringLiteral("当前题库错题数量有：") + shown + QStringLiteral(" 题"));
        // 开始练习 is enabled only when the count is not zero.
        QCOMPARE(control<QToolButton>(wrongTestWindow(), "sbtnStart")->isEnabled(), shown != QLatin1String("0"));
        // A fresh opening shows no result message.
        QCOMPARE(control<QLabel>(wrongTestWindow(), "lblMsg")->text(), QString());
    }

    // The count shown is what a practice of the wrong bank loads.
    void countEqualsWhatPracticeLoads_data() {
        QTest::addColumn<QString>("change"); // applied to the bank after the fixture is built
        QTest::addColumn<int>("count");
        // The fixture has four wrong questions, s1, s2, m1 and c1, on P1 and P2, and one right
        // one.
        QTest::newRow("every paper there") << "" << 4;
        // Pointing s1 at a paper that does not exist drops it, leaving 3.
        QTest::newRow("paper of a question gone") << "update tb_Single2 set PaperID = 999 where id = 1" << 3;
        // Deleting P2 drops s2 and m1, which are on it, leaving 2.
        QTest::newRow("paper deleted") << "delete from tb_Paper2 where Title = 'P2'" << 2;
        QTest::newRow("paper only in another subject")
            << "update tb_CaseItem2 set PaperID = (select max(id) from tb_Paper1)" << 3;
        // isShow does not filter: a hidden paper's wrong questions still count and load.
        QTest::newRow("hidden paper still loads") << "update tb_Paper2 set isShow = 0" << 4;
        QTest::newRow("none wrong") << "update tb_Single2 set isWrong = 0; update tb_Multi2 set isWrong = 0; "
                                       "update tb_CaseItem2 set isWrong = 0"
                                    << 0;
    }
    void countEqualsWhatPracticeLoads() {
        QFETCH(QString, change);
        QFETCH(int, count);
        // Papers of another subject are added first, so subject 1's table holds ids beyond those
        // of subject 2.
        for (int i = 0; i < 5; ++i) // subject 1 has more papers, so its last id is unknown to subject 2
            bank->addPaper(1, QStringLiteral("Q%1").arg(i));
        const int p1 = bank->addPaper(2, QStringLiteral("P1"));
        const int p2 = bank->addPaper(2, QStringLiteral("P2"));
        bank->addQuestion("tb_Single2", p1, "s1", {"a", "b"}, "A");
        bank->addQuestion("tb_Single2", p2, "s2", {"a", "b"}, "A");
        bank->addQuestion("tb_Multi2", p2, "m1", {"a", "b"}, "AB");
        bank->addQuestion("tb_CaseItem2", p1, "c1", {"a", "b"}, "A");
        bank->addQuestion("tb_Single2", p1, "right", {"a", "b"}, "A");
        bank->exec("update tb_Single2 set isWrong = 1 where Topic <> 'right'");
        bank->exec("update tb_Multi2 set isWrong = 1");
        bank->exec("update tb_CaseItem2 set isWrong = 1");
        if (!change.isEmpty())
            bank->exec(change);

        mainWindow()->show();
        wrongTestWindow()->setSubject(2);
        wrongTestWindow()->show();
        QCOMPARE(control<QLabel>(wrongTestWindow(), "lblNum")->text(),
                 QStringLiteral("当前题库错题数量有：%1 题").arg(count));
        QCOMPARE(control<QToolButton>(wrongTestWindow(), "sbtnStart")->isEnabled(), count > 0);
        // The window is hidden before the load, so the loaded attempt can be compared with the
        // count the window showed.
        wrongTestWindow()->hide();
        mainWindow()->LoadPaper(2, PaperSelector::WrongBank, QStringLiteral("无"));
        // The number loaded must equal the number displayed in every case of the table, including
        // 0.
        QCOMPARE(mainWindow()->CurrentAttempt().count(), count);
    }

    // Subject 2 is cleared; the other subjects keep their marks and counts. Emptying the
    // wrong bank and resetting the counts both ask first (default No).
    void clearing_data() {
        // True presses 清空错题库 (isWrong), false presses 清空累错次数 (WrongTimes).
        QTest::addColumn<bool>("bankNotTimes");
        QTest::addColumn<QString>("answer"); // queued reply to a confirmation, "" = none given
        QTest::addColumn<bool>("cleared");
        QTest::newRow("wrong bank, yes") << true << "yes" << true;
        QTest::newRow("wrong bank, no") << true << "no" << false;
        QTest::newRow("wrong bank, box closed") << true << "" << false;
        QTest::newRow("error counts, yes") << false << "yes" << true;
        QTest::newRow("error counts, no") << false << "no" << false;
        QTest::newRow("error counts, box closed") << false << "" << false;
    }
    void clearing() {
        QFETCH(bool, bankNotTimes);
        QFETCH(QString, answer);
        QFETCH(bool, cleared);
        // Each subject gets two questions of each kind, with the first marked wrong and a
        // WrongTimes of 3, so every table sums to isWrong 1 and WrongTimes 3.
        for (int subject = 1; subject <= 4; ++subject) {
            const int paper = bank->addPaper(subject, QStringLiteral("P"));
            for (const char* kind : kKinds) {
                bank->addQuestion(table(kind, subject), paper, "q", {"a", "b"}, "A");
                bank->addQuestion(table(kind, subject), paper, "q", {"a", "b"}, "A");
                bank->exec(QStringLiteral("update %1 set isWrong = 1, WrongTimes = 3 where id = 1")
                               .arg(table(kind, subject)));
            }
        }
        wrongTestWindow()->setSubject(2);
        wrongTestWindow()->show();
        QVERIFY(control<QToolButton>(wrongTestWindow(), "sbtnStart")->isEnabled());
        // ClearLog also drops queued answers, so only the answer queued below is used.
        Dialogs::ClearLog();
        // An empty answer queues nothing, so the confirmation gets its default reply, No.
        if (!answer.isEmpty())
            Dialogs::QueueAnswer(answer);
        (bankNotTimes ? control<QToolButton>(wrongTestWindow(), "sbtnClear") : control<QToolButton>(wrongTestWindow(), "sbtnClearWrongTimesZero"))->click();

        const QStringList confirmations = ShownTexts(QStringLiteral("confirm"));
        // Exactly one confirmation is shown whatever the reply, and no other box.
        QCOMPARE(confirmations.size(), 1);
        QCOMPARE(Dialogs::ShownLog().size(), confirmations.size()); // no error, no other box
        for (int subject = 1; subject <= 4; ++subject) {
            for (const char* kind : kKinds) {
                const QString t = table(kind, subject);
                const bool here = cleared && subject == 2;
                // Only subject 2 is reset, and only the column belonging to the pressed button;
                // everything else keeps 1 and 3.
                QCOMPARE(bank->number("select sum(isWrong) from " + t), (here && bankNotTimes) ? 0 : 1);
                QCOMPARE(bank->number("select sum(WrongTimes) from " + t), (here && !bankNotTimes) ? 0 : 3);
            }
        }
        if (!cleared) {
            QCOMPARE(control<QLabel>(wrongTestWindow(), "lblMsg")->text(), QString());
            // A refused or closed confirmation leaves the count at 3, one wrong question for each
            // kind.
            QCOMPARE(control<QLabel>(wrongTestWindow(), "lblNum")->text(), QStringLiteral("当前题库错题数量有：3 题"));
            QVERIFY(control<QToolButton>(wrongTestWindow(), "sbtnStart")->isEnabled());
        } else if (bankNotTimes) {
            QCOMPARE(control<QLabel>(wrongTestWindow(), "lblMsg")->text(), QStringLiteral("清空错题库成功！"));
            QCOMPARE(control<QLabel>(wrongTestWindow(), "lblNum")->text(), QStringLiteral("当前题库错题数量有：0 题"));
            QVERIFY(!control<QToolButton>(wrongTestWindow(), "sbtnStart")->isEnabled());
        } else {
            QCOMPARE(control<QLabel>(wrongTestWindow(), "lblMsg")->text(), QStringLiteral("清空累错次数成功！"));
            // Resetting the error counts leaves the wrong marks, so the count stays 3 and practice
            // stays enabled.
            QCOMPARE(control<QLabel>(wrongTestWindow(), "lblNum")->text(), QStringLiteral("当前题库错题数量有：3 题"));
            QVERIFY(control<QToolButton>(wrongTestWindow(), "sbtnStart")->isEnabled());
        }
        // A reopening recounts and forgets the message.
        wrongTestWindow()->hide();
        wrongTestWindow()->show();
        QCOMPARE(control<QLabel>(wrongTestWindow(), "lblMsg")->text(), QString());
    }

    void failingStatementIsReportedAndTheOthersStillRun() {
        const int paper = bank->addPaper(3, QStringLiteral("P"));
        bank->addQuestion("tb_Single3", paper, "q", {"a", "b"}, "A");
        bank->addQuestion("tb_CaseItem3", paper, "q", {"a", "b"}, "A");
        bank->exec("update tb_Single3 set WrongTimes = 2");
        bank->exec("update tb_CaseItem3 set WrongTimes = 5");
        // Dropping tb_Multi3 makes the middle statement fail, between two that can succeed.
        bank->exec("drop table tb_Multi3");
        wrongTestWindow()->setSubject(3);
        Dialogs::ClearLog();
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        // The handler is called directly, without showing the window.
        wrongTestWindow()->sbtnClearWrongTimesZeroClick();
        // Two records: the confirmation, and one message reporting the failed statement.
        QCOMPARE(Dialogs::ShownLog().size(), 2);
        QCOMPARE(Dialogs::ShownLog().last().kind, QStringLiteral("message"));
        QCOMPARE(bank->number("select WrongTimes from tb_Single3"), 0);
        QCOMPARE(bank->number("select WrongTimes from tb_CaseItem3"), 0);
        // Even with one statement failed, the success message is shown.
        QCOMPARE(control<QLabel>(wrongTestWindow(), "lblMsg")->text(), QStringLiteral("清空累错次数成功！"));
    }

    void practiceFromTheSubjectPage() {
        mainWindow()->show();
        const int p1 = bank->addPaper(2, QStringLiteral("2015经济与民商法律知识真题"));
        const int a = bank->addQuestion("tb_Single2", p1, "wrong one", {"a", "b"}, "A");
        bank->addQuestion("tb_Single2", p1, "fine", {"a", "b"}, "A");
        const int b = bank->addQuestion("tb_Multi2", p1, "wrong two", {"a", "b"}, "AB");
        // A wrong question whose paper does not exist, to check that it is neither counted nor
        // loaded.
        const int orphan = bank->addQuestion("tb_Single2", 999, "no paper", {"a", "b"}, "A");
        bank->exec(
            QStringLiteral("update tb_Single2 set isWrong = 1 where id in (%1, %2)").arg(a).arg(orphan));
        bank->exec(QStringLiteral("update tb_Multi2 set isWrong = 1 where id = %1").arg(b));

        QString countShown;
        QString caption;
        // The action must be scheduled before the click, because the click opens the modal window
        // and blocks until the action closes it.
        whenShown([&] {
            countShown = control<QLabel>(wrongTestWindow(), "lblNum")->text();
            caption = wrongTestWindow()->windowTitle();
            QVERIFY(wrongTestWindow()->isModal());
            control<QToolButton>(wrongTestWindow(), "sbtnStart")->click();
        });
        // Returns only after the scheduled action has started practice and the modal window has
        // closed.
        clickWrongBankItem(2);
        // The caption names the subject inside 《》, followed by 错题库.
        QCOMPARE(caption, QStringLiteral("《经济与民商法律知识》错题库"));
        QCOMPARE(countShown, QStringLiteral("当前题库错题数量有：2 题")); // the orphan is not counted…
        QVERIFY(!wrongTestWindow()->isVisible());
        QCOMPARE(mainWindow()->CurrentAttempt().count(), 2); // …as it is not loaded
        // The single-choice question loads before the multiple-choice one.
        QCOMPARE(mainWindow()->CurrentAttempt().question(0).id, QString::number(a));
        QCOMPARE(mainWindow()->CurrentAttempt().question(1).id, QString::number(b));
        QVERIFY(control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText().contains(QLatin1String("wrong one")));
    }

    void closingLeavesTheSheetAsItWas() {
        mainWindow()->show();
        const int p1 = bank->addPaper(1, QStringLiteral("P"));
        bank->addQuestion("tb_Single1", p1, "q1", {"a", "b"}, "A");
        const int wrong = bank->addQuestion("tb_Single1", p1, "q2", {"a", "b"}, "A");
        bank->exec(QStringLiteral("update tb_Single1 set isWrong = 1 where id = %1").arg(wrong));
        mainWindow()->LoadPaper(1, PaperSelector::Normal, QStringLiteral("P"));
        // A snapshot of the first two questions' first slot text, taken before the wrong bank
        // opens.
        const QString before = slotText(mainWindow()->CurrentAttempt(), 0, 0) + slotText(mainWindow()->CurrentAttempt(), 1, 0);
        // 关闭 (sSpeedButton1) closes the window without loading anything.
        whenShown([] { control<QToolButton>(wrongTestWindow(), "sSpeedButton1")->click(); });
        clickWrongBankItem(1);
        QVERIFY(!wrongTestWindow()->isVisible());
        QCOMPARE(mainWindow()->CurrentAttempt().count(), 2);
        // The paper loaded before opening is still there, with the same count and the same text.
        QCOMPARE(slotText(mainWindow()->CurrentAttempt(), 0, 0) + slotText(mainWindow()->CurrentAttempt(), 1, 0), before);
    }

};

LAW_TEST_MAIN(TestWrongBank)
#include "tst_wrongbank.moc"

// The countdown, submission, scoring, result rows and exam mode.
#include "support/GuiTest.h"
#include "support/AttemptText.h"
#include "support/TestMain.h"

#include "main/MainFrm.h"
#include "bank/BankTransaction.h"
#include "widgets/StringGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

namespace {
const QString kTitle = QStringLiteral("2011经济与民商法律知识真题");
const QString kKm = QStringLiteral("经济与民商法律知识");
// Fifty-three underscores, the rule between the per-type lines and the total in every expected
// report, including each reportShapes row.
const QString kSeparator = QString(53, QLatin1Char('_'));

// Walks the dialog log from the newest entry back and returns the text of the latest box captioned
// 提示, so a confirm shown earlier in the same test never matches; a null QString when no such box
// was logged.
QString lastInfoBox() {
    for (auto it = Dialogs::ShownLog().crbegin(); it != Dialogs::ShownLog().crend(); ++it)
        if (it->caption == QStringLiteral("提示"))
            return it->text;
    return QString();
}
} // namespace

// Each test function gets a fresh GUI and a bank holding one paper, created under 2 and kTitle,
// which every test loads with the same pair.
class TestSubmission : public GuiTest {
    Q_OBJECT
private slots:
    // Runs before each test. startGui must come before any bank call, and the paper before any
    // question. Auto-next is on, so each recorded single answer moves to the next question, which
    // the answer sequences below rely on. The subject set here is the Km stored in tb_ExamResult.
    // The enabled submit button and running Timer1 stand for a paper in progress.
    void init() {
        startGui();
        paper = bank->addPaper(2, kTitle);
        control<QCheckBox>(mainWindow(), "ckbAutoNext")->setChecked(true);
        mainWindow()->setCurrentSubject(kKm);
        control<QToolButton>(mainWindow(), "sbtnSubmit")->setEnabled(true);
        control<QTimer>(mainWindow(), "Timer1")->start();
    }
    void cleanup() {
        stopGui();
    }

    // Score trace: one right single at 1, one right multiple at 2 and one right case item at 2.5
    // make 5.5; questions 3 and 7 are left open.
    void fullSubmission() {
        // 3 single (score 1), 2 multiple (score 2), 2 case questions (score 2.5).
        QList<int> single, multi, cases;
        for (int i = 0; i < 3; ++i)
            single << bank->addQuestion("tb_Single2", paper, "s", {"a", "b"}, "A");
        for (int i = 0; i < 2; ++i)
            multi << bank->addQuestion("tb_Multi2", paper, "m", {"a", "b", "c"}, "AC", "2");
        // Both case items hang off this one topic.
        const int topic = bank->addCaseTopic(2, "材料");
        for (int i = 0; i < 2; ++i)
            cases << bank->addQuestion("tb_CaseItem2", paper, "c", {"a", "b"}, "B", "2.5", topic);
        // The second single is the one answered wrong, so the check below expects its WrongTimes
        // to go from 4 to 5, raised by one rather than reset.
        bank->exec(QStringLiteral("update tb_Single2 set WrongTimes = 4 where id = %1").arg(single[1]));
        mainWindow()->LoadPaper(2, PaperSelector::Normal, kTitle);

        mainWindow()->RecordAnswer("A"); // 1 right
        mainWindow()->RecordAnswer("B"); // 2 wrong
        // Moves past question 3 without recording anything, leaving it unanswered.
        mainWindow()->MoveQuestion(MoveDirection::Next); // 3 unanswered
        mainWindow()->RecordAnswer("A");
        // On a multiple-choice question the letters build up until OK confirms them: A then C
        // gives AC, the key.
        mainWindow()->RecordAnswer("C");
        mainWindow()->RecordAnswer("OK"); // 4 right
        // A alone, confirmed against the key AC, counts as wrong.
        mainWindow()->RecordAnswer("A");
        mainWindow()->RecordAnswer("OK"); // 5 wrong
        // Question 6, a case item with key B.
        mainWindow()->RecordAnswer("B"); // 6 right
        // 7 unanswered
        mainWindow()->SubmitPaper();

        // An unanswered question counts among the wrong ones in its type's line: the three singles
        // give 1 right and 2 wrong although only one was answered wrongly. The open count follows
        // the total on its own line.
        QCOMPARE(lastInfoBox(), QStringLiteral("【单项选择题】共 3 题，得分 1。其中答对 1 题，答错 2 题。\r\n\r\n"
                                              "【多项选择题】共 2 题，得分 2。其中答对 1 题，答错 1 题。\r\n\r\n"
                                              "【案例分析题】共 2 题，得分 2.5。其中答对 1 题，答错 1 题。\r\n\r\n") +
                                   kSeparator + QStringLiteral("\r\n\r\n【考试总分】5.5\r\n（其中未作答 2 题）\r\n"));
        // One row per question type in ID order. AccuracyRate is right over count: 1 of 3 gives
        // 0.333333333333333, 1 of 2 gives 0.5.
        QCOMPARE(bank->text("select group_concat(Km || '|' || TestType || '|' || TopicCount || '|' || AnswerRight "
                            "|| '|' || AnswerWrong || '|' || AccuracyRate, ';') from (select * from tb_ExamResult "
                            "order by ID)"),
                 kKm + "|单项选择题|3|1|2|0.333333333333333;" + kKm + "|多项选择题|2|1|1|0.5;" + kKm +
                     "|案例分析题|2|1|1|0.5");
        // \A and \z make the whole CreateDate match yyyy-MM-dd hh:mm:ss, with nothing before or
        // after it.
        QVERIFY(QRegularExpression("\\A\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\z")
                    .match(bank->text("select CreateDate from tb_ExamResult"))
                    .hasMatch());
        // Only the wrongly answered questions are marked, their count raised once.
        QCOMPARE(bank->text("select group_concat(id || ':' || isWrong || ':' || WrongTimes) from tb_Single2"),
                 QStringLiteral("%1:0:0,%2:1:5,%3:0:0").arg(single[0]).arg(single[1]).arg(single[2]));
        // Only the second multiple, confirmed as A, is marked.
        QCOMPARE(bank->text("select group_concat(isWrong || ':' || WrongTimes) from tb_Multi2"),
                 QStringLiteral("0:0,1:1"));
        // Question 7 was never answered, so neither case item is marked: being open counts as
        // wrong in the report but not in the bank.
        QCOMPARE(bank->text("select group_concat(isWrong || ':' || WrongTimes) from tb_CaseItem2"),
                 QStringLiteral("0:0,0:0"));

        // After submission the sitting is in exam mode, submitting is disabled and the countdown
        // is stopped.
        QVERIFY(mainWindow()->CurrentAttempt().examMode());
        QVERIFY(!control<QToolButton>(mainWindow(), "sbtnSubmit")->isEnabled());
        QVERIFY(!control<QTimer>(mainWindow(), "Timer1")->isActive());
        // Nothing is current until a cell is chosen again.
        QVERIFY(currentSlot(mainWindow()->CurrentAttempt()).isEmpty());
        // -1 is what shown() reports when no question is on display.
        QCOMPARE(mainWindow()->CurrentAttempt().shown(), -1);
        QCOMPARE(mainWindow()->SheetCellColor(0, 0), QColor(0, 128, 0));
        QCOMPARE(mainWindow()->SheetCellColor(1, 0), QColor(255, 0, 0));
        // Right after submission both directions lead to question 1, and show it
        // although it is the current cell already.
        control<QPlainTextEdit>(mainWindow(), "memQuestion")->clear();
        // memQuestion was cleared just before, so the startsWith check proves the move wrote
        // question 1 again rather than leaving old text.
        mainWindow()->MoveQuestion(MoveDirection::Previous);
        QCOMPARE(shownNo(mainWindow()->CurrentAttempt()), QStringLiteral("1"));
        QVERIFY(control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText().startsWith(QLatin1String("1. s")));
        QVERIFY(control<QLabel>(mainWindow(), "imgRight")->isVisibleTo(mainWindow()));
        // Both answers are shown after submission.
        QVERIFY(control<QLabel>(mainWindow(), "lblAnswer")->isVisibleTo(mainWindow()));
        // lblAnswer shows question 1's key, A.
        QCOMPARE(control<QLabel>(mainWindow(), "lblAnswer")->text(), QStringLiteral("A"));
    }

    // Each row gives how many singles and case items to add, how many singles to answer right, the
    // report up to the unanswered line, the comma-joined AccuracyRate values and the expected open
    // count.
    void reportShapes_data() {
        QTest::addColumn<int>("singles");
        QTest::addColumn<int>("rightSingles");
        QTest::addColumn<int>("cases");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("rates");
        QTest::addColumn<int>("unanswered");
        // 3 of 7 right scores 3 at a rate of 3/7 = 0.428571428571429, and the 4 open questions
        // count as wrong.
        QTest::newRow("3 of 7 right") << 7 << 3 << 0
                                      << "【单项选择题】共 7 题，得分 3。其中答对 3 题，答错 4 题。\r\n\r\n" + kSeparator +
                                             "\r\n\r\n【考试总分】3\r\n"
                                      << "0.428571428571429" << 4;
        // There is no multiple-choice line when the paper has none. The open case item scores 0 of
        // its 2 and gets rate 0.0 beside the single's 1.0.
        QTest::newRow("no multiple choice") << 1 << 1 << 1
                                            << "【单项选择题】共 1 题，得分 1。其中答对 1 题，答错 0 题。\r\n\r\n"
                                               "【案例分析题】共 1 题，得分 0。其中答对 0 题，答错 1 题。\r\n\r\n" +
                                                   kSeparator + "\r\n\r\n【考试总分】1\r\n"
                                            << "1.0,0.0" << 1;
        QTest::newRow("nothing answered") << 2 << 0 << 0
                                          << "【单项选择题】共 2 题，得分 0。其中答对 0 题，答错 2 题。\r\n\r\n" +
                                                 kSeparator + "\r\n\r\n【考试总分】0\r\n"
                                          << "0.0" << 2;
        // With no questions there are no type lines and no result rows, yet the total and a zero
        // open count are still written.
        QTest::newRow("empty sheet") << 0 << 0 << 0 << kSeparator + "\r\n\r\n【考试总分】0\r\n" << "" << 0;
    }
    void reportShapes() {
        QFETCH(int, singles);
        QFETCH(int, rightSingles);
        QFETCH(int, cases);
        QFETCH(QString, report);
        QFETCH(QString, rates);
        QFETCH(int, unanswered);
        for (int i = 0; i < singles; ++i)
            bank->addQuestion("tb_Single2", paper, "s", {"a", "b"}, "A");
        for (int i = 0; i < cases; ++i)
            bank->addQuestion("tb_CaseItem2", paper, "c", {"a", "b"}, "A", "2", bank->addCaseTopic(2, "材料"));
        mainWindow()->LoadPaper(2, PaperSelector::Normal, kTitle);
        // Auto-next moves on after each A, so the first rightSingles singles are answered right
        // and everything after them stays open.
        for (int i = 0; i < rightSingles; ++i)
            mainWindow()->RecordAnswer("A");
        mainWindow()->SubmitPaper();
        // The report as it always was, then the unanswered count on a line of its own.
        QCOMPARE(lastInfoBox(), report + QStringLiteral("（其中未作答 %1 题）\r\n").arg(unanswered));
        // coalesce turns the NULL that group_concat gives over no rows into '' for the empty-sheet
        // row.
        QCOMPARE(bank->text("select coalesce(group_concat(AccuracyRate), '') from (select * from tb_ExamResult order by ID)"),
                 rates);
        // No single is marked wrong here: every answered one is right, and open ones are never
        // marked.
        QCOMPARE(bank->number("select count(*) from tb_Single2 where isWrong <> 0"), 0);
    }

    // A damaged score must not stop the submission half-way.
    void nonNumericScoreStillCompletes() {
        const int bad = bank->addQuestion("tb_Single2", paper, "s", {"a", "b"}, "A");
        bank->addQuestion("tb_Single2", paper, "s", {"a", "b"}, "A");
        // The score is damaged after insertion, so the question loads with a non-numeric Score.
        bank->exec(QStringLiteral("update tb_Single2 set Score = 'abc' where id = %1").arg(bad));
        mainWindow()->LoadPaper(2, PaperSelector::Normal, kTitle);
        mainWindow()->RecordAnswer("A");
        mainWindow()->RecordAnswer("A");
        mainWindow()->SubmitPaper();
        // Both questions are singles, so a completed submission stores exactly one row.
        QCOMPARE(bank->number("select count(*) from tb_ExamResult"), 1);
        QVERIFY(lastInfoBox().contains(QStringLiteral("【考试总分】")));
    }

    void countdown() {
        bank->addQuestion("tb_Single2", paper, "s", {"a", "b"}, "A");
        mainWindow()->LoadPaper(2, PaperSelector::Normal, kTitle);
        // The first tick after loading shows 02:29:59, one second below 02:30:00.
        mainWindow()->Timer1Timer();
        QCOMPARE(control<QLabel>(mainWindow(), "lblDJS")->text(), QStringLiteral("02:29:59"));
        QVERIFY(!mainWindow()->CurrentAttempt().examMode());
        // With one second left, the next tick reaches 00:00:00 and submits by itself: exam mode
        // on, timer stopped, one result row stored.
        mainWindow()->SetRemaining(1);
        mainWindow()->Timer1Timer();
        QCOMPARE(control<QLabel>(mainWindow(), "lblDJS")->text(), QStringLiteral("00:00:00"));
        QVERIFY(mainWindow()->CurrentAttempt().examMode());
        QVERIFY(!control<QTimer>(mainWindow(), "Timer1")->isActive());
        QCOMPARE(bank->number("select count(*) from tb_ExamResult"), 1);
    }

    void submitButtonKeepsRemainingTime() {
        bank->addQuestion("tb_Single2", paper, "s", {"a", "b"}, "A");
        mainWindow()->LoadPaper(2, PaperSelector::Normal, kTitle);
        // 3723 s is 1 h 2 min 3 s, so the label is expected to read 01:02:03: submitting keeps the
        // time that was left.
        mainWindow()->SetRemaining(3723);
        // Answers the confirm that the button raises, as submitAsksFirst shows.
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        QTest::mouseClick(control<QToolButton>(mainWindow(), "sbtnSubmit"), Qt::LeftButton);
        QCOMPARE(control<QLabel>(mainWindow(), "lblDJS")->text(), QStringLiteral("01:02:03"));
        QVERIFY(!control<QToolButton>(mainWindow(), "sbtnSubmit")->isEnabled());
        // A second press is impossible until the next navigator click.
        QTest::mouseClick(control<QToolButton>(mainWindow(), "sbtnSubmit"), Qt::LeftButton);
        // The second click fell on a disabled button, so still only one row.
        QCOMPARE(bank->number("select count(*) from tb_ExamResult"), 1);
    }

    void subjectQuoteIsEscaped() {
        bank->addQuestion("tb_Single2", paper, "s", {"a", "b"}, "A");
        // A single quote in the subject must reach the Km column unchanged.
        mainWindow()->setCurrentSubject(QStringLiteral("O'Brien"));
        mainWindow()->LoadPaper(2, PaperSelector::Normal, kTitle);
        mainWindow()->SubmitPaper();
        QCOMPARE(bank->text("select Km from tb_ExamResult"), QStringLiteral("O'Brien"));
    }

    // 交卷 asks first, naming what is still open; No leaves the paper running.
    void submitAsksFirst_data() {
        QTest::addColumn<int>("answered");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("submitted");
        // One of three answered leaves 2 open, named in the question. No must leave the paper
        // running.
        QTest::newRow("two open, no") << 1 << "no" << "还有 2 题未作答，确定交卷吗？" << false;
        QTest::newRow("two open, yes") << 1 << "yes" << "还有 2 题未作答，确定交卷吗？" << true;
        // With nothing open the confirm is asked without a count.
        QTest::newRow("all answered") << 3 << "yes" << "确定交卷吗？" << true;
    }
    void submitAsksFirst() {
        QFETCH(int, answered);
        QFETCH(QString, answer);
        QFETCH(QString, question);
        QFETCH(bool, submitted);
        for (int i = 0; i < 3; ++i)
            bank->addQuestion("tb_Single2", paper, "s", {"a", "b"}, "A");
        mainWindow()->LoadPaper(2, PaperSelector::Normal, kTitle);
        for (int i = 0; i < answered; ++i)
            mainWindow()->RecordAnswer("B");
        // The log is cleared so that first() is the confirm raised by this click.
        Dialogs::ClearLog();
        Dialogs::QueueAnswer(answer);
        control<QToolButton>(mainWindow(), "sbtnSubmit")->click();
        QCOMPARE(Dialogs::ShownLog().first().kind, QStringLiteral("confirm"));
        QCOMPARE(Dialogs::ShownLog().first().text, question);
        QCOMPARE(mainWindow()->CurrentAttempt().examMode(), submitted);
        // The countdown keeps running exactly when the paper was not submitted.
        QCOMPARE(control<QTimer>(mainWindow(), "Timer1")->isActive(), !submitted);
        QCOMPARE(bank->number("select count(*) from tb_ExamResult"), submitted ? 1 : 0);
    }

    // A bank held by another writer: one plain message, nothing stored, and the
    // same paper can be submitted once the bank is free.
    void lockedBankLeavesThePaperOpen() {
        for (int i = 0; i < 2; ++i)
            bank->addQuestion("tb_Single2", paper, "s", {"a", "b"}, "A");
        mainWindow()->LoadPaper(2, PaperSelector::Normal, kTitle);
        // One wrong answer, so a later successful submission has exactly one isWrong mark to
        // store.
        mainWindow()->RecordAnswer("B");
        {
            // The holder lives only for this block. While it exists SubmitPaper must fail; once it
            // is destroyed at the closing brace, the bank is free again.
            BankTransaction holder; // another program holding the bank past the wait
            Dialogs::ClearLog();
            QVERIFY(!mainWindow()->SubmitPaper());
        }
        // Exactly one dialog, holding the plain message with the underlying "locked" error in its
        // details.
        QCOMPARE(Dialogs::ShownLog().size(), 1);
        QVERIFY(Dialogs::ShownLog().first().text.contains(QStringLiteral("成绩没有保存：题库文件正被其他程序占用")));
        QVERIFY(Dialogs::ShownLog().first().details.contains(QStringLiteral("locked")));
        QVERIFY(!mainWindow()->CurrentAttempt().examMode());
        QVERIFY(control<QToolButton>(mainWindow(), "sbtnSubmit")->isEnabled());
        QCOMPARE(bank->number("select count(*) from tb_ExamResult"), 0);
        // Neither the result rows nor the wrong marks were stored, so the failed attempt wrote
        // nothing.
        QCOMPARE(bank->number("select count(*) from tb_Single2 where isWrong = 1 or WrongTimes > 0"), 0);
        // The same sitting, still open, now submits, storing one result row and marking the one
        // wrong answer.
        QVERIFY(mainWindow()->SubmitPaper());
        QCOMPARE(bank->number("select count(*) from tb_ExamResult"), 1);
        QCOMPARE(bank->number("select count(*) from tb_Single2 where isWrong = 1"), 1);
    }

private:
    // Id of the paper created in init, used by every addQuestion call.
    int paper = 0;
};

LAW_TEST_MAIN(TestSubmission)
#include "tst_submission.moc"

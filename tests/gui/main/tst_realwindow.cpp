// The road of one paper in a real window (run under Xvfb): open a subject page,
// click a paper, answer questions of all three kinds, submit, see the report and
// the red and green sheet; the bank then holds the result rows and wrong marks.
#include "support/FormsFixture.h"
#include "support/Screenshot.h"
#include "support/TestBank.h"
#include "support/Interaction.h"
#include "support/AttemptText.h"
#include "support/TestMain.h"

#include "BankBuilder.h"
#include "main/KmFrame.h"
#include "review/StatEXamResultFrm.h"
#include "review/StatFrame.h"
#include "review/StatPaperFrm.h"
#include "review/StatTopicFrm.h"
#include "review/WrongTestFrm.h"
#include "main/MainFrm.h"
#include "widgets/FrameBar.h"
#include "widgets/StringGrid.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QProcess>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QTimer>
#include <QTreeWidget>

namespace {
void screenshot(const QString& name) { TakeScreenshot(mainWindow(), name); }

// Checks that the widget is visible and enabled before a real mouse click, then handles the
// click's events before the next step.
void click(QWidget* w) {
    QVERIFY(w->isVisible() && w->isEnabled());
    QTest::mouseClick(w, Qt::LeftButton);
    QApplication::processEvents();
}
} // namespace

class TestRealWindow : public QObject {
    Q_OBJECT
private slots:
    void roadOfOnePaper() {
        TestBank bank(false);
        QString error;
        QVERIFY2(BankBuilder::BuildDemoBank(bank.bankPath(), QStringLiteral(LAW_DEMO_SOURCE_DIR), false, &error),
                 qPrintable(error));
        FormsFixture forms;
        mainWindow()->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        QVERIFY(QGuiApplication::platformName() != QLatin1String("offscreen"));

        // Title button 0 opens the first subject's page.
        click(control<TFrameBar>(mainWindow(), "sFrameBar1")->TitleButton(0));
        auto* page = qobject_cast<TFrameKm*>(control<TFrameBar>(mainWindow(), "sFrameBar1")->Frame(0));
        QVERIFY(page);
        QVERIFY(control<QTreeWidget>(page, "tv")->topLevelItemCount() >= 4); // the wrong bank and random paper items and two papers
        QCOMPARE(control<QTreeWidget>(page, "tv")->topLevelItem(2)->text(0), QStringLiteral("2012综合法律知识真题"));
        // Row 2 is the first paper, after the wrong-bank and random-paper rows.
        ClickTreeItem(control<QTreeWidget>(page, "tv"), 2);
        QApplication::processEvents();
        QCOMPARE(control<QLabel>(mainWindow(), "lblCurrentPage")->text(), QStringLiteral("当前试卷：《2012综合法律知识真题》"));
        QVERIFY(mainWindow()->CurrentAttempt().count() > 20);
        QVERIFY(control<QToolButton>(mainWindow(), "sbtnSubmit")->isEnabled());
        screenshot(QStringLiteral("paper_loaded"));

        // Single choice: question 1, answered wrongly on purpose.
        const QString right1 = mainWindow()->CurrentAttempt().question(mainWindow()->CurrentAttempt().shown()).answer;
        // A is clicked when the right answer is not A, and B when it is, so question 1 is always
        // answered wrongly.
        click(right1 == QLatin1String("A") ? control<QPushButton>(mainWindow(), "btnB") : control<QPushButton>(mainWindow(), "btnA"));
        // Multiple choice: the first question after the single-choice range.
        mainWindow()->SelectNumber(11);
        QVERIFY(mainWindow()->CurrentAttempt().question(mainWindow()->CurrentAttempt().shown()).table.startsWith(QLatin1String("tb_Multi")));
        const QString multiAnswer = mainWindow()->CurrentAttempt().question(mainWindow()->CurrentAttempt().shown()).answer; // each click decodes the slot anew
        // Each letter of the right answer presses the button named btn plus that letter.
        // sbtnSelectedOK then confirms the selection, so question 11 counts as right.
        for (const QChar letter : multiAnswer)
            click(mainWindow()->findChild<QPushButton*>(QStringLiteral("btn") + letter));
        click(control<QToolButton>(mainWindow(), "sbtnSelectedOK"));
        // Case question: the first one after the multiple-choice range.
        mainWindow()->SelectNumber(17);
        QVERIFY(mainWindow()->CurrentAttempt().question(mainWindow()->CurrentAttempt().shown()).table.startsWith(QLatin1String("tb_CaseItem")));
        QVERIFY(control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText().contains(QLatin1String("17. ")));
        // The analysis is shown for the screenshot, then hidden again by the second click.
        click(control<QPushButton>(mainWindow(), "btnShowAnalysis"));
        screenshot(QStringLiteral("case_question"));
        click(control<QPushButton>(mainWindow(), "btnShowAnalysis"));

        Dialogs::QueueAnswer(QStringLiteral("yes")); // 确定交卷吗？
        // The "yes" queued above answers the confirm box that this click raises.
        click(control<QToolButton>(mainWindow(), "sbtnSubmit"));
        QVERIFY(mainWindow()->CurrentAttempt().examMode());
        const Dialogs::Shown report = Dialogs::ShownLog().last();
        QCOMPARE(report.caption, QStringLiteral("提示"));
        // One right out of six multiples gives a score of 2 for the multiple-choice section.
        QVERIFY(report.text.contains(QStringLiteral("【多项选择题】共 6 题，得分 2。其中答对 1 题，答错 5 题。")));
        // Cell (0, 0) red and cell (10, 0) green match question 1 answered wrongly and question 11
        // answered rightly.
        QCOMPARE(mainWindow()->SheetCellColor(0, 0), QColor(255, 0, 0));
        QCOMPARE(mainWindow()->SheetCellColor(10, 0), QColor(0, 128, 0));
        screenshot(QStringLiteral("submitted"));

        // Submitting writes three tb_ExamResult rows for the subject. It marks one single wrong
        // with WrongTimes 1, the one missed above.
        QCOMPARE(bank.number(QStringLiteral("select count(*) from tb_ExamResult where Km = '综合法律知识'")), 3);
        QCOMPARE(bank.number(QStringLiteral("select count(*) from tb_Single1 where isWrong = 1 and WrongTimes = 1")), 1);

        // Looking back: the history with its rows and average, the two statistics windows.
        click(control<TFrameBar>(mainWindow(), "sFrameBar1")->TitleButton(4));
        auto* stat = qobject_cast<TFrameStat*>(control<TFrameBar>(mainWindow(), "sFrameBar1")->Frame(4));
        QVERIFY(stat);
        // Selecting top-level nodes 0, 1 and 2 in turn, each with its click handler, opens the
        // history, paper and topic windows.
        for (int node = 0; node < 3; ++node) {
            control<QTreeWidget>(stat, "sTreeView1")->setCurrentItem(control<QTreeWidget>(stat, "sTreeView1")->topLevelItem(node));
            stat->sTreeView1Click();
        }
        QVERIFY(examResultWindow()->isVisible() && statPaperWindow()->isVisible() && statTopicWindow()->isVisible());
        QCOMPARE(control<TStringGrid>(examResultWindow(), "sg")->RowCount(), 4);
        // No single choice right, one multiple choice of six (16.67), no case question.
        QCOMPARE(control<QLabel>(examResultWindow(), "lblAllAccuracyRate")->text(), QStringLiteral("5.56 %"));
        QCOMPARE(control<TStringGrid>(statTopicWindow(), "sg")->Cell(1, 14), QStringLiteral("试题总量：175"));
        QCOMPARE(control<TStringGrid>(statPaperWindow(), "sg")->Cell(0, 1), QStringLiteral("2012综合法律知识真题"));
        TakeScreenshot(statTopicWindow(), QStringLiteral("stat_topic"));
        // The two statistics windows are closed first so the history window can be shot on its
        // own.
        statTopicWindow()->close();
        statPaperWindow()->close();
        TakeScreenshot(examResultWindow(), QStringLiteral("stat_history"));
        examResultWindow()->close();

        // The wrong bank of the subject counts the wrongly answered question and
        // practice starts from it.
        click(control<TFrameBar>(mainWindow(), "sFrameBar1")->TitleButton(0));
        page = qobject_cast<TFrameKm*>(control<TFrameBar>(mainWindow(), "sFrameBar1")->Frame(0));
        QString counted;
        // Queued before the wrong-bank click, so it reads the count and presses start inside the
        // modal window. The result is a one-question sitting on the missed single.
        QTimer::singleShot(300, wrongTestWindow(), [&] {
            counted = control<QLabel>(wrongTestWindow(), "lblNum")->text();
            TakeScreenshot(wrongTestWindow(), QStringLiteral("wrong_bank"));
            control<QToolButton>(wrongTestWindow(), "sbtnStart")->click();
        });
        ClickTreeItem(control<QTreeWidget>(page, "tv"), 0);
        QCOMPARE(counted, QStringLiteral("当前题库错题数量有：1 题"));
        QCOMPARE(mainWindow()->CurrentAttempt().count(), 1);
        QCOMPARE(mainWindow()->CurrentAttempt().question(mainWindow()->CurrentAttempt().shown()).table, QStringLiteral("tb_Single1"));
    }

    // A sitting cut off by a kill: started again, it resumes where it was, is
    // submitted after the question about the open answers, and reviewed.
    void interruptedSittingResumes() {
        TestBank bank(false);
        QString error;
        QVERIFY2(BankBuilder::BuildDemoBank(bank.bankPath(), QStringLiteral(LAW_DEMO_SOURCE_DIR), false, &error),
                 qPrintable(error));
        QProcess driver;
        // The driver answers in the bank and prints "waiting". Killing it right after leaves an
        // unfinished sitting behind, with 12 answers.
        driver.start(QStringLiteral(LAW_FAULT_DRIVER),
                     {QStringLiteral("answer"), bank.dir(), QStringLiteral("2012综合法律知识真题"), QStringLiteral("1"),
                      QStringLiteral("12")});
        QVERIFY(driver.waitForStarted());
        QByteArray out;
        // Each read waits at most 30 s. The loop ends on "waiting" or when a read times out.
        while (!out.contains("waiting") && driver.waitForReadyRead(30000))
            out += driver.readAllStandardOutput();
        QVERIFY2(out.contains("waiting"), out.constData());
        driver.kill();
        driver.waitForFinished();

        FormsFixture forms;
        // The log is cleared so the single "choice" prompt counted below comes only from this
        // start. The "继续" is queued before the window shows, since the prompt is asked once it is
        // up.
        Dialogs::ClearLog();
        Dialogs::QueueAnswer(QStringLiteral("继续"));
        mainWindow()->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        QTRY_VERIFY(mainWindow()->CurrentAttempt().hasPaper()); // asked once the window is up
        QCOMPARE(ShownTexts(QStringLiteral("choice")).size(), 1);
        QVERIFY(ShownTexts(QStringLiteral("choice")).first().startsWith(
            QStringLiteral("继续上次未完成的试卷《2012综合法律知识真题》？已答 12 / 共 ")));
        QCOMPARE(mainWindow()->CurrentAttempt().answeredCount(), 12);
        // The sitting resumes on number 13, the one after the 12 answered.
        QCOMPARE(shownNo(mainWindow()->CurrentAttempt()), QStringLiteral("13"));
        screenshot(QStringLiteral("resumed"));

        // The questions still open are the total minus the 12 answered. Both the confirm text and
        // the report's last line give that number.
        const int open = mainWindow()->CurrentAttempt().count() - 12;
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        click(control<QToolButton>(mainWindow(), "sbtnSubmit"));
        QVERIFY(ShownTexts(QStringLiteral("confirm")).contains(QStringLiteral("还有 %1 题未作答，确定交卷吗？").arg(open)));
        QVERIFY(mainWindow()->CurrentAttempt().examMode());
        QVERIFY(Dialogs::ShownLog().last().text.endsWith(QStringLiteral("（其中未作答 %1 题）\r\n").arg(open)));
        screenshot(QStringLiteral("resumed_submitted"));

        click(control<QButtonGroup>(mainWindow(), "rgFilter")->button(1)); // 只看错题
        // With only wrong answers shown, Next moves to a wrongly answered question, and the review
        // shows both the right answer and the user's answer.
        click(control<QPushButton>(mainWindow(), "btnNext"));
        QVERIFY(mainWindow()->CurrentAttempt().isWrong(mainWindow()->CurrentAttempt().shown()));
        QVERIFY(control<QLabel>(mainWindow(), "lblAnswer")->isVisible() && control<QLabel>(mainWindow(), "lblUserAnswer")->isVisible());
        screenshot(QStringLiteral("review_wrong_only"));
    }
};

LAW_TEST_MAIN(TestRealWindow)
#include "tst_realwindow.moc"

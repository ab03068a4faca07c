// The sitting in the main window: no input inside a load, nothing to act on
// before a paper, the wrong bank's count leaving the sitting alone, questions
// before an answered sitting is given up, resuming, pausing, the last minutes,
// the review filter, and bank text shown as text.
#include "support/AttemptText.h"
#include "support/GuiTest.h"
#include "support/Interaction.h"
#include "support/TestMain.h"

#include "support/FormsFixture.h"
#include "main/KmFrame.h"
#include "main/MainFrm.h"
#include "practice/AttemptStore.h"
#include "bank/BankTransaction.h"
#include "widgets/FrameBar.h"
#include "widgets/StringGrid.h"
#include "review/WrongTestFrm.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Subject 1's name. Tests compare it with currentSubject() and with the Km column of stored
// results to show that subject 1 still owns the sitting.
const QString kKm1 = QStringLiteral("综合法律知识");

// Adds a paper to the given subject and returns its id. It puts `singles` questions into
// tb_Single<subject>, each with options a to d and answer A. When `cases` is above zero it also
// adds one case topic and `cases` questions into tb_CaseItem<subject>, each with two options and
// answer B, all tied to that topic. For example, paperOf(bank, 1, "P1", 5, 2) gives seven
// questions: singles 1 to 5 and case items 6 to 7.
int paperOf(const TestBank& bank, int subject, const QString& title, int singles, int cases = 0) {
    const int paper = bank.addPaper(subject, title);
    for (int i = 0; i < singles; ++i)
        bank.addQuestion(QStringLiteral("tb_Single%1").arg(subject), paper, QStringLiteral("单选%1").arg(i + 1),
                         {"a", "b", "c", "d"}, QStringLiteral("A"));
    // The case topic is created only when case items are wanted, so a paper of singles gets no
    // empty topic.
    if (cases > 0) {
        const int topic = bank.addCaseTopic(subject, QStringLiteral("案例材料"));
        for (int i = 0; i < cases; ++i)
            bank.addQuestion(QStringLiteral("tb_CaseItem%1").arg(subject), paper, QStringLiteral("案例题%1").arg(i + 1),
                             {"a", "b"}, QStringLiteral("B"), QStringLiteral("2"), topic);
    }
    return paper;
}

// Opens frame-bar page subject - 1, because pages count from zero and subjects from one, and
// returns that page's tree "tv". It returns nullptr when the page is not a TFrameKm.
QTreeWidget* subjectTree(int subject) {
    control<TFrameBar>(mainWindow(), "sFrameBar1")->OpenItem(subject - 1);
    auto* page = qobject_cast<TFrameKm*>(control<TFrameBar>(mainWindow(), "sFrameBar1")->Frame(subject - 1));
    return page ? control<QTreeWidget>(page, "tv") : nullptr;
}

// A press and release on a tree item, queued as the window system queues them.
void postClick(QTreeWidget* tv, int item) {
    // The item's centre in viewport coordinates. The global position passed with the event is
    // mapped from this same point.
    const QPoint at = tv->visualItemRect(tv->topLevelItem(item)).center();
    // The events are posted, not sent, so they wait in the queue until the event loop next runs.
    // Code running now sees them only if it pumps events itself. The release carries no held
    // buttons.
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(tv->viewport(), new QMouseEvent(t, at, tv->viewport()->mapToGlobal(at),
                                                                    Qt::LeftButton, t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                                    Qt::NoModifier));
}

// Counts the events delivered to it while a flag is up.
class Probe : public QObject {
public:
    // Raised only around the synchronous call under test.
    bool loading = false;
    // Stays zero unless something pumps the queue while `loading` is up.
    int deliveredWhileLoading = 0;
    // Only QEvent::User counts, and only while loading. Every event still goes on to
    // QObject::event.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User && loading)
            ++deliveredWhileLoading;
        return QObject::event(e);
    }
};
} // namespace

// Each slot gets a fresh GUI from init and loses it in cleanup, so no test sees another's sitting
// or windows.
class TestAttemptFlow : public GuiTest {
    Q_OBJECT
private slots:
    // The window is shown and exposed before any test, so geometry-based clicks such as postClick
    // land on real item positions.
    void init() {
        startGui();
        mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
    }
    void cleanup() { stopGui(); }

    // Clicks on another paper and on a page title that arrive during a load run
    // after it, each on a whole sheet.
    void loadTakesNoInputInTheMiddle() {
        // P1 holds 5 singles and 2 case items, 7 questions in all. P2 holds 30 singles.
        paperOf(*bank, 1, QStringLiteral("P1"), 5, 2);
        paperOf(*bank, 1, QStringLiteral("P2"), 30);
        QTreeWidget* tv = subjectTree(1);
        QVERIFY(tv);
        ClickTreeItem(tv, 2);
        // The index title shows P1's ranges, so P1 was loaded whole before the queued input is set
        // up.
        QCOMPARE(control<QGroupBox>(mainWindow(), "gbIndex")->title(), QStringLiteral("单项选择题范围：1~5；案例分析题范围：6~7；"));

        // The User event is posted ahead of both clicks. If LoadPaper processed queued events,
        // this one would arrive while `loading` is true and be counted.
        Probe probe;
        QCoreApplication::postEvent(&probe, new QEvent(QEvent::User));
        // Tree item 3 is P2.
        postClick(tv, 3);                                  // another paper
        // A release on the first page's title button, queued the same way.
        QCoreApplication::postEvent(control<TFrameBar>(mainWindow(), "sFrameBar1")->TitleButton(0),
                                    new QMouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5),
                                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        probe.loading = true;
        // Runs synchronously while the two clicks wait in the queue.
        mainWindow()->LoadPaper(1, PaperSelector::Normal, QStringLiteral("P1"));
        probe.loading = false;
        // Zero means the load ran without delivering queued events, so neither click could
        // interleave with it.
        QCOMPARE(probe.deliveredWhileLoading, 0);
        // 7 is P1's 5 singles plus its 2 case items, so P1 is intact after the load.
        QCOMPARE(mainWindow()->CurrentAttempt().count(), 7);
        QCOMPARE(control<QGroupBox>(mainWindow(), "gbIndex")->title(), QStringLiteral("单项选择题范围：1~5；案例分析题范围：6~7；"));

        // Delivers the queued click on item 3, so P2 replaces P1 as a separate, complete load.
        QCoreApplication::processEvents(); // now the queued click loads the other paper, whole
        QCOMPARE(mainWindow()->CurrentAttempt().paper().title, QStringLiteral("P2"));
        QCOMPARE(control<QGroupBox>(mainWindow(), "gbIndex")->title(), QStringLiteral("单项选择题范围：1~30；"));
        // Every one of the 30 slots is filled: slot i begins with its number i + 1 followed by
        // ".[".
        for (int i = 0; i < 30; ++i)
            QVERIFY(slotText(mainWindow()->CurrentAttempt(), i).startsWith(QString::number(i + 1) + QLatin1String(".[")));
    }

    // With no paper loaded, every answer, reveal, mark, submit and pause control is disabled. The
    // label check reports the name of any control that is not.
    void nothingToActOnBeforeAPaper() {
        for (QWidget* w : std::initializer_list<QWidget*>{control<QPushButton>(mainWindow(), "btnA"), control<QPushButton>(mainWindow(), "btnB"), control<QPushButton>(mainWindow(), "btnC"), control<QPushButton>(mainWindow(), "btnD"),
                                                           control<QPushButton>(mainWindow(), "btnE"), control<QToolButton>(mainWindow(), "sbtnSelectedOK"), control<QPushButton>(mainWindow(), "btnShowAnswer"),
                                                           control<QPushButton>(mainWindow(), "btnShowAnalysis"), control<QPushButton>(mainWindow(), "btnSetWrong"),
                                                           control<QToolButton>(mainWindow(), "sbtnSubmit"), control<QToolButton>(mainWindow(), "sbtnPause")})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QCOMPARE(control<QLabel>(mainWindow(), "lblUserAnswer")->text(), QString());
        QCOMPARE(control<QLabel>(mainWindow(), "lblAnswer")->text(), QString());
        // A key press sent straight to the window still records nothing and starts no clock.
        QTest::keyClick(mainWindow(), Qt::Key_A);
        QCOMPARE(control<QLabel>(mainWindow(), "lblUserAnswer")->text(), QString());
        QVERIFY(!control<QTimer>(mainWindow(), "Timer1")->isActive());
    }

    // Opening the wrong bank only to read its count changes nothing of the
    // sitting; a practice started there does.
    void wrongBankCountLeavesTheSittingAlone() {
        paperOf(*bank, 1, QStringLiteral("P"), 3);
        QTreeWidget* tv = subjectTree(1);
        ClickTreeItem(tv, 2);
        // B is wrong, since every single's answer is A. This leaves one answered question.
        mainWindow()->RecordAnswer(QStringLiteral("B"));
        // 4000 s is 1 h 6 min 40 s, the 01:06:40 expected after the wrong bank has been visited.
        mainWindow()->SetRemaining(4000);
        // Captured so the label can be compared after the visit.
        const QString page = control<QLabel>(mainWindow(), "lblCurrentPage")->text();
        // Queued rather than called, so sSpeedButton1 is clicked only once events are processed
        // after the next click has reached the wrong-test window.
        QTimer::singleShot(0, wrongTestWindow(), [] { control<QToolButton>(wrongTestWindow(), "sSpeedButton1")->click(); });
        QTreeWidget* tv2 = subjectTree(2);
        // Item 0 of subject 2's tree opens the wrong bank, here only to read its count.
        ClickTreeItem(tv2, 0);
        // The clock, subject, paper label, submit button, running timer and answer count are all
        // unchanged.
        QCOMPARE(control<QLabel>(mainWindow(), "lblDJS")->text(), QStringLiteral("01:06:40"));
        QCOMPARE(mainWindow()->currentSubject(), kKm1);
        QCOMPARE(control<QLabel>(mainWindow(), "lblCurrentPage")->text(), page);
        QVERIFY(control<QToolButton>(mainWindow(), "sbtnSubmit")->isEnabled());
        QVERIFY(control<QTimer>(mainWindow(), "Timer1")->isActive());
        QCOMPARE(mainWindow()->CurrentAttempt().answeredCount(), 1);
        mainWindow()->SubmitPaper();
        // group_concat(distinct Km) returns kKm1 only when every stored row carries subject 1's
        // name.
        QCOMPARE(bank->text(QStringLiteral("select group_concat(distinct Km) from tb_ExamResult")), kKm1);
    }

    void answeredSittingIsGivenUpOnlyWhenConfirmed_data() {
        // The rows give how many questions are answered, which reply to queue for the confirm
        // (empty queues none), whether a confirm is expected, and which paper ends up loaded.
        QTest::addColumn<int>("answered");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("loaded");
        // With nothing answered, switching papers asks nothing and loads P2 at once.
        QTest::newRow("nothing answered") << 0 << "" << false << "P2";
        QTest::newRow("answered, keep") << 2 << "no" << true << "P1";
        QTest::newRow("answered, give up") << 2 << "yes" << true << "P2";
    }
    void answeredSittingIsGivenUpOnlyWhenConfirmed() {
        QFETCH(int, answered);
        QFETCH(QString, reply);
        QFETCH(bool, asked);
        QFETCH(QString, loaded);
        paperOf(*bank, 1, QStringLiteral("P1"), 3);
        paperOf(*bank, 1, QStringLiteral("P2"), 4);
        QTreeWidget* tv = subjectTree(1);
        ClickTreeItem(tv, 2);
        for (int i = 0; i < answered; ++i)
            mainWindow()->RecordAnswer(QStringLiteral("B"));
        // Only the dialogs raised by the switch to P2 are counted.
        Dialogs::ClearLog();
        if (!reply.isEmpty())
            Dialogs::QueueAnswer(reply);
        ClickTreeItem(tv, 3);
        // The confirm is shown only in the answered rows, and its text carries their answer count
        // of 2.
        QCOMPARE(ShownTexts(QStringLiteral("confirm")),
                 asked ? QStringList{QStringLiteral("当前试卷尚未交卷，已答 2 题。放弃本次作答吗？")} : QStringList());
        QCOMPARE(mainWindow()->CurrentAttempt().paper().title, loaded);
        // Keeping P1 keeps its answers. A newly loaded P2 starts with none answered.
        QCOMPARE(mainWindow()->CurrentAttempt().answeredCount(), loaded == QLatin1String("P1") ? answered : 0);
        // The clock runs in every row, whichever paper ends up open.
        QVERIFY(control<QTimer>(mainWindow(), "Timer1")->isActive());
    }

    void resumeRestoresTheSitting() {
        // 4 singles plus 1 case item make the 5 questions of the resume message.
        paperOf(*bank, 1, QStringLiteral("P"), 4, 1);
        // With auto-next on, each recorded answer moves ahead, so two answers leave question 3
        // shown.
        control<QCheckBox>(mainWindow(), "ckbAutoNext")->setChecked(true);
        QTreeWidget* tv = subjectTree(1);
        ClickTreeItem(tv, 2);
        // 1234 s is 20 min 34 s, shown as 00:20:34 once resumed.
        mainWindow()->SetRemaining(1234);
        mainWindow()->RecordAnswer(QStringLiteral("A")); // 1 right
        mainWindow()->RecordAnswer(QStringLiteral("C")); // 2 wrong, now on 3
        restartGui();                               // a crash: nothing more was saved
        Dialogs::ClearLog();
        // The reply to the resume choice. Without it, OfferResume would not restore anything.
        Dialogs::QueueAnswer(QStringLiteral("继续"));
        QVERIFY(mainWindow()->OfferResume());
        QCOMPARE(ShownTexts(QStringLiteral("choice")),
                 QStringList{QStringLiteral("继续上次未完成的试卷《P》？已答 2 / 共 5 题，剩余时间 00:20:34")});
        const Attempt& a = mainWindow()->CurrentAttempt();
        QCOMPARE(a.count(), 5);
        // The given letters of the first three answers joined: "A" + "C" + "" = "AC", because
        // question 3 is still open.
        QCOMPARE(a.answer(0).given + a.answer(1).given + a.answer(2).given, QStringLiteral("AC"));
        // Question 1, answered A, earned 1. Question 2, answered C, earned 0.
        QCOMPARE(a.answer(0).earned, QStringLiteral("1"));
        QCOMPARE(a.answer(1).earned, QStringLiteral("0"));
        QCOMPARE(shownNo(a), QStringLiteral("3"));
        QVERIFY2(control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText().startsWith(QStringLiteral("3. 单选3")),
                 qPrintable(control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText()));
        QCOMPARE(control<QLabel>(mainWindow(), "lblDJS")->text(), QStringLiteral("00:20:34"));
        QCOMPARE(control<QLabel>(mainWindow(), "lblCurrentPage")->text(), QStringLiteral("当前试卷：《P》"));
        QCOMPARE(mainWindow()->currentSubject(), kKm1);
        QVERIFY(control<QTimer>(mainWindow(), "Timer1")->isActive());
        QVERIFY(control<QToolButton>(mainWindow(), "sbtnSubmit")->isEnabled());
        // The answer sheet's first cell comes back with the colour it had before the restart.
        QCOMPARE(mainWindow()->SheetCellColor(0, 0), QColor(128, 128, 0));

        // Finishing it: the results are stored once and the saved sitting goes.
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        control<QToolButton>(mainWindow(), "sbtnSubmit")->click();
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_ExamResult")), 2);
        // Once results are stored, the saved sitting row is removed.
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Attempt")), 0);
        restartGui();
        Dialogs::ClearLog();
        // After a restart nothing is offered and no dialog appears, so the submitted sitting
        // cannot be resumed twice.
        QVERIFY(!mainWindow()->OfferResume());
        QVERIFY(Dialogs::ShownLog().isEmpty());
    }

    // The title is substituted once: placeholders in it stay as typed.
    void resumeQuestionKeepsTheTitle_data() {
        // Titles containing %n placeholders. If the message were built by chained arg() calls,
        // later arguments could fill the title's own placeholders. One row has a single
        // placeholder and the other has four.
        QTest::addColumn<QString>("title");
        QTest::newRow("first placeholder") << "真题%1";
        QTest::newRow("every placeholder") << "%4%3%2%1";
    }
    void resumeQuestionKeepsTheTitle() {
        QFETCH(QString, title);
        paperOf(*bank, 1, title, 3);
        ClickTreeItem(subjectTree(1), 2);
        // 600 s is shown as 00:10:00 in the resume message.
        mainWindow()->SetRemaining(600);
        mainWindow()->RecordAnswer(QStringLiteral("A"));
        restartGui();
        Dialogs::ClearLog();
        Dialogs::QueueAnswer(QStringLiteral("继续"));
        QVERIFY(mainWindow()->OfferResume());
        QCOMPARE(ShownTexts(QStringLiteral("choice")),
                 QStringList{QStringLiteral("继续上次未完成的试卷《") + title +
                             QStringLiteral("》？已答 1 / 共 3 题，剩余时间 00:10:00")});
    }

    // Given up, impossible against today's bank, or saved with fields no run of
    // the program writes: nothing is resumed and the saved sitting goes, with at
    // most one message. A forged sitting is not offered at all.
    void resumeCanBeRefusedOrBeImpossible_data() {
        // The rows give the reply to queue, SQL applied to the bank after the restart, whether the
        // resume choice is shown, and the expected box text, if any.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("message");
        // Shared by the three rows whose saved Remaining is a day, zero, or text.
        const QString time = QStringLiteral("无法继续上次的试卷：保存的剩余时间不在 1 秒到 150 分钟之间。");
        QTest::newRow("give up") << "放弃" << "" << true << QString();
        // Deleting the highest-id single removes one of the paper's questions. The gap is found
        // only after the candidate chooses to continue, so the choice is still shown.
        QTest::newRow("question gone") << "继续" << "delete from tb_Single1 where id = (select max(id) from tb_Single1)"
                                       << true
                                       << QStringLiteral("无法继续上次的试卷：试卷中有 1 道试题已不在题库中（试卷已被删除或修改）。");
        // In the rows with asked false, the saved fields themselves are rejected, and the sitting
        // is refused before any choice is shown.
        QTest::newRow("a day left") << "继续" << "update tb_Attempt set Remaining = 86400" << false << time;
        QTest::newRow("no time left") << "继续" << "update tb_Attempt set Remaining = 0" << false << time;
        QTest::newRow("time as text") << "继续" << "update tb_Attempt set Remaining = 'x'" << false << time;
        // The paper has 3 questions, so a current number of 3 is past it.
        QTest::newRow("current past the paper") << "继续" << "update tb_Attempt set CurrentNo = 3" << false
                                                << QStringLiteral("无法继续上次的试卷：保存的当前题号不在试卷范围内。");
        // ExamMode 1 claims a submission, but tb_ExamResult holds no row.
        QTest::newRow("marked submitted") << "继续" << "update tb_Attempt set ExamMode = 1" << false
                                          << QStringLiteral("无法继续上次的试卷：保存的试卷标为已交卷，但没有保存成绩。");
    }
    void resumeCanBeRefusedOrBeImpossible() {
        QFETCH(QString, reply);
        QFETCH(QString, change);
        QFETCH(bool, asked);
        QFETCH(QString, message);
        paperOf(*bank, 1, QStringLiteral("P"), 3);
        ClickTreeItem(subjectTree(1), 2);
        mainWindow()->RecordAnswer(QStringLiteral("A"));
        restartGui();
        // The change goes straight into the bank file before the new GUI reads the saved sitting.
        if (!change.isEmpty())
            bank->exec(change);
        Dialogs::ClearLog();
        Dialogs::QueueAnswer(reply);
        QVERIFY(!mainWindow()->OfferResume());
        QCOMPARE(ShownTexts(QStringLiteral("choice")).size(), asked ? 1 : 0);
        QCOMPARE(ShownTexts(QStringLiteral("box")), message.isEmpty() ? QStringList() : QStringList{message});
        // In every row the window is left with no paper, a stopped clock and no saved sitting row,
        // so a refusal never leaves a partial restore.
        QVERIFY(!mainWindow()->CurrentAttempt().hasPaper()); // never half-restored
        QVERIFY(!control<QTimer>(mainWindow(), "Timer1")->isActive());
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Attempt")), 0);
    }

    // A save that failed while answering is tried again at the close. When that
    // fails too with answers unsaved, the candidate is asked: try again, close
    // losing them (said plainly), or go back to the paper.
    void closeTriesAgainAfterAFailedSave_data() {
        // The rows give whether the bank is still locked at close, the replies queued for the
        // close question, how many questions are expected, and whether close() succeeds.
        QTest::addColumn<bool>("heldAtClose");
        QTest::addColumn<QStringList>("replies");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("closed");
        // The lock is released before the close, so the close's retry succeeds without asking
        // anything.
        QTest::newRow("bank free again") << false << QStringList() << 0 << true;
        // The retry fails again, so the question comes back, and the second reply closes the
        // window: two questions.
        QTest::newRow("closed losing the answer") << true << QStringList{"重试", "不保存并关闭"} << 2 << true;
        // A single question, answered by going back, so close() returns false.
        QTest::newRow("back to the paper") << true << QStringList{"返回作答"} << 1 << false;
    }
    void closeTriesAgainAfterAFailedSave() {
        QFETCH(bool, heldAtClose);
        QFETCH(QStringList, replies);
        QFETCH(int, asked);
        QFETCH(bool, closed);
        paperOf(*bank, 1, QStringLiteral("P"), 3);
        ClickTreeItem(subjectTree(1), 2);
        mainWindow()->SetRemaining(600);
        // Held in a unique_ptr so reset() can release the lock at a chosen moment. While it is
        // held, the save inside RecordAnswer fails.
        auto lock = std::make_unique<BankTransaction>(bank->bankPath());
        Dialogs::ClearLog();
        // The answer is kept in memory, but its save fails against the held lock.
        mainWindow()->RecordAnswer(QStringLiteral("B"));
        QCOMPARE(ShownTexts(QStringLiteral("box")).size(), 1); // the failure, said once
        QCOMPARE(control<QLabel>(mainWindow(), "lblSaveState")->text(), QStringLiteral("作答未保存"));
        QVERIFY(!control<QLabel>(mainWindow(), "lblSaveState")->isHidden());
        if (!heldAtClose)
            lock.reset();
        Dialogs::ClearLog();
        for (const QString& r : replies)
            Dialogs::QueueAnswer(r);
        // close() returns false when the candidate returns to the paper.
        QCOMPARE(mainWindow()->close(), closed);
        const QStringList questions = ShownTexts(QStringLiteral("choice"));
        QCOMPARE(questions.size(), asked);
        for (const QString& q : questions) {
            // Each question names the held bank file and the one unsaved answer, together with the
            // time left, that would be lost.
            QVERIFY2(q.contains(QStringLiteral("题库文件正被其他程序占用")), qPrintable(q));
            QVERIFY2(q.contains(QStringLiteral("上次保存之后作答的 1 道题的答案和剩余时间将丢失")), qPrintable(q));
        }
        QCOMPARE(ShownTexts(QStringLiteral("box")).size(), 0); // nothing said twice
        // Released for good, so any later save can succeed.
        lock.reset();
        // The saved answers and time left as one "Answers/Remaining" string.
        const QString saved = QStringLiteral("select Answers || '/' || Remaining from tb_Attempt");
        if (!closed) {
            // Still the paper, its clock running; the next save keeps the answer.
            QVERIFY(control<QTimer>(mainWindow(), "Timer1")->isActive());
            QVERIFY(mainWindow()->close());
            // The second close adds no question, so the total stays at `asked`.
            QCOMPARE(ShownTexts(QStringLiteral("choice")).size(), asked);
        }
        // The answer survives unless the lock was still held at close and the candidate chose to
        // close anyway.
        const bool kept = !heldAtClose || !closed;
        // When kept, the row holds answer B and 600 s. Otherwise it is the row saved before the
        // answer: three empty entries and 9000 s.
        QCOMPARE(bank->text(saved), kept ? QStringLiteral("B\t0\n\t0\n\t0/600") : QStringLiteral("\t0\n\t0\n\t0/9000"));
        if (kept)
            QCOMPARE(control<QLabel>(mainWindow(), "lblSaveState")->text(), QStringLiteral("已恢复保存"));
    }

    void closingKeepsTheSittingForLater() {
        paperOf(*bank, 1, QStringLiteral("P"), 3);
        ClickTreeItem(subjectTree(1), 2);
        mainWindow()->RecordAnswer(QStringLiteral("A"));
        mainWindow()->SetRemaining(600);
        // Five ticks called directly, one second each: 600 becomes 595.
        for (int i = 0; i < 5; ++i)
            mainWindow()->Timer1Timer();
        mainWindow()->close(); // the time left is written on the way out
        restartGui();
        Dialogs::QueueAnswer(QStringLiteral("继续"));
        QVERIFY(mainWindow()->OfferResume());
        // 595 s is 9 min 55 s, so the time written at close is the time restored.
        QCOMPARE(control<QLabel>(mainWindow(), "lblDJS")->text(), QStringLiteral("00:09:55"));
    }

    void pauseHidesTheQuestionAndStopsTheClock() {
        paperOf(*bank, 1, QStringLiteral("P"), 3);
        ClickTreeItem(subjectTree(1), 2);
        QVERIFY(control<QPushButton>(mainWindow(), "btnC")->isEnabled());
        // Pausing hides the question, stops the clock and disables the answer buttons. The second
        // click undoes all three.
        control<QToolButton>(mainWindow(), "sbtnPause")->click();
        QCOMPARE(control<QToolButton>(mainWindow(), "sbtnPause")->text(), QStringLiteral("继续"));
        QVERIFY(!control<QPlainTextEdit>(mainWindow(), "memQuestion")->isVisible());
        QVERIFY(!control<QTimer>(mainWindow(), "Timer1")->isActive());
        QVERIFY(!control<QPushButton>(mainWindow(), "btnA")->isEnabled() && !control<QPushButton>(mainWindow(), "btnC")->isEnabled());
        control<QToolButton>(mainWindow(), "sbtnPause")->click();
        QCOMPARE(control<QToolButton>(mainWindow(), "sbtnPause")->text(), QStringLiteral("暂停"));
        QVERIFY(control<QPlainTextEdit>(mainWindow(), "memQuestion")->isVisible());
        QVERIFY(control<QTimer>(mainWindow(), "Timer1")->isActive());
        QVERIFY(control<QPushButton>(mainWindow(), "btnA")->isEnabled() && control<QPushButton>(mainWindow(), "btnC")->isEnabled());
    }

    void lastMinutesAreShownWithoutABox_data() {
        // The rows give the time left before one tick, whether the clock turns red, and the notice
        // expected in the label.
        QTest::addColumn<int>("before");
        QTest::addColumn<bool>("red");
        QTest::addColumn<QString>("notice");
        // A tick brings these to 360, 300, 240 and 60 s. Red starts at 300 and stays. A notice
        // appears only on reaching 300 and 60, so 240 shows none.
        QTest::newRow("six minutes") << 361 << false << QString();
        QTest::newRow("five minutes") << 301 << true << QStringLiteral("距离交卷还有 5 分钟。");
        QTest::newRow("four minutes") << 241 << true << QString();
        QTest::newRow("one minute") << 61 << true << QStringLiteral("距离交卷只剩 1 分钟！");
    }
    void lastMinutesAreShownWithoutABox() {
        QFETCH(int, before);
        QFETCH(bool, red);
        QFETCH(QString, notice);
        paperOf(*bank, 1, QStringLiteral("P"), 2);
        ClickTreeItem(subjectTree(1), 2);
        mainWindow()->SetRemaining(before);
        Dialogs::ClearLog();
        // One tick moves the clock down by a second.
        mainWindow()->Timer1Timer();
        // Red is detected by the #d00000 colour in the label's style sheet.
        QCOMPARE(control<QLabel>(mainWindow(), "lblDJS")->styleSheet().contains(QLatin1String("#d00000")), red);
        QCOMPARE(control<QLabel>(mainWindow(), "lblTimeNotice")->isVisible(), !notice.isEmpty());
        if (!notice.isEmpty())
            QCOMPARE(control<QLabel>(mainWindow(), "lblTimeNotice")->text(), notice);
        // The warning appears in the label only. No dialog is raised at any of these times.
        QVERIFY(Dialogs::ShownLog().isEmpty());
    }

    void reviewFilterLimitsTheMoves() {
        paperOf(*bank, 1, QStringLiteral("P"), 5);
        control<QCheckBox>(mainWindow(), "ckbAutoNext")->setChecked(true);
        ClickTreeItem(subjectTree(1), 2);
        // Every single's answer is A, so A is right and B or C is wrong. An empty letter moves on
        // without answering.
        for (const char* letter : {"A", "B", "", "C", "A"}) { // 1 right, 2 wrong, 3 open, 4 wrong, 5 right
            if (*letter)
                mainWindow()->RecordAnswer(QLatin1String(letter));
            else
                mainWindow()->MoveQuestion(MoveDirection::Next);
        }
        // The filter stays disabled until the sitting is submitted.
        QVERIFY(!control<QWidget>(mainWindow(), "gbFilter")->isEnabled());
        mainWindow()->SubmitPaper();
        QVERIFY(control<QWidget>(mainWindow(), "gbFilter")->isEnabled());
        // With the wrong-only filter, Next cycles 2, 4, 2, 4, wrapping from the last match back to
        // the first.
        control<QButtonGroup>(mainWindow(), "rgFilter")->button(1)->click(); // 只看错题
        QStringList seen;
        for (int i = 0; i < 4; ++i) {
            mainWindow()->MoveQuestion(MoveDirection::Next);
            seen << shownNo(mainWindow()->CurrentAttempt());
        }
        QCOMPARE(seen, (QStringList{"2", "4", "2", "4"}));
        mainWindow()->MoveQuestion(MoveDirection::Previous);
        // The first Previous goes from 4 to 2. The second stays on 2 because Previous does not
        // wrap.
        mainWindow()->MoveQuestion(MoveDirection::Previous); // no wrap backwards
        QCOMPARE(shownNo(mainWindow()->CurrentAttempt()), QStringLiteral("2"));
        // Under the unanswered-only filter, Next goes to 3, the only open question.
        control<QButtonGroup>(mainWindow(), "rgFilter")->button(2)->click(); // 只看未答
        mainWindow()->MoveQuestion(MoveDirection::Next);
        QCOMPARE(shownNo(mainWindow()->CurrentAttempt()), QStringLiteral("3"));
        QVERIFY(control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText().startsWith(QLatin1String("3. ")));
        // With all questions shown again, Next from 3 reaches 4.
        control<QButtonGroup>(mainWindow(), "rgFilter")->button(0)->click();
        mainWindow()->MoveQuestion(MoveDirection::Next);
        QCOMPARE(shownNo(mainWindow()->CurrentAttempt()), QStringLiteral("4"));
    }

    // Bank text that looks like markup is shown as it is, and opens nothing.
    void markupInBankTextIsShownLiterally() {
        const QString fifo = bank->dir() + QStringLiteral("/pipe");
        // A named pipe in the bank directory; mkfifo returns 0 on success.
        QCOMPARE(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
        // The title mixes an image tag pointing at the pipe, bold markup and an entity. Any
        // rich-text rendering would try to load the image.
        const QString title = QStringLiteral("<img src=\"%1\"><b>粗</b>&lt;").arg(fifo);
        const int paper = bank->addPaper(1, title);
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("<b>题</b>"), {"<i>a</i>", "b"},
                          QStringLiteral("<img src=\"%1\">").arg(fifo));
        // Anything that opened the pipe for reading would be waiting for a writer.
        std::atomic<bool> opened{false}, done{false};
        // POSIX makes a non-blocking write-only open of a FIFO fail while no reader has it open. A
        // successful open therefore means something in the program opened the pipe for reading.
        std::thread watch([&] {
            while (!done) {
                const int fd = ::open(fifo.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    opened = true;
                    ::close(fd);
                }
                // Polls every 20 ms until `done` is set, so the 200 ms wait covers about ten
                // checks.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        ClickTreeItem(subjectTree(1), 2);
        // The answer is revealed, so lblAnswer must display the image-tag text.
        btnShowAnswerReveal();
        // grab() paints the whole window, so every label and the question text are rendered while
        // the watcher runs.
        mainWindow()->grab();
        QTest::qWait(200);
        done = true;
        // The thread is joined before `opened` is read, so the result is final.
        watch.join();
        QVERIFY(!opened);
        QCOMPARE(control<QLabel>(mainWindow(), "lblCurrentPage")->textFormat(), Qt::PlainText);
        // fullText holds the whole, unshortened label text.
        QCOMPARE(control<QLabel>(mainWindow(), "lblCurrentPage")->property("fullText").toString(),
                 QStringLiteral("当前试卷：《") + title + QStringLiteral("》"));
        QVERIFY(control<QLabel>(mainWindow(), "lblCurrentPage")->text().startsWith(QStringLiteral("当前试卷：《<img src=")));
        QCOMPARE(control<QLabel>(mainWindow(), "lblAnswer")->textFormat(), Qt::PlainText);
        QCOMPARE(control<QLabel>(mainWindow(), "lblAnswer")->text(), QStringLiteral("<img src=\"%1\">").arg(fifo));
        QVERIFY(control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText().startsWith(QStringLiteral("1. <b>题</b>\nA. <i>a</i>")));
        // The tooltip holds the title escaped, so the tag shows as text there too.
        QVERIFY(control<QLabel>(mainWindow(), "lblCurrentPage")->toolTip().contains(QStringLiteral("&lt;img src=")));
    }

    // A very long title is cut in its label, whole in the tooltip, and never
    // widens the window; a title the bank cannot match is said.
    void longAndOddTitles() {
        // 5000 copies of one character, much wider than the window.
        const QString title = QString(5000, QChar(0x6CD5));
        paperOf(*bank, 1, title, 2);
        // Taken before the load, so the check after it shows the title does not raise the window's
        // minimum width.
        const int before = mainWindow()->minimumSizeHint().width();
        ClickTreeItem(subjectTree(1), 2);
        QCOMPARE(mainWindow()->CurrentAttempt().count(), 2);
        QVERIFY(mainWindow()->minimumSizeHint().width() <= before);
        QVERIFY(mainWindow()->width() < 2000);
        QVERIFY(control<QLabel>(mainWindow(), "lblCurrentPage")->text().size() < 1000);
        QVERIFY(control<QLabel>(mainWindow(), "lblCurrentPage")->toolTip().contains(title));
        // The submit button still fits inside gbAnswer.
        QVERIFY(control<QToolButton>(mainWindow(), "sbtnSubmit")->geometry().right() <= control<QGroupBox>(mainWindow(), "gbAnswer")->width());
        // A title of megabytes: the label and its tip hold what they can show.
        const QString huge = QString(2'000'000, QChar(0x5377));
        paperOf(*bank, 1, huge, 1);
        // BeginPractice is called directly with the two-million-character title.
        mainWindow()->BeginPractice(1, PaperSelector::Normal, huge);
        QCOMPARE(mainWindow()->CurrentAttempt().count(), 1);
        QVERIFY(control<QLabel>(mainWindow(), "lblCurrentPage")->text().size() < 1000);
        // The tooltip is bounded too, under 11000 characters, even though the title is millions
        // long.
        QVERIFY(control<QLabel>(mainWindow(), "lblCurrentPage")->toolTip().size() < 11000);

        Dialogs::ClearLog();
        // No paper has this title, so exactly one box reports that the paper could not be loaded.
        mainWindow()->BeginPractice(1, PaperSelector::Normal, QStringLiteral("不存在的\uFFFD试卷"));
        QCOMPARE(ShownTexts(QStringLiteral("box")).size(), 1);
        QVERIFY(ShownTexts(QStringLiteral("box")).first().contains(QStringLiteral("未能载入试卷")));
    }

private:
    // Clicks btnShowAnswer only while it shows its "show answer" text, so calling this again never
    // hides the answer.
    void btnShowAnswerReveal() {
        if (control<QPushButton>(mainWindow(), "btnShowAnswer")->text() == QStringLiteral("显示答案"))
            control<QPushButton>(mainWindow(), "btnShowAnswer")->click();
    }
};

LAW_TEST_MAIN(TestAttemptFlow)
#include "tst_attemptflow.moc"

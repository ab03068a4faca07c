// The practice session on a real bank, without a window: answering and moving,
// what is saved as it goes, a save that fails, a submission that fails, the
// countdown reaching zero, resuming against today's bank, and the wrong marks.
#include "support/AttemptText.h"
#include "support/TestBank.h"
#include "support/TestMain.h"

#include "bank/BankTransaction.h"
#include "bank/SqliteHelper.h"
#include "practice/PracticeSession.h"

#include <QSignalSpy>

#include <memory>

namespace {
const QString kTitle = QStringLiteral("P");
const QString kSubject = QStringLiteral("综合法律知识");
const QString kBusy = QStringLiteral("题库文件正被其他程序占用");

// Paper kTitle of subject 1: singles 1–3 (answer A), a multiple 4 (AC, 2
// points) and a case item 5 (B). Every question starts marked error-prone.
// Statements that fail on their own (not in a transaction) are reported here.
struct Bank {
    TestBank bank;
    QList<int> singles;
    int multi = 0;
    int caseItem = 0;
    QStringList reported;

    ~Bank() { SqliteHelper::SetErrorReporter(nullptr); }

    Bank() {
        const int paper = bank.addPaper(1, kTitle);
        const QStringList ops{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"),
                              QStringLiteral("丁")};
        for (int i = 0; i < 3; ++i)
            singles << bank.addQuestion(QStringLiteral("tb_Single1"), paper,
                                        QStringLiteral("单%1").arg(i + 1), ops, QStringLiteral("A"));
        multi = bank.addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("多"), ops,
                                 QStringLiteral("AC"), QStringLiteral("2"));
        const int topic = bank.addCaseTopic(1, QStringLiteral("案例"));
        caseItem = bank.addQuestion(QStringLiteral("tb_CaseItem1"), paper, QStringLiteral("案"), ops,
                                    QStringLiteral("B"), QStringLiteral("1"), topic);
        for (const char* t : {"tb_Single1", "tb_Multi1", "tb_CaseItem1"})
            bank.exec(QStringLiteral("update %1 set isWrong = 1").arg(QLatin1String(t)));
        SqliteHelper::SetErrorReporter([this](const QString& m) { reported << m; });
    }

    // The error-prone marks of questions 1–5 in sheet order, e.g. "11011".
    QString marks() const {
        QString out;
        for (int id : singles)
            out += bank.text(QStringLiteral("select isWrong from tb_Single1 where id = %1").arg(id));
        out += bank.text(QStringLiteral("select isWrong from tb_Multi1 where id = %1").arg(multi));
        out += bank.text(QStringLiteral("select isWrong from tb_CaseItem1 where id = %1").arg(caseItem));
        return out;
    }
    qint64 results() const { return bank.number(QStringLiteral("select count(*) from tb_ExamResult")); }
};

// The given answers of every question, "-" for none: e.g. "A|-|-|AC|-".
QString givenAnswers(const Attempt& a) {
    QStringList out;
    for (int i = 0; i < a.count(); ++i)
        out << (a.isAnswered(i) ? a.answer(i).given : QStringLiteral("-"));
    return out.join(QLatin1Char('|'));
}

// The same of the sitting as saved in the bank, "none" when there is none.
QString savedAnswers() {
    const auto saved = AttemptStore::Load();
    if (!saved)
        return QStringLiteral("none");
    QStringList out;
    for (const GivenAnswer& g : saved->answers)
        out << (g.given.isEmpty() ? QStringLiteral("-") : g.given);
    return out.join(QLatin1Char('|'));
}

// Every signal of the session, counted.
struct Spies {
    explicit Spies(PracticeSession* s)
        : sitting(s, &PracticeSession::sittingChanged), question(s, &PracticeSession::questionChanged),
          time(s, &PracticeSession::timeChanged), timeUp(s, &PracticeSession::timeUp),
          submitted(s, &PracticeSession::submitted), submitFailed(s, &PracticeSession::submitFailed),
          saveFailed(s, &PracticeSession::saveFailed), saveRestored(s, &PracticeSession::saveRestored),
          paused(s, &PracticeSession::pausedChanged) {}
    QSignalSpy sitting, question, time, timeUp, submitted, submitFailed, saveFailed, saveRestored, paused;
};

// Another program holding the bank for writing while it lives.
using Lock = std::unique_ptr<BankTransaction>;

// Drives a session as a window does, word by word:
//   A … E, OK   a click on an answer button     > <   next, previous
//   #n          question n chosen on the sheet  tN    N seconds of the countdown
//   pause go    pausing and going on            submit
//   close       the save made when the window closes
//   flag        标记 on the question shown    cell   the sheet's third cell clicked
//   mark        易错题 mark taken off by hand
//   lock free   another writer takes and releases the bank
void run(PracticeSession& s, const QString& script, bool autoNext, const Bank& b, Lock& lock) {
    for (const QString& w : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (w == QLatin1String(">"))
            s.move(MoveDirection::Next);
        else if (w == QLatin1String("<"))
            s.move(MoveDirection::Previous);
        else if (w.startsWith(QLatin1Char('#')))
            s.selectNumber(w.mid(1).toInt());
        else if (w.startsWith(QLatin1Char('t')))
            for (int i = w.mid(1).toInt(); i > 0; --i)
                s.tick();
        else if (w == QLatin1String("pause"))
            s.setPaused(true);
        else if (w == QLatin1String("go"))
            s.setPaused(false);
        else if (w == QLatin1String("submit"))
            s.submit();
        else if (w == QLatin1String("close"))
            s.saveProgress();
        else if (w == QLatin1String("flag"))
            s.toggleFlag();
        else if (w == QLatin1String("cell"))
            s.selectCell(2, 0);
        else if (w == QLatin1String("mark"))
            s.setWrongMark(false);
        else if (w == QLatin1String("lock"))
            lock = std::make_unique<BankTransaction>(b.bank.bankPath());
        else if (w == QLatin1String("free"))
            lock.reset();
        else
            s.recordAnswer(w, autoNext);
    }
}

void begin(PracticeSession& s, SittingMode mode = SittingMode::Practice) {
    s.begin(Paper::Load(1, PaperSelector::Normal, kTitle), kSubject, mode);
}

// The flags of every question, e.g. "01001".
QString flagsOf(const Attempt& a) {
    QString out;
    for (int i = 0; i < a.count(); ++i)
        out += a.isFlagged(i) ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

qint64 savedRemaining(const Bank& b) {
    return b.bank.number(QStringLiteral("select Remaining from tb_Attempt"));
}

// The saves made while it lives are another process's.
struct OtherProcess {
    const QString own = AttemptStore::Owner();
    OtherProcess() { AttemptStore::SetOwner(QStringLiteral("another process")); }
    ~OtherProcess() { AttemptStore::SetOwner(own); }
};
} // namespace

class TestPracticeSession : public QObject {
    Q_OBJECT
private slots:
    void beginSavesTheSitting() {
        Bank b;
        PracticeSession s;
        Spies spies(&s);
        begin(s);
        QCOMPARE(spies.sitting.count(), 1);
        QCOMPARE(s.attempt().count(), 5);
        QCOMPARE(shownNo(s.attempt()), QStringLiteral("1"));
        QVERIFY(s.clockRunning());
        QCOMPARE(savedAnswers(), QStringLiteral("-|-|-|-|-"));
        // An empty paper leaves no sitting behind and no clock running.
        s.begin(Paper::Load(1, PaperSelector::Normal, QStringLiteral("no such paper")), kSubject);
        QCOMPARE(spies.sitting.count(), 2);
        QVERIFY(!s.attempt().hasPaper());
        QVERIFY(!s.clockRunning());
        QCOMPARE(savedAnswers(), QStringLiteral("none"));
    }

    void answeringAndMoving_data() {
        QTest::addColumn<bool>("autoNext");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("pending"); // the answer label of the question shown
        QTest::addColumn<int>("questionChanges");
        QTest::newRow("single, moving on") << true << "A"
                                           << "2"
                                           << "A|-|-|-|-"
                                           << "" << 1;
        QTest::newRow("single, staying") << false << "B"
                                         << "1"
                                         << "B|-|-|-|-"
                                         << "B" << 0;
        QTest::newRow("single, changed answer") << false << "B A"
                                                << "1"
                                                << "A|-|-|-|-"
                                                << "A" << 0;
        QTest::newRow("multiple waits for OK") << true << "#4 A C"
                                               << "4"
                                               << "-|-|-|-|-"
                                               << "AC" << 1;
        QTest::newRow("multiple given with OK") << true << "#4 A C OK"
                                                << "5"
                                                << "-|-|-|AC|-"
                                                << "" << 2;
        QTest::newRow("multiple, letter taken back") << false << "#4 A C D C OK"
                                                     << "4"
                                                     << "-|-|-|AD|-"
                                                     << "AD" << 1;
        QTest::newRow("multiple, letters sorted") << false << "#4 C A OK"
                                                  << "4"
                                                  << "-|-|-|AC|-"
                                                  << "AC" << 1;
        QTest::newRow("the last question wraps") << true << "#5 B"
                                                 << "1"
                                                 << "-|-|-|-|B"
                                                 << "" << 2;
        QTest::newRow("next and previous") << false << "> > <"
                                           << "2"
                                           << "-|-|-|-|-"
                                           << "" << 3;
        QTest::newRow("no previous of the first") << false << "<"
                                                  << "1"
                                                  << "-|-|-|-|-"
                                                  << "" << 1;
        QTest::newRow("answers on the way") << true << "A B > D OK"
                                            << "5"
                                            << "A|B|-|D|-"
                                            << "" << 4;
        QTest::newRow("a chosen question") << false << "#3 B #1 A"
                                           << "1"
                                           << "A|-|B|-|-"
                                           << "A" << 2;
        QTest::newRow("back to an answer") << true << "A <"
                                           << "1"
                                           << "A|-|-|-|-"
                                           << "A" << 2;
        QTest::newRow("a half-built answer is left") << false << "#4 A > <"
                                                     << "4"
                                                     << "-|-|-|-|-"
                                                     << "" << 3;
    }
    void answeringAndMoving() {
        QFETCH(bool, autoNext);
        QFETCH(QString, script);
        QFETCH(QString, shown);
        QFETCH(QString, given);
        QFETCH(QString, pending);
        QFETCH(int, questionChanges);
        Bank b;
        PracticeSession s;
        begin(s);
        Spies spies(&s);
        Lock lock;
        run(s, script, autoNext, b, lock);
        QCOMPARE(shownNo(s.attempt()), shown);
        QCOMPARE(givenAnswers(s.attempt()), given);
        QCOMPARE(s.attempt().pending(), pending);
        QCOMPARE(spies.question.count(), questionChanges);
        // Every written answer is in the bank as it is given.
        QCOMPARE(savedAnswers(), given);
        QCOMPARE(spies.saveFailed.count(), 0);
    }

    // A save that fails is said once and practice goes on; the next answer, the
    // periodic save, a pause or the close try again with the whole sitting, and
    // the first that succeeds says so. A later failure is said again.
    void failedSaveIsTriedAgain_data() {
        QTest::addColumn<bool>("lockedAtStart");
        QTest::addColumn<QString>("failing"); // ends with the bank still held
        QTest::addColumn<int>("unsaved");     // answers not in the bank then
        QTest::addColumn<QString>("savedBefore");
        QTest::addColumn<QString>("retry"); // the bank is free again
        QTest::addColumn<QString>("savedAfter");
        QTest::addColumn<bool>("failsAgain"); // the bank is held once more afterwards
        QTest::newRow("at the start, then an answer") << true << "" << 0 << "none"
                                                      << "A"
                                                      << "A|-|-|-|-" << false;
        QTest::newRow("at an answer, then the next") << false << "B B lock B" << 1 << "B|B|-|-|-"
                                                     << "#4 A C OK"
                                                     << "B|B|B|AC|-" << true;
        QTest::newRow("at an answer, then the periodic save") << false << "B lock B" << 1 << "B|-|-|-|-"
                                                              << "t10"
                                                              << "B|B|-|-|-" << false;
        QTest::newRow("at the periodic save, then a pause") << false << "B lock t10 C" << 1 << "B|-|-|-|-"
                                                            << "pause"
                                                            << "B|C|-|-|-" << false;
        QTest::newRow("at a pause, then the close") << false << "B lock pause go C" << 1 << "B|-|-|-|-"
                                                    << "close"
                                                    << "B|C|-|-|-" << false;
    }
    void failedSaveIsTriedAgain() {
        QFETCH(bool, lockedAtStart);
        QFETCH(QString, failing);
        QFETCH(int, unsaved);
        QFETCH(QString, savedBefore);
        QFETCH(QString, retry);
        QFETCH(QString, savedAfter);
        QFETCH(bool, failsAgain);
        Bank b;
        PracticeSession s;
        Spies spies(&s);
        Lock lock;
        if (lockedAtStart)
            lock = std::make_unique<BankTransaction>(b.bank.bankPath());
        begin(s);
        run(s, failing, true, b, lock);
        QCOMPARE(spies.saveFailed.count(), 1); // said once, however many saves failed
        QCOMPARE(spies.saveFailed.at(0).at(0).toString(), kBusy);
        QVERIFY(s.savingFailed());
        QCOMPARE(s.unsavedAnswers(), unsaved);
        QVERIFY(s.clockRunning());
        lock.reset();
        QCOMPARE(savedAnswers(), savedBefore);
        QCOMPARE(spies.saveRestored.count(), 0);

        run(s, retry, true, b, lock);
        QCOMPARE(savedAnswers(), savedAfter);
        QCOMPARE(savedRemaining(b), s.attempt().remainingSeconds());
        QVERIFY(!s.savingFailed());
        QCOMPARE(s.unsavedAnswers(), 0);
        QCOMPARE(spies.saveRestored.count(), 1);
        QCOMPARE(spies.saveFailed.count(), 1);
        QCOMPARE(b.reported, QStringList());

        // Saving goes on as before; a new failure is said again (once is enough
        // to show: every held lock costs the engine's wait).
        if (!failsAgain)
            return;
        run(s, QStringLiteral("go #5 B lock #2 A"), true, b, lock);
        QCOMPARE(spies.saveFailed.count(), 2);
        QCOMPARE(s.unsavedAnswers(), 1);
        lock.reset();
        QVERIFY(savedAnswers().endsWith(QLatin1String("|B")));
    }

    // Another process's saved sitting is never written over, nor removed by a
    // submission here; this session says once that its own goes unsaved.
    void anotherProcessSittingIsLeftAlone_data() {
        QTest::addColumn<bool>("resumedThere"); // else begun there after this one
        QTest::newRow("a sitting begun there") << false;
        QTest::newRow("this sitting resumed there") << true;
    }
    void anotherProcessSittingIsLeftAlone() {
        QFETCH(bool, resumedThere);
        Bank b;
        PracticeSession s;
        Spies spies(&s);
        Lock lock;
        PracticeSession there;
        if (!resumedThere) {
            OtherProcess other;
            begin(there);
            run(there, QStringLiteral("#3 C"), true, b, lock);
        }
        begin(s);
        run(s, QStringLiteral("A"), true, b, lock);
        if (resumedThere) {
            OtherProcess other;
            QString why;
            QVERIFY(there.resume(*PracticeSession::savedSitting(), &why));
            run(there, QStringLiteral("#3 C"), true, b, lock);
        }
        const QString theirs = resumedThere ? QStringLiteral("A|-|C|-|-") : QStringLiteral("-|-|C|-|-");
        QCOMPARE(savedAnswers(), theirs);

        run(s, QStringLiteral("B t10 pause go close #4 A C OK"), true, b, lock);
        QCOMPARE(savedAnswers(), theirs);
        QCOMPARE(spies.saveFailed.count(), 1);
        QVERIFY(spies.saveFailed.at(0).at(0).toString().contains(QStringLiteral("另一个正在运行的程序窗口")));
        QVERIFY(s.savingFailed());
        QVERIFY(s.submit());
        QCOMPARE(b.results(), 3);
        QCOMPARE(savedAnswers(), theirs);
        {
            OtherProcess other;
            run(there, QStringLiteral("#5 B"), true, b, lock);
            QCOMPARE(spies.saveFailed.count(), 1);
        }
        QCOMPARE(savedAnswers(), resumedThere ? QStringLiteral("A|-|C|-|B") : QStringLiteral("-|-|C|-|B"));
    }

    // The table of results or of sittings made otherwise than this program
    // writes it: the submission names the table, with the engine's words beside.
    void alteredTablesAreNamed_data() {
        QTest::addColumn<QString>("alter");
        QTest::addColumn<QString>("table");
        QTest::newRow("a result column gone")
            << "drop table tb_ExamResult; create table tb_ExamResult (ID integer primary key, Km text, "
               "TestType text, TopicCount integer, AnswerRight integer, AnswerWrong integer, CreateDate text)"
            << "tb_ExamResult";
        QTest::newRow("a result column renamed")
            << "drop table tb_ExamResult; create table tb_ExamResult (ID integer primary key, Km text, "
               "Kind text, TopicCount integer, AnswerRight integer, AnswerWrong integer, AccuracyRate real, "
               "CreateDate text)"
            << "tb_ExamResult";
        QTest::newRow("a result column made required")
            << "drop table tb_ExamResult; create table tb_ExamResult (ID integer primary key, Km text, "
               "TestType text, TopicCount integer, AnswerRight integer, AnswerWrong integer, AccuracyRate real, "
               "CreateDate text, Note text not null)"
            << "tb_ExamResult";
        QTest::newRow("a sitting column gone")
            << "create table tb_Sitting (ID integer primary key, Km text, Selector integer, Title text, "
               "SatAt text, FullMarks real, AnswerRight integer, TopicCount integer, FirstResult integer, "
               "LastResult integer)"
            << "tb_Sitting";
    }
    void alteredTablesAreNamed() {
        QFETCH(QString, alter);
        QFETCH(QString, table);
        Bank b;
        b.bank.exec(alter);
        PracticeSession s;
        Spies spies(&s);
        Lock lock;
        begin(s);
        run(s, QStringLiteral("A B submit"), true, b, lock);
        QCOMPARE(spies.submitFailed.count(), 1);
        QCOMPARE(spies.submitFailed.at(0).at(0).toString(),
                 QStringLiteral("题库中的表 %1 与本程序不一致（缺少或改动了列）").arg(table));
        const QString details = spies.submitFailed.at(0).at(1).toString();
        QVERIFY2(details.contains(QLatin1String("column")) || details.contains(QLatin1String("NOT NULL")),
                 qPrintable(details));
        QCOMPARE(spies.submitted.count(), 0);
        QCOMPARE(savedAnswers(), QStringLiteral("A|B|-|-|-"));
    }

    // A submission the bank refuses stores nothing; the paper stays open, its
    // clock runs again if it ran, and a later submission stores it once.
    void failedSubmissionLeavesThePaperOpen_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("clockAfter");
        QTest::newRow("handed in") << "A B submit" << true;
        QTest::newRow("handed in while paused") << "A B pause submit" << false;
        QTest::newRow("time up") << "A B t10" << false;
    }
    void failedSubmissionLeavesThePaperOpen() {
        QFETCH(QString, script);
        QFETCH(bool, clockAfter);
        Bank b;
        PracticeSession s;
        begin(s);
        s.setRemaining(10);
        Spies spies(&s);
        Lock lock;
        run(s, QStringLiteral("lock ") + script, true, b, lock);
        QCOMPARE(spies.submitFailed.count(), 1);
        QCOMPARE(spies.submitFailed.at(0).at(0).toString(), kBusy);
        QCOMPARE(spies.submitted.count(), 0);
        QVERIFY(!s.attempt().examMode());
        QCOMPARE(s.clockRunning(), clockAfter);
        QCOMPARE(givenAnswers(s.attempt()), QStringLiteral("A|B|-|-|-"));
        QCOMPARE(b.results(), 0);
        QCOMPARE(b.marks(), QStringLiteral("11111"));

        lock.reset();
        QVERIFY(s.submit());
        QCOMPARE(spies.submitFailed.count(), 1);
        QCOMPARE(spies.submitted.count(), 1);
        const auto report = spies.submitted.at(0).at(0).value<ExamReport>();
        QCOMPARE(report.unanswered, 3);
        QCOMPARE(report.markWrong, QVector<int>{1});
        QVERIFY(s.attempt().examMode());
        QVERIFY(!s.paused());
        QVERIFY(!s.clockRunning());
        QCOMPARE(b.results(), 3);
        QCOMPARE(savedAnswers(), QStringLiteral("none"));
    }

    void countdown_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("timeUps");
        QTest::addColumn<QString>("left");
        QTest::addColumn<int>("savedLeft"); // the time left as the bank has it
        QTest::newRow("nine seconds: not saved yet") << 100 << 9 << 0 << "00:01:31" << 100;
        QTest::newRow("ten seconds: saved") << 100 << 10 << 0 << "00:01:30" << 90;
        QTest::newRow("twenty-five seconds") << 100 << 25 << 0 << "00:01:15" << 80;
        QTest::newRow("reaching zero") << 3 << 3 << 1 << "00:00:00" << -1;
        QTest::newRow("past zero: once") << 3 << 8 << 1 << "00:00:00" << -1;
    }
    void countdown() {
        QFETCH(int, start);
        QFETCH(int, ticks);
        QFETCH(int, timeUps);
        QFETCH(QString, left);
        QFETCH(int, savedLeft);
        Bank b;
        PracticeSession s;
        begin(s);
        s.setRemaining(start);
        s.saveProgress();
        Spies spies(&s);
        Lock lock;
        run(s, QStringLiteral("A t%1").arg(ticks), true, b, lock);
        QCOMPARE(s.attempt().remainingText(), left);
        QCOMPARE(spies.time.count(), ticks);
        QCOMPARE(spies.time.last().at(0).toInt(), s.attempt().remainingSeconds());
        QCOMPARE(spies.timeUp.count(), timeUps);
        // Time up hands the paper in, once.
        QCOMPARE(spies.submitted.count(), timeUps);
        QCOMPARE(s.attempt().examMode(), timeUps > 0);
        QCOMPARE(b.results(), timeUps > 0 ? 3 : 0);
        const auto saved = AttemptStore::Load();
        QCOMPARE(saved ? saved->remaining : -1, savedLeft);
    }

    void pausingHoldsTheClock() {
        Bank b;
        PracticeSession s;
        Spies spies(&s);
        s.setPaused(true); // no sitting, no clock: nothing to pause
        QCOMPARE(spies.paused.count(), 0);
        begin(s);
        s.setRemaining(500);
        s.setPaused(true);
        QVERIFY(s.paused());
        QVERIFY(!s.clockRunning());
        QCOMPARE(AttemptStore::Load()->remaining, 500); // the time left is written at the pause
        s.setPaused(false);
        QVERIFY(!s.paused());
        QVERIFY(s.clockRunning());
        QCOMPARE(spies.paused.count(), 2);
        // A paused sitting that is handed in is no longer paused.
        s.setPaused(true);
        QVERIFY(s.submit());
        QVERIFY(!s.paused());
        QVERIFY(!s.clockRunning());
        s.setPaused(true); // after submission there is no clock to pause
        QVERIFY(!s.paused());
    }

    // A saved sitting resumes only as it could have been saved: every question
    // still in the bank, the time left within 1 s … 150 min, the current question
    // on the paper, not marked as submitted. Anything else is dropped, and why.
    void resumeChecksTodaysBank_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("why"); // empty: resumed
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("shown");
        const QString gone = QStringLiteral("试卷中有 1 道试题已不在题库中（试卷已被删除或修改）。");
        const QString time = QStringLiteral("保存的剩余时间不在 1 秒到 150 分钟之间。");
        const QString current = QStringLiteral("保存的当前题号不在试卷范围内。");
        const QString submitted = QStringLiteral("保存的试卷标为已交卷，但没有保存成绩。");
        QTest::newRow("unchanged") << "" << "" << 1234 << "3";
        QTest::newRow("one second left") << "update tb_Attempt set Remaining = 1" << "" << 1 << "3";
        QTest::newRow("the full time left") << "update tb_Attempt set Remaining = 9000" << "" << 9000 << "3";
        QTest::newRow("on the last question") << "update tb_Attempt set CurrentNo = 4" << "" << 1234 << "5";
        QTest::newRow("question deleted") << "delete from tb_Single1 where id = (select max(id) from tb_Single1)"
                                          << gone << 0 << "";
        QTest::newRow("case item deleted") << "delete from tb_CaseItem1" << gone << 0 << "";
        QTest::newRow("no time left") << "update tb_Attempt set Remaining = 0" << time << 0 << "";
        QTest::newRow("time below zero") << "update tb_Attempt set Remaining = -60" << time << 0 << "";
        QTest::newRow("more than the full time") << "update tb_Attempt set Remaining = 9001" << time << 0 << "";
        QTest::newRow("a day left") << "update tb_Attempt set Remaining = 86400" << time << 0 << "";
        QTest::newRow("time as text") << "update tb_Attempt set Remaining = 'lots'" << time << 0 << "";
        QTest::newRow("time as a fraction") << "update tb_Attempt set Remaining = '12.5'" << time << 0 << "";
        QTest::newRow("no time at all") << "update tb_Attempt set Remaining = null" << time << 0 << "";
        QTest::newRow("current past the paper") << "update tb_Attempt set CurrentNo = 5" << current << 0 << "";
        QTest::newRow("current below one") << "update tb_Attempt set CurrentNo = -1" << current << 0 << "";
        QTest::newRow("current as text") << "update tb_Attempt set CurrentNo = 'x'" << current << 0 << "";
        QTest::newRow("marked submitted") << "update tb_Attempt set ExamMode = 1" << submitted << 0 << "";
        QTest::newRow("submitted mark as text") << "update tb_Attempt set ExamMode = 'yes'" << submitted << 0 << "";
    }
    void resumeChecksTodaysBank() {
        QFETCH(QString, change);
        QFETCH(QString, why);
        QFETCH(int, left);
        QFETCH(QString, shown);
        const bool resumed = why.isEmpty();
        Bank b;
        {
            PracticeSession earlier;
            begin(earlier);
            earlier.setRemaining(1234);
            Lock lock;
            run(earlier, QStringLiteral("A B"), true, b, lock);
        }
        if (!change.isEmpty())
            b.bank.exec(change);
        const auto saved = PracticeSession::savedSitting();
        QVERIFY(saved.has_value());
        PracticeSession s;
        Spies spies(&s);
        // The fields are judged before the bank is asked (the window asks nothing then).
        const bool fieldWrong = !resumed && !why.startsWith(QStringLiteral("试卷中有"));
        QCOMPARE(PracticeSession::unusable(*saved), fieldWrong ? why : QString());
        QString reason;
        QCOMPARE(s.resume(*saved, &reason), resumed);
        QCOMPARE(reason, why);
        QCOMPARE(spies.sitting.count(), resumed ? 1 : 0);
        QCOMPARE(s.attempt().hasPaper(), resumed); // never half-restored
        QCOMPARE(s.clockRunning(), resumed);
        if (resumed) {
            QCOMPARE(givenAnswers(s.attempt()), QStringLiteral("A|B|-|-|-"));
            QCOMPARE(shownNo(s.attempt()), shown);
            QCOMPARE(s.attempt().remainingSeconds(), left);
            QCOMPARE(s.attempt().subjectName(), kSubject);
            QCOMPARE(spies.saveFailed.count(), 0);
        } else {
            // A sitting that cannot go on is not offered again.
            QVERIFY(!PracticeSession::savedSitting().has_value());
        }
    }

    // Saved rows no run could resume go when the saved sitting is looked for,
    // whoever wrote them: they would otherwise refuse every later save.
    void unreadableSavedRowsGo_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("subject 0") << "update tb_Attempt set Km = 0";
        QTest::newRow("an answer line without its points")
            << "update tb_Attempt set Answers = replace(Answers, char(9), '')";
        QTest::newRow("another header row") << "update tb_Attempt set ID = 2";
    }
    void unreadableSavedRowsGo() {
        QFETCH(QString, damage);
        Bank b;
        Lock lock;
        {
            OtherProcess other;
            PracticeSession earlier;
            begin(earlier);
            run(earlier, QStringLiteral("A"), true, b, lock);
        }
        b.bank.exec(damage);
        QVERIFY(!PracticeSession::savedSitting().has_value());
        QCOMPARE(b.bank.number(QStringLiteral("select count(*) from tb_Attempt")), 0);
        PracticeSession s;
        Spies spies(&s);
        begin(s);
        run(s, QStringLiteral("B"), true, b, lock);
        QCOMPARE(spies.saveFailed.count(), 0);
        QCOMPARE(savedAnswers(), QStringLiteral("B|-|-|-|-"));
    }

    // A right answer clears the question's error-prone mark, saved with it; a
    // wrong one leaves it. When the sitting is no longer being saved the mark
    // still goes, by itself.
    void rightAnswerClearsTheWrongMark_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("marks");
        QTest::newRow("right single") << "A"
                                      << "01111";
        QTest::newRow("wrong single") << "B"
                                      << "11111";
        QTest::newRow("right, then changed") << "#1 A #1 B"
                                             << "01111";
        QTest::newRow("right multiple") << "#4 A C OK"
                                        << "11101";
        QTest::newRow("multiple, right before OK") << "#4 A C"
                                                   << "11101";
        QTest::newRow("wrong multiple") << "#4 A OK"
                                        << "11111";
        QTest::newRow("right case item") << "#5 B"
                                         << "11110";
        QTest::newRow("unsaved sitting, wrong") << "lock B free #2 B"
                                                << "11111";
        QTest::newRow("unsaved sitting, right") << "lock B free A"
                                                << "01111";
    }
    void rightAnswerClearsTheWrongMark() {
        QFETCH(QString, script);
        QFETCH(QString, marks);
        Bank b;
        PracticeSession s;
        begin(s);
        Lock lock;
        run(s, script, false, b, lock);
        QCOMPARE(b.marks(), marks);
        QCOMPARE(b.reported, QStringList());
    }

    // The mark set and cleared by hand on the question on display.
    void wrongMarkByHand() {
        Bank b;
        PracticeSession s;
        QVERIFY(!s.setWrongMark(true)); // nothing on display
        begin(s);
        s.selectNumber(2);
        QVERIFY(s.setWrongMark(false));
        QCOMPARE(b.marks(), QStringLiteral("10111"));
        QVERIFY(s.setWrongMark(true));
        QCOMPARE(b.marks(), QStringLiteral("11111"));
        s.selectNumber(4);
        QVERIFY(s.setWrongMark(false));
        QCOMPARE(b.marks(), QStringLiteral("11101"));
        QVERIFY(s.submit());
        QVERIFY(!s.setWrongMark(false)); // nothing on display right after submission
        QCOMPARE(b.marks(), QStringLiteral("11101"));
        QCOMPARE(b.reported, QStringList());
    }

    // A reference that is not a question row never reaches a statement.
    void clearingRefusesBadReferences_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("done");
        QTest::newRow("question") << "tb_Single1"
                                  << "1" << true;
        QTest::newRow("not a question table") << "tb_ExamResult"
                                              << "1" << false;
        QTest::newRow("not a number") << "tb_Single1"
                                      << "1 or 1=1" << false;
    }
    void clearingRefusesBadReferences() {
        QFETCH(QString, table);
        QFETCH(QString, id);
        QFETCH(bool, done);
        Bank b;
        QCOMPARE(PracticeSession::clearWrongMark(id, table), done);
        QCOMPARE(b.reported.size(), done ? 0 : 1);
        QCOMPARE(b.marks(), done ? QStringLiteral("01111") : QStringLiteral("11111"));
    }

    // A mock exam: a case item collects letters until OK, a right answer clears
    // no wrong mark before submission, and afterwards nothing changes. Practice
    // keeps answering after submission.
    void mockSitting_data() {
        QTest::addColumn<bool>("mock");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("marks");
        QTest::addColumn<int>("refused");
        QTest::newRow("practice case item") << false << "#5 B" << "-|-|-|-|B" << "11110" << 0;
        QTest::newRow("mock case item waits for OK") << true << "#5 B" << "-|-|-|-|-" << "11111" << 0;
        QTest::newRow("mock case item with OK") << true << "#5 B OK" << "-|-|-|-|B" << "11111" << 0;
        QTest::newRow("mock case item, two letters") << true << "#5 B A OK" << "-|-|-|-|AB" << "11111" << 0;
        QTest::newRow("mock right single keeps its mark") << true << "A" << "A|-|-|-|-" << "11111" << 0;
        QTest::newRow("mock review refuses answers and flags")
            << true << "A B submit #1 C flag" << "A|B|-|-|-" << "11111" << 2;
        QTest::newRow("practice review takes answers") << false << "A B submit #2 A" << "A|A|-|-|-" << "00111" << 0;
    }
    void mockSitting() {
        QFETCH(bool, mock);
        QFETCH(QString, script);
        QFETCH(QString, given);
        QFETCH(QString, marks);
        QFETCH(int, refused);
        Bank b;
        PracticeSession s;
        begin(s, mock ? SittingMode::Mock : SittingMode::Practice);
        QSignalSpy refusals(&s, &PracticeSession::refused);
        Lock lock;
        run(s, script, true, b, lock);
        QCOMPARE(givenAnswers(s.attempt()), given);
        QCOMPARE(b.marks(), marks);
        QCOMPARE(refusals.count(), refused);
        QCOMPARE(flagsOf(s.attempt()), QStringLiteral("00000"));
        if (!s.attempt().examMode())
            QCOMPARE(savedAnswers(), given);
    }

    // Flags and the mode are kept with the sitting as they change, and come back with it.
    void flagsAndModeAreSavedAndResumed_data() {
        QTest::addColumn<bool>("mock");
        QTest::newRow("practice") << false;
        QTest::newRow("mock") << true;
    }
    void flagsAndModeAreSavedAndResumed() {
        QFETCH(bool, mock);
        const SittingMode mode = mock ? SittingMode::Mock : SittingMode::Practice;
        Bank b;
        {
            PracticeSession earlier;
            begin(earlier, mode);
            Lock lock;
            run(earlier, QStringLiteral("flag #4 flag #2 B #3 flag flag"), false, b, lock);
            QCOMPARE(flagsOf(earlier.attempt()), QStringLiteral("10010"));
        }
        QCOMPARE(b.bank.text(QStringLiteral("select Flags from tb_Attempt")), QStringLiteral("10010"));
        const auto saved = PracticeSession::savedSitting();
        QVERIFY(saved.has_value());
        QCOMPARE(saved->mode, mode);
        PracticeSession s;
        QString why;
        QVERIFY(s.resume(*saved, &why));
        QCOMPARE(flagsOf(s.attempt()), QStringLiteral("10010"));
        QCOMPARE(s.attempt().mode(), mode);
        QCOMPARE(givenAnswers(s.attempt()), QStringLiteral("-|B|-|-|-"));
        QCOMPARE(s.submitQuestion(), QStringLiteral("还有 4 题未作答，2 题已标记，确定交卷吗？"));
    }

    // A sitting saved before flags and modes (no such columns) resumes as practice
    // without flags; the columns come with its first save.
    void olderSavedSittingResumesWithoutFlags() {
        Bank b;
        {
            PracticeSession earlier;
            begin(earlier, SittingMode::Mock);
            Lock lock;
            run(earlier, QStringLiteral("A flag"), true, b, lock);
        }
        b.bank.exec(QStringLiteral(
            "create table old (ID integer primary key, Km integer, Selector integer, Title text, KmName text, "
            "CurrentNo integer, Remaining integer, ExamMode integer, SavedAt text, Questions text, Answers text); "
            "insert into old select ID, Km, Selector, Title, KmName, CurrentNo, Remaining, ExamMode, SavedAt, "
            "Questions, Answers from tb_Attempt; drop table tb_Attempt; alter table old rename to tb_Attempt"));
        const auto saved = PracticeSession::savedSitting();
        QVERIFY(saved.has_value());
        QVERIFY(saved->flags.isEmpty());
        QCOMPARE(saved->mode, SittingMode::Practice);
        PracticeSession s;
        QString why;
        QVERIFY(s.resume(*saved, &why));
        QCOMPARE(flagsOf(s.attempt()), QStringLiteral("00000"));
        QVERIFY(!s.attempt().isMock());
        QCOMPARE(givenAnswers(s.attempt()), QStringLiteral("A|-|-|-|-"));
        Lock lock;
        run(s, QStringLiteral("flag"), false, b, lock);
        QCOMPARE(b.bank.text(QStringLiteral("select Flags || '/' || Mode from tb_Attempt")), QStringLiteral("01000/0"));
    }

    // The 交卷 question names the open and the flagged questions.
    void submitQuestion_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("question");
        QTest::newRow("nothing done") << "" << "还有 5 题未作答，确定交卷吗？";
        QTest::newRow("all answered") << "A A A #4 A B OK B" << "确定交卷吗？";
        QTest::newRow("one flagged") << "flag" << "还有 5 题未作答，1 题已标记，确定交卷吗？";
        QTest::newRow("all answered, one flagged") << "A A A #4 A B OK B #2 flag" << "还有 0 题未作答，1 题已标记，确定交卷吗？";
        QTest::newRow("flag taken back") << "flag flag A" << "还有 4 题未作答，确定交卷吗？";
    }
    void submitQuestion() {
        QFETCH(QString, script);
        QFETCH(QString, question);
        Bank b;
        PracticeSession s;
        begin(s);
        Lock lock;
        run(s, script, true, b, lock);
        QCOMPARE(s.submitQuestion(), question);
    }

    // While paused nothing leads to a question or changes the sitting; each try is refused and said.
    void pauseBlocksEveryRoute_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("refused");
        QTest::newRow("an answer") << "B" << 1;
        QTest::newRow("OK") << "OK" << 1;
        QTest::newRow("next") << ">" << 1;
        QTest::newRow("previous") << "<" << 1;
        QTest::newRow("a number (search, wrong bank)") << "#3" << 1;
        QTest::newRow("a sheet cell") << "cell" << 1;
        QTest::newRow("a flag") << "flag" << 1;
        QTest::newRow("the wrong mark") << "mark" << 0; // refused without a word: its button is disabled
    }
    void pauseBlocksEveryRoute() {
        QFETCH(QString, route);
        QFETCH(int, refused);
        Bank b;
        PracticeSession s;
        begin(s);
        Lock lock;
        run(s, QStringLiteral("> pause"), false, b, lock);
        QSignalSpy refusals(&s, &PracticeSession::refused);
        QSignalSpy questions(&s, &PracticeSession::questionChanged);
        run(s, route, true, b, lock);
        QCOMPARE(refusals.count(), refused);
        QCOMPARE(questions.count(), 0);
        QCOMPARE(shownNo(s.attempt()), QStringLiteral("2"));
        QCOMPARE(givenAnswers(s.attempt()), QStringLiteral("-|-|-|-|-"));
        QCOMPARE(flagsOf(s.attempt()), QStringLiteral("00000"));
        QCOMPARE(b.marks(), QStringLiteral("11111"));
        // Going on opens the way again.
        run(s, QStringLiteral("go ") + route, true, b, lock);
        QCOMPARE(refusals.count(), refused);
    }

    // A saved sitting with no answer and less than a minute used is not worth a question.
    void emptySittingIsNotOffered_data() {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("used");
        QTest::addColumn<bool>("offered");
        QTest::newRow("opened and left") << false << 0 << false;
        QTest::newRow("59 s, nothing answered") << false << 59 << false;
        QTest::newRow("a minute, nothing answered") << false << 60 << true;
        QTest::newRow("one answer at once") << true << 0 << true;
    }
    void emptySittingIsNotOffered() {
        QFETCH(bool, answered);
        QFETCH(int, used);
        QFETCH(bool, offered);
        AttemptStore::Saved saved;
        saved.questions.resize(3);
        saved.answers.resize(3);
        if (answered)
            saved.answers[1].given = QStringLiteral("B");
        saved.remaining = Attempt::kFullSeconds - used;
        QCOMPARE(PracticeSession::worthOffering(saved), offered);
    }

    // The warnings of the fifth and the last minute stay until dismissed or until
    // the minute they name has passed.
    void timeNotice_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<bool>("dismissed");
        QTest::addColumn<QString>("notice");
        const QString five = QStringLiteral("距离交卷还有 5 分钟。");
        const QString one = QStringLiteral("距离交卷只剩 1 分钟！");
        QTest::newRow("six minutes") << 361 << 1 << false << "";
        QTest::newRow("five minutes") << 301 << 1 << false << five;
        QTest::newRow("half a minute later") << 301 << 30 << false << five;
        QTest::newRow("the minute passed") << 301 << 61 << false << "";
        QTest::newRow("five minutes, dismissed") << 301 << 1 << true << "";
        QTest::newRow("one minute") << 61 << 1 << false << one;
        QTest::newRow("two seconds left") << 61 << 59 << false << one;
        QTest::newRow("one minute, dismissed") << 61 << 20 << true << "";
    }
    void timeNotice() {
        QFETCH(int, before);
        QFETCH(int, ticks);
        QFETCH(bool, dismissed);
        QFETCH(QString, notice);
        Bank b;
        PracticeSession s;
        begin(s);
        s.setRemaining(before);
        QSignalSpy changes(&s, &PracticeSession::noticeChanged);
        Lock lock;
        run(s, QStringLiteral("t%1").arg(ticks), false, b, lock);
        if (dismissed)
            s.dismissNotice();
        QCOMPARE(s.timeNotice(), notice);
        if (!changes.isEmpty())
            QCOMPARE(changes.last().at(0).toString(), notice);
        // A new sitting starts without one.
        begin(s);
        QVERIFY(s.timeNotice().isEmpty());
    }

    // The report says how the paper was handed in.
    void endingIsReported_data() {
        QTest::addColumn<bool>("mock");
        QTest::addColumn<bool>("byTime");
        QTest::addColumn<QString>("ending");
        QTest::newRow("mock by hand") << true << false << "考生交卷";
        QTest::newRow("mock at time up") << true << true << "考试时间到，已自动交卷";
        QTest::newRow("practice at time up") << false << true << "";
    }
    void endingIsReported() {
        QFETCH(bool, mock);
        QFETCH(bool, byTime);
        QFETCH(QString, ending);
        Bank b;
        PracticeSession s;
        begin(s, mock ? SittingMode::Mock : SittingMode::Practice);
        QSignalSpy submitted(&s, &PracticeSession::submitted);
        Lock lock;
        if (byTime) {
            s.setRemaining(2);
            run(s, QStringLiteral("A t2"), true, b, lock);
        } else {
            run(s, QStringLiteral("A submit"), true, b, lock);
        }
        QCOMPARE(submitted.count(), 1);
        const ExamReport report = submitted.first().at(0).value<ExamReport>();
        QCOMPARE(report.timeUp, byTime);
        QCOMPARE(report.endingText(), ending);
        QVERIFY(report.boxText().endsWith(ending.isEmpty() ? QStringLiteral("题）\r\n") : ending + QStringLiteral("\r\n")));
        // 重做错题: the four questions not answered right.
        QCOMPARE(s.redoPaper().count(), 4);
    }

    // The mode changes only on a sitting nothing has been done in.
    void modeChangesOnlyAFreshSitting() {
        Bank b;
        PracticeSession s;
        begin(s);
        QVERIFY(s.setMode(SittingMode::Mock));
        QVERIFY(s.attempt().isMock());
        QCOMPARE(b.bank.text(QStringLiteral("select Mode from tb_Attempt")), QStringLiteral("1"));
        Lock lock;
        run(s, QStringLiteral("A"), true, b, lock);
        QVERIFY(!s.setMode(SittingMode::Practice));
        QVERIFY(s.attempt().isMock());
        begin(s);
        run(s, QStringLiteral("flag"), true, b, lock);
        QVERIFY(!s.setMode(SittingMode::Mock));
        QVERIFY(!s.attempt().isMock());
    }
};

LAW_TEST_MAIN(TestPracticeSession)
#include "tst_practicesession.moc"

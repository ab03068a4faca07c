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
          saveFailed(s, &PracticeSession::saveFailed), paused(s, &PracticeSession::pausedChanged) {}
    QSignalSpy sitting, question, time, timeUp, submitted, submitFailed, saveFailed, paused;
};

// Another program holding the bank for writing while it lives.
using Lock = std::unique_ptr<BankTransaction>;

// Drives a session as a window does, word by word:
//   A … E, OK   a click on an answer button     > <   next, previous
//   #n          question n chosen on the sheet  tN    N seconds of the countdown
//   pause go    pausing and going on            submit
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
        else if (w == QLatin1String("lock"))
            lock = std::make_unique<BankTransaction>(b.bank.bankPath());
        else if (w == QLatin1String("free"))
            lock.reset();
        else
            s.recordAnswer(w, autoNext);
    }
}

void begin(PracticeSession& s) {
    s.begin(Paper::Load(1, PaperSelector::Normal, kTitle), kSubject);
}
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

    // The first save that fails is said once; practice goes on unsaved until
    // the next sitting, which is saved again.
    void saveFailsOnceAndPracticeGoesOn_data() {
        QTest::addColumn<bool>("lockedAtStart");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("savedBefore");
        QTest::newRow("at the start") << true << ""
                                      << "none";
        QTest::newRow("at an answer") << false << "B B lock B"
                                      << "B|B|-|-|-";
        QTest::newRow("at the periodic save") << false << "B lock t10"
                                              << "B|-|-|-|-";
        QTest::newRow("at a pause") << false << "B lock pause go"
                                    << "B|-|-|-|-";
    }
    void saveFailsOnceAndPracticeGoesOn() {
        QFETCH(bool, lockedAtStart);
        QFETCH(QString, script);
        QFETCH(QString, savedBefore);
        Bank b;
        PracticeSession s;
        Spies spies(&s);
        Lock lock;
        if (lockedAtStart)
            lock = std::make_unique<BankTransaction>(b.bank.bankPath());
        begin(s);
        run(s, script, true, b, lock);
        QCOMPARE(spies.saveFailed.count(), 1);
        QCOMPARE(spies.saveFailed.at(0).at(0).toString(), kBusy);
        QVERIFY(s.savingFailed());

        // Answering, moving, the clock and pausing go on, and say nothing more.
        const int answered = s.attempt().answeredCount();
        run(s, QStringLiteral("#4 A D OK t25 pause go free B"), true, b, lock);
        QCOMPARE(s.attempt().answeredCount(), answered + 2);
        QCOMPARE(shownNo(s.attempt()), QStringLiteral("1"));
        QVERIFY(s.clockRunning());
        QCOMPARE(spies.saveFailed.count(), 1);
        QCOMPARE(b.reported, QStringList());
        // Nothing more of this sitting is written, even once the bank is free.
        QCOMPARE(savedAnswers(), savedBefore);

        begin(s);
        QVERIFY(!s.savingFailed());
        run(s, QStringLiteral("A"), true, b, lock);
        QCOMPARE(savedAnswers(), QStringLiteral("A|-|-|-|-"));
        QCOMPARE(spies.saveFailed.count(), 1);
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

    void resumeChecksTodaysBank_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("resumed");
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("given");
        QTest::newRow("unchanged") << "" << true << ""
                                   << "A|B|-|-|-";
        QTest::newRow("question deleted")
            << "delete from tb_Single1 where id = (select max(id) from tb_Single1)" << false
            << "试卷中有 1 道试题已不在题库中（试卷已被删除或修改）。"
            << "";
        QTest::newRow("case item deleted")
            << "delete from tb_CaseItem1" << false << "试卷中有 1 道试题已不在题库中（试卷已被删除或修改）。"
            << "";
    }
    void resumeChecksTodaysBank() {
        QFETCH(QString, change);
        QFETCH(bool, resumed);
        QFETCH(QString, why);
        QFETCH(QString, given);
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
        QString reason;
        QCOMPARE(s.resume(*saved, &reason), resumed);
        QCOMPARE(reason, why);
        QCOMPARE(spies.sitting.count(), resumed ? 1 : 0);
        QCOMPARE(s.attempt().hasPaper(), resumed); // never half-restored
        QCOMPARE(s.clockRunning(), resumed);
        if (resumed) {
            QCOMPARE(givenAnswers(s.attempt()), given);
            QCOMPARE(shownNo(s.attempt()), QStringLiteral("3"));
            QCOMPARE(s.attempt().remainingSeconds(), 1234);
            QCOMPARE(s.attempt().subjectName(), kSubject);
        } else {
            // A sitting that cannot go on is not offered again.
            QVERIFY(!PracticeSession::savedSitting().has_value());
        }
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
};

LAW_TEST_MAIN(TestPracticeSession)
#include "tst_practicesession.moc"

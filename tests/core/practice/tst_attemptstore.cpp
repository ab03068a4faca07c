// The sitting kept in a real bank: saved and resumed, checked against today's
// questions, and submitted all together or not at all.
#include "support/AttemptText.h"
#include "support/TestBank.h"
#include "support/TestMain.h"

#include "bank/AnswerLog.h"
#include "practice/AttemptStore.h"
#include "practice/ExamReport.h"
#include "bank/Sittings.h"
#include "bank/BankTransaction.h"
#include "bank/SqliteHelper.h"

namespace {
const QString kTitle = QStringLiteral("2023年'模拟'卷");
// Subject name handed to every Attempt built here; it comes back as the Km of each result row, as
// the subject of a recorded sitting and as the filter of the sitting and accuracy lists.
const QString kSubject = QStringLiteral("综合法律知识");

// Paper kTitle of subject 1: two singles (A, B), one multiple (AB), one case
// item (C, 2.5 points). Another paper holds one single marked wrong; the second
// single of kTitle is marked wrong too.
struct Bank {
    // Fields are declared in this order, so the bank exists before the constructor body adds
    // papers and questions to it.
    TestBank bank;
    // Row ids returned by the bank for each added question, plus the id of the case topic; the
    // checks compare saved ids, slot text and wrong marks against them.
    int single1 = 0, single2 = 0, multi = 0, caseItem = 0, other = 0, topic = 0;

    Bank() {
        // The paper under use: subject 1 titled kTitle. The title holds single quotes, so saving,
        // loading and matching it must keep the text exact, with no quoting lost.
        const int paper = bank.addPaper(1, kTitle);
        // A second paper of the same subject; only "other" sits on it, so it shows that the wrong
        // bank reaches beyond kTitle.
        const int second = bank.addPaper(1, QStringLiteral("第二卷"));
        const QStringList ops{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")};
        topic = bank.addCaseTopic(1, QStringLiteral("案例"));
        // Added first so that, within tb_Single1, "other" gets id 1, single1 id 2 and single2 id
        // 3. marks() and the slot texts such as "[2]" and "[3]" rely on this order.
        other = bank.addQuestion(QStringLiteral("tb_Single1"), second, QStringLiteral("其他"), ops,
                                 QStringLiteral("D"));
        single1 = bank.addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("一"), ops,
                                   QStringLiteral("A"));
        single2 = bank.addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("二"), ops,
                                   QStringLiteral("B"));
        // The only multiple-choice question, worth 2 points with answer AB. Singles keep the
        // default score, which the slot text shows as 1.
        multi = bank.addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("三"), ops, QStringLiteral("AB"),
                                 QStringLiteral("2"));
        // The case item is tied to the case topic; its slot shows that topic id, while every other
        // slot shows topic 0.
        caseItem = bank.addQuestion(QStringLiteral("tb_CaseItem1"), paper, QStringLiteral("四"), ops,
                                    QStringLiteral("C"), QStringLiteral("2.5"), topic);
        // Marks "other" (id 1) and single2 (id 3) as wrong, so the wrong bank of subject 1 starts
        // with exactly these two questions.
        bank.exec(QStringLiteral("update tb_Single1 set isWrong = 1 where id in (%1, %2)").arg(other).arg(single2));
    }

    // isWrong/WrongTimes of ids 1 to 3 of each question table ('-' for no row).
    QString marks() const {
        // Nine entries in table order, ids 1 to 3 each. On the fresh bank this reads "1/0 0/0 1/0
        // 0/0 - - 0/0 - -": other and single2 are marked, and the multiple and case tables hold a
        // single row each.
        QStringList out;
        for (const char* t : {"tb_Single1", "tb_Multi1", "tb_CaseItem1"})
            for (int id = 1; id <= 3; ++id) {
                const QString m = bank.text(QStringLiteral("select isWrong || '/' || WrongTimes from %1 where id = %2")
                                                .arg(QLatin1String(t))
                                                .arg(id));
                // An id with no row reads back as an empty text, which is shown as '-' so that
                // every entry keeps its place.
                out << (m.isEmpty() ? QStringLiteral("-") : m);
            }
        return out.join(QLatin1Char(' '));
    }
    // Counts all result rows. Each submission of this paper adds three rows, one for each kind of
    // question.
    qint64 results() const { return bank.number(QStringLiteral("select count(*) from tb_ExamResult")); }
};

// Clicks on one question, as the window passes them on.
void answer(Attempt& a, int number, const QString& clicks) {
    // SelectNumber takes the 1-based question number shown on the sheet; the saved current
    // question is zero-based, so number 2 is saved as current 1.
    a.SelectNumber(number);
    // Clears anything pending first, so a question answered again starts from nothing rather than
    // from its earlier clicks.
    a.ResetPending();
    // Each space-separated word is one click. Multiple-choice clicks can include "OK", as in "A B
    // OK".
    for (const QString& c : clicks.split(QLatin1Char(' ')))
        a.RecordAnswer(c, false);
}

// One slotText line per slot, joined by newlines, so two attempts can be compared in a single
// check.
QString allSlots(const Attempt& a) {
    QStringList out;
    for (int i = 0; i < a.count(); ++i)
        out << slotText(a, i);
    return out.join(QLatin1Char('\n'));
}

// Q1 right, Q2 wrong (C for B), Q3 unanswered, Q4 wrong (A for C).
Attempt answeredSitting() {
    // Leaving Q3 unanswered gives three answered slots, which is why the checks below expect
    // answeredCount() == 3 for this sitting.
    Attempt a(Paper::Load(1, PaperSelector::Normal, kTitle), kSubject);
    answer(a, 1, QStringLiteral("A"));
    answer(a, 2, QStringLiteral("C"));
    answer(a, 4, QStringLiteral("A"));
    return a;
}
} // namespace

class TestAttemptStore : public QObject {
    Q_OBJECT
private slots:
    void loadsPaperInSheetOrder();
    void roundTrip_data();
    void roundTrip();
    void answersSavedOneByOne();
    void bankWithoutSittingStaysUnchanged();
    void discard();
    void rebuildRefusesMissingQuestions();
    void rebuildRejudges_data();
    void rebuildRejudges();
    void submitWritesEverything();
    void submitIsAllOrNothing_data();
    void submitIsAllOrNothing();
    void sittingRecordedWithItsResults();
    void sittingDeleted_data();
    void sittingDeleted();
    void accuracySeries_data();
    void accuracySeries();
    void nonsenseSavedRowsGiveNone_data();
    void nonsenseSavedRowsGiveNone();
    void validReference_data();
    void validReference();
    void hostileSavedRowsNeverReachStatements_data();
    void hostileSavedRowsNeverReachStatements();
    void writesKeepToTheirOwnSitting_data();
    void writesKeepToTheirOwnSitting();
    void submissionLogsAnswersAndSchedulesWrongOnes();
    void practiceLogsAnswersAsGiven_data();
    void practiceLogsAnswersAsGiven();
};

// Slot text reads number.[id](answer)【score】{given}<earned>《table》〖topic〗. The slots follow the
// sheet order single, multiple, case and not the order in which rows were added.
void TestAttemptStore::loadsPaperInSheetOrder() {
    Bank b;
    const Paper p = Paper::Load(1, PaperSelector::Normal, kTitle);
    Attempt a(p, kSubject);
    QCOMPARE(allSlots(a), QStringLiteral("1.[2](A)【1】{}<0>《tb_Single1》〖0〗\n"
                                         "2.[3](B)【1】{}<0>《tb_Single1》〖0〗\n"
                                         "3.[1](AB)【2】{}<0>《tb_Multi1》〖0〗\n"
                                         "4.[1](C)【2.5】{}<0>《tb_CaseItem1》〖%1〗")
                                .arg(b.topic));
    // Each kind gets its range of sheet numbers, counted in the same sheet order as the slots.
    QCOMPARE(p.RangeCaption(), QStringLiteral("单项选择题范围：1~2；多项选择题范围：3~3；案例分析题范围：4~4；"));
    // The wrong bank gathers the marked questions of every paper.
    const Paper wrong = Paper::Load(1, PaperSelector::WrongBank, QString());
    // The wrong bank ignores the title and gathers marked questions from every paper of the
    // subject: "other" (id 1) first, then single2 (id 3).
    QCOMPARE(wrong.count(), 2);
    QCOMPARE(wrong.questions[0].id, QString::number(b.other));
    QCOMPARE(wrong.questions[1].id, QString::number(b.single2));
    // "2023年" is only a prefix of kTitle and loads nothing, so a paper is found by its whole
    // title.
    QVERIFY(Paper::Load(1, PaperSelector::Normal, QStringLiteral("2023年")).isEmpty());
}

void TestAttemptStore::roundTrip_data() {
    QTest::addColumn<bool>("wrongBank");
    QTest::addColumn<bool>("examMode");
    QTest::newRow("paper") << false << false;
    QTest::newRow("paper after submission") << false << true;
    QTest::newRow("wrong bank") << true << false;
}

// One sitting is saved, loaded and rebuilt; every field of the loaded row and every slot of the
// rebuilt attempt must match what was saved.
void TestAttemptStore::roundTrip() {
    QFETCH(bool, wrongBank);
    QFETCH(bool, examMode);
    Bank b;
    const PaperSelector selector = wrongBank ? PaperSelector::WrongBank : PaperSelector::Normal;
    // A wrong-bank sitting has no title, and the empty title must survive the round trip
    // unchanged.
    const QString title = wrongBank ? QString() : kTitle;
    Attempt a(Paper::Load(1, selector, title), kSubject);
    // D is wrong for single1 on the paper, but right on the wrong bank, whose first question is
    // "other" with answer D. Either way the given answer itself must come back.
    answer(a, 1, QStringLiteral("D"));
    answer(a, 2, QStringLiteral("B"));
    // Marks the attempt as submitted so that the saved ExamMode flag reads true and the rebuild
    // restores it.
    if (examMode)
        a.MarkSubmitted();
    // Selecting question number 2 is saved as current 1 (zero-based) and is shown as "2" again
    // after the rebuild.
    a.SelectNumber(2);
    a.SetRemainingSeconds(4321);
    AttemptStore::Save(a);

    const std::optional<AttemptStore::Saved> s = AttemptStore::Load();
    QVERIFY(s.has_value());
    QCOMPARE(s->subject, 1);
    QCOMPARE(s->selector, selector);
    QCOMPARE(s->title, title);
    QCOMPARE(s->subjectName, kSubject);
    QCOMPARE(s->current, 1);
    QCOMPARE(s->remaining, 4321);
    QCOMPARE(s->examMode, examMode);
    QCOMPARE(s->answeredCount(), 2);

    // A default-constructed Attempt holds no paper; Rebuild fills it, and on failure writes the
    // reason into why.
    Attempt back;
    QString why;
    QVERIFY2(AttemptStore::Rebuild(*s, &back, &why), qPrintable(why));
    QCOMPARE(allSlots(back), allSlots(a));
    QCOMPARE(back.paper().selector, selector);
    QCOMPARE(back.paper().title, title);
    QCOMPARE(back.subjectName(), kSubject);
    QCOMPARE(shownNo(back), QStringLiteral("2"));
    // The restored current question shows its given answer B as pending again.
    QCOMPARE(back.pending(), QStringLiteral("B"));
    QCOMPARE(back.remainingSeconds(), 4321);
    QCOMPARE(back.examMode(), examMode);
}

void TestAttemptStore::answersSavedOneByOne() {
    Bank b;
    Attempt a(Paper::Load(1, PaperSelector::Normal, kTitle), kSubject);
    // A whole save comes first; the single-answer and progress writes that follow update this
    // saved row.
    AttemptStore::Save(a);

    // A wrong answer: stored, no mark changes.
    answer(a, 1, QStringLiteral("C"));
    // Index 0 is zero-based and refers to Q1. The wrong answer C is stored with 0 earned points,
    // and no mark in the bank changes.
    AttemptStore::SaveAnswer(a, 0, false);
    // The right answer to a question of the wrong bank takes its mark away.
    answer(a, 2, QStringLiteral("B"));
    // After this save single2's isWrong drops to 0 while "other" keeps its mark, so exactly one
    // marked single remains.
    AttemptStore::SaveAnswer(a, 1, true);
    a.SelectNumber(4);
    // Each Tick takes one second off the remaining time, giving kFullSeconds - 1 below.
    a.Tick();
    // Saves only the position and the time: current becomes 3 (question 4), and the answers saved
    // before stay as they are.
    AttemptStore::SaveProgress(a);

    QCOMPARE(b.bank.number(QStringLiteral("select isWrong from tb_Single1 where id = %1").arg(b.single2)), 0);
    QCOMPARE(b.bank.number(QStringLiteral("select isWrong from tb_Single1 where id = %1").arg(b.other)), 1);
    QCOMPARE(b.bank.number(QStringLiteral("select count(*) from tb_Single1 where isWrong = 1")), 1);
    const auto s = AttemptStore::Load();
    QVERIFY(s.has_value());
    QCOMPARE(s->answers[0].given, QStringLiteral("C"));
    // Earned points are kept as text: "0" for the wrong C, and "1" for the right B, a single's
    // full score.
    QCOMPARE(s->answers[0].earned, QStringLiteral("0"));
    QCOMPARE(s->answers[1].given, QStringLiteral("B"));
    QCOMPARE(s->answers[1].earned, QStringLiteral("1"));
    QCOMPARE(s->answers[2].given, QString());
    QCOMPARE(s->current, 3);
    QCOMPARE(s->remaining, Attempt::kFullSeconds - 1);
    // One sitting at a time: saving anew replaces it whole.
    AttemptStore::Save(Attempt(Paper::Load(1, PaperSelector::WrongBank, QString()), kSubject));
    QCOMPARE(AttemptStore::Load()->questions.size(), 1); // "other" alone
    QCOMPARE(b.bank.number(QStringLiteral("select count(*) from tb_Attempt")), 1);
    QCOMPARE(AttemptStore::Load()->answeredCount(), 0);
}

// Load and Discard on a bank that never saved a sitting find nothing and create no table, index or
// other schema object.
void TestAttemptStore::bankWithoutSittingStaysUnchanged() {
    Bank b;
    // Lists the names of all schema objects, so any table or index created as a side effect would
    // change the text.
    const QString schema = QStringLiteral("select group_concat(name, ',') from sqlite_master");
    const QString before = b.bank.text(schema);
    QVERIFY(!AttemptStore::Load().has_value());
    AttemptStore::Discard();
    QVERIFY(!AttemptStore::Load().has_value());
    QCOMPARE(b.bank.text(schema), before);
    QCOMPARE(b.bank.number(QStringLiteral("select count(*) from sqlite_master where name like 'tb_Attempt%'")), 0);
}

void TestAttemptStore::discard() {
    Bank b;
    AttemptStore::Save(answeredSitting());
    QVERIFY(AttemptStore::Load().has_value());
    AttemptStore::Discard();
    QVERIFY(!AttemptStore::Load().has_value());
    // Discard empties the table but keeps it; the count can be read only because tb_Attempt still
    // exists.
    QCOMPARE(b.bank.number(QStringLiteral("select count(*) from tb_Attempt")), 0);
    // Saving again after a discard works on the kept table.
    AttemptStore::Save(answeredSitting());
    QCOMPARE(AttemptStore::Load()->answeredCount(), 3);
}

void TestAttemptStore::rebuildRefusesMissingQuestions() {
    Bank b;
    AttemptStore::Save(answeredSitting());
    // Removes single2 and the case item, so two saved questions no longer exist in the bank.
    b.bank.exec(QStringLiteral("delete from tb_Single1 where id = %1").arg(b.single2));
    b.bank.exec(QStringLiteral("delete from tb_CaseItem1"));
    const auto s = AttemptStore::Load();
    QVERIFY(s.has_value());
    // The target is filled with a different sitting beforehand, so any partial restore would show
    // up as a change to it.
    Attempt kept(Paper::Load(1, PaperSelector::WrongBank, QString()), QStringLiteral("别的"));
    const QString keptSlots = allSlots(kept);
    QString why;
    // Rebuild returns false, and the reason gives the count of missing questions, here 2.
    QVERIFY(!AttemptStore::Rebuild(*s, &kept, &why));
    QVERIFY2(why.contains(QStringLiteral("有 2 道试题已不在题库中")), qPrintable(why));
    // Never half-restored.
    QCOMPARE(allSlots(kept), keptSlots);
    QCOMPARE(kept.subjectName(), QStringLiteral("别的"));
}

// The saved given answer is judged again against the answer and score the bank holds now. For
// example, given C with today's answer C at 1.5 points earns 1.5; given A with today's answer B
// earns 0.
void TestAttemptStore::rebuildRejudges_data() {
    QTest::addColumn<QString>("answer"); // the first single's answer today
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("slot");
    QTest::newRow("corrected answer makes it right")
        << "C" << "1.5" << "C" << "1.[2](C)【1.5】{C}<1.5>《tb_Single1》〖0〗";
    QTest::newRow("changed answer makes it wrong") << "B" << "1" << "A" << "1.[2](B)【1】{A}<0>《tb_Single1》〖0〗";
    QTest::newRow("new score of a right answer") << "A" << "3" << "A" << "1.[2](A)【3】{A}<3>《tb_Single1》〖0〗";
    QTest::newRow("unanswered earns nothing") << "A" << "3" << "" << "1.[2](A)【3】{}<0>《tb_Single1》〖0〗";
}

void TestAttemptStore::rebuildRejudges() {
    QFETCH(QString, answer);
    QFETCH(QString, score);
    QFETCH(QString, given);
    QFETCH(QString, slot);
    Bank b;
    Attempt a(Paper::Load(1, PaperSelector::Normal, kTitle), kSubject);
    if (!given.isEmpty())
        ::answer(a, 1, given);
    AttemptStore::Save(a);
    // Changes single1's answer and score only after saving, so the rebuilt slot can show only
    // today's values.
    b.bank.exec(QStringLiteral("update tb_Single1 set Answer = '%1', Score = %2 where id = %3")
                    .arg(answer, score)
                    .arg(b.single1));
    Attempt back;
    QString why;
    QVERIFY2(AttemptStore::Rebuild(*AttemptStore::Load(), &back, &why), qPrintable(why));
    QCOMPARE(slotText(back, 0), slot);
    // The untouched case slot must come back exactly as it was loaded.
    QCOMPARE(slotText(back, 3), QStringLiteral("4.[1](C)【2.5】{}<0>《tb_CaseItem1》〖%1〗").arg(b.topic));
}

void TestAttemptStore::submitWritesEverything() {
    Bank b;
    // A right answer must leave WrongTimes alone, so single1 starts at 3 to show that no reset or
    // increment touches it.
    b.bank.exec(QStringLiteral("update tb_Single1 set WrongTimes = 3 where id = %1").arg(b.single1));
    Attempt a = answeredSitting();
    AttemptStore::Save(a);
    const ExamReport report = ScoreAttempt(a);
    const QDateTime when(QDate(2024, 3, 5), QTime(21, 7, 9));
    AttemptStore::Submit(a, report, when);

    // Wrong: single 2 (id 3) and the case item; right (single 1) and unanswered (multi) untouched.
    QCOMPARE(b.marks(), QStringLiteral("1/0 0/3 1/1 0/0 - - 1/1 - -"));
    // One row per kind in the order single, multiple, case. The unanswered multiple counts as
    // wrong (0 right, 1 wrong, 0.0), and the time is written as yyyy-MM-dd HH:mm:ss.
    QCOMPARE(b.bank.text(QStringLiteral(
                 "select group_concat(Km || '|' || TestType || '|' || TopicCount || '|' || AnswerRight || '|' || "
                 "AnswerWrong || '|' || AccuracyRate || '|' || CreateDate, ';') from (select * from tb_ExamResult "
                 "order by ID)")),
             QStringLiteral("综合法律知识|单项选择题|2|1|1|0.5|2024-03-05 21:07:09;"
                            "综合法律知识|多项选择题|1|0|1|0.0|2024-03-05 21:07:09;"
                            "综合法律知识|案例分析题|1|0|1|0.0|2024-03-05 21:07:09"));
    // A successful submission removes the saved sitting.
    QVERIFY(!AttemptStore::Load().has_value());

    // Each submission counts a wrong answer once more; no sitting saved is fine.
    AttemptStore::Submit(a, report, when);
    QCOMPARE(b.marks(), QStringLiteral("1/0 0/3 1/2 0/0 - - 1/2 - -"));
    QCOMPARE(b.results(), 6);
}

// Each fault makes a different step of the submission fail. If any step fails, marks, results,
// sittings and the saved sitting must all stay as before.
void TestAttemptStore::submitIsAllOrNothing_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("results table gone") << "drop table tb_ExamResult";
    QTest::newRow("result insert refused")
        << "create trigger boom before insert on tb_ExamResult begin select raise(abort, 'boom'); end";
    // Only the multiple-choice row is refused, so the single row has already been inserted when
    // the failure comes and must be rolled back.
    QTest::newRow("second result row refused")
        << "create trigger boom before insert on tb_ExamResult when new.TestType = '多项选择题' "
           "begin select raise(abort, 'boom'); end";
    QTest::newRow("count of the case item refused")
        << "create trigger boom before update of WrongTimes on tb_CaseItem1 begin select raise(abort, 'boom'); end";
    QTest::newRow("sitting removal refused")
        << "create trigger boom before delete on tb_Attempt begin select raise(abort, 'boom'); end";
    // Creates tb_Sitting beforehand so the trigger has a table to attach to; its columns are the
    // ones the sitting record is written with.
    QTest::newRow("sitting record refused")
        << "create table tb_Sitting (ID integer primary key, Km text, Selector integer, Title text, SatAt text, "
           "Score real, FullMarks real, AnswerRight integer, TopicCount integer, FirstResult integer, "
           "LastResult integer); "
           "create trigger boom before insert on tb_Sitting begin select raise(abort, 'boom'); end";
}

void TestAttemptStore::submitIsAllOrNothing() {
    QFETCH(QString, fault);
    Bank b;
    Attempt a = answeredSitting();
    AttemptStore::Save(a);
    const QString marks = b.marks();
    b.bank.exec(fault);
    // With tb_ExamResult dropped its rows cannot be counted, so the result count is checked only
    // when the table still exists.
    const bool resultsKept = !fault.startsWith(QLatin1String("drop"));
    bool thrown = false;
    try {
        // Submit reports a failed statement by throwing ESqliteException, not by returning a
        // value.
        AttemptStore::Submit(a, ScoreAttempt(a), QDateTime::currentDateTime());
    } catch (const ESqliteException&) {
        thrown = true;
    }
    QVERIFY(thrown);
    QCOMPARE(b.marks(), marks);
    if (resultsKept)
        QCOMPARE(b.results(), 0);
    QVERIFY(Sittings::List().isEmpty());
    const auto s = AttemptStore::Load();
    QVERIFY(s.has_value());
    QCOMPARE(s->answeredCount(), 3);
    // After the rollback the database file must still pass SQLite's own consistency check.
    QCOMPARE(b.bank.text(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
}

// In the saved row, Questions and Answers hold one line per question, with tab-separated fields.
// Any line count, field count, subject or row id that does not fit makes Load return nothing.
void TestAttemptStore::nonsenseSavedRowsGiveNone_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("subject 0") << "update tb_Attempt set Km = 0";
    QTest::newRow("subject 5") << "update tb_Attempt set Km = 5";
    QTest::newRow("an answer more than questions")
        << "update tb_Attempt set Answers = Answers || char(10) || 'A' || char(9) || '0'";
    QTest::newRow("question lines without their fields") << "update tb_Attempt set Questions = replace(Questions, char(9), ' ')";
    QTest::newRow("an answer line without its points") << "update tb_Attempt set Answers = replace(Answers, char(9), '')";
    QTest::newRow("no questions") << "update tb_Attempt set Questions = '', Answers = ''";
    QTest::newRow("no header") << "delete from tb_Attempt";
    // Load finds no sitting when the only row's ID is not 1.
    QTest::newRow("another header row") << "update tb_Attempt set ID = 2";
}

void TestAttemptStore::nonsenseSavedRowsGiveNone() {
    QFETCH(QString, damage);
    Bank b;
    AttemptStore::Save(answeredSitting());
    QVERIFY(AttemptStore::Load().has_value());
    b.bank.exec(damage);
    QVERIFY(!AttemptStore::Load().has_value());
}

// A reference is valid only when the table is exactly one of tb_Single, tb_Multi or tb_CaseItem
// followed by subject 1 to 4, twelve names in all, and the id is a whole integer. A sign is
// allowed; spaces, other case and fractions are not.
void TestAttemptStore::validReference_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("valid");
    QTest::newRow("question row") << "tb_CaseItem4" << "12" << true;
    QTest::newRow("negative id") << "tb_Multi2" << "-3" << true;
    QTest::newRow("table outside the twelve") << "tb_Paper1" << "1" << false;
    QTest::newRow("subject 5") << "tb_Single5" << "1" << false;
    QTest::newRow("statement in the table name") << "tb_Single1 set isWrong = 1 --" << "1" << false;
    QTest::newRow("padded table") << " tb_Single1" << "1" << false;
    QTest::newRow("lower case") << "tb_single1" << "1" << false;
    QTest::newRow("condition in the id") << "tb_Single1" << "1 or 1 = 1" << false;
    QTest::newRow("empty id") << "tb_Single1" << "" << false;
    QTest::newRow("fraction") << "tb_Single1" << "1.0" << false;
}

void TestAttemptStore::validReference() {
    QFETCH(QString, table);
    QFETCH(QString, id);
    QFETCH(bool, valid);
    PaperQuestion q;
    q.table = table;
    q.id = id;
    QCOMPARE(AttemptStore::IsValidReference(q), valid);
}

// A saved row that names a table or id outside the valid references makes Rebuild report damage. A
// valid reference to a row that no longer exists is reported as missing instead.
void TestAttemptStore::hostileSavedRowsNeverReachStatements_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("id");
    // Load keeps the id text exactly as saved, even when it is not a number; the check happens at
    // rebuild.
    QTest::addColumn<QString>("loadedId"); // the id as saved
    QTest::addColumn<QString>("why");      // why the rebuild is refused
    QTest::newRow("statement in the table name")
        << "tb_Single1 set isWrong = 1, WrongTimes = 9 where 1 = 1 or id = ? --" << "2" << "2"
        << "保存的作答记录已损坏。";
    QTest::newRow("another table") << "tb_Paper1" << "1" << "1" << "保存的作答记录已损坏。";
    QTest::newRow("statement in the id") << "tb_Single1" << "9 or 1 = 1" << "9 or 1 = 1"
                                         << "保存的作答记录已损坏。";
    QTest::newRow("an id that is not there") << "tb_Single1" << "999999" << "999999"
                                             << "试卷中有 1 道试题已不在题库中（试卷已被删除或修改）。";
}

void TestAttemptStore::hostileSavedRowsNeverReachStatements() {
    QFETCH(QString, table);
    QFETCH(QString, id);
    QFETCH(QString, loadedId);
    QFETCH(QString, why);
    Bank b;
    Attempt a = answeredSitting();
    AttemptStore::Save(a);
    // The bank file is outside input: its saved sitting may name anything.
    {
        // The second question line: table, id, answer, score, topic.
        QStringList lines = b.bank.text(QStringLiteral("select Questions from tb_Attempt")).split(QLatin1Char('\n'));
        // Fields 0 and 1 of a question line are the table name and the row id.
        QStringList fields = lines[1].split(QLatin1Char('\t'));
        fields[0] = table;
        fields[1] = id;
        lines[1] = fields.join(QLatin1Char('\t'));
        // The edited text is bound as a parameter, so its content cannot change the update
        // statement itself.
        BankTransaction t;
        t.Exec(QStringLiteral("update tb_Attempt set Questions = ?"), {lines.join(QLatin1Char('\n'))});
        t.Commit();
    }
    const QString marks = b.marks();
    // The paper count is kept to show that a reference naming tb_Paper1 never writes to that
    // table.
    const qint64 papers = b.bank.number(QStringLiteral("select count(*) from tb_Paper1"));
    const auto s = AttemptStore::Load();
    QVERIFY(s.has_value());
    QCOMPARE(s->questions[1].table, table);
    QCOMPARE(s->questions[1].id, loadedId);
    Attempt back;
    QString refused;
    QVERIFY(!AttemptStore::Rebuild(*s, &back, &refused));
    QCOMPARE(refused, why);
    // A refused rebuild leaves the target without a paper; nothing is half restored.
    QVERIFY(!back.hasPaper());

    // A sitting holding such a row: its answer goes nowhere, the rest is stored.
    Paper p = a.paper();
    p.questions[1].table = table;
    p.questions[1].id = id;
    // An Attempt built straight from an edited paper, which shows how saving and submitting handle
    // a slot that no load check has refused.
    Attempt hostile(p, kSubject);
    answer(hostile, 2, QStringLiteral("B")); // right: the clearing of its mark
    AttemptStore::Save(hostile);
    // Index 1 is the edited slot. Its clearing write reaches no row: single2 (id 3) keeps its mark
    // below.
    AttemptStore::SaveAnswer(hostile, 1, true);
    answer(hostile, 1, QStringLiteral("D"));
    answer(hostile, 2, QStringLiteral("C")); // wrong: marking it
    const ExamReport report = ScoreAttempt(hostile);
    // markWrong holds the zero-based indexes of wrong answered slots: Q1 (D) and Q2 (C). Q3 and Q4
    // are unanswered in this attempt.
    QCOMPARE(report.markWrong, (QVector<int>{0, 1}));
    AttemptStore::Submit(hostile, report, QDateTime::currentDateTime());

    // Only the first question of the paper (id 2), answered D, is marked.
    QCOMPARE(marks, QStringLiteral("1/0 0/0 1/0 0/0 - - 0/0 - -"));
    // Only single1 (id 2, slot 0) changes, to 1/1. Everything else, the edited slot's target
    // included, is unchanged.
    QCOMPARE(b.marks(), QStringLiteral("1/0 1/1 1/0 0/0 - - 0/0 - -"));
    QCOMPARE(b.bank.number(QStringLiteral("select count(*) from tb_Paper1")), papers);
    // The three result rows are still written even though one slot's reference is refused.
    QCOMPARE(b.results(), 3);
}


void TestAttemptStore::sittingRecordedWithItsResults() {
    Bank b;
    const QString schema = QStringLiteral("select group_concat(name, ',') from sqlite_master");
    // Listing sittings on a bank without tb_Sitting gives an empty list, and the next check shows
    // that it creates no table.
    QVERIFY(Sittings::List().isEmpty()); // an old bank: no table, no error
    QCOMPARE(b.bank.text(schema).contains(QLatin1String("tb_Sitting")), false);
    // This earlier row takes result ID 1, so the first submission's rows become 2 to 4.
    b.bank.exec(QStringLiteral("insert into tb_ExamResult (Km, TestType, TopicCount, AnswerRight, AnswerWrong, "
                               "AccuracyRate, CreateDate) values ('x', 'y', 1, 1, 0, 1, '2020-01-01 00:00:00')"));
    Attempt a = answeredSitting();
    AttemptStore::Submit(a, ScoreAttempt(a), QDateTime(QDate(2024, 3, 5), QTime(21, 7, 9)));
    AttemptStore::Submit(a, ScoreAttempt(a), QDateTime(QDate(2024, 3, 6), QTime(8, 0, 0)));

    const QVector<Sittings::Sitting> all = Sittings::List();
    QCOMPARE(all.size(), 2);
    // List returns the newest sitting first, so the last entry is the sitting of 5 March.
    const Sittings::Sitting& s = all.last(); // newest first
    QCOMPARE(s.satAt, QStringLiteral("2024-03-05 21:07:09"));
    QCOMPARE(s.subject, kSubject);
    QCOMPARE(s.title, kTitle);
    QCOMPARE(s.score, 1.0);     // the first single only
    // Full marks are 1 + 1 + 2 + 2.5 = 6.5. Only single1 is right, so the score is 1, with 1 right
    // of 4, and accuracy is 1/4 × 100 = 25.
    QCOMPARE(s.fullMarks, 6.5); // 1 + 1 + 2 + 2.5
    QCOMPARE(s.right, 1);
    QCOMPARE(s.count, 4);
    QCOMPARE(s.accuracy(), 25.0);
    QCOMPARE(all.first().satAt, QStringLiteral("2024-03-06 08:00:00"));
    // Its three result rows (single, multiple, case), after the row that was already there.
    QCOMPARE(b.bank.text(QStringLiteral("select FirstResult || '-' || LastResult from tb_Sitting where ID = %1")
                             .arg(s.id)),
             QStringLiteral("2-4"));
    // List filters by subject name; a subject with no sittings gives an empty list.
    QVERIFY(Sittings::List(QStringLiteral("企业管理知识")).isEmpty());
    QCOMPARE(Sittings::List(kSubject).size(), 2);
}

void TestAttemptStore::sittingDeleted_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("deleted") << QString() << true;
    QTest::newRow("result removal refused")
        << "create trigger boom before delete on tb_ExamResult begin select raise(abort, 'boom'); end" << false;
    QTest::newRow("sitting removal refused")
        << "create trigger boom before delete on tb_Sitting begin select raise(abort, 'boom'); end" << false;
}

// Deleting a sitting removes its sitting record and its three result rows together. If either
// removal is refused, both remain.
void TestAttemptStore::sittingDeleted() {
    QFETCH(QString, fault);
    QFETCH(bool, deleted);
    Bank b;
    Attempt a = answeredSitting();
    AttemptStore::Submit(a, ScoreAttempt(a), QDateTime(QDate(2024, 3, 5), QTime(9, 0, 0)));
    AttemptStore::Submit(a, ScoreAttempt(a), QDateTime(QDate(2024, 3, 6), QTime(9, 0, 0)));
    const qint64 older = Sittings::List().last().id;
    if (!fault.isEmpty())
        b.bank.exec(fault);
    bool thrown = false;
    try {
        // The comparison sits inside the try, so it runs only when Delete does not throw.
        QCOMPARE(Sittings::Delete(older), true);
    } catch (const ESqliteException&) {
        thrown = true;
    }
    QCOMPARE(thrown, !deleted);
    QCOMPARE(Sittings::List().size(), deleted ? 1 : 2);
    QCOMPARE(b.results(), deleted ? 3 : 6);
    // The other sitting keeps its rows.
    QCOMPARE(b.bank.number(QStringLiteral("select count(*) from tb_ExamResult where CreateDate like '2024-03-06%'")),
             3);
    if (deleted)
        QCOMPARE(Sittings::Delete(older), false); // gone already
}

// Accuracies are percentages, oldest first. Trace for "everything", single: 5 March 50 (this
// sitting), 7 March 100, 9 March 20. The 'oops' rate and the row dated 'not a date' are left out.
void TestAttemptStore::accuracySeries_data() {
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("series"); // kind: accuracies oldest first
    QTest::newRow("everything") << QString() << QString()
                                << QStringList{"单项选择题: 50 100 20", "多项选择题: 25 0", "案例分析题: 0"};
    QTest::newRow("one subject") << kSubject << QString()
                                 << QStringList{"单项选择题: 50 100", "多项选择题: 0", "案例分析题: 0"};
    QTest::newRow("one kind") << QString() << QStringLiteral("单项选择题") << QStringList{"单项选择题: 50 100 20"};
    QTest::newRow("subject and kind") << QStringLiteral("企业管理知识") << QStringLiteral("多项选择题")
                                      << QStringList{"多项选择题: 25"};
    QTest::newRow("nothing") << QStringLiteral("企业法律顾问实务") << QString() << QStringList();
}

void TestAttemptStore::accuracySeries() {
    QFETCH(QString, subject);
    QFETCH(QString, kind);
    QFETCH(QStringList, series);
    Bank b;
    // With no result rows and no sittings table the series is empty, and reading it fails on
    // nothing.
    QVERIFY(Sittings::AccuracySeries(subject, kind).isEmpty()); // no results, no sittings table
    // A sitting of this program (single 50 %, multiple 0 %, case 0 %) between rows of older banks.
    b.bank.exec(QStringLiteral(
        "insert into tb_ExamResult (Km, TestType, TopicCount, AnswerRight, AnswerWrong, AccuracyRate, CreateDate) "
        "values ('企业管理知识', '单项选择题', 5, 1, 4, 0.2, '2024-03-09 10:00:00'), "
        "('企业管理知识', '多项选择题', 4, 1, 3, 0.25, '2024-03-01 10:00:00'), "
        "('综合法律知识', '单项选择题', 1, 1, 0, 1, '2024-03-07 10:00:00'), "
        "('综合法律知识', '单项选择题', 1, 1, 0, 'oops', '2024-03-08 10:00:00'), "
        "('综合法律知识', '单项选择题', 1, 1, 0, 1, 'not a date')"));
    Attempt a = answeredSitting();
    AttemptStore::Submit(a, ScoreAttempt(a), QDateTime(QDate(2024, 3, 5), QTime(21, 7, 9)));

    const auto got = Sittings::AccuracySeries(subject, kind);
    QStringList lines;
    // Kinds are read in a fixed order and absent ones skipped, so the lines compare in a stable
    // order whatever order the map holds.
    for (const QString& k : {QStringLiteral("单项选择题"), QStringLiteral("多项选择题"), QStringLiteral("案例分析题")}) {
        if (!got.contains(k))
            continue;
        QStringList values;
        QDateTime before;
        for (const Sittings::Point& p : got[k]) {
            // Every point must be no earlier than the one before it in its kind.
            QVERIFY(!before.isValid() || before <= p.at);
            before = p.at;
            // QString::number prints 50 and not 50.0, matching the expected text.
            values << QString::number(p.accuracy);
        }
        lines << k + QStringLiteral(": ") + values.join(QLatin1Char(' '));
    }
    QCOMPARE(lines, series);
    // The map must hold no kind beyond the expected lines.
    QCOMPARE(got.size(), series.size());
    // A point of the recorded sitting names its paper and score; an older row only its time and subject.
    for (const Sittings::Point& p : got.value(QStringLiteral("单项选择题"))) {
        // A point from the recorded sitting carries its time, subject, title, score out of full
        // marks (1/6.5) and the kind's accuracy with two decimals. Points from plain result rows
        // carry no score line.
        if (p.at.date() == QDate(2024, 3, 5))
            QCOMPARE(p.label, QStringLiteral("2024-03-05 21:07:09\n综合法律知识\n") + kTitle +
                                  QStringLiteral("\n得分 1/6.5\n单项选择题 正确率 50.00%"));
        else
            QVERIFY(!p.label.contains(QStringLiteral("得分")));
    }
}

LAW_TEST_MAIN(TestAttemptStore)
#include "tst_attemptstore.moc"

// Who saved the sitting decides what a write of this process does with it: its
// own, one without an owner (an older program's table, or a null) and none at
// all are written; another process's is left exactly as it is.
void TestAttemptStore::writesKeepToTheirOwnSitting_data() {
    // "this", "other", "nobody" (a null owner), "old table" (no owner column),
    // "none" (saved once, given up since)
    QTest::addColumn<QString>("savedBy");
    QTest::addColumn<QString>("write");   // Save, SaveAnswer, SaveProgress, Adopt, DiscardOwn, Submit
    QTest::addColumn<bool>("written");    // the write reports that it stored the sitting
    QTest::addColumn<int>("answered");    // answers of the saved sitting after it, -1 for none saved
    // The saved sitting holds one answer; the one written here three (the time
    // and the current question alone when only its progress is written over it).
    const struct {
        const char* savedBy;
        bool theirs; // the sitting stays another's
    } owners[] = {{"this", false}, {"other", true}, {"nobody", false}, {"old table", false}, {"none", false}};
    for (const auto& o : owners) {
        const bool none = QLatin1String(o.savedBy) == QLatin1String("none");
        // The earlier saved sitting holds one answer, question 2 answered B.
        const int kept = 1;
        for (const char* write : {"Save", "SaveAnswer", "SaveProgress"}) {
            // A sitting in the old table layout is followed only by a whole Save; the other writes
            // are not combined with it.
            if (QLatin1String(o.savedBy) == QLatin1String("old table") && QLatin1String(write) != QLatin1String("Save"))
                continue; // a whole save (beginning, resuming) comes first in a process
            const bool progress = QLatin1String(write) == QLatin1String("SaveProgress");
            // Worked rows: ("this", SaveProgress) expects true and 1; ("none", SaveProgress)
            // expects true and 3; ("other", Save) expects false and 1.
            QTest::addRow("%s, %s", o.savedBy, write)
                << o.savedBy << write << !o.theirs << (o.theirs || (progress && !none) ? kept : 3);
        }
        // Adopt stores the sitting whoever saved it before, leaving three answers.
        QTest::addRow("%s, Adopt", o.savedBy) << o.savedBy << "Adopt" << true << 3;
        // DiscardOwn removes the saved sitting unless another process owns it; -1 means nothing is
        // loaded afterwards.
        QTest::addRow("%s, DiscardOwn", o.savedBy) << o.savedBy << "DiscardOwn" << true << (o.theirs ? kept : -1);
        QTest::addRow("%s, Submit", o.savedBy) << o.savedBy << "Submit" << true << (o.theirs ? kept : -1);
    }
}

void TestAttemptStore::writesKeepToTheirOwnSitting() {
    QFETCH(QString, savedBy);
    QFETCH(QString, write);
    QFETCH(bool, written);
    QFETCH(int, answered);
    Bank b;
    // This process's owner text, put back after the earlier save so that every write below is made
    // as this process.
    const QString own = AttemptStore::Owner();
    Attempt earlier(Paper::Load(1, PaperSelector::Normal, kTitle), kSubject);
    answer(earlier, 2, QStringLiteral("B"));
    // For "other", the earlier sitting is saved under a different owner text.
    AttemptStore::SetOwner(savedBy == QLatin1String("other") ? QStringLiteral("another process") : own);
    QVERIFY(AttemptStore::Save(earlier));
    AttemptStore::SetOwner(own);
    // "none" saves once and then discards, so tb_Attempt exists but holds no row.
    if (savedBy == QLatin1String("none"))
        AttemptStore::Discard();
    if (savedBy == QLatin1String("nobody"))
        b.bank.exec(QStringLiteral("update tb_Attempt set Owner = null"));
    // Rebuilds tb_Attempt with every column except Owner and copies the saved row across.
    if (savedBy == QLatin1String("old table"))
        b.bank.exec(QStringLiteral(
            "create table old (ID integer primary key, Km integer, Selector integer, Title text, KmName text, "
            "CurrentNo integer, Remaining integer, ExamMode integer, SavedAt text, Questions text, Answers text); "
            "insert into old select ID, Km, Selector, Title, KmName, CurrentNo, Remaining, ExamMode, SavedAt, "
            "Questions, Answers from tb_Attempt; drop table tb_Attempt; alter table old rename to tb_Attempt"));
    const QString marks = b.marks();
    const qint64 results = b.results();

    Attempt a = answeredSitting();
    // Question 3 is saved as current 2; an untouched earlier sitting keeps current 1 from its
    // question 2.
    a.SelectNumber(3);
    // DiscardOwn and Submit return nothing, so for them stored stays true, which is what their
    // data rows expect.
    bool stored = true;
    if (write == QLatin1String("Save"))
        stored = AttemptStore::Save(a);
    else if (write == QLatin1String("SaveAnswer"))
        stored = AttemptStore::SaveAnswer(a, 0, true);
    else if (write == QLatin1String("SaveProgress"))
        stored = AttemptStore::SaveProgress(a);
    else if (write == QLatin1String("Adopt"))
        stored = AttemptStore::Adopt(a);
    else if (write == QLatin1String("DiscardOwn"))
        AttemptStore::DiscardOwn();
    else
        AttemptStore::Submit(a, ScoreAttempt(a), QDateTime::currentDateTime());
    QCOMPARE(stored, written);

    const auto s = AttemptStore::Load();
    // -1 stands for no saved sitting at all, matching the data column.
    QCOMPARE(s ? s->answeredCount() : -1, answered);
    const bool theirs = savedBy == QLatin1String("other") && write != QLatin1String("Adopt");
    if (!theirs && answered >= 0) {
        // Written as this process's: its own later writes go on in place.
        QCOMPARE(s->current, 2);
        QCOMPARE(b.bank.text(QStringLiteral("select Owner from tb_Attempt")), own);
        // Answering Q3 and saving just that answer must update the row in place, raising the count
        // from 3 to 4.
        answer(a, 3, QStringLiteral("A B OK"));
        QVERIFY(AttemptStore::SaveAnswer(a, 2, false));
        QCOMPARE(AttemptStore::Load()->answeredCount(), 4);
    } else if (answered >= 0) {
        QCOMPARE(s->current, 1); // untouched
        QCOMPARE(b.bank.text(QStringLiteral("select Owner from tb_Attempt")), QStringLiteral("another process"));
    }
    // A refused write changes no mark either; a submission writes its results anyway.
    if (!stored)
        QCOMPARE(b.marks(), marks);
    // Submit writes its three result rows even when the saved sitting belongs to another process
    // and is kept.
    QCOMPARE(b.results(), write == QLatin1String("Submit") ? results + 3 : results);
}

// The submission logs each answered question with its time, puts the wrong ones
// on the review schedule (due the next day) and leaves the right ones off it;
// a later right answer moves a scheduled question further out.
void TestAttemptStore::submissionLogsAnswersAndSchedulesWrongOnes() {
    Bank b;
    Attempt a = answeredSitting(); // Q1 right, Q2 and Q4 wrong, Q3 unanswered
    a.SelectNumber(2);
    // Ticks are counted against the selected question, so Q2 is logged with 7 seconds and Q1 with
    // 0.
    for (int i = 0; i < 7; ++i)
        a.Tick();
    AttemptStore::Submit(a, ScoreAttempt(a), QDateTime(QDate(2024, 3, 5), QTime(9, 0, 0)));

    // Only the three answered questions are logged; the unanswered Q3 is not.
    QCOMPARE(b.bank.number(QStringLiteral("select count(*) from tb_AnswerLog")), qint64(3));
    const qint64 sitting = b.bank.number(QStringLiteral("select max(ID) from tb_Sitting"));
    const QVector<AnswerLog::Entry> logged = AnswerLog::OfSitting(sitting);
    QCOMPARE(logged.size(), 3);
    QCOMPARE(logged[1].id, QString::number(b.single2));
    QCOMPARE(logged[1].given, QStringLiteral("C"));
    QVERIFY(!logged[1].right);
    QCOMPARE(logged[1].seconds, 7);
    QVERIFY(logged[0].right);
    QCOMPARE(logged[0].seconds, 0);

    // A wrong answer from 5 March is not due that day, only the next.
    QCOMPARE(AnswerLog::Due(1, QStringLiteral("2024-03-05"), 50).size(), 0);
    const QVector<AnswerLog::Schedule> due = AnswerLog::Due(1, QStringLiteral("2024-03-06"), 50);
    QCOMPARE(due.size(), 2);
    QCOMPARE(AnswerLog::DueCount(QStringLiteral("2024-03-06")), 2);
    // The last argument caps how many due questions are returned.
    QCOMPARE(AnswerLog::Due(1, QStringLiteral("2024-03-06"), 1).size(), 1);

    // Q2 answered right the next day: it leaves today's list (next due in a day or more).
    Attempt again(Paper::Load(1, PaperSelector::Normal, kTitle), kSubject);
    answer(again, 2, QStringLiteral("B"));
    AttemptStore::Submit(again, ScoreAttempt(again), QDateTime(QDate(2024, 3, 6), QTime(9, 0, 0)));
    const QVector<AnswerLog::Schedule> after = AnswerLog::Due(1, QStringLiteral("2024-03-06"), 50);
    QCOMPARE(after.size(), 1);
    QVERIFY(after[0].id != QString::number(b.single2));
    // Due dates compare correctly as text because yyyy-MM-dd sorts in date order.
    QVERIFY(b.bank.text(QStringLiteral("select Due from tb_Schedule where QID = '%1'").arg(b.single2)) >
            QStringLiteral("2024-03-06"));
}

// Practice logs every recorded answer in its own save, and the submission then
// gives the rows of the answers as they stand to the sitting instead of logging
// them (and moving their schedules) twice. A mock exam logs only at submission.
void TestAttemptStore::practiceLogsAnswersAsGiven_data() {
    QTest::addColumn<bool>("mock");
    QTest::addColumn<int>("loggedBeforeSubmit");
    QTest::addColumn<int>("loggedAfterSubmit");
    // Practice logs C, A and B as they are saved, and the submission adds no row. A mock exam logs
    // only the two final answers, at submission.
    QTest::newRow("practice") << false << 3 << 3;
    QTest::newRow("mock exam") << true << 0 << 2;
}

void TestAttemptStore::practiceLogsAnswersAsGiven() {
    QFETCH(bool, mock);
    QFETCH(int, loggedBeforeSubmit);
    QFETCH(int, loggedAfterSubmit);
    Bank b;
    const QDateTime morning(QDate(2024, 3, 5), QTime(9, 0, 0));
    Attempt a(Paper::Load(1, PaperSelector::Normal, kTitle), kSubject);
    a.SetMode(mock ? SittingMode::Mock : SittingMode::Practice);
    AttemptStore::Save(a);
    answer(a, 1, QStringLiteral("C")); // wrong first, then put right
    AttemptStore::SaveAnswer(a, 0, false, morning);
    answer(a, 1, QStringLiteral("A"));
    AttemptStore::SaveAnswer(a, 0, false, morning.addSecs(20));
    answer(a, 2, QStringLiteral("B"));
    AttemptStore::SaveAnswer(a, 1, true, morning.addSecs(40));
    // A bank that never logged an answer has no log table.
    const auto logged = [&b] {
        return TableExists(QStringLiteral("tb_AnswerLog"))
                   ? b.bank.number(QStringLiteral("select count(*) from tb_AnswerLog"))
                   : qint64(0);
    };
    QCOMPARE(logged(), qint64(loggedBeforeSubmit));
    const QString schedule = QStringLiteral("select Stage || '/' || Stability || '/' || Due from tb_Schedule "
                                            "where QTable = 'tb_Single1' and QID = '%1'")
                                 .arg(b.single1);
    // Reads single1's schedule only if the table exists; in practice the wrong C has already put
    // it there.
    const QString scheduledBefore = TableExists(QStringLiteral("tb_Schedule")) ? b.bank.text(schedule) : QString();
    QCOMPARE(scheduledBefore.isEmpty(), mock); // the wrong C put it on the schedule in practice

    AttemptStore::Submit(a, ScoreAttempt(a), morning.addSecs(60));
    QCOMPARE(logged(), qint64(loggedAfterSubmit));
    const qint64 sitting = b.bank.number(QStringLiteral("select max(ID) from tb_Sitting"));
    const QVector<AnswerLog::Entry> ofSitting = AnswerLog::OfSitting(sitting);
    // The sitting owns only the answers as they stand, A for Q1 and B for Q2; the superseded C
    // belongs to no sitting.
    QCOMPARE(ofSitting.size(), 2);
    QCOMPARE(ofSitting[0].given, QStringLiteral("A"));
    QCOMPARE(ofSitting[1].given, QStringLiteral("B"));
    if (!mock) {
        QCOMPARE(b.bank.text(schedule), scheduledBefore); // not moved a second time
        // The superseded C stays in the log with a null SittingID.
        QCOMPARE(b.bank.number(QStringLiteral("select count(*) from tb_AnswerLog where SittingID is null")), 1);
    }
    // The time credited to the sitting is the sum of its two logged entries. The id sitting + 1
    // has no sitting, and only the existing id is read.
    QCOMPARE(AnswerLog::SecondsOf({sitting, sitting + 1}).value(sitting), ofSitting[0].seconds + ofSitting[1].seconds);
}

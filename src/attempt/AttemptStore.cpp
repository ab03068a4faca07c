/*
 * Keeps an unfinished sitting in the bank so it can be resumed: a header row with ID 1 in
 * tb_Attempt and one tb_AttemptItem row per question, numbered from 0 in paper order. Save creates
 * the tables and rewrites everything, while SaveAnswer and SaveProgress only update those rows, so
 * they rely on an earlier Save. Load reads the rows back and rejects anything inconsistent.
 * Rebuild checks them against the question tables and turns them into an Attempt. Submit records
 * the results and clears the saved sitting. Each writer runs its statements in one BankTransaction
 * committed at its end.
 */
#include "AttemptStore.h"

#include "storage/BankSchema.h"
#include "storage/BankTransaction.h"
#include "storage/SqliteHelper.h"

#include <QHash>
#include <QSet>

namespace {
const QString kCreateAttempt = QStringLiteral(
    "create table if not exists tb_Attempt (ID integer primary key, Km integer, Selector integer, "
    "Title text, KmName text, CurrentNo integer, Remaining integer, ExamMode integer, SavedAt text)");
const QString kCreateItems = QStringLiteral(
    "create table if not exists tb_AttemptItem (No integer primary key, QID integer, tbName text, "
    "Answer text, Score text, TopicID text, Given text, Earned text)");

// Counts how many of the two tables exist; only "2" counts as present, so a bank holding just one
// of them is treated as having no saved sitting.
bool tablesExist() {
    auto t = QueryTable(QStringLiteral("select count(*) as n from sqlite_master where type = 'table' and "
                                       "name in ('tb_Attempt', 'tb_AttemptItem')"));
    return t->FieldAsString(0) == QLatin1String("2");
}

// Fills the changing header columns of row 1; a shown index below zero is stored as 0, and the
// saved time is SQLite's local time.
void writeHeader(BankTransaction& t, const Attempt& a) {
    t.Exec(QStringLiteral("update tb_Attempt set CurrentNo = ?, Remaining = ?, ExamMode = ?, "
                          "SavedAt = datetime('now', 'localtime') where ID = 1"),
           {qMax(0, a.shown()), a.remainingSeconds(), a.examMode() ? 1 : 0});
}
} // namespace

int AttemptStore::Saved::answeredCount() const {
    int n = 0;
    for (const GivenAnswer& a : answers)
        if (!a.given.isEmpty())
            ++n;
    return n;
}

// The table name is pasted into statement text, so it must be one of the bank's question tables,
// and the id must be a whole number.
bool AttemptStore::IsValidReference(const PaperQuestion& q) {
    return BankSchema::IsQuestionTable(q.table) && BankSchema::IsWholeNumber(q.id);
}

void AttemptStore::Save(const Attempt& a) {
    BankTransaction t;
    t.Exec(kCreateAttempt);
    t.Exec(kCreateItems);
    t.Exec(QStringLiteral("delete from tb_Attempt"));
    t.Exec(QStringLiteral("delete from tb_AttemptItem"));
    const Paper& p = a.paper();
    // Only the fixed columns go in here; writeHeader then sets the position, time left and mode in
    // the same transaction.
    t.Exec(QStringLiteral("insert into tb_Attempt (ID, Km, Selector, Title, KmName) values (1, ?, ?, ?, ?)"),
           {p.km, p.selector == PaperSelector::WrongBank ? 1 : 0, p.title, a.subjectName()});
    writeHeader(t, a);
    for (int i = 0; i < a.count(); ++i) {
        const PaperQuestion& q = a.question(i);
        const GivenAnswer& g = a.answer(i);
        t.Exec(QStringLiteral("insert into tb_AttemptItem (No, QID, tbName, Answer, Score, TopicID, Given, Earned) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?)"),
               {i, q.id, q.table, q.answer, q.score, q.topicId, g.given, g.earned});
    }
    t.Commit();
}

// An index outside 0 to count-1 skips the item and the isWrong reset but still saves the header.
// With clearWrong, the question's own bank row loses its isWrong flag in the same transaction as
// the answer.
void AttemptStore::SaveAnswer(const Attempt& a, int question, bool clearWrong) {
    BankTransaction t;
    if (question >= 0 && question < a.count()) {
        const GivenAnswer& g = a.answer(question);
        t.Exec(QStringLiteral("update tb_AttemptItem set Given = ?, Earned = ? where No = ?"),
               {g.given, g.earned, question});
        if (clearWrong && IsValidReference(a.question(question)))
            t.Exec(QStringLiteral("update %1 set isWrong = 0 where id = ?").arg(a.question(question).table),
                   {a.question(question).id});
    }
    writeHeader(t, a);
    t.Commit();
}

void AttemptStore::SaveProgress(const Attempt& a) {
    BankTransaction t;
    writeHeader(t, a);
    t.Commit();
}

void AttemptStore::Discard() {
    // Without this check the deletes would fail on a bank where the tables were never created.
    if (!tablesExist())
        return;
    BankTransaction t;
    t.Exec(QStringLiteral("delete from tb_Attempt"));
    t.Exec(QStringLiteral("delete from tb_AttemptItem"));
    t.Commit();
}

// Returns nothing when the tables or header row are missing, the subject is outside 1 to 4, the
// numbers have a gap or there are no items. Given and Earned are read as stored; only Rebuild
// recomputes points.
std::optional<AttemptStore::Saved> AttemptStore::Load() {
    if (!tablesExist())
        return std::nullopt;
    auto h = QueryTable(QStringLiteral("select Km, Selector, Title, KmName, CurrentNo, Remaining, ExamMode "
                                       "from tb_Attempt where ID = 1"));
    if (h->RowCount() == 0)
        return std::nullopt;
    Saved s;
    s.km = h->FieldAsString(QStringLiteral("Km")).toInt();
    s.selector = h->FieldAsString(QStringLiteral("Selector")) == QLatin1String("1") ? PaperSelector::WrongBank
                                                                                    : PaperSelector::Normal;
    s.title = h->FieldAsString(QStringLiteral("Title"));
    s.subject = h->FieldAsString(QStringLiteral("KmName"));
    s.current = h->FieldAsString(QStringLiteral("CurrentNo")).toInt();
    s.remaining = h->FieldAsString(QStringLiteral("Remaining")).toInt();
    s.examMode = h->FieldAsString(QStringLiteral("ExamMode")) == QLatin1String("1");
    if (s.km < 1 || s.km > 4)
        return std::nullopt;
    auto items = QueryTable(QStringLiteral("select No, QID, tbName, Answer, Score, TopicID, Given, Earned "
                                           "from tb_AttemptItem order by No"));
    // Rows sorted by No must read 0, 1, 2 and so on; 0, 1, 3 fails at the third row.
    for (int expected = 0; !items->Eof(); items->Next(), ++expected) {
        if (items->FieldAsString(QStringLiteral("No")).toInt() != expected)
            return std::nullopt; // a gap: not a sitting this program saved
        PaperQuestion q;
        q.id = items->FieldAsString(QStringLiteral("QID"));
        q.table = items->FieldAsString(QStringLiteral("tbName"));
        q.answer = items->FieldAsString(QStringLiteral("Answer"));
        q.score = items->FieldAsString(QStringLiteral("Score"));
        q.topicId = items->FieldAsString(QStringLiteral("TopicID"));
        s.questions << q;
        s.answers << GivenAnswer{items->FieldAsString(QStringLiteral("Given")),
                                 items->FieldAsString(QStringLiteral("Earned"))};
    }
    if (s.questions.isEmpty())
        return std::nullopt;
    return s;
}

// Fails with a reason in why, leaving attempt untouched, when a saved reference is malformed or
// any question is gone from its table; both pointers are written through without a null check. On
// success the saved answer, score and topic of each question are replaced by the current ones.
bool AttemptStore::Rebuild(const Saved& s, Attempt* attempt, QString* why) {
    // Today's rows of every saved question, table by table.
    QHash<QString, QVector<int>> byTable;
    for (int i = 0; i < s.questions.size(); ++i) {
        if (!IsValidReference(s.questions[i])) {
            *why = QStringLiteral("保存的作答记录已损坏。");
            return false;
        }
        byTable[s.questions[i].table] << i;
    }
    Paper paper;
    paper.km = s.km;
    paper.selector = s.selector;
    paper.title = s.title;
    paper.questions = s.questions;
    int missing = 0;
    for (auto it = byTable.cbegin(); it != byTable.cend(); ++it) {
        const QVector<int>& idx = it.value();
        // Ids are sent at most 500 per statement: 1200 questions from one table give queries of
        // 500, 500 and 200.
        for (int from = 0; from < idx.size(); from += 500) {
            const int n = int(qMin<qsizetype>(500, idx.size() - from));
            QVariantList ids;
            QStringList marks;
            for (int k = 0; k < n; ++k) {
                ids << s.questions[idx[from + k]].id;
                marks << QStringLiteral("?");
            }
            auto rows = QueryTable(QStringLiteral("select id, Answer, Score, TopicID from %1 where id in (%2)")
                                       .arg(it.key(), marks.join(QLatin1Char(','))),
                                   ids);
            // The first pass records the result row of each id; the cursor is then rewound and
            // stepped forward or back to each question's row.
            QHash<QString, int> found;
            for (; !rows->Eof(); rows->Next())
                found.insert(rows->FieldAsString(0), rows->Row());
            rows->MoveFirst();
            for (int k = 0; k < n; ++k) {
                PaperQuestion& q = paper.questions[idx[from + k]];
                const auto f = found.constFind(q.id);
                if (f == found.cend()) {
                    ++missing;
                    continue;
                }
                while (rows->Row() < f.value())
                    rows->Next();
                while (rows->Row() > f.value())
                    rows->Previous();
                q.answer = rows->FieldAsString(QStringLiteral("Answer"));
                q.score = rows->FieldAsString(QStringLiteral("Score"));
                q.topicId = rows->FieldAsString(QStringLiteral("TopicID"));
            }
        }
    }
    if (missing > 0) {
        *why = QStringLiteral("试卷中有 %1 道试题已不在题库中（试卷已被删除或修改）。").arg(missing);
        return false;
    }
    // Points are judged against today's answers and scores.
    QVector<GivenAnswer> answers = s.answers;
    // A given answer earns the question's current score only when it matches the current answer
    // exactly, so "AB" against "BA" earns "0"; unanswered questions also earn "0".
    for (int i = 0; i < answers.size(); ++i) {
        GivenAnswer& g = answers[i];
        if (!g.given.isEmpty())
            g.earned = g.given == paper.questions[i].answer ? paper.questions[i].score : QStringLiteral("0");
        else
            g.earned = QStringLiteral("0");
    }
    *attempt = Attempt(std::move(paper), s.subject);
    attempt->Restore(answers, s.current, s.remaining, s.examMode);
    return true;
}

// Each question in markWrong gets isWrong set and WrongTimes raised by one, unless its reference
// is malformed. Each report row becomes a tb_ExamResult row dated with when in 24-hour form. The
// saved sitting, if its tables exist, is cleared in the same transaction.
void AttemptStore::Submit(const Attempt& a, const ExamReport& report, const QDateTime& when) {
    BankTransaction t;
    for (int i : report.markWrong) {
        const PaperQuestion& q = a.question(i);
        if (!IsValidReference(q))
            continue; // a reference that is not a question row never reaches a statement
        t.Exec(QStringLiteral(" update %1 \r\n set isWrong = 1 \r\n where id = ?").arg(q.table), {q.id});
        t.Exec(QStringLiteral(" update %1 \r\n set WrongTimes = WrongTimes + 1 \r\n where id = ?").arg(q.table),
               {q.id});
    }
    const QString date = when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    for (const ResultRow& r : report.rows)
        t.Exec(QStringLiteral(" insert into tb_ExamResult ( Km, TestType, TopicCount, AnswerRight, AnswerWrong, "
                              "AccuracyRate, CreateDate ) values ( ?, ?, ?, ?, ?, ?, ? )"),
               {r.km, r.kind, r.count, r.right, r.wrong, r.accuracy, date});
    if (tablesExist()) {
        t.Exec(QStringLiteral("delete from tb_Attempt"));
        t.Exec(QStringLiteral("delete from tb_AttemptItem"));
    }
    t.Commit();
}

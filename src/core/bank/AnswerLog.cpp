/*
 * Keeps each answer given and each question's review schedule in two SQLite tables, and reads them
 * back. Append creates both tables and their indexes when first called with answers, inserts the
 * answer rows in batches, loads the stored schedules of the questions answered, runs the caller's
 * scheduler over the answers in order, and writes back each schedule that changed. Claim attaches
 * earlier rows that have no sitting to a submitted sitting. Append and Claim work inside the
 * caller's transaction; the readers return empty or zero while their table does not exist.
 */
#include "bank/AnswerLog.h"

#include "bank/BankTransaction.h"
#include "bank/SqliteHelper.h"

#include <QHash>

namespace {
const QString kCreateLog = QStringLiteral(
    "create table if not exists tb_AnswerLog (ID integer primary key, QTable text, QID text, Km integer, "
    "Kind integer, Given text, IsRight integer, Seconds integer, SittingID integer, AnsweredAt text)");
const QString kLogIndex =
    QStringLiteral("create index if not exists ix_AnswerLog_Question on tb_AnswerLog (QTable, QID)");
// The by-sitting view reads a sitting's answers.
const QString kSittingIndex =
    QStringLiteral("create index if not exists ix_AnswerLog_Sitting on tb_AnswerLog (SittingID)");
// The primary key allows one row per question, so the insert or replace at the end of Append
// overwrites that question's earlier schedule.
const QString kCreateSchedule = QStringLiteral(
    "create table if not exists tb_Schedule (QTable text, QID text, Km integer, Stage integer, Stability real, "
    "Difficulty real, Interval integer, Due text, LastReview text, Streak integer, Mastered integer, "
    "primary key (QTable, QID))");
// Matches Due's filter: equality on Km and Mastered, then a range on Due.
const QString kScheduleIndex =
    QStringLiteral("create index if not exists ix_Schedule_Due on tb_Schedule (Km, Mastered, Due)");
// Bound values per answer row; a batch of 100 rows binds 900 values.
constexpr int kLogColumns = 9;
// Under the engine's limit of 999 bound values in one statement.
constexpr int kRowsPerStatement = 100;

// Column positions follow kScheduleColumns; the two must change together. Mastered counts as true
// only when the stored text is exactly "1".
AnswerLog::Schedule scheduleOf(TSqliteTable& r) {
    AnswerLog::Schedule s;
    s.table = r.FieldAsString(0);
    s.id = r.FieldAsString(1);
    s.subject = r.FieldAsString(2).toInt();
    s.stage = r.FieldAsString(3).toInt();
    s.stability = r.FieldAsString(4).toDouble();
    s.difficulty = r.FieldAsString(5).toDouble();
    s.interval = r.FieldAsString(6).toInt();
    s.due = r.FieldAsString(7);
    s.last = r.FieldAsString(8);
    s.streak = r.FieldAsString(9).toInt();
    s.mastered = r.FieldAsString(10) == QLatin1String("1");
    return s;
}

const QString kScheduleColumns = QStringLiteral(
    "QTable, QID, Km, Stage, Stability, Difficulty, Interval, Due, LastReview, Streak, Mastered");
} // namespace

void AnswerLog::Append(BankTransaction& t, const QVector<Entry>& answers, const Scheduler& scheduler) {
    if (answers.isEmpty())
        return;
    t.Exec(kCreateLog);
    t.Exec(kLogIndex);
    t.Exec(kSittingIndex);
    t.Exec(kCreateSchedule);
    t.Exec(kScheduleIndex);
    // For example, 250 answers give three statements of 100, 100 and 50 rows.
    for (int from = 0; from < answers.size(); from += kRowsPerStatement) {
        const int n = qMin(kRowsPerStatement, int(answers.size()) - from);
        QStringList marks;
        QVariantList values;
        values.reserve(n * kLogColumns);
        for (int i = from; i < from + n; ++i) {
            const Entry& e = answers[i];
            marks << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?)");
            values << e.table << e.id << e.subject << e.kind << e.given << (e.right ? 1 : 0) << e.seconds
                   << (e.sitting > 0 ? QVariant(e.sitting) : QVariant()) << e.at;
        }
        t.Exec(QStringLiteral("insert into tb_AnswerLog (QTable, QID, Km, Kind, Given, IsRight, Seconds, SittingID, "
                              "AnsweredAt) values ") +
                   marks.join(QStringLiteral(", ")),
               values);
    }
    // The schedules before these answers: one statement per table and batch of ids.
    QHash<QString, QHash<QString, Schedule>> known; // table -> id -> schedule
    // Each table's distinct ids in first-seen order, so each stored schedule is read only once.
    QHash<QString, QStringList> idsOf;
    for (const Entry& e : answers)
        if (!idsOf[e.table].contains(e.id))
            idsOf[e.table] << e.id;
    for (auto it = idsOf.cbegin(); it != idsOf.cend(); ++it)
        for (int from = 0; from < it.value().size(); from += kRowsPerStatement) {
            const QStringList ids = it.value().mid(from, kRowsPerStatement);
            // The table name is bound first, then up to 100 ids for the placeholders of the in
            // list.
            QVariantList values{it.key()};
            for (const QString& id : ids)
                values << id;
            auto r = t.Query(QStringLiteral("select ") + kScheduleColumns +
                                 QStringLiteral(" from tb_Schedule where QTable = ? and QID in (") +
                                 QStringList(ids.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                                 QStringLiteral(")"),
                             values);
            for (; !r->Eof(); r->Next()) {
                const Schedule s = scheduleOf(*r);
                known[s.table].insert(s.id, s);
            }
        }
    // Answers in order: a question answered twice moves from its first answer's schedule.
    QVector<Schedule> changed;
    // known is updated after each answer, so a second answer to the same question starts from the
    // schedule the first answer produced. changed can then hold that question twice; the later row
    // is written last and wins.
    for (const Entry& e : answers) {
        QHash<QString, Schedule>& ofTable = known[e.table];
        const auto found = ofTable.constFind(e.id);
        const std::optional<Schedule> before =
            found == ofTable.constEnd() ? std::nullopt : std::optional<Schedule>(found.value());
        std::optional<Schedule> after = scheduler(before, e);
        // The scheduler returned none, so the stored row, if there is one, stays as it is.
        if (!after)
            continue;
        // The key fields come from the answer, so a scheduler cannot move a schedule onto another
        // question.
        after->table = e.table;
        after->id = e.id;
        after->subject = e.subject;
        ofTable.insert(e.id, *after);
        changed << *after;
    }
    // 80 rows of 11 values bind 880.
    constexpr int kScheduleRows = 80; // 11 values a row, under the engine's 999
    for (int from = 0; from < changed.size(); from += kScheduleRows) {
        const int n = qMin(kScheduleRows, int(changed.size()) - from);
        QVariantList values;
        for (int i = from; i < from + n; ++i) {
            const Schedule& c = changed[i];
            values << c.table << c.id << c.subject << c.stage << c.stability << c.difficulty << c.interval << c.due
                   << c.last << c.streak << (c.mastered ? 1 : 0);
        }
        t.Exec(QStringLiteral("insert or replace into tb_Schedule (") + kScheduleColumns + QStringLiteral(") values ") +
                   QStringList(n, QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")).join(QStringLiteral(", ")),
               values);
    }
}

QVector<AnswerLog::Entry> AnswerLog::Claim(BankTransaction& t, const QVector<Entry>& answers, qint64 sitting) {
    // With no log table there is no row to claim, so every answer is returned to be appended.
    if (!t.HasTable(QStringLiteral("tb_AnswerLog")))
        return answers;
    t.Exec(kSittingIndex);
    QVector<Entry> unclaimed;
    for (const Entry& e : answers) {
        // Targets the newest row (max ID) of the same question with the same letters and no
        // sitting. Exec's result is used as the number of rows changed, so 0 means no row matched.
        // A claimed row leaves the null set, so two equal answers to one question claim two
        // different rows when both exist.
        const int claimed =
            t.Exec(QStringLiteral("update tb_AnswerLog set SittingID = ?, Seconds = ? where ID = (select max(ID) "
                                  "from tb_AnswerLog where QTable = ? and QID = ? and SittingID is null and Given = ?)"),
                   {sitting, e.seconds, e.table, e.id, e.given});
        if (claimed == 0)
            unclaimed << e;
    }
    return unclaimed;
}

QVector<AnswerLog::Schedule> AnswerLog::Due(int subject, const QString& day, int limit) {
    QVector<Schedule> out;
    if (!TableExists(QStringLiteral("tb_Schedule")))
        return out;
    // Due is compared and ordered as text, which follows date order for "yyyy-MM-dd". The integer
    // cast orders ids by number, so "9" comes before "10".
    auto r = QueryTable(QStringLiteral("select ") + kScheduleColumns +
                            QStringLiteral(" from tb_Schedule where Km = ? and Mastered = 0 and Due <= ? "
                                           "order by Due, QTable, cast(QID as integer) limit ?"),
                        {subject, day, limit});
    for (; !r->Eof(); r->Next())
        out.push_back(scheduleOf(*r));
    return out;
}

int AnswerLog::DueCount(const QString& day, int subject) {
    if (!TableExists(QStringLiteral("tb_Schedule")))
        return 0;
    QString sql = QStringLiteral("select count(*) from tb_Schedule where Mastered = 0 and Due <= ?");
    QVariantList values{day};
    // A subject of 0 counts due questions across all subjects.
    if (subject != 0) {
        sql += QStringLiteral(" and Km = ?");
        values << subject;
    }
    // count(*) returns exactly one row, so its first field can be read without checking Eof.
    return QueryTable(sql, values)->FieldAsString(0).toInt();
}

QVector<AnswerLog::Entry> AnswerLog::OfSitting(qint64 sitting) {
    QVector<Entry> out;
    if (!TableExists(QStringLiteral("tb_AnswerLog")))
        return out;
    auto r = QueryTable(QStringLiteral("select QTable, QID, Km, Kind, Given, IsRight, Seconds, SittingID, AnsweredAt "
                                       "from tb_AnswerLog where SittingID = ? order by ID"),
                        {sitting});
    // Fields are given in Entry's declared order. A null SittingID is read as a field and
    // converted with toLongLong; the stored value comes from Append, which writes null for any
    // sitting of 0 or less.
    for (; !r->Eof(); r->Next())
        out.push_back({r->FieldAsString(0), r->FieldAsString(1), r->FieldAsString(2).toInt(),
                       r->FieldAsString(3).toInt(), r->FieldAsString(4), r->FieldAsString(5) == QLatin1String("1"),
                       r->FieldAsString(6).toInt(), r->FieldAsString(7).toLongLong(), r->FieldAsString(8)});
    return out;
}

QHash<qint64, int> AnswerLog::SecondsOf(const QVector<qint64>& sittings) {
    QHash<qint64, int> out;
    if (sittings.isEmpty() || !TableExists(QStringLiteral("tb_AnswerLog")))
        return out;
    // 500 sitting ids per statement, under the engine's 999.
    for (int from = 0; from < sittings.size(); from += kRowsPerStatement * 5) {
        const QVector<qint64> part = sittings.mid(from, kRowsPerStatement * 5);
        QVariantList values;
        for (qint64 id : part)
            values << id;
        auto r = QueryTable(QStringLiteral("select SittingID, sum(Seconds) from tb_AnswerLog where SittingID in (") +
                                QStringList(part.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                                QStringLiteral(") group by SittingID"),
                            values);
        for (; !r->Eof(); r->Next())
            out.insert(r->FieldAsString(0).toLongLong(), r->FieldAsString(1).toInt());
    }
    return out;
}

#include "bank/AnswerLog.h"

#include "bank/BankTransaction.h"
#include "bank/SqliteHelper.h"

namespace {
const QString kCreateLog = QStringLiteral(
    "create table if not exists tb_AnswerLog (ID integer primary key, QTable text, QID text, Km integer, "
    "Kind integer, Given text, IsRight integer, Seconds integer, SittingID integer, AnsweredAt text)");
const QString kLogIndex =
    QStringLiteral("create index if not exists ix_AnswerLog_Question on tb_AnswerLog (QTable, QID)");
const QString kCreateSchedule = QStringLiteral(
    "create table if not exists tb_Schedule (QTable text, QID text, Km integer, Stage integer, Stability real, "
    "Difficulty real, Interval integer, Due text, LastReview text, Streak integer, Mastered integer, "
    "primary key (QTable, QID))");
const QString kScheduleIndex =
    QStringLiteral("create index if not exists ix_Schedule_Due on tb_Schedule (Km, Mastered, Due)");
constexpr int kLogColumns = 9;
// Under the engine's limit of 999 bound values in one statement.
constexpr int kRowsPerStatement = 100;

bool tableExists(const QString& name) {
    auto r = QueryTable(QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = ?"),
                        {name});
    return r->FieldAsString(0) == QLatin1String("1");
}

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
    t.Exec(kCreateSchedule);
    t.Exec(kScheduleIndex);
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
    for (const Entry& e : answers) {
        std::optional<Schedule> before;
        auto r = t.Query(QStringLiteral("select ") + kScheduleColumns +
                             QStringLiteral(" from tb_Schedule where QTable = ? and QID = ?"),
                         {e.table, e.id});
        if (!r->Eof())
            before = scheduleOf(*r);
        const std::optional<Schedule> after = scheduler(before, e);
        if (!after)
            continue;
        t.Exec(QStringLiteral("insert or replace into tb_Schedule (") + kScheduleColumns +
                   QStringLiteral(") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {e.table, e.id, e.subject, after->stage, after->stability, after->difficulty, after->interval,
                after->due, after->last, after->streak, after->mastered ? 1 : 0});
    }
}

QVector<AnswerLog::Schedule> AnswerLog::Due(int subject, const QString& day, int limit) {
    QVector<Schedule> out;
    if (!tableExists(QStringLiteral("tb_Schedule")))
        return out;
    auto r = QueryTable(QStringLiteral("select ") + kScheduleColumns +
                            QStringLiteral(" from tb_Schedule where Km = ? and Mastered = 0 and Due <= ? "
                                           "order by Due, QTable, cast(QID as integer) limit ?"),
                        {subject, day, limit});
    for (; !r->Eof(); r->Next())
        out.push_back(scheduleOf(*r));
    return out;
}

int AnswerLog::DueCount(const QString& day) {
    if (!tableExists(QStringLiteral("tb_Schedule")))
        return 0;
    return QueryTable(QStringLiteral("select count(*) from tb_Schedule where Mastered = 0 and Due <= ?"), {day})
        ->FieldAsString(0)
        .toInt();
}

QVector<AnswerLog::Entry> AnswerLog::OfSitting(qint64 sitting) {
    QVector<Entry> out;
    if (!tableExists(QStringLiteral("tb_AnswerLog")))
        return out;
    auto r = QueryTable(QStringLiteral("select QTable, QID, Km, Kind, Given, IsRight, Seconds, SittingID, AnsweredAt "
                                       "from tb_AnswerLog where SittingID = ? order by ID"),
                        {sitting});
    for (; !r->Eof(); r->Next())
        out.push_back({r->FieldAsString(0), r->FieldAsString(1), r->FieldAsString(2).toInt(),
                       r->FieldAsString(3).toInt(), r->FieldAsString(4), r->FieldAsString(5) == QLatin1String("1"),
                       r->FieldAsString(6).toInt(), r->FieldAsString(7).toLongLong(), r->FieldAsString(8)});
    return out;
}

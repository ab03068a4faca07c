#include "bank/LogStats.h"

#include "bank/SqliteHelper.h"

namespace {
const QString kLog = QStringLiteral("tb_AnswerLog");
}

QVector<LogStats::DayTally> LogStats::dailyTallies(const QDate& first, const QDate& last) {
    QVector<DayTally> out;
    if (!first.isValid() || !last.isValid() || first > last || !TableExists(kLog))
        return out;
    // Times are stored as "yyyy-MM-dd hh:mm:ss": a day's answers lie between its
    // date and the next one's as text.
    const QVariantList bounds{first.toString(Qt::ISODate), last.addDays(1).toString(Qt::ISODate)};
    // One pass over the log and a sort of its window (an index on the times
    // would make this quicker, but every submission slower).
    auto r =
        QueryTable(QStringLiteral("select Km, substr(AnsweredAt, 1, 10) as Day, Kind, count(*), "
                                  "count(nullif(IsRight = 1, 0)) from tb_AnswerLog where AnsweredAt >= ? and "
                                  "AnsweredAt < ? group by Km, Day, Kind"),
                   bounds);
    for (; !r->Eof(); r->Next()) {
        DayTally t{int(r->FieldAsInteger(0)), QDate::fromString(r->FieldAsString(1), Qt::ISODate),
                   int(r->FieldAsInteger(2)), r->FieldAsInteger(3), r->FieldAsInteger(4)};
        if (t.day.isValid() && t.kind >= 0 && t.kind < 3 && t.answers > 0)
            out.push_back(t);
    }
    return out;
}

LogStats::PaperPoints LogStats::paperPoints(Subject subject, qint64 paperId) {
    PaperPoints p;
    QStringList parts;
    QVariantList values;
    // total(), not sum(): a column's type is read from its first row, and sum()
    // of whole scores would make the kinds after it whole numbers too.
    for (QuestionKind kind : Vocabulary::kinds()) {
        parts << QStringLiteral(
                     "select %1, total(case when Score is null or trim(Score) = '' then ? else Score end), "
                     "count(*) from %2 where PaperID = ?")
                     .arg(int(kind))
                     .arg(Vocabulary::questionTable(kind, subject));
        values << Vocabulary::defaultScore(kind).toInt() << paperId;
    }
    auto r = QueryTable(parts.join(QStringLiteral(" union all ")), values);
    for (; !r->Eof(); r->Next()) {
        const int kind = int(r->FieldAsInteger(0));
        if (kind < 0 || kind > 2)
            continue;
        p.points[kind] = r->FieldAsString(1).toDouble();
        p.questions[kind] = int(r->FieldAsInteger(2));
    }
    return p;
}

QVector<LogStats::GivenGroup> LogStats::paperAnswers(Subject subject, qint64 paperId) {
    QVector<GivenGroup> out;
    if (!TableExists(kLog))
        return out;
    // Each of the paper's questions finds its answers through the log's index on
    // (QTable, QID) (the ids are stored there as text); "cross join" keeps the
    // paper's questions as the outer loop, where the engine would otherwise walk
    // every answer to the table's questions.
    QStringList parts;
    QVariantList values;
    for (QuestionKind kind : Vocabulary::kinds()) {
        const QString table = Vocabulary::questionTable(kind, subject);
        parts << QStringLiteral("select l.QTable, l.QID, coalesce(l.Given, ''), l.IsRight = 1, count(*), "
                                "sum(coalesce(l.Seconds, 0)) from %1 q cross join tb_AnswerLog l "
                                "where q.PaperID = ? and l.QTable = ? and l.QID = cast(q.id as text) group "
                                "by l.QTable, l.QID, 3, 4")
                     .arg(table);
        values << paperId << table;
    }
    auto r = QueryTable(parts.join(QStringLiteral(" union all ")), values);
    for (; !r->Eof(); r->Next())
        out.push_back({r->FieldAsString(0), r->FieldAsString(1), r->FieldAsString(2),
                       r->FieldAsInteger(3) == 1, r->FieldAsInteger(4), r->FieldAsInteger(5)});
    return out;
}

/*
 * Records each practice sitting in tb_Sitting, a table created by the first Record, together with
 * the range of tb_ExamResult ids the sitting wrote. Reads return empty results while the table
 * does not exist. Delete removes a sitting and its results in one transaction. AccuracySeries
 * joins results to their sitting through that id range to label each point of a chart, grouped by
 * kind.
 */
#include "bank/Sittings.h"

#include "text/StringHelper.h"
#include "bank/BankTransaction.h"
#include "bank/SqliteHelper.h"

namespace {
const QString kCreateSitting = QStringLiteral(
    "create table if not exists tb_Sitting (ID integer primary key, Km text, Selector integer, Title text, "
    "SatAt text, Score real, FullMarks real, AnswerRight integer, TopicCount integer, FirstResult integer, "
    "LastResult integer)");

QString number(double v) {
    return StringHelper::FloatToStr(v);
}
} // namespace

void Sittings::Record(BankTransaction& t, const NewSitting& s, const QString& satAt, qint64 firstResult,
                      qint64 lastResult) {
    // The table is created inside the caller's transaction on every call, so the first sitting
    // ever recorded brings it into existence together with its row.
    t.Exec(kCreateSitting);
    const QString title = s.wrongBank ? QStringLiteral("错题库练习") : s.title;
    // A wrong-bank sitting gets Selector 1 and the fixed title, which ProgressByTitle then leaves
    // out. A result id of 0 or less is stored as NULL, leaving that end of the range empty.
    t.Exec(QStringLiteral("insert into tb_Sitting (Km, Selector, Title, SatAt, Score, FullMarks, AnswerRight, "
                          "TopicCount, FirstResult, LastResult) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {s.subject, s.wrongBank ? 1 : 0, title, satAt, s.score, s.fullMarks, s.right, s.count,
            firstResult > 0 ? QVariant(firstResult) : QVariant(), lastResult > 0 ? QVariant(lastResult) : QVariant()});
}

QVector<Sittings::Sitting> Sittings::List(const QString& subject) {
    QVector<Sitting> out;
    if (!TableExists(QStringLiteral("tb_Sitting")))
        return out;
    QString sql = QStringLiteral("select ID, SatAt, Km, Title, Score, FullMarks, AnswerRight, TopicCount "
                                 "from tb_Sitting");
    QVariantList values;
    if (!subject.isEmpty()) {
        sql += QStringLiteral(" where Km = ?");
        values << subject;
    }
    // Sittings come newest first. Two sittings with the same SatAt text are ordered by the higher
    // ID first.
    auto t = QueryTable(sql + QStringLiteral(" order by SatAt desc, ID desc"), values);
    for (; !t->Eof(); t->Next()) {
        Sitting s;
        s.id = t->FieldAsString(0).toLongLong();
        s.satAt = t->FieldAsString(1);
        s.subject = t->FieldAsString(2);
        s.title = t->FieldAsString(3);
        s.score = t->FieldAsString(4).toDouble();
        s.fullMarks = t->FieldAsString(5).toDouble();
        s.right = t->FieldAsString(6).toInt();
        s.count = t->FieldAsString(7).toInt();
        out << s;
    }
    return out;
}

QHash<QString, Sittings::Progress> Sittings::ProgressByTitle(const QString& subject) {
    QHash<QString, Progress> out;
    if (!TableExists(QStringLiteral("tb_Sitting")))
        return out;
    // For each paper title among the subject's Selector 0 sittings, this counts how many there
    // were and finds the best score.
    auto r = QueryTable(QStringLiteral("select Title, count(*), max(Score) from tb_Sitting where Km = ? and "
                                       "Selector = 0 group by Title"),
                        {subject});
    for (; !r->Eof(); r->Next())
        out.insert(r->FieldAsString(0), {r->FieldAsString(1).toInt(), r->FieldAsString(2).toDouble()});
    return out;
}

bool Sittings::Delete(qint64 id) {
    if (!TableExists(QStringLiteral("tb_Sitting")))
        return false;
    BankTransaction t;
    auto r = t.Query(QStringLiteral("select FirstResult, LastResult from tb_Sitting where ID = ?"), {id});
    if (r->RowCount() == 0)
        return false;
    const QString first = r->FieldAsString(0);
    const QString last = r->FieldAsString(1);
    // Results are deleted only when both ends of the range are stored, so a sitting recorded
    // without ids leaves tb_ExamResult untouched. Both deletes are committed together.
    if (!first.isEmpty() && !last.isEmpty())
        t.Exec(QStringLiteral("delete from tb_ExamResult where ID between ? and ?"),
               {first.toLongLong(), last.toLongLong()});
    t.Exec(QStringLiteral("delete from tb_Sitting where ID = ?"), {id});
    t.Commit();
    return true;
}

void Sittings::Clear(BankTransaction& t) {
    if (t.HasTable(QStringLiteral("tb_Sitting")))
        t.Exec(QStringLiteral("delete from tb_Sitting"));
}

QMap<QString, QVector<Sittings::Point>> Sittings::AccuracySeries(const QString& subject, const QString& kind) {
    const bool linked = TableExists(QStringLiteral("tb_Sitting"));
    // Without tb_Sitting, the same seven columns come back with the sitting ones null, so the
    // reading loop below is the same in both cases.
    QString sql = linked ? QStringLiteral("select r.CreateDate, r.TestType, r.AccuracyRate || '', s.Title, s.Score, "
                                          "s.FullMarks, r.Km from tb_ExamResult r left join tb_Sitting s "
                                          "on r.ID between s.FirstResult and s.LastResult")
                         : QStringLiteral("select r.CreateDate, r.TestType, r.AccuracyRate || '', null, null, null, "
                                          "r.Km from tb_ExamResult r");
    QStringList where;
    QVariantList values;
    if (!subject.isEmpty()) {
        where << QStringLiteral("r.Km = ?");
        values << subject;
    }
    if (!kind.isEmpty()) {
        where << QStringLiteral("r.TestType = ?");
        values << kind;
    }
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    auto t = QueryTable(sql + QStringLiteral(" order by r.CreateDate, r.ID"), values);
    QMap<QString, QVector<Point>> out;
    for (; !t->Eof(); t->Next()) {
        Point p;
        // The first 19 characters are the date down to the second, in the format parsed next.
        const QString date = t->FieldAsString(0).left(19);
        p.at = QDateTime::fromString(date, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        bool ok = false;
        const double rate = t->FieldAsString(2).toDouble(&ok);
        // As text (no declared type), so a damaged rate reads as what it is, not as 0.
        if (!p.at.isValid() || !ok)
            continue; // a row no program wrote cannot be placed on a time line
        // The stored fraction becomes a percent, so 0.8 gives 80, shown as 80.00%.
        p.accuracy = rate * 100;
        const QString kindName = t->FieldAsString(1);
        // The label lines are the date and the subject, then the title and score when a sitting's
        // range covers the result, then the kind and accuracy. Points are grouped by kind name.
        QStringList label{date, t->FieldAsString(6)};
        if (!t->FieldAsString(3).isEmpty())
            label << t->FieldAsString(3)
                  << QStringLiteral("得分 %1/%2").arg(number(t->FieldAsString(4).toDouble()),
                                                   number(t->FieldAsString(5).toDouble()));
        label << QStringLiteral("%1 正确率 %2%").arg(kindName, QString::number(p.accuracy, 'f', 2));
        p.label = label.join(QLatin1Char('\n'));
        out[kindName] << p;
    }
    return out;
}

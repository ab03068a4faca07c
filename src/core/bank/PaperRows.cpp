/*
 * Builds and runs the SQL reads that practice uses to assemble papers from a subject's paper table
 * and its three question tables, whose names come from Vocabulary. Most functions run one
 * statement through QueryTable and copy each row into a QuestionRow, WrongRow or CaseCandidate, an
 * id list or an id set. paperQuery and paperRows share the three-way union used for a titled paper
 * and the wrong bank. forIds splits long id lists into bound slices for neverMissed and rows. No
 * state is kept between calls.
 */
#include "bank/PaperRows.h"

#include "bank/SqliteHelper.h"
#include "text/StringHelper.h"

namespace {
QString tableOf(Subject subject, QuestionKind kind) {
    return Vocabulary::questionTable(kind, subject);
}

// The union over the subject's three question tables with the paper table; the
// condition's values are bound. A subject that is no subject names no table and
// fails as such.
QString paperQuery(Subject subject, const QString& condition) {
    QStringList lines;
    for (int t = 0; t < 3; ++t) {
        if (t > 0)
            lines << QStringLiteral(" union ");
        // T numbers the branches 1 to 3 in kindAt order. The condition text is appended to every
        // branch, so its bound values must be supplied once per branch.
        lines << QStringLiteral(" select %1 as T, b.id as id, Answer, Score, TopicID, tbName ").arg(t + 1)
              << QStringLiteral(" from ") + Vocabulary::paperTable(subject) + QStringLiteral(" a, ") +
                     tableOf(subject, Vocabulary::kindAt(t)) + QStringLiteral(" b ")
              << QStringLiteral(" where a.id = b.PaperID ") << condition;
    }
    return StringHelper::JoinLines(lines);
}

QVector<QuestionRow> paperRows(const QString& sql, const QVariantList& values) {
    auto table = QueryTable(sql, values);
    QVector<QuestionRow> rows;
    rows.reserve(table->RowCount());
    for (; !table->Eof(); table->Next())
        rows.push_back(
            {table->FieldAsString(QStringLiteral("id")), table->FieldAsString(QStringLiteral("Answer")),
             table->FieldAsString(QStringLiteral("Score")), table->FieldAsString(QStringLiteral("tbName")),
             table->FieldAsString(QStringLiteral("TopicID"))});
    return rows;
}

// Runs sql over ids[from, to) in slices that stay under the engine's limit on
// bound values; sql holds %1 where the marks go.
template <typename F> void forIds(const QString& sql, const QVector<qint64>& ids, int from, int to, F&& row) {
    // 1,234 ids from 0 run as slices of 500, 500 and 234, each a separate statement with its own
    // marks. An empty range (from >= to) runs no statement.
    const int slice = 500;
    for (int at = from; at < to; at += slice) {
        const int n = qMin(slice, to - at);
        QVariantList params;
        QStringList marks;
        for (int i = 0; i < n; ++i) {
            params << ids[at + i];
            marks << QStringLiteral("?");
        }
        // Callers leave a literal "%1" in sql, and it becomes "?,?,…" with one mark per id of the
        // slice.
        auto table = QueryTable(sql.arg(marks.join(QLatin1Char(','))), params);
        for (; !table->Eof(); table->Next())
            row(*table);
    }
}
} // namespace

namespace PaperRows {

QVector<QuestionRow> paper(Subject subject, const QString& title) {
    // The title condition stands in each of the three branches, so the title is bound three times.
    return paperRows(paperQuery(subject, QStringLiteral(" and a.Title = ? ")), {title, title, title});
}

QVector<QuestionRow> wrongBank(Subject subject) {
    // The condition carries no marks, so nothing is bound.
    return paperRows(paperQuery(subject, QStringLiteral(" and isWrong = 1 ")), {});
}

QVector<WrongRow> wrongList(Subject subject) {
    // N is the subject's number, which names tb_Paper<N> directly in the statement below.
    const QString N = QString::number(Vocabulary::number(subject));
    QStringList parts;
    int t = 0;
    // kinds() order gives T = 1, 2, 3 through ++t. union all keeps every row, and "order by 1, 2"
    // then sorts by T, then by id.
    for (QuestionKind kind : Vocabulary::kinds())
        parts << QStringLiteral("select %1 as T, b.id, b.Answer, b.Score, b.TopicID, b.tbName, b.Topic, "
                                "b.WrongTimes, a.Title from tb_Paper%2 a, %3 b "
                                "where a.id = b.PaperID and b.isWrong = 1")
                     .arg(++t)
                     .arg(N, tableOf(subject, kind));
    // The order of the paper's own query: kind, then id.
    auto table = QueryTable(parts.join(QStringLiteral(" union all ")) + QStringLiteral(" order by 1, 2"));
    QVector<WrongRow> rows;
    rows.reserve(table->RowCount());
    for (; !table->Eof(); table->Next()) {
        WrongRow r;
        // Columns are read by position: 1 id, 2 Answer, 3 Score, then 5 tbName before 4 TopicID,
        // to match QuestionRow's order.
        r.question = {table->FieldAsString(1), table->FieldAsString(2), table->FieldAsString(3),
                      table->FieldAsString(5), table->FieldAsString(4)};
        r.topic = table->FieldAsString(6);
        r.wrongTimes = int(table->FieldAsInteger(7));
        r.paper = table->FieldAsString(8);
        rows << r;
    }
    return rows;
}

QVector<qint64> visibleIds(Subject subject, QuestionKind kind) {
    // Read from the PaperID index alone.
    auto table = QueryTable(QStringLiteral("select b.id from %1 b where b.PaperID in "
                                           "(select id from tb_Paper%2 where isShow = 1) order by b.id")
                                .arg(tableOf(subject, kind), QString::number(Vocabulary::number(subject))));
    // Only questions on papers with isShow = 1 are listed; rows of hidden papers, or rows with no
    // paper, are left out.
    QVector<qint64> ids;
    ids.reserve(table->RowCount());
    for (; !table->Eof(); table->Next())
        ids << table->FieldAsInteger(0);
    return ids;
}

QSet<qint64> wrongIds(Subject subject, QuestionKind kind) {
    // Unlike visibleIds, this is not limited to visible or existing papers.
    QSet<qint64> wrong;
    auto table =
        QueryTable(QStringLiteral("select id from %1 where isWrong = 1").arg(tableOf(subject, kind)));
    for (; !table->Eof(); table->Next())
        wrong.insert(table->FieldAsInteger(0));
    return wrong;
}

QHash<qint64, bool> neverMissed(Subject subject, QuestionKind kind, const QVector<qint64>& ids, int from,
                                int to) {
    // The first arg fills %1 with the table and %2 with a new "%1", which forIds later fills with
    // marks. Through coalesce, a NULL isWrong or WrongTimes counts as 0, so a row with both NULL
    // is never missed.
    const QString sql = QStringLiteral("select id, coalesce(isWrong, 0) = 0 and coalesce(WrongTimes, 0) = 0 "
                                       "from %1 where id in (%2)")
                            .arg(tableOf(subject, kind), QStringLiteral("%1"));
    QHash<qint64, bool> clean;
    forIds(sql, ids, from, to,
           [&](const TSqliteTable& t) { clean.insert(t.FieldAsInteger(0), t.FieldAsInteger(1) != 0); });
    return clean;
}

QVector<CaseCandidate> caseCandidates(Subject subject) {
    // Just ids, case keys and marks, so that a big bank is read quickly.
    const QString sql =
        QStringLiteral("select b.id, b.TopicID, b.isWrong = 1, coalesce(b.isWrong, 0) = 0 and "
                       "coalesce(b.WrongTimes, 0) = 0 from tb_Paper%1 a, %2 b "
                       "where a.id = b.PaperID and a.isShow = 1 order by b.id")
            .arg(QString::number(Vocabulary::number(subject)), tableOf(subject, QuestionKind::Case));
    // Columns: id, TopicID, whether isWrong equals 1, and the never-missed test used in
    // neverMissed. Only visible papers are read, in ascending id.
    auto table = QueryTable(sql);
    QVector<CaseCandidate> out;
    out.reserve(table->RowCount());
    for (; !table->Eof(); table->Next())
        out.push_back({table->FieldAsInteger(0), table->FieldAsString(1), table->FieldAsInteger(2) != 0,
                       table->FieldAsInteger(3) != 0});
    return out;
}

QHash<qint64, QuestionRow> rows(Subject subject, QuestionKind kind, const QVector<qint64>& ids) {
    QHash<qint64, QuestionRow> found;
    found.reserve(ids.size());
    // Rows are keyed by the integer id, while QuestionRow keeps its text; tbName (4) is placed
    // before TopicID (3).
    forIds(QStringLiteral("select id, Answer, Score, TopicID, tbName from %1 where id in (%2)")
               .arg(tableOf(subject, kind), QStringLiteral("%1")),
           ids, 0, int(ids.size()), [&](const TSqliteTable& t) {
               found.insert(t.FieldAsInteger(0), {t.FieldAsString(0), t.FieldAsString(1), t.FieldAsString(2),
                                                  t.FieldAsString(4), t.FieldAsString(3)});
           });
    return found;
}

std::optional<qint64> latestRealPaper(Subject subject) {
    auto latest =
        QueryTable(QStringLiteral("select id from tb_Paper%1 where isReal = 1 order by id desc limit 1")
                       .arg(Vocabulary::number(subject)));
    if (latest->Eof())
        return std::nullopt;
    return latest->FieldAsInteger(0);
}

int questionCount(Subject subject, QuestionKind kind, qint64 paperId) {
    // count(*) always yields one row, so no Eof check is needed; a paper with no questions of the
    // kind gives 0.
    return int(
        QueryTable(QStringLiteral("select count(*) from %1 where PaperID = ?").arg(tableOf(subject, kind)),
                   {paperId})
            ->FieldAsInteger(0));
}

} // namespace PaperRows

std::optional<std::pair<qint64, QString>> PaperRows::paperOfQuestion(Subject subject, const QString& table,
                                                                    const QString& id) {
    bool known = false;
    // A table name cannot be bound, so it must equal one of the subject's three question tables
    // before it enters the SQL text.
    for (QuestionKind kind : Vocabulary::kinds())
        known = known || table == tableOf(subject, kind);
    if (!known)
        return std::nullopt; // a name that is no question table never reaches a statement
    auto t = QueryTable(QStringLiteral("select a.id, a.Title from %1 a, %2 b where a.id = b.PaperID and b.id = ?")
                            .arg(Vocabulary::paperTable(subject), table),
                        {id});
    // The join yields no row when the question or its paper is gone.
    if (t->RowCount() == 0)
        return std::nullopt;
    return std::make_pair(t->FieldAsString(0).toLongLong(), t->FieldAsString(1));
}

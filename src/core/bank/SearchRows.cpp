/*
 * Reads question text for search in two ways. readText streams every visible question and every
 * case text of one subject through callbacks on its own connection. matching and matchingAmong run
 * LIKE searches over all subjects and kinds and turn the rows into SearchRow. Both search reads
 * share selectKind's select, and rowOf depends on its column order.
 */
#include "bank/SearchRows.h"

#include "bank/RowCursor.h"
#include "bank/SqliteHelper.h"

namespace {
// One kind of one subject: the question with its paper and case text, where any
// text field holds the pattern bound as ?1.
QString selectKind(int subject, int kind) {
    const QString N = QString::number(subject);
    QStringList any;
    for (const char* field : {"Topic", "OpA", "OpB", "OpC", "OpD", "OpE", "Analysis"})
        any << QStringLiteral("b.%1 like ?1 escape '\\'").arg(QLatin1String(field));
    // Every clause uses the numbered parameter ?1, so one bound pattern serves all eight. The left
    // join keeps questions that have no case text; for them c.Article is NULL, and only the
    // question's own fields can match.
    any << QStringLiteral("c.Article like ?1 escape '\\'");
    return QStringLiteral("select %1 as Km, %2 as K, a.id as P, a.Title, b.id, b.Answer, b.Score, "
                          "b.TopicID, b.tbName, b.Topic, b.OpA, b.OpB, b.OpC, b.OpD, b.OpE, b.Analysis, "
                          "c.Article from tb_Paper%1 a join %3 b on a.id = b.PaperID "
                          "left join tb_CaseTopic%1 c on c.ID = b.TopicID where a.isShow = 1 and (")
               .arg(N)
               .arg(kind)
               .arg(Vocabulary::questionTable(Vocabulary::kindAt(kind), Subject(subject))) +
           any.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

SearchRow rowOf(const TSqliteTable& t) {
    SearchRow r;
    r.subject = int(t.FieldAsInteger(0));
    r.kind = int(t.FieldAsInteger(1));
    r.paperId = t.FieldAsInteger(2);
    r.paper = t.FieldAsString(3);
    // Column 8 (tbName) is taken before column 7 (TopicID), so the question's fourth value is the
    // table name and its fifth is the case text id.
    r.question = {t.FieldAsString(4), t.FieldAsString(5), t.FieldAsString(6), t.FieldAsString(8),
                  t.FieldAsString(7)};
    // Columns 9 to 16 hold Topic, the five options, Analysis and then c.Article.
    for (int i = 0; i < 8; ++i)
        r.texts[i] = t.FieldAsString(9 + i);
    return r;
}
} // namespace

namespace SearchRows {

void readText(const QString& path, Subject subject, const QString& failure,
              const std::function<void(int kind, const QuestionText&)>& question,
              const std::function<void(const CaseText&)>& caseText) {
    // Read by this thread alone: no locking inside the engine for each value.
    SqliteHelper::BankConnection bank(path, SqliteHelper::kOpenOneThread);
    const QString n = QString::number(Vocabulary::number(subject));
    for (int kind = 0; kind < 3; ++kind) {
        const QString sql = QStringLiteral("select b.id, b.PaperID, b.TopicID, b.Topic, b.OpA, b.OpB, b.OpC, "
                                           "b.OpD, b.OpE, b.Analysis from tb_Paper%1 a join %2 b "
                                           "on a.id = b.PaperID where a.isShow = 1")
                                .arg(n, Vocabulary::questionTable(Vocabulary::kindAt(kind), subject));
        RowCursor rows(bank.db, sql, failure);
        QuestionText q;
        // q is reused for every row. Its views point into the current row and are replaced at the
        // next step, which is why they are valid only during the callback.
        while (rows.next()) {
            q.id = rows.integer(0);
            q.paperId = rows.integer(1);
            // q.topicId is reset first because wholeNumber leaves the value untouched for NULL.
            // Without the reset, a choice question would keep the previous row's id.
            q.topicId = 0;
            q.hasTopic = rows.wholeNumber(2, &q.topicId);
            for (int col = 0; col < 7; ++col)
                q.fields[col] = rows.utf8(3 + col);
            question(kind, q);
        }
    }
    // Every case text of the subject is read, whether or not a shown paper uses it.
    RowCursor rows(bank.db, QStringLiteral("select ID, Article from tb_CaseTopic%1").arg(n), failure);
    while (rows.next())
        caseText({rows.integer(0), rows.utf8(1)});
}

QVector<SearchRow> matching(const QString& pattern, qint64 rows) {
    QStringList parts;
    for (int subject = 1; subject <= 4; ++subject)
        for (int k = 0; k < 3; ++k)
            parts << selectKind(subject, k);
    const QString sql =
        parts.join(QStringLiteral(" union all ")) + QStringLiteral(" order by 1, 3, 2, 5 limit ?2");
    auto table = QueryTable(sql, {pattern, rows});
    QVector<SearchRow> found;
    found.reserve(table->RowCount());
    for (; !table->Eof(); table->Next())
        found << rowOf(*table);
    return found;
}

QVector<SearchRow> matchingAmong(const QString& pattern, const QHash<QPair<int, int>, QVector<qint64>>& ids) {
    constexpr int kChunk = 500; // well under the engine's limit of bound values
    QVector<SearchRow> found;
    SqliteHelper::BankConnection bank(DbFilePath(kBankFileName));
    for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
        const QVector<qint64>& all = it.value();
        for (int from = 0; from < all.size(); from += kChunk) {
            // For example, 1200 ids go out in chunks of 500, 500 and 200, all on the one
            // connection opened above.
            const int n = qMin(kChunk, int(all.size()) - from);
            QVariantList params{pattern};
            QStringList marks;
            for (int i = 0; i < n; ++i) {
                params << all[from + i];
                // Each plain ? takes the number after the largest one used so far, and that is ?1.
                // The marks are therefore 2 to n+1, matching params after the pattern.
                marks << QStringLiteral("?");
            }
            const QString sql = selectKind(it.key().first, it.key().second) +
                                QStringLiteral(" and b.id in (") + marks.join(QLatin1Char(',')) +
                                QLatin1Char(')');
            auto table = SqliteHelper::Query(bank.db, sql, params);
            for (; !table->Eof(); table->Next())
                found << rowOf(*table);
        }
    }
    return found;
}

} // namespace SearchRows

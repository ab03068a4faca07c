/*
 * Searches the question text of all four subjects for a phrase and turns the hits into list
 * entries or a practice paper. Find builds one statement of twelve selects, one per subject and
 * question table, and runs it with an escaped LIKE pattern. Each hit gets an excerpt from Excerpt.
 * PaperOf gathers one subject's hits into a paper, and KindName gives the label of a kind.
 */
#include "BankSearch.h"

#include "storage/SqliteHelper.h"

namespace BankSearch {

// Escapes backslash, % and _ with a backslash to match the escape clause in Find, then wraps the
// phrase in %: "50%_a" becomes "%50\%\_a%".
QString LikePattern(const QString& phrase) {
    QString p;
    p.reserve(phrase.size() + 8);
    p += QLatin1Char('%');
    for (const QChar c : phrase) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            p += QLatin1Char('\\');
        p += c;
    }
    p += QLatin1Char('%');
    return p;
}

// Keeps up to 16 characters before the case-insensitive match and 40 after it, with the match in
// 【】 and an ellipsis on each cut side; a match at 30 of length 4 keeps characters 14 to 73. An
// empty phrase or no match gives an empty string.
QString Excerpt(const QString& text, const QString& phrase) {
    const int at = int(text.indexOf(phrase, 0, Qt::CaseInsensitive));
    if (at < 0 || phrase.isEmpty())
        return {};
    const int before = 16, after = 40;
    const int from = qMax(0, at - before);
    const int end = at + int(phrase.size());
    QString s;
    if (from > 0)
        s += QStringLiteral("…");
    s += text.mid(from, at - from) + QStringLiteral("【") + text.mid(at, phrase.size()) + QStringLiteral("】") +
         text.mid(end, after);
    if (end + after < text.size())
        s += QStringLiteral("…");
    // One line in a list: line breaks of the bank text become spaces.
    s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

Found Find(const QString& phrase, int limit) {
    const QString needle = phrase.trimmed();
    if (needle.isEmpty())
        return {};
    static const char* const kinds[] = {"tb_Single", "tb_Multi", "tb_CaseItem"};
    QStringList parts;
    for (int km = 1; km <= 4; ++km) {
        const QString N = QString::number(km);
        for (int k = 0; k < 3; ++k) {
            // The numbered parameter ?1 lets one bound pattern serve every compared column.
            const QString match =
                QStringLiteral("b.%1 like ?1 escape '\\'");
            QStringList any;
            for (const char* field : {"Topic", "OpA", "OpB", "OpC", "OpD", "OpE", "Analysis"})
                any << match.arg(QLatin1String(field));
            any << QStringLiteral("c.Article like ?1 escape '\\'");
            const QString table = QLatin1String(kinds[k]) + N;
            // Only papers with isShow = 1 are searched; the left join keeps questions without a
            // case topic, whose Article is then null.
            parts << QStringLiteral("select %1 as Km, %2 as K, a.id as P, a.Title, b.id, b.Answer, b.Score, "
                                    "b.TopicID, b.tbName, b.Topic, b.OpA, b.OpB, b.OpC, b.OpD, b.OpE, b.Analysis, "
                                    "c.Article from tb_Paper%1 a join ")
                             .arg(N)
                             .arg(k) +
                         table +
                         QStringLiteral(" b on a.id = b.PaperID left join tb_CaseTopic%1 c on c.ID = b.TopicID "
                                        "where a.isShow = 1 and (")
                             .arg(N) +
                         any.join(QStringLiteral(" or ")) + QLatin1Char(')');
        }
    }
    // One row past the limit tells that there are more.
    const QString sql = parts.join(QStringLiteral(" union all ")) + QStringLiteral(" order by 1, 3, 2, 5 limit ?2");
    // Rows come sorted by subject, paper id, kind (0 to 2) and question id; ?2 is bound to the
    // limit plus one.
    auto table = QueryTable(sql, {LikePattern(needle), qint64(limit) + 1});
    Found found;
    for (; !table->Eof(); table->Next()) {
        if (found.hits.size() == limit) {
            found.truncated = true;
            break;
        }
        Hit h;
        h.km = int(table->FieldAsInteger(0));
        h.paper = table->FieldAsString(3);
        h.question.id = table->FieldAsString(4);
        h.question.answer = table->FieldAsString(5);
        h.question.score = table->FieldAsString(6);
        h.question.topicId = table->FieldAsString(7);
        h.question.table = table->FieldAsString(8);
        // Columns 9 to 16 are the topic, five options, analysis and case article; the first one
        // holding the phrase gives the excerpt.
        for (int col = 9; col <= 16 && h.excerpt.isEmpty(); ++col)
            h.excerpt = Excerpt(table->FieldAsString(col), needle);
        if (h.excerpt.isEmpty()) // matched where the two folds of case differ
            h.excerpt = table->FieldAsString(9).left(56);
        found.hits << h;
    }
    return found;
}

// Keeps only hits of subject km and orders them single, multi, case, keeping search order within a
// kind; hits of any other kind are dropped.
Paper PaperOf(const QVector<Hit>& hits, int km, const QString& title) {
    Paper p;
    p.km = km;
    p.selector = PaperSelector::Normal;
    p.title = title;
    for (QuestionKind kind : {QuestionKind::Single, QuestionKind::Multi, QuestionKind::Case})
        for (const Hit& h : hits)
            if (h.km == km && h.question.kind() == kind)
                p.questions << h.question;
    return p;
}

QString KindName(QuestionKind kind) {
    switch (kind) {
    case QuestionKind::Single:
        return QStringLiteral("单选题");
    case QuestionKind::Multi:
        return QStringLiteral("多选题");
    case QuestionKind::Case:
        return QStringLiteral("案例题");
    default:
        return QStringLiteral("其他");
    }
}

} // namespace BankSearch

#include "search/BankSearch.h"

#include "search/SearchIndex.h"
#include "bank/Vocabulary.h"
#include "bank/SqliteHelper.h"

#include <QHash>

namespace BankSearch {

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
    s += text.mid(from, at - from) + QStringLiteral("【") + text.mid(at, phrase.size()) +
         QStringLiteral("】") + text.mid(end, after);
    if (end + after < text.size())
        s += QStringLiteral("…");
    // One line in a list: line breaks of the bank text become spaces.
    s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

namespace {
// One kind of one subject: the question with its paper and case text, where any
// text field holds the pattern bound as ?1.
QString selectKind(int km, int kind) {
    const QString N = QString::number(km);
    QStringList any;
    for (const char* field : {"Topic", "OpA", "OpB", "OpC", "OpD", "OpE", "Analysis"})
        any << QStringLiteral("b.%1 like ?1 escape '\\'").arg(QLatin1String(field));
    any << QStringLiteral("c.Article like ?1 escape '\\'");
    return QStringLiteral("select %1 as Km, %2 as K, a.id as P, a.Title, b.id, b.Answer, b.Score, "
                          "b.TopicID, b.tbName, b.Topic, b.OpA, b.OpB, b.OpC, b.OpD, b.OpE, b.Analysis, "
                          "c.Article from tb_Paper%1 a join %3 b on a.id = b.PaperID "
                          "left join tb_CaseTopic%1 c on c.ID = b.TopicID where a.isShow = 1 and (")
               .arg(N)
               .arg(kind)
               .arg(Vocabulary::questionTable(Vocabulary::kindAt(kind), Subject(km))) +
           any.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

Hit hitOf(const TSqliteTable& row, const QString& needle) {
    Hit h;
    h.km = int(row.FieldAsInteger(0));
    h.paper = row.FieldAsString(3);
    h.question.id = row.FieldAsString(4);
    h.question.answer = row.FieldAsString(5);
    h.question.score = row.FieldAsString(6);
    h.question.topicId = row.FieldAsString(7);
    h.question.table = row.FieldAsString(8);
    for (int col = 9; col <= 16 && h.excerpt.isEmpty(); ++col)
        h.excerpt = Excerpt(row.FieldAsString(col), needle);
    if (h.excerpt.isEmpty()) // matched where the two folds of case differ
        h.excerpt = row.FieldAsString(9).left(56);
    return h;
}

// The questions the index found, read from the bank with the same statement as a
// search of the bank itself, so each is still checked against the phrase there.
Found fetch(const QVector<SearchIndex::Match>& matches, int total, const QString& needle, int limit) {
    constexpr int kChunk = 500; // well under the engine's limit of bound values
    QHash<QPair<int, int>, QVector<qint64>> ids;
    for (const SearchIndex::Match& m : matches)
        ids[{m.km, m.kind}] << m.id;
    QHash<QPair<int, int>, QHash<qint64, Hit>> rows;
    const QString pattern = LikePattern(needle);
    SqliteHelper::BankConnection bank(DbFilePath(kBankFileName));
    for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
        const QVector<qint64>& all = it.value();
        for (int from = 0; from < all.size(); from += kChunk) {
            const int n = qMin(kChunk, int(all.size()) - from);
            QVariantList params{pattern};
            QStringList marks;
            for (int i = 0; i < n; ++i) {
                params << all[from + i];
                marks << QStringLiteral("?");
            }
            const QString sql = selectKind(it.key().first, it.key().second) +
                                QStringLiteral(" and b.id in (") + marks.join(QLatin1Char(',')) +
                                QLatin1Char(')');
            auto table = SqliteHelper::Query(bank.db, sql, params);
            for (; !table->Eof(); table->Next())
                rows[it.key()].insert(table->FieldAsInteger(4), hitOf(*table, needle));
        }
    }
    Found found;
    for (const SearchIndex::Match& m : matches) {
        const auto kind = rows.constFind({m.km, m.kind});
        if (kind == rows.cend() || !kind->contains(m.id))
            continue; // changed in the bank since the index was built
        if (found.hits.size() == limit) {
            found.truncated = true;
            break;
        }
        found.hits << kind->value(m.id);
    }
    found.truncated = found.truncated || total > limit;
    return found;
}
} // namespace

QString SearchPhrase(const QString& typed) {
    QString s = typed;
    s.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    s = s.trimmed();
    if (s.size() > kMaxPhrase) {
        int end = kMaxPhrase;
        if (s.at(end - 1).isHighSurrogate()) // never half a character
            --end;
        s = s.left(end).trimmed();
    }
    return s;
}

Found Find(const QString& phrase, int limit) {
    const QString needle = SearchPhrase(phrase);
    if (needle.isEmpty())
        return {};
    QVector<SearchIndex::Match> matches;
    int total = 0;
    if (SearchIndex::Matches(needle, limit, &matches, &total))
        return fetch(matches, total, needle, limit);
    return FindInBank(needle, limit);
}

Found FindInBank(const QString& phrase, int limit) {
    const QString needle = SearchPhrase(phrase);
    if (needle.isEmpty())
        return {};
    QStringList parts;
    for (int km = 1; km <= 4; ++km)
        for (int k = 0; k < 3; ++k)
            parts << selectKind(km, k);
    // One row past the limit tells that there are more.
    const QString sql =
        parts.join(QStringLiteral(" union all ")) + QStringLiteral(" order by 1, 3, 2, 5 limit ?2");
    auto table = QueryTable(sql, {LikePattern(needle), qint64(limit) + 1});
    Found found;
    for (; !table->Eof(); table->Next()) {
        if (found.hits.size() == limit) {
            found.truncated = true;
            break;
        }
        found.hits << hitOf(*table, needle);
    }
    return found;
}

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

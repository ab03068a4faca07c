/*
 * Searches the question bank for a typed phrase and turns the hits into excerpts and practice
 * papers. Find cleans the phrase and asks the search index for matches. When the index answers,
 * those questions are read again from the bank with a LIKE pattern, so each is checked once more;
 * otherwise FindInBank scans the bank directly. Both then append questions matched only through
 * their notes while the limit allows. A Found carries the hits in order, and truncated is set when
 * there were more than the limit.
 */
#include "search/BankSearch.h"

#include "search/SearchIndex.h"
#include "bank/BankSchema.h"
#include "bank/Notes.h"
#include "bank/SearchRows.h"

#include <QRegularExpression>
#include <QSet>

#include <QHash>

namespace BankSearch {

QString LikePattern(const QString& phrase) {
    QString p;
    p.reserve(phrase.size() + 8);
    p += QLatin1Char('%');
    for (const QChar c : phrase) {
        // Backslash, % and _ are preceded by a backslash so that, with backslash as the LIKE
        // escape, they match themselves: "50%" becomes "%50\%%".
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            p += QLatin1Char('\\');
        p += c;
    }
    p += QLatin1Char('%');
    return p;
}

QString Excerpt(const QString& text, const QString& phrase) {
    // The match ignores case. An empty phrase or no match gives an empty excerpt, which hitOf
    // takes as a sign to try the next text.
    const int at = int(text.indexOf(phrase, 0, Qt::CaseInsensitive));
    if (at < 0 || phrase.isEmpty())
        return {};
    // E.g. a 4-character match at 30 in a 100-character text: from = 14, end = 34, and the tail
    // runs to 74. Since 14 > 0 and 74 < 100, both ends get "…".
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
Hit hitOf(const SearchRow& row, const QString& needle) {
    Hit h;
    h.subject = row.subject;
    h.paper = row.paper;
    h.question = PaperQuestion::of(row.question);
    for (const QString& text : row.texts) {
        h.excerpt = Excerpt(text, needle);
        if (!h.excerpt.isEmpty())
            break;
    }
    if (h.excerpt.isEmpty()) // matched where the two folds of case differ
        h.excerpt = row.texts[0].left(56);
    return h;
}

// The questions the index found, read from the bank with the same statement as a
// search of the bank itself, so each is still checked against the phrase there.
// The questions whose note holds the phrase and whose own texts did not, after
// the others while the limit allows; the excerpt is the note's.
void addNoted(Found* found, const QString& needle, int limit) {
    // A truncated result is already full, so notes are not searched.
    if (found->truncated)
        return;
    static const QRegularExpression tableName(QStringLiteral("^tb_(Single|Multi|CaseItem)([1-4])$"));
    QSet<QString> hit;
    // Keys of the questions already hit, so a note on one of them is not listed a second time.
    for (const Hit& h : found->hits)
        hit.insert(Notes::Key(h.question.table, h.question.id));
    QHash<QPair<int, int>, QVector<qint64>> ids;
    QHash<QString, QString> notes;
    for (const Notes::Noted& n : Notes::Matching(LikePattern(needle), limit + 1)) {
        const QRegularExpressionMatch m = tableName.match(n.table);
        if (!m.hasMatch() || !BankSchema::IsWholeNumber(n.id) || hit.contains(Notes::Key(n.table, n.id)))
            continue;
        // The table name gives the subject (the digit 1..4) and the kind: Single 0, Multi 1,
        // CaseItem 2. Notes on other tables, or with ids that are not whole numbers, are skipped.
        const int kind = m.captured(1) == QLatin1String("Single") ? 0 : m.captured(1) == QLatin1String("Multi") ? 1 : 2;
        ids[{m.captured(2).toInt(), kind}] << n.id.toLongLong();
        notes.insert(Notes::Key(n.table, n.id), n.note);
    }
    if (ids.isEmpty())
        return;
    // Any text at all: the note matched, the question only has to be on a visible paper.
    for (const SearchRow& row : SearchRows::matchingAmong(QStringLiteral("%"), ids)) {
        // The check comes before each add, so the hits never pass limit, and a row left over marks
        // the result truncated.
        if (found->hits.size() == limit) {
            found->truncated = true;
            return;
        }
        Hit h = hitOf(row, needle);
        // The question's own excerpt is replaced by the note's, prefixed with 笔记：.
        h.excerpt = QStringLiteral("笔记：") +
                    Excerpt(notes.value(Notes::Key(h.question.table, h.question.id)), needle);
        found->hits << h;
    }
}

Found fetch(const QVector<SearchIndex::Match>& matches, int total, const QString& needle, int limit) {
    QHash<QPair<int, int>, QVector<qint64>> ids;
    // Index matches are grouped by (subject, kind), so the bank is read once per group.
    for (const SearchIndex::Match& m : matches)
        ids[{m.subject, m.kind}] << m.id;
    QHash<QPair<int, int>, QHash<qint64, Hit>> rows;
    for (const SearchRow& row : SearchRows::matchingAmong(LikePattern(needle), ids))
        rows[{row.subject, row.kind}].insert(row.question.id.toLongLong(), hitOf(row, needle));
    Found found;
    // The hits keep the index's order, not the order the bank returned the rows in.
    for (const SearchIndex::Match& m : matches) {
        const auto kind = rows.constFind({m.subject, m.kind});
        if (kind == rows.cend() || !kind->contains(m.id))
            continue; // changed in the bank since the index was built
        if (found.hits.size() == limit) {
            found.truncated = true;
            break;
        }
        found.hits << kind->value(m.id);
    }
    // total counts all of the index's matches, so truncated is also set when the index found more
    // than limit, even if some of them dropped out.
    found.truncated = found.truncated || total > limit;
    return found;
}
} // namespace

QString SearchPhrase(const QString& typed) {
    QString s = typed;
    // Control characters are removed before trimming, so spaces they enclosed at either end are
    // trimmed too.
    s.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    s = s.trimmed();
    if (s.size() > kMaxPhrase) {
        int end = kMaxPhrase;
        // When the cut would fall after the first half of a surrogate pair, it is made one
        // shorter, and the trim runs again on the shorter text.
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
    // When Matches returns false, the whole bank is searched instead.
    if (SearchIndex::Matches(needle, limit, &matches, &total)) {
        Found found = fetch(matches, total, needle, limit);
        addNoted(&found, needle, limit);
        return found;
    }
    return FindInBank(needle, limit);
}

Found FindInBank(const QString& phrase, int limit) {
    const QString needle = SearchPhrase(phrase);
    if (needle.isEmpty())
        return {};
    // One row past the limit tells that there are more.
    const QVector<SearchRow> rows = SearchRows::matching(LikePattern(needle), qint64(limit) + 1);
    Found found;
    for (const SearchRow& row : rows) {
        if (found.hits.size() == limit) {
            found.truncated = true;
            break;
        }
        found.hits << hitOf(row, needle);
    }
    addNoted(&found, needle, limit);
    return found;
}

Paper PaperOf(const QVector<Hit>& hits, int subject, const QString& title) {
    Paper p;
    p.subject = subject;
    p.selector = PaperSelector::Normal;
    p.title = title;
    // Questions are ordered single, multiple, then case, in the hits' order within each kind; hits
    // of other subjects are left out.
    for (QuestionKind kind : {QuestionKind::Single, QuestionKind::Multi, QuestionKind::Case})
        for (const Hit& h : hits)
            if (h.subject == subject && h.question.kind() == kind)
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
    // Any other kind value gives "其他".
    default:
        return QStringLiteral("其他");
    }
}

} // namespace BankSearch

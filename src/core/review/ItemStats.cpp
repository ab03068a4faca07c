#include "review/ItemStats.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace ItemStats {

namespace {
int letterIndex(QChar c) {
    const QChar u = c.toUpper();
    return u >= QLatin1Char('A') && u <= QLatin1Char('E') ? u.unicode() - 'A' : -1;
}
} // namespace

// The misleading letter counts, over the wrong answers, each letter chosen that
// is not in the right answer: for a single choice that is the letter given; for
// a multiple choice it names the option that drew candidates in, which tells an
// author more than the most frequent wrong combination (spread over many
// spellings of the same mistake) or a letter merely left out.
QVector<Item> collect(const QVector<Question>& questions, const QVector<LogStats::GivenGroup>& groups) {
    QVector<Item> items;
    items.reserve(questions.size());
    QHash<QString, int> at; // table + '\n' + id → index
    for (const Question& q : questions) {
        at.insert(q.table + QLatin1Char('\n') + q.id, int(items.size()));
        items.push_back({q, 0, 0, 0, QString(), 0});
    }
    QVector<std::array<qint64, 5>> chosen(items.size(), std::array<qint64, 5>{});
    QVector<qint64> seconds(items.size(), 0);
    for (const LogStats::GivenGroup& g : groups) {
        const auto found = at.constFind(g.table + QLatin1Char('\n') + g.id);
        if (found == at.constEnd())
            continue;
        Item& item = items[*found];
        item.answered += g.times;
        seconds[*found] += g.seconds;
        if (g.right) {
            item.right += g.times;
            continue;
        }
        std::array<bool, 5> seen{};
        for (QChar c : g.given) {
            const int i = letterIndex(c);
            if (i < 0 || seen[i])
                continue;
            seen[i] = true;
            bool inAnswer = false;
            for (QChar a : item.question.answer)
                inAnswer = inAnswer || letterIndex(a) == i;
            if (!inAnswer)
                chosen[*found][i] += g.times;
        }
    }
    for (int n = 0; n < items.size(); ++n) {
        Item& item = items[n];
        if (item.answered > 0)
            item.seconds = double(seconds[n]) / double(item.answered);
        for (int i = 0; i < 5; ++i)
            if (chosen[n][i] > item.misleadingTimes) { // ties keep the earlier letter
                item.misleadingTimes = chosen[n][i];
                item.misleading = QChar(u'A' + i);
            }
    }
    return items;
}

void sortWorstFirst(QVector<Item>& items) {
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if ((a.answered > 0) != (b.answered > 0))
            return a.answered > 0;
        if (a.answered == 0)
            return a.question.number < b.question.number;
        // Exact comparison of the shares: a.right / a.answered < b.right / b.answered.
        const qint64 left = a.right * b.answered, right = b.right * a.answered;
        if (left != right)
            return left < right;
        if (a.answered != b.answered)
            return a.answered > b.answered;
        return a.question.number < b.question.number;
    });
}

QVector<Item> ofPaper(Subject subject, qint64 paperId, const QVector<Question>& questions) {
    QVector<Item> items = collect(questions, LogStats::paperAnswers(subject, paperId));
    sortWorstFirst(items);
    return items;
}

} // namespace ItemStats

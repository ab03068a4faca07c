/*
 * Lists one subject's wrong bank through PaperRows::wrongList and loads it as a practice paper.
 * When asked, the paper is reordered by each question's wrong count, taken from that same list.
 * FirstWords shortens question text for one-line display.
 */
#include "practice/WrongBank.h"

#include "bank/PaperRows.h"

#include <QHash>

#include <algorithm>

namespace WrongBank {

QVector<Item> List(int subject) {
    const QVector<WrongRow> rows = PaperRows::wrongList(Subject(subject));
    QVector<Item> items;
    items.reserve(rows.size());
    for (const WrongRow& r : rows)
        items << Item{PaperQuestion::of(r.question), r.topic, r.wrongTimes, r.paper};
    return items;
}

void SortByWrongTimes(Paper& paper, const QVector<Item>& items) {
    QHash<QString, int> times;
    for (const Item& it : items)
        times.insert(it.question.table + QLatin1Char('#') + it.question.id, it.wrongTimes);
    auto timesOf = [&](const PaperQuestion& q) { return times.value(q.table + QLatin1Char('#') + q.id, 0); };
    // Kind is compared first, so the kinds stay in ascending order. The stable sort keeps the
    // loaded order among equal counts: within a kind, counts 1, 3, 1 become 3, 1, 1.
    std::stable_sort(paper.questions.begin(), paper.questions.end(),
                     [&](const PaperQuestion& a, const PaperQuestion& b) {
                         if (a.kind() != b.kind())
                             return int(a.kind()) < int(b.kind());
                         return timesOf(a) > timesOf(b);
                     });
}

QString FirstWords(const QString& topic, int length) {
    QString s = topic.simplified();
    // simplified() collapses whitespace first. The length counts QChar units, and the ellipsis
    // comes on top of length.
    if (s.size() > length)
        s = s.left(length) + QStringLiteral("…");
    return s;
}

Paper Load(int subject, bool byWrongTimes) {
    Paper paper = Paper::Load(subject, PaperSelector::WrongBank, QStringLiteral("无"));
    if (byWrongTimes)
        SortByWrongTimes(paper, List(subject));
    return paper;
}

} // namespace WrongBank

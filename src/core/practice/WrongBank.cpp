#include "practice/WrongBank.h"

#include "bank/SqliteHelper.h"
#include "bank/Vocabulary.h"

#include <QHash>

#include <algorithm>

namespace WrongBank {

QVector<Item> List(int km) {
    const QString N = QString::number(km);
    QStringList parts;
    int t = 0;
    for (QuestionKind kind : Vocabulary::kinds())
        parts << QStringLiteral("select %1 as T, b.id, b.Answer, b.Score, b.TopicID, b.tbName, b.Topic, "
                                "b.WrongTimes, a.Title from tb_Paper%2 a, %3 b "
                                "where a.id = b.PaperID and b.isWrong = 1")
                     .arg(++t)
                     .arg(N, Vocabulary::questionTable(kind, Subject(km)));
    // The order of the practice's own query: kind, then id.
    auto table = QueryTable(parts.join(QStringLiteral(" union all ")) + QStringLiteral(" order by 1, 2"));
    QVector<Item> items;
    items.reserve(table->RowCount());
    for (; !table->Eof(); table->Next()) {
        Item it;
        it.question.id = table->FieldAsString(1);
        it.question.answer = table->FieldAsString(2);
        it.question.score = table->FieldAsString(3);
        it.question.topicId = table->FieldAsString(4);
        it.question.table = table->FieldAsString(5);
        it.topic = table->FieldAsString(6);
        it.wrongTimes = int(table->FieldAsInteger(7));
        it.paper = table->FieldAsString(8);
        items << it;
    }
    return items;
}

void SortByWrongTimes(Paper& paper, const QVector<Item>& items) {
    QHash<QString, int> times;
    for (const Item& it : items)
        times.insert(it.question.table + QLatin1Char('#') + it.question.id, it.wrongTimes);
    auto timesOf = [&](const PaperQuestion& q) { return times.value(q.table + QLatin1Char('#') + q.id, 0); };
    std::stable_sort(paper.questions.begin(), paper.questions.end(),
                     [&](const PaperQuestion& a, const PaperQuestion& b) {
                         if (a.kind() != b.kind())
                             return int(a.kind()) < int(b.kind());
                         return timesOf(a) > timesOf(b);
                     });
}

QString FirstWords(const QString& topic, int length) {
    QString s = topic.simplified();
    if (s.size() > length)
        s = s.left(length) + QStringLiteral("…");
    return s;
}

Paper Load(int km, bool byWrongTimes) {
    Paper paper = Paper::Load(km, PaperSelector::WrongBank, QStringLiteral("无"));
    if (byWrongTimes)
        SortByWrongTimes(paper, List(km));
    return paper;
}

} // namespace WrongBank

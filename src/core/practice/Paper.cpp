#include "practice/Paper.h"

#include "text/StringHelper.h"
#include "bank/SqliteHelper.h"

QuestionKind KindOfTable(const QString& table) { return Vocabulary::kindOfTable(table); }

QString Paper::Query(int km, PaperSelector selector) {
    // A number that is no subject names no table and fails as such.
    const Subject subject = Subject(km);
    const QString condition =
        selector == PaperSelector::Normal ? QStringLiteral(" and a.Title = ? ") : QStringLiteral(" and isWrong = 1 ");
    QStringList lines;
    for (int t = 0; t < 3; ++t) {
        if (t > 0)
            lines << QStringLiteral(" union ");
        lines << QStringLiteral(" select %1 as T, b.id as id, Answer, Score, TopicID, tbName ").arg(t + 1)
              << QStringLiteral(" from ") + Vocabulary::paperTable(subject) + QStringLiteral(" a, ") +
                     Vocabulary::questionTable(Vocabulary::kindAt(t), subject) + QStringLiteral(" b ")
              << QStringLiteral(" where a.id = b.PaperID ") << condition;
    }
    return StringHelper::JoinLines(lines);
}

QVariantList Paper::QueryParams(PaperSelector selector, const QString& title) {
    if (selector == PaperSelector::WrongBank)
        return {};
    return {title, title, title};
}

Paper Paper::Load(int km, PaperSelector selector, const QString& title) {
    auto table = QueryTable(Query(km, selector), QueryParams(selector, title));
    Paper paper;
    paper.km = km;
    paper.selector = selector;
    paper.title = title;
    paper.questions.reserve(table->RowCount());
    for (; !table->Eof(); table->Next()) {
        PaperQuestion q;
        q.id = table->FieldAsString(QStringLiteral("id"));
        q.answer = table->FieldAsString(QStringLiteral("Answer"));
        q.score = table->FieldAsString(QStringLiteral("Score"));
        q.table = table->FieldAsString(QStringLiteral("tbName"));
        q.topicId = table->FieldAsString(QStringLiteral("TopicID"));
        paper.questions << q;
    }
    return paper;
}

int Paper::countOf(QuestionKind kind) const {
    int n = 0;
    for (const PaperQuestion& q : questions)
        if (q.kind() == kind)
            ++n;
    return n;
}

QString Paper::RangeCaption() const {
    QString caption;
    int first = 1;
    for (QuestionKind kind : Vocabulary::kinds()) {
        const int n = countOf(kind);
        if (n > 0)
            caption += QStringLiteral("%1范围：%2~%3；").arg(Vocabulary::kindName(kind)).arg(first).arg(first + n - 1);
        first += n;
    }
    return caption;
}

#include "practice/Paper.h"

#include "text/StringHelper.h"
#include "bank/SqliteHelper.h"

QuestionKind KindOfTable(const QString& table) {
    if (table.contains(QLatin1String("tb_Single")))
        return QuestionKind::Single;
    if (table.contains(QLatin1String("tb_Multi")))
        return QuestionKind::Multi;
    if (table.contains(QLatin1String("tb_CaseItem")))
        return QuestionKind::Case;
    return QuestionKind::None;
}

QString Paper::Query(int km, PaperSelector selector) {
    const QString N = QString::number(km);
    const QString condition =
        selector == PaperSelector::Normal ? QStringLiteral(" and a.Title = ? ") : QStringLiteral(" and isWrong = 1 ");
    QStringList lines;
    const char* tables[] = {"tb_Single", "tb_Multi", "tb_CaseItem"};
    for (int t = 0; t < 3; ++t) {
        if (t > 0)
            lines << QStringLiteral(" union ");
        lines << QStringLiteral(" select %1 as T, b.id as id, Answer, Score, TopicID, tbName ").arg(t + 1)
              << QStringLiteral(" from tb_Paper") + N + QStringLiteral(" a, ") + QLatin1String(tables[t]) + N +
                     QStringLiteral(" b ")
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
    const int single = countOf(QuestionKind::Single);
    const int multi = countOf(QuestionKind::Multi);
    const int cases = countOf(QuestionKind::Case);
    QString caption;
    if (single > 0)
        caption += QStringLiteral("单项选择题范围：1~%1；").arg(single);
    if (multi > 0)
        caption += QStringLiteral("多项选择题范围：%1~%2；").arg(single + 1).arg(single + multi);
    if (cases > 0)
        caption += QStringLiteral("案例分析题范围：%1~%2；").arg(single + multi + 1).arg(single + multi + cases);
    return caption;
}

/*
 * Maps subjects and question kinds to display names and to the bank's table names. The enums'
 * values do the work: a kind's value indexes the stem list, and a subject's value is the digit
 * appended to a stem. The reverse lookups read a table name back to its kind by substring and to
 * its subject by its last character.
 */
#include "bank/Vocabulary.h"

#include <QStringList>

namespace Vocabulary {

namespace {
// The stems of the question tables, in sheet order.
const char* const kStems[] = {"tb_Single", "tb_Multi", "tb_CaseItem"};

// None (-1), or any value outside 0..2, gives -1, which questionTable turns into an empty name.
int index(QuestionKind kind) {
    const int i = int(kind);
    return i >= 0 && i < 3 ? i : -1;
}
} // namespace

const QVector<Subject>& subjects() {
    static const QVector<Subject> all{Subject::Law, Subject::Economy, Subject::Management, Subject::Practice};
    return all;
}

const QVector<QuestionKind>& kinds() {
    static const QVector<QuestionKind> all{QuestionKind::Single, QuestionKind::Multi, QuestionKind::Case};
    return all;
}

// The enum's value is the number stored in the bank, so no table is needed.
int number(Subject subject) {
    return int(subject);
}

// The range check keeps the cast to valid subjects; 0 or 5 give nothing.
std::optional<Subject> subjectOf(int n) {
    if (n < 1 || n > 4)
        return std::nullopt;
    return Subject(n);
}

QString subjectName(Subject subject) {
    switch (subject) {
    case Subject::Law:
        return QStringLiteral("综合法律知识");
    case Subject::Economy:
        return QStringLiteral("经济与民商法律知识");
    case Subject::Management:
        return QStringLiteral("企业管理知识");
    case Subject::Practice:
        return QStringLiteral("企业法律顾问实务");
    }
    return QString();
}

QString subjectName(int n) {
    const auto s = subjectOf(n);
    return s ? subjectName(*s) : QString();
}

QString kindName(QuestionKind kind) {
    switch (kind) {
    case QuestionKind::Single:
        return QStringLiteral("单项选择题");
    case QuestionKind::Multi:
        return QStringLiteral("多项选择题");
    case QuestionKind::Case:
        return QStringLiteral("案例分析题");
    case QuestionKind::None:
        break;
    }
    return QString();
}

QString kindHeading(QuestionKind kind) {
    const QString name = kindName(kind);
    return name.isEmpty() ? name : QStringLiteral("【") + name + QStringLiteral("】");
}

// Every kind other than Single, None included, gets "2".
QString defaultScore(QuestionKind kind) {
    return kind == QuestionKind::Single ? QStringLiteral("1") : QStringLiteral("2");
}

QuestionKind kindAt(int i) {
    return i >= 0 && i < 3 ? QuestionKind(i) : QuestionKind::None;
}

// For example, Multi with Economy takes stem 1, "tb_Multi", and appends "2", giving "tb_Multi2".
QString questionTable(QuestionKind kind, Subject subject) {
    const int i = index(kind);
    if (i < 0)
        return QString();
    return QLatin1String(kStems[i]) + QString::number(number(subject));
}

QString paperTable(Subject subject) {
    return QStringLiteral("tb_Paper") + QString::number(number(subject));
}

QString caseTable(Subject subject) {
    return QStringLiteral("tb_CaseTopic") + QString::number(number(subject));
}

const QStringList& questionTables() {
    // Built once on the first call, with kind as the outer loop: tb_Single1..4, then tb_Multi1..4,
    // then tb_CaseItem1..4.
    static const QStringList tables = [] {
        QStringList t;
        for (QuestionKind kind : kinds())
            for (Subject subject : subjects())
                t << questionTable(kind, subject);
        return t;
    }();
    return tables;
}

bool isQuestionTable(const QString& name) {
    return questionTables().contains(name);
}

// The stems are tried in sheet order and the first one found wins, so "tb_Multi3 extra" gives
// Multi; a name holding no stem gives None.
QuestionKind kindOfTable(const QString& table) {
    for (int i = 0; i < 3; ++i)
        if (table.contains(QLatin1String(kStems[i])))
            return QuestionKind(i);
    return QuestionKind::None;
}

// Only the twelve exact names pass, so the last character is always a digit from 1 to 4;
// "tb_CaseItem4" gives Practice.
std::optional<Subject> subjectOfTable(const QString& table) {
    if (!isQuestionTable(table))
        return std::nullopt;
    return subjectOf(table.right(1).toInt());
}

} // namespace Vocabulary

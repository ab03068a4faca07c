/*
 * Builds the SQL text and bound values of the review windows as strings, and averages the rate
 * over an opened table. ExamResultsQuery and ExamResultsValues must get the same two items: the
 * query adds one '?' per item that is not AllItem, and the values list adds one value per such
 * item in the same order, subject first. The other builders spell out statements over each
 * subject's question and paper tables named by Vocabulary. Only AverageAccuracyText reads data,
 * walking a table it is handed.
 */
#include "review/ReviewSql.h"

#include "text/StringHelper.h"
#include "bank/SqliteHelper.h"
#include "bank/Vocabulary.h"

#include <stdexcept>

namespace ReviewSql {

QString AllItem() {
    return QStringLiteral("全部");
}

QString ExamResultsQuery(const QString& km, const QString& kind) {
    QStringList lines;
    // In SQLite, substr with a start of 0 yields one character fewer, so this gives the first 19
    // characters, e.g. "yyyy-MM-dd hh:mm:ss". The stored rate is scaled by 100 and rounded to two
    // decimals.
    lines << QStringLiteral(
                 " select substr(CreateDate,0,20), Km, TestType, TopicCount, AnswerRight, AnswerWrong, ")
          << QStringLiteral(" Round( AccuracyRate * 100, 2) as AccuracyRate ")
          << QStringLiteral(" from  tb_ExamResult ");
    const bool byKm = km != AllItem();
    const bool byKind = kind != AllItem();
    if (byKm)
        lines << QStringLiteral(" where Km = ?");
    if (byKind)
        lines << (byKm ? QStringLiteral(" and TestType = ?") : QStringLiteral(" where TestType = ?"));
    lines << QStringLiteral(" order by ID desc ");
    return StringHelper::JoinLines(lines);
}

QVariantList ExamResultsValues(const QString& km, const QString& kind) {
    QVariantList values;
    if (km != AllItem())
        values << km;
    if (kind != AllItem())
        values << kind;
    return values;
}

QString ClearExamResultsStatement() {
    return StringHelper::JoinLines({QStringLiteral(" delete from tb_ExamResult ")});
}

QString AverageAccuracyText(TSqliteTable& table) {
    // Rewinds first, so the cursor's position on entry does not matter; on return it is at Eof.
    table.MoveFirst();
    double sum = 0;
    int rows = 0;
    while (!table.Eof()) {
        QString text = table.FieldAsString(QStringLiteral("AccuracyRate"));
        const int percent = int(text.indexOf(QLatin1Char('%')));
        if (percent >= 0)
            text.remove(percent, 1);
        double value = 0;
        if (!StringHelper::TryStrToFloat(text, &value))
            throw std::runtime_error(
                (QStringLiteral("'") + text + QStringLiteral("' is not a valid floating point value"))
                    .toStdString());
        sum += value;
        ++rows;
        table.Next();
    }
    // Checked after the loop, so an empty table gives "0" and never divides by zero.
    if (rows == 0)
        return QStringLiteral("0");
    return QString::asprintf("%.2f", sum / rows);
}

QString TopicCountQuery() {
    QStringList lines;
    // t numbers the rows 1..12 across the four subjects and three kinds, giving the T column that
    // orders them. Every select after the first is preceded by " union ".
    int t = 0;
    for (Subject subject : Vocabulary::subjects()) {
        for (int k = 0; k < 3; ++k) {
            const QuestionKind kind = Vocabulary::kindAt(k);
            ++t;
            if (t > 1)
                lines << QStringLiteral(" union ");
            // The multiple-choice lines were always written without the space after "as T,".
            const QString sep = k == 1 ? QStringLiteral(",") : QStringLiteral(", ");
            lines << QStringLiteral(" select ") + QString::number(t) + QStringLiteral(" as T") + sep +
                         QStringLiteral("'《") + Vocabulary::subjectName(subject) + QStringLiteral("》") +
                         Vocabulary::kindName(kind) + QStringLiteral("' as TopicType, Count(*) as Total ")
                  << QStringLiteral(" from ") + Vocabulary::questionTable(kind, subject) + QStringLiteral(" ");
        }
    }
    return StringHelper::JoinLines(lines);
}

QString PaperListQuery() {
    const QString realTail = QStringLiteral(" and Title like '%真题%'");
    const QString mockTail = QStringLiteral(" and Title like '%模拟%'");
    QStringList lines;
    // Eight selects: column % 4 + 1 repeats the subjects 1..4, so columns 0..3 are the real papers
    // (titles with 真题) and 4..7 the mock papers of the same subjects. union all keeps duplicate
    // titles.
    for (int column = 0; column < 8; ++column) {
        if (column > 0)
            lines << QStringLiteral(" union all ");
        lines << QStringLiteral(" select ") + QString::number(column) +
                     QStringLiteral(" as km, Title from ") + Vocabulary::paperTable(Subject(column % 4 + 1)) +
                     QStringLiteral(" where isShow = 1 ") + (column < 4 ? realTail : mockTail);
    }
    return StringHelper::JoinLines(lines);
}

QString WrongCountQuery(int km) {
    // Only questions whose paper exists count, as practice loads only those (its
    // query joins the paper table).
    const Subject subject = Subject(km);
    // Each question table is aliased b inside its count, so this correlated exists compares the
    // paper's id with that question's PaperID.
    const QString paperExists = QStringLiteral(" and exists (select 1 from ") + Vocabulary::paperTable(subject) +
                                QStringLiteral(" a where a.id = b.PaperID)");
    const auto table = [subject](QuestionKind kind) { return Vocabulary::questionTable(kind, subject); };
    // The three counts are added inside sum(), which yields a single row named Total; the
    // differing spaces around "=" do not change the SQL.
    return StringHelper::JoinLines(
        {QStringLiteral("select sum("),
         QStringLiteral("(select count(*) from ") + table(QuestionKind::Single) + QStringLiteral(" b where isWrong = 1") +
             paperExists + QStringLiteral(")+"),
         QStringLiteral("(select count(*) from ") + table(QuestionKind::Multi) + QStringLiteral(" b where isWrong=1") + paperExists +
             QStringLiteral(") + "),
         QStringLiteral("(select count(*) from ") + table(QuestionKind::Case) + QStringLiteral(" b where isWrong=1") +
             paperExists + QStringLiteral("))"),
         QStringLiteral(" as Total ")});
}

namespace {
// One update per kind, in the order of Vocabulary::kinds(). The where clause skips rows already at
// 0, so only rows that change are written.
QStringList resetColumn(int km, const QString& column) {
    QStringList statements;
    for (QuestionKind kind : Vocabulary::kinds())
        statements << StringHelper::JoinLines({QStringLiteral(" update ") + Vocabulary::questionTable(kind, Subject(km)) +
                                     QStringLiteral(" set ") + column + QStringLiteral(" = 0 "),
                                 QStringLiteral(" where ") + column + QStringLiteral(" <> 0 ")});
    return statements;
}
} // namespace

QStringList ClearWrongTimesStatements(int km) {
    return resetColumn(km, QStringLiteral("WrongTimes"));
}
QStringList ClearWrongBankStatements(int km) {
    return resetColumn(km, QStringLiteral("isWrong"));
}

} // namespace ReviewSql

/*
 * Builds the SQL text of the review windows' reads and clears, runs it on the program's bank and
 * turns the rows into typed structs. Each read pairs a function that returns its statement (and,
 * for the result history, its bound values) with one that runs it, so a statement's text can be
 * checked without running it. Table names come from Vocabulary. Clears of wrong marks and miss
 * counts run one update per question kind and report any failure as a single false.
 */
#include "bank/ResultRows.h"

#include "bank/BankTransaction.h"
#include "bank/SqliteHelper.h"
#include "text/StringHelper.h"

namespace {
// Builds one update per question kind of the subject, each setting column to 0. The where clause
// skips rows that are already 0. Rows holding NULL are also left alone, since NULL <> 0 is not
// true.
QStringList resetColumn(Subject subject, const QString& column) {
    QStringList statements;
    for (QuestionKind kind : Vocabulary::kinds())
        statements << StringHelper::JoinLines(
            {QStringLiteral(" update ") + Vocabulary::questionTable(kind, subject) + QStringLiteral(" set ") +
                 column + QStringLiteral(" = 0 "),
             QStringLiteral(" where ") + column + QStringLiteral(" <> 0 ")});
    return statements;
}

// ExecSql stands before the && so that every statement is tried even after one has failed. With
// the operands the other way round, the first failure would skip the rest. The result is true only
// when all of them succeeded.
bool execAll(const QStringList& statements) {
    bool all = true;
    for (const QString& sql : statements)
        all = ExecSql(sql) && all;
    return all;
}
} // namespace

namespace ResultRows {

// SQLite's substr starting at 0 yields one character fewer than the length, so the date comes back
// as its first 19 characters, yyyy-MM-dd hh:mm:ss. AccuracyRate is stored as a fraction and read
// as a percent, so 0.8567 becomes 85.67. The first filter present opens the where clause: with
// only a kind set, the line is " where TestType = ?".
QString examResultsQuery(const ResultFilter& filter) {
    QStringList lines;
    lines << QStringLiteral(
                 " select substr(CreateDate,0,20), Km, TestType, TopicCount, AnswerRight, AnswerWrong, ")
          << QStringLiteral(" Round( AccuracyRate * 100, 2) as AccuracyRate ")
          << QStringLiteral(" from  tb_ExamResult ");
    const bool bySubject = filter.subject.has_value();
    const bool byKind = filter.kind.has_value();
    if (bySubject)
        lines << QStringLiteral(" where Km = ?");
    if (byKind)
        lines << (bySubject ? QStringLiteral(" and TestType = ?") : QStringLiteral(" where TestType = ?"));
    lines << QStringLiteral(" order by ID desc ");
    return StringHelper::JoinLines(lines);
}

// Gives the values in the order examResultsQuery adds its placeholders: subject first, then kind,
// each only when set.
QVariantList examResultsValues(const ResultFilter& filter) {
    QVariantList values;
    if (filter.subject)
        values << *filter.subject;
    if (filter.kind)
        values << *filter.kind;
    return values;
}

QVector<ExamResultRow> examResults(const ResultFilter& filter) {
    auto table = QueryTable(examResultsQuery(filter), examResultsValues(filter));
    QVector<ExamResultRow> rows;
    rows.reserve(table->RowCount());
    for (; !table->Eof(); table->Next())
        rows.push_back({table->FieldAsString(0), table->FieldAsString(1), table->FieldAsString(2),
                        table->FieldAsString(3), table->FieldAsString(4), table->FieldAsString(5),
                        table->FieldAsString(6)});
    return rows;
}

QString clearStatement() {
    return StringHelper::JoinLines({QStringLiteral(" delete from tb_ExamResult ")});
}

void clear(BankTransaction& t) {
    t.Exec(clearStatement());
}

// t numbers the selects across subjects and kinds, so the first kind of the second subject is 4.
// Only the first three kinds from Vocabulary::kindAt are taken. Every select carries its own T, so
// union finds no duplicate rows to merge.
QString kindCountQuery() {
    QStringList lines;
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
                  << QStringLiteral(" from ") + Vocabulary::questionTable(kind, subject) +
                         QStringLiteral(" ");
        }
    }
    return StringHelper::JoinLines(lines);
}

QVector<KindCountRow> kindCounts() {
    auto table = QueryTable(kindCountQuery());
    QVector<KindCountRow> rows;
    rows.reserve(table->RowCount());
    for (; !table->Eof(); table->Next())
        rows.push_back({int(table->FieldAsInteger(0)), table->FieldAsString(1), table->FieldAsInteger(2)});
    return rows;
}

// Builds eight selects. Columns 0 to 3 list real papers of subjects 1 to 4, and 4 to 7 list mock
// papers of the same subjects, since column % 4 + 1 maps 5 to subject 2. Only papers with isShow =
// 1 appear, and a title with neither word falls in no list.
QString paperTitleQuery() {
    const QString realTail = QStringLiteral(" and Title like '%真题%'");
    const QString mockTail = QStringLiteral(" and Title like '%模拟%'");
    QStringList lines;
    for (int column = 0; column < 8; ++column) {
        if (column > 0)
            lines << QStringLiteral(" union all ");
        lines << QStringLiteral(" select ") + QString::number(column) +
                     QStringLiteral(" as km, Title from ") + Vocabulary::paperTable(Subject(column % 4 + 1)) +
                     QStringLiteral(" where isShow = 1 ") + (column < 4 ? realTail : mockTail);
    }
    return StringHelper::JoinLines(lines);
}

QVector<PaperTitleRow> paperTitles() {
    auto table = QueryTable(paperTitleQuery());
    QVector<PaperTitleRow> rows;
    rows.reserve(table->RowCount());
    for (; !table->Eof(); table->Next())
        rows.push_back({int(table->FieldAsInteger(0)), table->FieldAsString(1)});
    return rows;
}

QString wrongCountQuery(Subject subject) {
    // Only questions whose paper exists count, as practice loads only those (its
    // query joins the paper table).
    const QString paperExists = QStringLiteral(" and exists (select 1 from ") +
                                Vocabulary::paperTable(subject) +
                                QStringLiteral(" a where a.id = b.PaperID)");
    const auto table = [subject](QuestionKind kind) { return Vocabulary::questionTable(kind, subject); };
    // The three scalar counts, one per kind table aliased b, are added inside one select, so a
    // single row with one column comes back.
    return StringHelper::JoinLines(
        {QStringLiteral("select sum("),
         QStringLiteral("(select count(*) from ") + table(QuestionKind::Single) +
             QStringLiteral(" b where isWrong = 1") + paperExists + QStringLiteral(")+"),
         QStringLiteral("(select count(*) from ") + table(QuestionKind::Multi) +
             QStringLiteral(" b where isWrong=1") + paperExists + QStringLiteral(") + "),
         QStringLiteral("(select count(*) from ") + table(QuestionKind::Case) +
             QStringLiteral(" b where isWrong=1") + paperExists + QStringLiteral("))"),
         QStringLiteral(" as Total ")});
}

qint64 wrongCount(Subject subject) {
    return QueryTable(wrongCountQuery(subject))->FieldAsInteger(0);
}

QStringList clearWrongTimesStatements(Subject subject) {
    return resetColumn(subject, QStringLiteral("WrongTimes"));
}
QStringList clearWrongMarksStatements(Subject subject) {
    return resetColumn(subject, QStringLiteral("isWrong"));
}
bool clearWrongTimes(Subject subject) {
    return execAll(clearWrongTimesStatements(subject));
}
bool clearWrongMarks(Subject subject) {
    return execAll(clearWrongMarksStatements(subject));
}

} // namespace ResultRows

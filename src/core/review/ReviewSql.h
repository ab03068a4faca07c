#pragma once
// The statements of the review windows and the little arithmetic on their
// results. No widgets here, so all of it can be checked on its own.

#include <QString>
#include <QStringList>
#include <QVariantList>

class TSqliteTable;

namespace ReviewSql {
// The filter item that stands for "no filter" in the history window.
QString AllItem(); // "全部"

// The result history, newest first; km and kind are item texts, AllItem() = any.
// The filters are bound: ExamResultsValues gives the values in order.
QString ExamResultsQuery(const QString& km, const QString& kind);
QVariantList ExamResultsValues(const QString& km, const QString& kind);
QString ClearExamResultsStatement();
// Average of the AccuracyRate column over every row, each row weighing the same,
// with two decimals ("0" without rows). Throws std::runtime_error on a rate
// that is not a number.
QString AverageAccuracyText(TSqliteTable& table);

// Questions per subject and kind: twelve rows (T, TopicType, Total), T ascending.
QString TopicCountQuery();
// Real and mock paper titles of the four subjects: rows (km 0..7, Title).
QString PaperListQuery();

// The wrong bank of subject km (1..4) as practice loads it, questions of a
// missing paper left out: one row with the column Total.
QString WrongCountQuery(int km);
// Three statements each, single, multiple and case questions in this order.
QStringList ClearWrongTimesStatements(int km);
QStringList ClearWrongBankStatements(int km);
} // namespace ReviewSql

#pragma once
// What the review windows read, as they show it: the result history under the
// window's filter items and its average rate. The statements are the bank's
// (bank/ResultRows.h). No widgets here, so all of it can be checked on its own.

#include "bank/ResultRows.h"

#include <QString>
#include <QVector>

namespace ReviewQueries {
// The filter item that stands for "no filter" in the history window.
QString AllItem(); // "全部"

// The filter a subject item and a kind item stand for; AllItem() = any.
ResultFilter Filter(const QString& subject, const QString& kind);
// The result history, newest first, under the two items.
QVector<ExamResultRow> ExamResults(const QString& subject, const QString& kind);
// Average of the rates of the rows, each row weighing the same, with two
// decimals ("0" without rows). Throws std::runtime_error on a rate that is not
// a number.
QString AverageAccuracyText(const QVector<ExamResultRow>& rows);
// Right answers over questions of the rows, in percent with two decimals ("0"
// without questions): a row of many questions weighs more than one of few.
// Throws std::runtime_error on a count that is not a whole number.
QString QuestionAccuracyText(const QVector<ExamResultRow>& rows);
} // namespace ReviewQueries

/*
 * Turns the history window's two filter items into a result filter, reads the result rows under
 * it, and reduces rows to the two rate texts the window shows. The average weighs every row the
 * same, while the question rate adds up counts across rows, so the two texts can differ for the
 * same rows.
 */
#include "review/ReviewQueries.h"

#include "text/StringHelper.h"

#include <stdexcept>

namespace ReviewQueries {

QString AllItem() {
    return QStringLiteral("全部");
}

namespace {
// The AllItem text maps to no filter (std::nullopt). Any other item, an empty string included, is
// passed on as the value to match.
std::optional<QString> filterOf(const QString& item) {
    if (item == AllItem())
        return std::nullopt;
    return item;
}
} // namespace

ResultFilter Filter(const QString& subject, const QString& kind) {
    return {filterOf(subject), filterOf(kind)};
}

QVector<ExamResultRow> ExamResults(const QString& subject, const QString& kind) {
    return ResultRows::examResults(Filter(subject, kind));
}

QString AverageAccuracyText(const QVector<ExamResultRow>& rows) {
    double sum = 0;
    for (const ExamResultRow& row : rows) {
        QString text = row.accuracy;
        // Only the first '%' is removed before parsing, so "85.5%" reads as 85.5.
        const int percent = int(text.indexOf(QLatin1Char('%')));
        if (percent >= 0)
            text.remove(percent, 1);
        double value = 0;
        if (!StringHelper::TryStrToFloat(text, &value))
            throw std::runtime_error(
                (QStringLiteral("'") + text + QStringLiteral("' is not a valid floating point value"))
                    .toStdString());
        sum += value;
    }
    // Checked after the loop, so no rows give "0" and nothing is divided by zero.
    if (rows.isEmpty())
        return QStringLiteral("0");
    return QString::asprintf("%.2f", sum / rows.size());
}

namespace {
qint64 countOf(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    // Surrounding spaces are tolerated, so " 12 " gives 12. A negative or fractional count such as
    // "1.5" throws.
    if (!ok || value < 0)
        throw std::runtime_error(
            (QStringLiteral("'") + text + QStringLiteral("' is not a valid count")).toStdString());
    return value;
}
} // namespace

QString QuestionAccuracyText(const QVector<ExamResultRow>& rows) {
    qint64 right = 0;
    qint64 questions = 0;
    for (const ExamResultRow& row : rows) {
        right += countOf(row.right);
        questions += countOf(row.count);
    }
    if (questions == 0)
        return QStringLiteral("0");
    // Rows of 9 of 10 and 1 of 2 give 100*10/12 = "83.33", while their rates 90 and 50 average to
    // 70.
    return QString::asprintf("%.2f", 100.0 * double(right) / double(questions));
}

} // namespace ReviewQueries

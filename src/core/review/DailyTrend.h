#pragma once
// The accuracy trend by day: each day's right answers over its questions, per
// question kind (or per subject), a moving average over calendar days, and what
// hovering a day tells. Widget-free, so the chart is a view over it.

#include "bank/ResultRows.h"
#include "bank/Sittings.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

namespace DailyTrend {
struct Day {
    QDate day;
    qint64 right = 0;
    qint64 questions = 0;
    // Right answers over questions, in percent (0 for a day without questions).
    double percent() const { return questions > 0 ? 100.0 * double(right) / double(questions) : 0; }
};

enum class LineBy { Kind, Subject };

// One line per kind (or subject), named by it, each with one point per day that
// has result rows, oldest first. A row whose time or counts are not numbers
// cannot be placed and is left out.
QMap<QString, QVector<Day>> Lines(const QVector<ExamResultRow>& rows, LineBy by);

// For each day of a line: right over questions of that day and the days before
// it within width calendar days, in percent. Days without sittings add nothing
// (a week with one sitting averages that sitting alone).
QVector<double> MovingAverage(const QVector<Day>& days, int width = 7);

// What hovering a day tells: the date, the day's rate and counts, then one line
// per sitting of that day (its time, subject, paper, score), oldest first.
QString DayLabel(const QString& line, const Day& day, const QVector<Sittings::Sitting>& sittings);
} // namespace DailyTrend

/*
 * Turns exam result rows into per-day accuracy lines, keyed by kind or by subject. MovingAverage
 * smooths one such line over a calendar-day window. DayLabel formats a day's hover text together
 * with that day's sittings. Both Lines and DayLabel place a time on its day through the first ten
 * characters of its string.
 */
#include "review/DailyTrend.h"

#include "text/StringHelper.h"

#include <QDateTime>

#include <algorithm>

namespace DailyTrend {

namespace {
QDate dayOf(const QString& satAt) {
    // Only a leading yyyy-MM-dd part counts. A shorter or differently formatted time gives an
    // invalid date, which Lines skips and which never equals a day of a line.
    return QDate::fromString(satAt.left(10), QStringLiteral("yyyy-MM-dd"));
}
} // namespace

QMap<QString, QVector<Day>> Lines(const QVector<ExamResultRow>& rows, LineBy by) {
    QMap<QString, QMap<QDate, Day>> byDay;
    for (const ExamResultRow& row : rows) {
        const QDate day = dayOf(row.satAt);
        bool rightOk = false;
        bool countOk = false;
        const qint64 right = row.right.trimmed().toLongLong(&rightOk);
        const qint64 count = row.count.trimmed().toLongLong(&countOk);
        // A row whose counts are not integers, are negative, or have more right than asked is
        // dropped rather than clamped.
        if (!day.isValid() || !rightOk || !countOk || count < 0 || right < 0 || right > count)
            continue;
        // Rows of the same key and day add up: 8/10 and 5/10 give a day of 13/20.
        Day& d = byDay[by == LineBy::Kind ? row.kind : row.subject][day];
        d.day = day;
        d.right += right;
        d.questions += count;
    }
    QMap<QString, QVector<Day>> lines;
    for (auto it = byDay.cbegin(); it != byDay.cend(); ++it) {
        QVector<Day>& line = lines[it.key()];
        for (const Day& d : it.value()) // QMap: oldest first
            line << d;
    }
    return lines;
}

QVector<double> MovingAverage(const QVector<Day>& days, int width) {
    QVector<double> out;
    out.reserve(days.size());
    qint64 right = 0;
    qint64 questions = 0;
    int first = 0;
    for (int i = 0; i < days.size(); ++i) {
        right += days[i].right;
        questions += days[i].questions;
        // Days that fell out of the window: more than width - 1 days before this one.
        while (days[first].day.daysTo(days[i].day) >= width) {
            // With width 7, days on the 1st and the 8th are 7 apart. The 1st is therefore removed
            // before the 8th's average is taken.
            right -= days[first].right;
            questions -= days[first].questions;
            ++first;
        }
        // A window without questions gives 0, as Day::percent does.
        out << (questions > 0 ? 100.0 * double(right) / double(questions) : 0);
    }
    return out;
}

QString DayLabel(const QString& line, const Day& day, const QVector<Sittings::Sitting>& sittings) {
    QStringList lines{QStringLiteral("%1  %2").arg(day.day.toString(QStringLiteral("yyyy-MM-dd")), line),
                      QStringLiteral("正确率 %1%（%2/%3 题）")
                          .arg(QString::number(day.percent(), 'f', 2))
                          .arg(day.right)
                          .arg(day.questions)};
    QVector<Sittings::Sitting> those;
    for (const Sittings::Sitting& s : sittings)
        if (dayOf(s.satAt) == day.day)
            those << s;
    // Ordered by comparing the time strings, so the oldest sitting comes first when the strings
    // share one format.
    std::sort(those.begin(), those.end(),
              [](const Sittings::Sitting& a, const Sittings::Sitting& b) { return a.satAt < b.satAt; });
    for (const Sittings::Sitting& s : those)
        lines << QStringLiteral("%1 %2 %3 得分 %4/%5")
                     .arg(s.satAt, s.subject, s.title, StringHelper::FloatToStr(s.score),
                          StringHelper::FloatToStr(s.fullMarks));
    return lines.join(QLatin1Char('\n'));
}

} // namespace DailyTrend

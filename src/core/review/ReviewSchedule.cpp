#include "review/ReviewSchedule.h"

#include "settings/IniHelper.h"

#include <QDateTime>

namespace {
QDate dayOf(const QString& text) {
    return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
}
} // namespace

std::optional<AnswerLog::Schedule> ReviewSchedule::Next(const std::optional<AnswerLog::Schedule>& before,
                                                        const AnswerLog::Entry& answer,
                                                        const MemoryModel::Parameters& p) {
    if (!before && answer.right)
        return std::nullopt; // only a wrong answer puts a question on the schedule
    const QDate today = dayOf(answer.at);
    if (!today.isValid())
        return before;
    AnswerLog::Schedule s = before.value_or(AnswerLog::Schedule());
    if (!before) {
        s.table = answer.table;
        s.id = answer.id;
        s.subject = answer.subject;
    }
    if (s.mastered && answer.right)
        return s; // stays out of the schedule
    MemoryModel::State state;
    state.stage = MemoryModel::Stage(qBound(0, s.stage, 3));
    state.stability = s.stability;
    state.difficulty = s.difficulty;
    state.interval = s.interval;
    const QDate last = dayOf(s.last);
    const int elapsed = last.isValid() ? int(qMax<qint64>(0, last.daysTo(today))) : 0;
    const MemoryModel::State next =
        MemoryModel::Review(state, answer.right ? MemoryModel::Grade::Good : MemoryModel::Grade::Again, elapsed, p);
    s.stage = int(next.stage);
    s.stability = next.stability;
    s.difficulty = next.difficulty;
    s.interval = next.interval;
    s.last = today.toString(Qt::ISODate);
    // A wrong answer is due again the next day: practice is by day, not by minute.
    s.due = today.addDays(qMax(1, next.interval)).toString(Qt::ISODate);
    s.streak = answer.right && next.interval >= kMasteredInterval ? s.streak + 1 : 0;
    s.mastered = s.streak >= kMasteredStreak;
    return s;
}

AnswerLog::Scheduler ReviewSchedule::Scheduler(double retention) {
    MemoryModel::Parameters p;
    p.retention = retention;
    return [p](const std::optional<AnswerLog::Schedule>& before, const AnswerLog::Entry& answer) {
        return Next(before, answer, p);
    };
}

double ReviewSchedule::Retention() {
    // Below 70 % reviews come too seldom to be worth it; 100 % would need them daily.
    const int percent = ReadIniInteger(QStringLiteral("Review"), QStringLiteral("Retention"), 90);
    return percent >= 70 && percent <= 99 ? percent / 100.0 : 0.9;
}

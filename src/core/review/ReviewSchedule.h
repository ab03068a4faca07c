#pragma once
// The review schedule a logged answer moves: a question answered wrongly enters
// it, each later answer moves its next date by the memory model, and one
// answered right at three successive reviews with an interval of 21 days or
// more is mastered and leaves it until it is answered wrongly again.

#include "bank/AnswerLog.h"
#include "review/MemoryModel.h"

#include <QDate>

namespace ReviewSchedule {
constexpr int kMasteredInterval = 21;
constexpr int kMasteredStreak = 3;

std::optional<AnswerLog::Schedule> Next(const std::optional<AnswerLog::Schedule>& before,
                                        const AnswerLog::Entry& answer,
                                        const MemoryModel::Parameters& p = MemoryModel::Parameters());

// The same as a scheduler of the answer log, with the given target retention.
AnswerLog::Scheduler Scheduler(double retention = 0.9);
// The target retention set as [Review] Retention, in percent from 70 to 99;
// 0.9 when unset or outside that range.
double Retention();
} // namespace ReviewSchedule

#pragma once
// Whether the questions of an open sitting are still in the bank, and the sitting
// without those that are not: a question or paper deleted by the author while a
// candidate has it open leaves the sitting, so nothing is shown, scored or
// recorded for a row that no longer exists.

#include "practice/Attempt.h"

#include <QVector>

namespace BankPresence {
// Indexes (in sheet order) of the paper's questions whose rows are gone.
// Throws ESqliteException when the bank cannot be read.
QVector<int> missingQuestions(const Paper& paper);

// The sitting without the questions at gone: answers, time and exam mode kept;
// the question shown stays shown, or the one after it (the last when none is
// after it) when it is among those gone.
Attempt withoutQuestions(const Attempt& attempt, const QVector<int>& gone);
} // namespace BankPresence

#pragma once
// Months of practice written into a bank as the program writes them: sittings of
// the bank's papers on most days, answered better as the weeks go by, each
// submitted with its results, its record, its answer log and review schedule.
// For looking at the review windows and charts, and for timing them.

#include <QString>

namespace BankHistory {
// days before today, each with 0–2 sittings; deterministic for a seed. False
// with the reason when the bank has no papers or cannot be written.
bool Generate(const QString& bankPath, int days, unsigned seed, int* sittings, QString* error);
} // namespace BankHistory

#pragma once
// 今日复习: the questions of a subject whose review is due, as a paper to sit
// like any other (practice or mock exam), logged at its submission so that
// each question's next date moves.

#include "practice/Paper.h"

#include <QDate>

namespace ReviewPaper {
extern const QString kTitle; // "今日复习"
constexpr int kDefaultLimit = 50;

// The settings' limit of questions in one review (kDefaultLimit when unset or not a count).
int Limit();
// At most limit questions due on or before day, most overdue first within each
// kind (single choice, multiple choice, case items, as every paper is sat);
// questions gone from the bank are left out. Throws ESqliteException.
Paper Due(int subject, const QDate& day, int limit);
// How many of a subject's questions are due on or before day (0: every subject).
int DueCount(int subject, const QDate& day);
} // namespace ReviewPaper

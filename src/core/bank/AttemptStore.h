#pragma once
// The sitting in progress, kept in the bank as it changes so that a crash, a
// kill or a power cut loses at most the last answer; and the submission, whose
// writes are stored all together or not at all.
//
// A table of its own, created at the first save: a bank that never saw a
// sitting opens and stays unchanged.

#include "practice/Attempt.h"
#include "practice/ExamReport.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace AttemptStore {
// A sitting as saved, before it is checked against today's bank.
struct Saved {
    int km = 0;
    PaperSelector selector = PaperSelector::Normal;
    QString title;
    QString subject;
    int current = 0;
    int remaining = Attempt::kFullSeconds;
    bool examMode = false;
    QVector<PaperQuestion> questions;
    QVector<GivenAnswer> answers;
    int answeredCount() const;
};

// The whole sitting (at a load or a resume), replacing any saved one.
void Save(const Attempt& attempt);
// One recorded answer with the question now current and the time left; when
// clearWrong is set, the question's wrong mark goes in the same transaction.
void SaveAnswer(const Attempt& attempt, int question, bool clearWrong);
// The question current and the time left.
void SaveProgress(const Attempt& attempt);
void Discard();

// The saved sitting, or none (no tables, no row, or rows that make no sense).
std::optional<Saved> Load();
// Rebuilds the sitting against today's bank: every question must still exist
// (its answer and score are read anew). Otherwise false with the reason.
bool Rebuild(const Saved& saved, Attempt* attempt, QString* why);

// Wrong marks and counts, one result row per kind, the sitting's record (Sittings.h) and the saved sitting's
// removal: one transaction. Throws ESqliteException and then stores nothing.
void Submit(const Attempt& attempt, const ExamReport& report, const QDateTime& when);

// Sets or clears one question's wrong mark by itself (the mark set by hand, or
// cleared by a right answer when the sitting is not being saved). A failure is
// reported as every failed statement is, and gives false.
bool SetWrongMark(const QString& table, const QString& id, bool wrong);

// The statement that clears one question's wrong mark; the table must be one of
// the twelve question tables and the id a whole number, else nothing runs.
bool IsValidReference(const PaperQuestion& q);
} // namespace AttemptStore

#pragma once
// The sitting in progress kept in the bank as it changes, and the submission:
// a sitting mapped to the bank's rows (bank/AttemptRows holds the statements,
// the ownership of the saved sitting and the transactions) and back.

#include "practice/Attempt.h"
#include "practice/ExamReport.h"
#include "bank/AttemptRows.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace AttemptStore {
// A sitting as saved, before it is checked against today's bank.
struct Saved {
    int subject = 0;
    PaperSelector selector = PaperSelector::Normal;
    QString title;
    QString subjectName; // as shown when it was saved
    int current = 0;
    int remaining = Attempt::kFullSeconds;
    bool examMode = false;
    QVector<PaperQuestion> questions;
    QVector<GivenAnswer> answers;
    // Saved by this program since flags and mock exams came; an older save reads
    // as practice without flags.
    SittingMode mode = SittingMode::Practice;
    QVector<bool> flags;
    int answeredCount() const;
};

// This process's mark on the sitting it saves: random, made once per process.
QString Owner();
// Another mark from now on (a test plays a second process with it).
void SetOwner(const QString& owner);

// The three writes give false, and store nothing, when the saved sitting is
// another process's; they throw ESqliteException when the bank refuses.
// The whole sitting (at a load, a resume, or after a failed save), replacing
// one of this process's; when clearWrong is a question's index, its wrong mark
// goes in the same transaction.
bool Save(const Attempt& attempt, int clearWrong = -1);
// The same for a resumed sitting, whoever saved it: it is this process's from
// now on (the process that saved it has ended, or gave it up to this one).
bool Adopt(const Attempt& attempt, int clearWrong = -1);
// One recorded answer with the question now current and the time left; when
// clearWrong is set, the question's wrong mark goes in the same transaction.
// Without a saved sitting (it was given up elsewhere) the whole one is stored.
// In practice the answer is logged in the same transaction, at when.
bool SaveAnswer(const Attempt& attempt, int question, bool clearWrong,
                const QDateTime& when = QDateTime::currentDateTime());
// The question current and the time left (the whole sitting, as above, when
// none is saved).
bool SaveProgress(const Attempt& attempt);
// Removes the saved sitting, whoever's it is (the candidate gave it up).
void Discard();
// Removes the saved sitting only when it is this process's.
void DiscardOwn();
// Removes saved rows Load cannot read as a sitting (whoever wrote them): no run
// can resume them, and a foreign owner on them would refuse every later save.
void DiscardUnreadable();

// The saved sitting, or none (no tables, no row, or rows that make no sense).
std::optional<Saved> Load();
// Why a saved sitting cannot be resumed as it stands (empty when it can): a
// time left outside 1 s … the full time, a current question outside the paper,
// or the mark of a submitted paper (whose results were never stored).
QString Problem(const Saved& saved);
// Rebuilds the sitting against today's bank: every question must still exist
// (its answer and score are read anew). Otherwise false with the reason.
bool Rebuild(const Saved& saved, Attempt* attempt, QString* why);

// Wrong marks and counts, one result row per kind, the sitting's record (Sittings.h) and the saved sitting's
// removal (only when it is this process's): one transaction. Throws ESqliteException and then stores
// nothing; when the results or the sittings' table lacks a column this program writes, the exception's
// message names the table in the candidate's words and keeps the engine's in its details (Details()).
void Submit(const Attempt& attempt, const ExamReport& report, const QDateTime& when);

// A submission refused because the results table or the sittings' table is not
// made as this program writes it.
using TableMismatch = AttemptRows::TableMismatch;

// Sets or clears one question's wrong mark by itself (the mark set by hand, or
// cleared by a right answer when the sitting is not being saved). A failure is
// reported as every failed statement is, and gives false.
bool SetWrongMark(const QString& table, const QString& id, bool wrong);

// The statement that clears one question's wrong mark; the table must be one of
// the twelve question tables and the id a whole number, else nothing runs.
bool IsValidReference(const PaperQuestion& q);
} // namespace AttemptStore

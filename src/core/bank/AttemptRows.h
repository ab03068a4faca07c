#pragma once
// The sitting in progress as the bank keeps it, so that a crash, a kill or a
// power cut loses at most the last answer; and the submission's writes, stored
// all together or not at all. Plain rows: what a sitting means is practice's
// (practice/AttemptStore maps a sitting to these rows and back).
//
// A table of its own, created at the first save: a bank that never saw a
// sitting opens and stays unchanged.
//
// The saved sitting belongs to the process that wrote it (or resumed it): a write
// that finds another process's sitting stores nothing, so two copies of the
// program on one bank never overwrite each other. A sitting saved without an
// owner (by an older program) is taken as this process's own.

#include "bank/AnswerLog.h"
#include "bank/Questions.h"
#include "bank/ResultRows.h"
#include "bank/Sittings.h"
#include "bank/SqliteHelper.h"

#include <QString>
#include <QVector>

#include <optional>

namespace AttemptRows {
// One question of the saved paper, as it was when the sitting was saved.
struct Question {
    QString table;
    QString id;
    QString answer;
    QString score;
    QString topicId;
};

// One given answer: the letters (empty while unanswered) and the score text earned.
struct Answer {
    QString given;
    QString earned;
};

struct Sitting {
    int subject = 0;
    bool wrongBank = false;
    QString title;
    QString subjectName; // as shown when it was saved
    int current = 0;     // the question shown; -1 when a saved field was not a number
    int remaining = 0;   // seconds; 0 when a saved field was not a number
    bool examMode = false;
    QVector<Question> questions;
    QVector<Answer> answers;
    // Saved since flags and mock exams came; an older save reads as practice
    // without flags.
    bool mock = false;
    QString flags; // one character a question: '1' flagged; empty for none saved
};

// This process's mark on the sitting it saves: random, made once per process.
QString Owner();
// Another mark from now on (a test plays a second process with it).
void SetOwner(const QString& owner);

// The writes give false, and store nothing, when the saved sitting is another
// process's; they throw ESqliteException when the bank refuses. clearWrong,
// when given, names a question whose wrong mark is cleared in the same
// transaction (a reference that names no question row is skipped).

// The whole sitting, replacing one of this process's; with adopt, whoever saved
// it (the resumed sitting is this process's from now on).
bool SaveWhole(const Sitting& sitting, const std::optional<QuestionRef>& clearWrong, bool adopt);
// The answers, the question shown and the time left; the whole sitting when
// none is saved (it was given up elsewhere).
// With log, the answer is logged (and its question's schedule moved) too.
struct LoggedAnswer {
    AnswerLog::Entry entry;
    AnswerLog::Scheduler scheduler;
};
bool SaveAnswers(const Sitting& sitting, const std::optional<QuestionRef>& clearWrong,
                 const std::optional<LoggedAnswer>& log = std::nullopt);
// The question shown and the time left (the whole sitting, as above, when none is saved).
bool SaveProgress(const Sitting& sitting);

// Removes the saved sitting, whoever's it is (the candidate gave it up).
void Discard();
// Removes the saved sitting only when it is this process's.
void DiscardOwn();
// Removes saved rows Load cannot read as a sitting (whoever wrote them): no run
// can resume them, and a foreign owner on them would refuse every later save.
void DiscardUnreadable();

// The saved sitting, or none (no table, no row, or rows that make no sense).
std::optional<Sitting> Load();

// What a submission writes: wrong marks (each raises the question's count),
// one result row per kind, the sitting's record, the answers' log.
struct Submission {
    QVector<QuestionRef> markWrong;
    QVector<ResultRow> results;
    Sittings::NewSitting record;
    QString satAt; // "yyyy-MM-dd hh:mm:ss"
    // The answers to log (their sitting is the record written), and how each
    // moves its question's review schedule.
    QVector<AnswerLog::Entry> answers;
    AnswerLog::Scheduler scheduler;
    // The answers were logged as they were given (practice): the rows found
    // join this sitting and only the others are logged now.
    bool loggedAsGiven = false;
};
// All of it and the removal of this process's saved sitting, in one transaction.
// Throws ESqliteException and then stores nothing; when the results or the
// sittings' table lacks a column this program writes, TableMismatch.
void Submit(const Submission& submission);

// A submission refused because the results table or the sittings' table is not
// made as this program writes it; message() keeps the engine's words.
class TableMismatch : public ESqliteException {
public:
    TableMismatch(const QString& table, const ESqliteException& cause);
    const QString& table() const { return m_table; }
    // In the candidate's words, naming the table.
    QString reason() const;

private:
    QString m_table;
};
} // namespace AttemptRows

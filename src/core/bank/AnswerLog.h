#pragma once
// Every answer a candidate gives, and each question's review schedule moved by
// those answers. Tables of their own, created at the first write: a bank that
// never logged an answer opens and stays unchanged. What the schedule's numbers
// mean is the review model's (review/ReviewSchedule); here are its rows.

#include <QHash>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

class BankTransaction;

namespace AnswerLog {
struct Entry {
    QString table; // the question's table and id
    QString id;
    int subject = 0;
    int kind = 0; // 0 single, 1 multiple, 2 case
    QString given;
    bool right = false;
    int seconds = 0; // time spent on the question
    qint64 sitting = 0; // the submission's record, 0 for none
    QString at;      // "yyyy-MM-dd hh:mm:ss"
};

struct Schedule {
    QString table;
    QString id;
    int subject = 0;
    int stage = 0;
    double stability = 0;
    double difficulty = 0;
    int interval = 0;
    QString due;  // "yyyy-MM-dd"
    QString last; // the day of the last review, "yyyy-MM-dd"
    int streak = 0; // successive right answers at long intervals
    bool mastered = false;
};

// The schedule after one answer, from the one before it (none: the question
// is not scheduled); none when the question stays out of the schedule.
using Scheduler = std::function<std::optional<Schedule>(const std::optional<Schedule>& before, const Entry& answer)>;

// Appends the answers (one statement per batch) and moves each question's
// schedule, inside the caller's transaction.
void Append(BankTransaction& t, const QVector<Entry>& answers, const Scheduler& scheduler);

// Answers logged as they were given (practice) join the sitting now submitted:
// for each answer, the newest row of its question with the same letters that
// belongs to no sitting takes the sitting and the answer's time. Returns the
// answers no such row was found for, to be appended; inside the caller's
// transaction.
QVector<Entry> Claim(BankTransaction& t, const QVector<Entry>& answers, qint64 sitting);

// A subject's scheduled questions due on or before day, most overdue first, at
// most limit; mastered ones are not due. Throws ESqliteException.
QVector<Schedule> Due(int subject, const QString& day, int limit);
// How many questions are due on or before day: of one subject, or of all (0).
int DueCount(const QString& day, int subject = 0);
// The answers logged for one sitting, in the order given. Throws ESqliteException.
QVector<Entry> OfSitting(qint64 sitting);
// The seconds logged for each of the sittings that logged any. Throws ESqliteException.
QHash<qint64, int> SecondsOf(const QVector<qint64>& sittings);
} // namespace AnswerLog

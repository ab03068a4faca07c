#pragma once
// Which paper was sat and when: one row per submission in a table of its own,
// holding the range of result rows the submission wrote. Banks from before it
// stay as they are until the first submission creates the table.

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>
#include <QVector>

class BankTransaction;

namespace Sittings {
struct Sitting {
    qint64 id = 0;
    QString satAt;   // "yyyy-MM-dd hh:mm:ss"
    QString subject; // subject name as in tb_ExamResult.Km
    QString title;   // paper title, "错题库练习" for the wrong bank
    double score = 0;
    double fullMarks = 0;
    int right = 0;
    int count = 0;
    // Right answers over all questions, in percent (0 for an empty sitting).
    double accuracy() const { return count > 0 ? 100.0 * right / count : 0; }
};

// A submission's record, as written.
struct NewSitting {
    QString subject; // the subject's name
    bool wrongBank = false;
    QString title;   // the paper's title (the wrong bank's is written for it)
    double score = 0;
    double fullMarks = 0;
    int right = 0;
    int count = 0;
};

// Creates the table when missing and records the sitting whose result rows are
// firstResult..lastResult, inside the caller's transaction.
void Record(BankTransaction& t, const NewSitting& sitting, const QString& satAt, qint64 firstResult,
            qint64 lastResult);

// The sittings of one subject (or all, for an empty name), newest first; none
// when the bank has never recorded one. Throws ESqliteException.
QVector<Sitting> List(const QString& subject = QString());

// How often each paper of a subject was sat and its best score, by paper title;
// the wrong bank's sittings are not a paper's. Throws ESqliteException.
struct Progress {
    int times = 0;
    double best = 0;
};
QHash<QString, Progress> ProgressByTitle(const QString& subject);

// Removes one sitting with its result rows, in one transaction. False when no
// such sitting exists. Throws ESqliteException and then removes nothing.
bool Delete(qint64 id);

// Removes every sitting inside the caller's transaction (the result rows are
// cleared beside it); nothing when the bank never recorded one.
void Clear(BankTransaction& t);

struct Point {
    QDateTime at;
    double accuracy = 0; // percent
    QString label;       // what hovering the point tells: time, paper, score
};
// Accuracy over time from the result rows, one series per question kind (the
// kind's name is the key), oldest first. Empty subject or kind: any. Rows that
// belong to a recorded sitting are labelled with its paper and score.
QMap<QString, QVector<Point>> AccuracySeries(const QString& subject, const QString& kind);
} // namespace Sittings

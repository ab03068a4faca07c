#pragma once
// The question rows practice reads to make a paper: a paper's questions, the
// wrong bank, and what a random paper is drawn from. Which rows and in which
// order is said for each; what they mean for practice is the caller's. Reads
// open the program's bank for the one read. Engine failures throw
// ESqliteException.

#include "bank/Vocabulary.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>

#include <optional>

// One question as practice keeps it: where it is stored and how it is marked.
struct QuestionRow {
    QString id;      // row id in its table
    QString answer;  // as stored
    QString score;   // as stored, as text
    QString table;   // the row's tbName
    QString topicId; // case text row, empty when NULL
};

// A question of the wrong bank with what its list shows.
struct WrongRow {
    QuestionRow question;
    QString topic; // the question text as stored
    int wrongTimes = 0;
    QString paper; // the paper's title
};

// A case item a random paper may draw, and how it was answered before.
struct CaseCandidate {
    qint64 id = 0;
    QString topicId;          // its case text, as stored
    bool wrong = false;       // in the wrong bank
    bool neverMissed = false; // neither in the wrong bank nor ever missed
};

namespace PaperRows {
// The questions of the subject's paper titled title: single choice, multiple
// choice, case items, by id within a kind.
QVector<QuestionRow> paper(Subject subject, const QString& title);
// The subject's questions marked wrong whose paper exists, in the same order.
QVector<QuestionRow> wrongBank(Subject subject);
// The same questions with their text, times missed and paper title.
QVector<WrongRow> wrongList(Subject subject);

// The ids of one kind on the subject's visible papers, ascending.
QVector<qint64> visibleIds(Subject subject, QuestionKind kind);
// The ids of one kind marked wrong (on any paper).
QSet<qint64> wrongIds(Subject subject, QuestionKind kind);
// For ids[from, to): whether each question is neither marked wrong nor was ever
// missed; ids no longer in the bank are left out.
QHash<qint64, bool> neverMissed(Subject subject, QuestionKind kind, const QVector<qint64>& ids, int from,
                                int to);
// The case items on the subject's visible papers, by id.
QVector<CaseCandidate> caseCandidates(Subject subject);
// The rows of the given ids of one kind, by id; ids no longer in the bank are left out.
QHash<qint64, QuestionRow> rows(Subject subject, QuestionKind kind, const QVector<qint64>& ids);

// The subject's most recent real paper (highest id), if any.
std::optional<qint64> latestRealPaper(Subject subject);
// How many questions of one kind the paper holds.
int questionCount(Subject subject, QuestionKind kind, qint64 paperId);
// The paper a question row belongs to today (its id and title); none when the
// row or its paper is gone, or the table is no question table of the subject.
std::optional<std::pair<qint64, QString>> paperOfQuestion(Subject subject, const QString& table, const QString& id);
} // namespace PaperRows

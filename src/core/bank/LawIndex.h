#pragma once
// The laws each question cites (text/LawCitations), kept in a table of their
// own so that statistics by law read no question text. The table is created at
// its first write, so a bank that never asked for it opens unchanged; it is
// rebuilt whole, in one transaction, whenever the bank's text may have changed:
// within this process the bank's text epoch says so (bank/BankChanges.h); at the
// first look of a process, a fingerprint of the question tables stored with the
// index is compared (row counts, highest ids and text lengths of every table).
//
// Beside it, each answered question's totals (answers, right ones, the latest),
// so that statistics read no row of the answer log: the log's rows added since
// the last look are counted in at each look.
//
// Limit: between two runs, an edit by another program that keeps every table's
// row count, highest id and total text length is not seen.

#include <QString>
#include <QVector>

namespace LawIndex {
// The rows: Law (as LawCitations counts it), QTable, QID (text, as the answer log
// keys questions), Km.
extern const QString kTable; // "tb_LawIndex"
// QTable, QID, Km, Answered, RightCount, LastAt.
extern const QString kTotals; // "tb_AnswerTotals"

// Rebuilds the index of the program's bank when it may be out of date (true
// when it was rebuilt) and counts new answers in. Throws ESqliteException.
bool Refresh();
// Rebuilds the index unconditionally. Throws ESqliteException.
void Rebuild();
// Forgets what this process knows of the index, as a new process starts.
void Forget();
// How many times an index was built in this process (for tests and benchmarks).
int BuildCount();

// The answers to a subject's questions that cite each law, from the index and
// the totals (both up to date). Throws ESqliteException.
struct LawTally {
    QString law;
    int answered = 0;
    int right = 0;
    QString last; // the latest answer, "yyyy-MM-dd hh:mm:ss"
};
QVector<LawTally> Tallies(int subject);

// The subject's questions on shown papers citing law (a case item also when its
// case text or another of its items does), choices by kind then id, then the
// case items by id; weak when in the wrong bank or ever answered wrong. Throws ESqliteException.
struct CitingQuestion {
    int kind = 0; // 0 single, 1 multiple, 2 case item
    qint64 id = 0;
    qint64 topic = 0; // a case item's case text, 0 for none
    bool weak = false;
};
QVector<CitingQuestion> Citing(int subject, const QString& law);
} // namespace LawIndex

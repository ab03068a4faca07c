#pragma once
// The searchable text of a bank kept in memory, so that a search reads no page of
// the bank: question texts, options and analyses of every visible paper and the
// case texts, as the bank held them when the index was built. It is built again
// when the bank's text may have changed (see bank/BankChanges.h); writes that
// only touch wrong marks, results or a saved sitting leave it as it is.
//
// Matching is the bank's own LIKE: Latin letters A–Z in any case, every other
// character as it is, within one field. Widget-free; one index per process.

#include <QString>
#include <QVector>

namespace SearchIndex {

struct Match {
    int subject = 0;
    int kind = 0; // 0 single, 1 multiple, 2 case item
    qint64 id = 0;
};

// Starts building the index of the program's bank on a worker thread when there
// is none or it is out of date; returns at once.
void Prepare();

// The questions of visible papers that hold the phrase, in subject, paper, kind
// and id order, at most limit + 1 of them; total is how many there are. False
// when the index cannot answer (the caller then asks the bank).
bool Matches(const QString& phrase, int limit, QVector<Match>* out, int* total = nullptr);

// For tests and benchmarks: how many times an index was built in this process,
// and forgetting the index so the next search builds it again.
int BuildCount();
void Drop();
// Bytes the index holds.
qint64 Size();

} // namespace SearchIndex

#pragma once
// Tells a cache of the bank's question text whether that text may have changed.
//
// Every connection this process opens to a bank is watched: statements that can
// change question text (rows of the paper, question and case tables, or their
// text columns, or the schema) raise the bank's text epoch once the connection is
// done; commits that only touch other data (wrong marks, counts, results, a saved
// sitting) do not. A commit by anything else — another process, a tool — is seen
// by the bank file's first page, which the engine rewrites at every commit: when
// it differs from the one this process last saw and cannot account for, the epoch
// is raised too. So an epoch that has not moved means the text is as it was.
//
// Limit: a commit by another process that lands between one of this process's
// own commits and the end of that connection is taken for this process's own.

#include <QByteArray>
#include <QString>

struct sqlite3;

namespace BankChanges {
// Installed on every connection by the opening code and finished by the closing
// code; nothing else calls these.
void Watch(sqlite3* db);
void Finish(sqlite3* db);

// Sets up the bookkeeping; a user that may outlive other statics at exit calls
// this from its own constructor.
void Start();

// The text epoch of the bank open on db (looking at its file first).
quint64 TextEpoch(sqlite3* db);
} // namespace BankChanges

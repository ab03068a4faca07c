#pragma once
// One connection held open for a group of writes that belong together: they are
// stored all or none. A bank briefly held by another writer (a second copy of the
// program, a backup tool) is waited for instead of failing at once.

#include "bank/SqliteHelper.h"

#include <QString>
#include <QVariantList>

#include <memory>

struct sqlite3;

class BankTransaction {
public:
    static constexpr int kDefaultBusyMs = 3000;

    // Opens the bank at path (default: the program's bank) and begins an
    // immediate transaction, so a lock is met here and not half-way.
    explicit BankTransaction(const QString& path = QString(), int busyMs = kDefaultBusyMs);
    // Rolls back whatever was not committed.
    ~BankTransaction();
    BankTransaction(const BankTransaction&) = delete;
    BankTransaction& operator=(const BankTransaction&) = delete;

    // Both throw ESqliteException; the transaction is then still open and is
    // rolled back by the destructor unless the caller goes on.
    int Exec(const QString& sql, const QVariantList& params = {});
    std::unique_ptr<TSqliteTable> Query(const QString& sql, const QVariantList& params = {});
    qint64 LastInsertId() const;
    // Whether the bank has the table, as this transaction sees it.
    bool HasTable(const QString& name);

    void Commit();
    // False once the engine has undone the whole transaction by itself (a full
    // disk, an I/O error): a caller that goes on past a failed statement must stop.
    bool isActive() const;
    sqlite3* db() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    bool m_open = false;
};

namespace BankErrors {
// What a failed write means to the user, in Chinese: locked, read-only, disk
// full, or the engine's own words for anything else.
QString Reason(const ESqliteException& e);
// One Chinese sentence for any failure of the bank, never the engine's words
// (those go to the details): what did not happen and, where known, why.
QString Sentence(const ESqliteException& e);
// The same for an engine message as failed statements report it (its result
// code is read back from the "Error [n]" it carries).
QString Sentence(const QString& engineMessage);
} // namespace BankErrors

/*
 * Each call opens its own connection to the bank at the stored path for one statement and closes
 * it on return, so nothing stays open between calls; transactions get a connection of their own.
 */
#include "bank/Bank.h"

#include "bank/BankChanges.h"
#include "bank/BankCipher.h"
#include "bank/BankTransaction.h"

Bank::Bank(QString path) : m_path(std::move(path)) {}

Bank Bank::program() {
    return Bank(DbFilePath(kBankFileName));
}

BankRows Bank::query(const QString& sql, const QVariantList& values) const {
    SqliteHelper::BankConnection c(m_path);
    return BankRows(SqliteHelper::Query(c.db, sql, values));
}

int Bank::exec(const QString& sql, const QVariantList& values) const {
    SqliteHelper::BankConnection c(m_path);
    return SqliteHelper::Exec(c.db, sql, values);
}

// The path goes to the returned transaction; the caller owns it and must commit, or its writes are
// rolled back.
std::unique_ptr<BankTransaction> Bank::transaction() const {
    return std::make_unique<BankTransaction>(m_path);
}

quint64 Bank::textEpoch() const {
    SqliteHelper::BankConnection c(m_path);
    return BankChanges::TextEpoch(c.db);
}

QByteArray Bank::key() {
    return SqliteHelper::BankKey();
}

const char* Bank::cipherPragmas() {
    return BankCipher::kPragmas;
}

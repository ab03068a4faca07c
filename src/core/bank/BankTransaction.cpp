#include "bank/BankTransaction.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

BankTransaction::BankTransaction(const QString& path, int busyMs)
    : m_db(SqliteHelper::OpenBankAt(path.isEmpty() ? DbFilePath(kBankFileName) : path)) {
    sqlite3_busy_timeout(m_db, busyMs);
    try {
        SqliteHelper::Exec(m_db, QStringLiteral("BEGIN IMMEDIATE"));
    } catch (...) {
        SqliteHelper::CloseBank(m_db);
        throw;
    }
    m_open = true;
}

BankTransaction::~BankTransaction() {
    if (m_open)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    SqliteHelper::CloseBank(m_db);
}

int BankTransaction::Exec(const QString& sql, const QVariantList& params) {
    return SqliteHelper::Exec(m_db, sql, params);
}

std::unique_ptr<TSqliteTable> BankTransaction::Query(const QString& sql, const QVariantList& params) {
    return SqliteHelper::Query(m_db, sql, params);
}

qint64 BankTransaction::LastInsertId() const { return sqlite3_last_insert_rowid(m_db); }

bool BankTransaction::isActive() const { return m_open && sqlite3_get_autocommit(m_db) == 0; }

void BankTransaction::Commit() {
    SqliteHelper::Exec(m_db, QStringLiteral("COMMIT"));
    m_open = false;
}

QString BankErrors::Reason(const ESqliteException& e) {
    switch (e.code() & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("题库文件正被其他程序占用");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return QStringLiteral("题库文件只读或无法写入");
    case SQLITE_FULL:
        return QStringLiteral("磁盘空间已满");
    case SQLITE_IOERR:
        return QStringLiteral("读写题库文件时出错");
    default:
        return e.message();
    }
}

/*
 * Wraps one bank connection in a write transaction that the destructor rolls back unless Commit
 * succeeded. It also turns engine failures into user sentences in Chinese. Exec and Query pass
 * straight to SqliteHelper on the held connection. BankErrors picks its words from the primary
 * result code and, failing that, from the engine's message.
 */
#include "bank/BankTransaction.h"

#include <QRegularExpression>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

BankTransaction::BankTransaction(const QString& path, int busyMs)
    : m_db(SqliteHelper::OpenBankAt(path.isEmpty() ? DbFilePath(kBankFileName) : path)) {
    // The busy timeout is set before BEGIN IMMEDIATE, which takes the write lock at once, so a
    // bank held by another writer is waited for up to busyMs.
    sqlite3_busy_timeout(m_db, busyMs);
    try {
        SqliteHelper::Exec(m_db, QStringLiteral("BEGIN IMMEDIATE"));
    } catch (...) {
        SqliteHelper::CloseBank(m_db);
        throw;
    }
    // Set only once BEGIN succeeded; it is what tells the destructor a rollback is owed.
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

bool BankTransaction::HasTable(const QString& name) {
    return Query(QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = ?"), {name})
               ->FieldAsInteger(0) > 0;
}

qint64 BankTransaction::LastInsertId() const { return sqlite3_last_insert_rowid(m_db); }

// The engine returns to autocommit when it has undone the transaction by itself, even while m_open
// is still true.
bool BankTransaction::isActive() const { return m_open && sqlite3_get_autocommit(m_db) == 0; }

void BankTransaction::Commit() {
    SqliteHelper::Exec(m_db, QStringLiteral("COMMIT"));
    // Cleared only after COMMIT returned: a failing COMMIT throws first, and the destructor then
    // rolls back.
    m_open = false;
}

QString BankErrors::Reason(const ESqliteException& e) {
    // Masking with 0xff reduces an extended code to its primary one, e.g. SQLITE_IOERR_SHORT_READ,
    // 522, gives 10, SQLITE_IOERR.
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

QString BankErrors::Sentence(const ESqliteException& e) {
    QString why;
    switch (e.code() & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        why = QStringLiteral("题库文件正被其他程序占用，请稍后再试");
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_FULL:
    case SQLITE_IOERR:
        why = Reason(e); // the words a failed write gives for these
        break;
    case SQLITE_CANTOPEN:
        why = QStringLiteral("无法打开题库文件");
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        why = QStringLiteral("题库文件已损坏，或已被替换为别的文件");
        break;
    case SQLITE_CONSTRAINT:
        why = QStringLiteral("与题库中已有的记录冲突");
        break;
    case SQLITE_TOOBIG:
        why = QStringLiteral("数据太大");
        break;
    default: {
        // A table or column the program expects is missing or different: name the table.
        static const QRegularExpression table(
            QStringLiteral("no such table: (?:main\\.)?(\\S+)|table (\\S+) has no column|no such column: (\\S+)"));
        const QRegularExpressionMatch m = table.match(e.message());
        if (m.hasMatch()) {
            // Only the first two captures name a table; "no such column: x" leaves both empty and
            // gets the sentence without a name. "no such table: main.tb_Pic" gives tb_Pic.
            const QString name = !m.captured(1).isEmpty() ? m.captured(1) : m.captured(2);
            why = name.isEmpty() ? QStringLiteral("题库中的表与本程序预期的不符")
                                 : QStringLiteral("题库中的表“%1”与本程序预期的不符").arg(name);
        } else {
            why = QStringLiteral("题库中的数据与本程序预期的不符");
        }
    }
    }
    return QStringLiteral("题库操作没有完成：") + why + QStringLiteral("。");
}

QString BankErrors::Sentence(const QString& engineMessage) {
    static const QRegularExpression code(QStringLiteral("Error \\[(\\d+)\\]"));
    const QRegularExpressionMatch m = code.match(engineMessage);
    // A message without "Error [n]" gets code 0, which falls to the default branch and its message
    // matching.
    return Sentence(ESqliteException(engineMessage, m.hasMatch() ? m.captured(1).toInt() : 0));
}

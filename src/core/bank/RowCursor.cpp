#include "bank/RowCursor.h"

#include "bank/SqliteHelper.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

RowCursor::RowCursor(sqlite3* db, const QString& sql, const QString& failure)
    : m_db(db), m_sql(sql), m_failure(failure) {
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK)
        SqliteHelper::RaiseError(db, failure, sql);
}

RowCursor::~RowCursor() {
    sqlite3_finalize(m_stmt);
}

bool RowCursor::next() {
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        SqliteHelper::RaiseError(m_db, m_failure, m_sql);
    return rc == SQLITE_ROW;
}

qint64 RowCursor::integer(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

QByteArrayView RowCursor::utf8(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    const int bytes = sqlite3_column_bytes(m_stmt, column);
    return p ? QByteArrayView(p, bytes) : QByteArrayView();
}

bool RowCursor::wholeNumber(int column, qint64* value) const {
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        *value = sqlite3_column_int64(m_stmt, column);
        return true;
    case SQLITE_TEXT: {
        bool ok = false;
        *value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)))
                     .trimmed()
                     .toLongLong(&ok);
        return ok;
    }
    default:
        return false;
    }
}

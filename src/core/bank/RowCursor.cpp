/*
 * Wraps one prepared SQLite statement. The constructor prepares it, binds the given values and
 * records each result column's declared type. next() steps it, and the accessors read the current
 * row straight from the engine. The destructor finalizes the statement. text() uses the recorded
 * declared types so that a value is formatted as a whole-table read would format it.
 */
#include "bank/RowCursor.h"

#include "bank/SqliteHelper.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

RowCursor::RowCursor(sqlite3* db, const QString& sql, const QString& failure)
    : RowCursor(db, sql, {}, failure) {}

RowCursor::RowCursor(sqlite3* db, const QString& sql, const QVariantList& values, const QString& failure)
    : m_db(db), m_sql(sql), m_failure(failure) {
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK)
        SqliteHelper::RaiseError(db, failure, sql);
    // A constructor that throws runs no destructor, so the prepared statement is finalized here
    // before the exception passes on.
    try {
        bind(db, m_stmt, values, sql);
    } catch (...) {
        sqlite3_finalize(m_stmt);
        throw;
    }
    const int columns = sqlite3_column_count(m_stmt);
    m_declared.reserve(columns);
    for (int c = 0; c < columns; ++c) {
        const char* declared = sqlite3_column_decltype(m_stmt, c);
        // Expression columns have no declared type. They are marked Null and later read by their
        // storage class.
        m_declared << (declared ? declaredType(declared) : TSqliteTable::ColumnType::Null);
    }
}

void RowCursor::bind(sqlite3* db, sqlite3_stmt* stmt, const QVariantList& params, const QString& sql) {
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        // The first value goes to parameter 1, because SQLite numbers parameters from 1.
        const int at = i + 1;
        int rc;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(stmt, at);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(stmt, at, v.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(stmt, at, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                // SQLITE_TRANSIENT makes the engine copy the bytes, which is needed because b is
                // destroyed at the end of this case.
                rc = sqlite3_bind_blob64(stmt, at, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                // Any other type, such as a QString or a date, is bound as the UTF-8 of its
                // toString().
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text64(stmt, at, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            SqliteHelper::RaiseError(db, QStringLiteral("Could not bind parameter %1").arg(at), sql);
    }
}

TSqliteTable::ColumnType RowCursor::declaredType(const char* declared) {
    using T = TSqliteTable::ColumnType;
    // Only these exact names, after upper-casing, count as integer, real or blob. A type such as
    // INT or VARCHAR(20) reads as text.
    const QByteArray d = QByteArray(declared).toUpper();
    if (d == "INTEGER" || d == "BOOLEAN")
        return T::Integer;
    if (d == "NUMERIC" || d == "FLOAT" || d == "DOUBLE" || d == "REAL")
        return T::Real;
    if (d == "BLOB")
        return T::Blob;
    return T::Text;
}

QString RowCursor::text(int column) const {
    const int storage = sqlite3_column_type(m_stmt, column);
    if (storage == SQLITE_NULL)
        return QString();
    using T = TSqliteTable::ColumnType;
    // For example, a column declared REAL that holds 2.0 becomes "2" with 'g' and 15 digits. An
    // expression column, read by its storage class, that holds the integer 7 becomes "7".
    T type = m_declared.value(column, T::Null);
    if (type == T::Null)
        type = storage == SQLITE_INTEGER ? T::Integer
               : storage == SQLITE_FLOAT ? T::Real
               : storage == SQLITE_BLOB  ? T::Blob
                                         : T::Text;
    switch (type) {
    case T::Integer:
        return QString::number(qint64(sqlite3_column_int64(m_stmt, column)));
    case T::Real:
        return QString::number(sqlite3_column_double(m_stmt, column), 'g', 15);
    case T::Blob: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column));
    }
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column));
    }
    }
}

RowCursor::~RowCursor() {
    sqlite3_finalize(m_stmt);
}

bool RowCursor::next() {
    const int rc = sqlite3_step(m_stmt);
    // Only ROW and DONE are normal results. Anything else throws with the cursor's failure words,
    // and DONE returns false.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        SqliteHelper::RaiseError(m_db, m_failure, m_sql);
    return rc == SQLITE_ROW;
}

qint64 RowCursor::integer(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

QByteArrayView RowCursor::utf8(int column) const {
    // sqlite3_column_bytes is called after sqlite3_column_text, so it counts the UTF-8 that the
    // text call produced. NULL gives a null pointer and therefore an empty view.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    const int bytes = sqlite3_column_bytes(m_stmt, column);
    return p ? QByteArrayView(p, bytes) : QByteArrayView();
}

// Integers and reals convert through sqlite3_column_int64, so the real 4.0 gives 4. Text is
// trimmed first, so " 12 " gives 12 while "12a" gives false. NULL and blobs return false without
// writing value.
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

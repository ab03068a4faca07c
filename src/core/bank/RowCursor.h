#pragma once
// Steps through the rows of one statement without copying them, for a reader
// of much text (the search index, a paper's question list) that looks at each
// value once. Values read stay valid until the next step.

#include "bank/SqliteHelper.h"

#include <QByteArrayView>
#include <QString>
#include <QVariantList>
#include <QVector>

struct sqlite3;
struct sqlite3_stmt;

class RowCursor {
public:
    // Throws ESqliteException with failure as its first words.
    RowCursor(sqlite3* db, const QString& sql, const QString& failure);
    // The same with values bound to the statement's "?" parameters, in order.
    RowCursor(sqlite3* db, const QString& sql, const QVariantList& values, const QString& failure);
    ~RowCursor();
    RowCursor(const RowCursor&) = delete;
    RowCursor& operator=(const RowCursor&) = delete;

    // Moves to the next row; false after the last. Throws ESqliteException.
    bool next();
    qint64 integer(int column) const;
    // The column's text as UTF-8 (empty for NULL).
    QByteArrayView utf8(int column) const;
    // A whole number as the engine's equality would take it: an integer or real
    // value, or text that reads as one; false for anything else.
    bool wholeNumber(int column, qint64* value) const;
    // The value as TSqliteTable::FieldAsString gives it: a column declared
    // numeric reads as its number (2.0 → "2"), NULL as empty.
    QString text(int column) const;

    // Binds values to a prepared statement's parameters in order, as every
    // statement of the bank does (null QVariant → NULL, integers, doubles,
    // QByteArray → blob, anything else → text). Throws ESqliteException.
    static void bind(sqlite3* db, sqlite3_stmt* stmt, const QVariantList& values, const QString& sql);
    // How a column declared with this type is read (INTEGER, REAL, … and text for others).
    static TSqliteTable::ColumnType declaredType(const char* declared);

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
    QString m_failure;
    QVector<TSqliteTable::ColumnType> m_declared; // Null: no declared type, read by storage class
};

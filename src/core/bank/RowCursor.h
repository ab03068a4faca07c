#pragma once
// Steps through the rows of one statement without copying them, for a reader
// of much text (the search index) that looks at each value once. Values read
// stay valid until the next step.

#include <QByteArrayView>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

class RowCursor {
public:
    // Throws ESqliteException with failure as its first words.
    RowCursor(sqlite3* db, const QString& sql, const QString& failure);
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

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
    QString m_failure;
};

#pragma once
// The only road from the program's logic to the question bank. Every operation
// opens the bank, does one thing and closes it again.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <stdexcept>

struct sqlite3;

// The one error kind of the database layer; its class name is shown to the user
// by the combo-box and tree fills.
class ESqliteException : public std::runtime_error {
public:
    explicit ESqliteException(const QString& message, int code = 0);
    QString message() const { return m_message; }
    int code() const { return m_code; }
    static const char* className() { return "ESqliteException"; }

private:
    QString m_message;
    int m_code;
};

// All rows of one query, copied into memory while the bank was open.
class TSqliteTable {
public:
    enum class ColumnType { Integer, Real, Text, Blob, Null };

    int RowCount() const { return m_rows.size(); }
    int ColCount() const { return m_columns.size(); }
    bool Eof() const { return m_row >= m_rows.size(); }
    void Next();
    void Previous();
    void MoveFirst() { m_row = 0; }
    int Row() const { return m_row; }
    QStringList Columns() const { return m_columns; }

    QString FieldAsString(const QString& name) const;
    QString FieldAsString(int column) const;
    qint64 FieldAsInteger(int column) const;
    QByteArray FieldAsBlob(int column) const; // null QByteArray for NULL
    bool FieldIsNull(int column) const;
    int FieldIndex(const QString& name) const;

    // Value forms of the bank's rows as the readers see them.
    static QString TextOf(const QVariant& value);

private:
    friend class SqliteReader;
    const QVariant& cell(int column) const;

    QStringList m_columns;
    QVector<ColumnType> m_types;
    QVector<QVector<QVariant>> m_rows;
    int m_row = 0;
};

extern const QString kBankFileName; // "law.dll"

QString DbFilePath(const QString& fileName);
std::unique_ptr<TSqliteTable> QueryTable(const QString& sql);
// The same with values bound to the statement's "?" parameters, in order.
std::unique_ptr<TSqliteTable> QueryTable(const QString& sql, const QVariantList& params);
bool ExecSql(const QString& sql);
// The same with values bound to the statement's "?" parameters, in order.
bool ExecSql(const QString& sql, const QVariantList& params);
// Whether the program's bank has a table of that name (tables this program adds
// are created at their first write, so older banks lack them).
bool TableExists(const QString& name);

namespace SqliteHelper {
// Opens the bank file with its key exactly as every operation does; the caller
// closes it with sqlite3_close. Throws ESqliteException on failure.
sqlite3* OpenBank();
// The same opening for a bank file elsewhere (the bank tool, tests, benchmarks);
// extra sqlite3_open_v2 flags, e.g. SQLITE_OPEN_NOMUTEX for a connection that
// one thread reads alone.
sqlite3* OpenBankAt(const QString& path, int extraFlags = 0);
void CloseBank(sqlite3* db);
// The open flag for a connection that one thread reads alone (no locking inside
// the engine for each value).
extern const int kOpenOneThread;
// A connection opened with OpenBankAt and closed when it goes out of scope.
class BankConnection {
public:
    explicit BankConnection(const QString& path, int extraFlags = 0) : db(OpenBankAt(path, extraFlags)) {}
    ~BankConnection() { CloseBank(db); }
    BankConnection(const BankConnection&) = delete;
    BankConnection& operator=(const BankConnection&) = delete;
    sqlite3* const db;
};

// Runs one query or statement on an open connection, values bound in order
// (null QVariant → NULL, integers, doubles, QByteArray → blob, anything else → text).
std::unique_ptr<TSqliteTable> Query(sqlite3* db, const QString& sql, const QVariantList& params = {});
// Returns the number of rows changed.
int Exec(sqlite3* db, const QString& sql, const QVariantList& params = {});

// Raises the layer's error with the engine's code suffix when it has one.
[[noreturn]] void RaiseError(sqlite3* db, const QString& message, const QString& sql);

// Where ExecSql shows a failing statement's message. The GUI installs a plain
// message box; without one the message goes to stderr.
using ErrorReporter = std::function<void(const QString&)>;
void SetErrorReporter(ErrorReporter reporter);
void ReportError(const QString& message);

// English description of an SQLite result code, as in the engine's header.
QString ErrorDescription(int code);

// The key: LAW_BANK_KEY when set (read at each open), so an installation can use a
// key of its own; otherwise the built-in default, which keeps old banks readable.
// The default is plain text in the binary: the bank is obscured, not protected,
// from anyone who has the program.
QByteArray BankKey();
} // namespace SqliteHelper

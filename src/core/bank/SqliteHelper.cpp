#include "bank/SqliteHelper.h"

#include "bank/RowCursor.h"

#include "settings/AppPaths.h"
#include "bank/BankChanges.h"
#include "bank/BankCipher.h"

// Defined before the header is included so that it declares sqlite3_key, which OpenBankAt calls on
// every connection.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QDir>
#include <QtGlobal>

#include <cstdio>

// Used by OpenBank through DbFilePath, and only when no bank file was chosen at start.
const QString kBankFileName = QStringLiteral("law.dll");

namespace {
// Default of the key setting; banks written by earlier versions use this value.
// It is readable in the binary: a different key needs LAW_BANK_KEY.
constexpr char kDefaultKey[] = "O.lA8^4zPbI[]A4?Nij!hlCfGESC6/0gV0UJY,#m)7x(vtfMYfF:h";
static_assert(sizeof(kDefaultKey) - 1 == 53, "the bank key has 53 characters");
// Milliseconds a statement waits on a locked database before it reports busy; handed to
// sqlite3_busy_timeout for each connection.
constexpr int kBusyMs = 1000;

// A function-local static exists on first use, whatever order other files' statics are initialised
// in; it stays empty until SetErrorReporter installs a reporter.
SqliteHelper::ErrorReporter& reporter() {
    static SqliteHelper::ErrorReporter r;
    return r;
}

// Used only when a column has no declared type, such as an expression like count(*); any storage
// class not listed reads as text.
TSqliteTable::ColumnType typeFromStorage(int storageClass) {
    using T = TSqliteTable::ColumnType;
    switch (storageClass) {
    case SQLITE_INTEGER:
        return T::Integer;
    case SQLITE_FLOAT:
        return T::Real;
    case SQLITE_BLOB:
        return T::Blob;
    case SQLITE_NULL:
        return T::Null;
    default:
        return T::Text;
    }
}

// Finalizes the statement when the scope ends, including when RaiseError throws between prepare
// and the last step.
struct StmtGuard {
    sqlite3_stmt* stmt = nullptr;
    ~StmtGuard() {
        if (stmt)
            sqlite3_finalize(stmt);
    }
};

// Closes through CloseBank so that BankChanges is finished on every exit path, whether or not
// something was thrown.
struct DbGuard {
    sqlite3* db = nullptr;
    ~DbGuard() { SqliteHelper::CloseBank(db); }
};

// Returns a prepared statement or throws, and never returns null: a failing code and an OK code
// with no statement (SQL that is empty or only a comment) are both raised.
sqlite3_stmt* prepare(sqlite3* db, const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK)
        SqliteHelper::RaiseError(db, QStringLiteral("Error executing SQL"), sql);
    if (!stmt)
        SqliteHelper::RaiseError(db, QStringLiteral("Could not prepare SQL statement"), sql);
    return stmt;
}
} // namespace

class SqliteReader {
public:
    static std::unique_ptr<TSqliteTable> read(sqlite3* db, const QString& sql, const QVariantList& params = {}) {
        StmtGuard g;
        g.stmt = prepare(db, sql);
        RowCursor::bind(db, g.stmt, params, sql);
        auto table = std::make_unique<TSqliteTable>();
        const int cols = sqlite3_column_count(g.stmt);
        for (;;) {
            const int rc = sqlite3_step(g.stmt);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
                SqliteHelper::RaiseError(db, QStringLiteral("Could not retrieve data"), sql);
            // Names and types are fixed once, at the first row. The storage-class fallback
            // therefore sees only that row's value: an undeclared column that is NULL there gets
            // the type Null, and later rows read it as text. A query with no rows leaves the table
            // with no columns, which FieldIndex reports as an empty dataset.
            if (table->m_rows.isEmpty()) {
                for (int c = 0; c < cols; ++c) {
                    table->m_columns << QString::fromUtf8(sqlite3_column_name(g.stmt, c));
                    const char* declared = sqlite3_column_decltype(g.stmt, c);
                    table->m_types << (declared ? RowCursor::declaredType(declared)
                                                : typeFromStorage(sqlite3_column_type(g.stmt, c)));
                }
            }
            QVector<QVariant> row;
            row.reserve(cols);
            for (int c = 0; c < cols; ++c) {
                // NULL is tested cell by cell, so it yields a null QVariant whatever type the
                // column has.
                if (sqlite3_column_type(g.stmt, c) == SQLITE_NULL) {
                    row << QVariant();
                    continue;
                }
                // Conversion follows the column's type, not the cell's storage class: a text cell
                // in an Integer column is read through sqlite3_column_int64 and converted by
                // SQLite's rules.
                switch (table->m_types[c]) {
                case TSqliteTable::ColumnType::Integer:
                    row << QVariant(qint64(sqlite3_column_int64(g.stmt, c)));
                    break;
                case TSqliteTable::ColumnType::Real:
                    row << QVariant(sqlite3_column_double(g.stmt, c));
                    break;
                case TSqliteTable::ColumnType::Blob: {
                    const void* p = sqlite3_column_blob(g.stmt, c);
                    const int n = sqlite3_column_bytes(g.stmt, c);
                    row << QVariant(QByteArray(static_cast<const char*>(p), n));
                    break;
                }
                case TSqliteTable::ColumnType::Text:
                case TSqliteTable::ColumnType::Null: {
                    const auto* p = sqlite3_column_text(g.stmt, c);
                    const int n = sqlite3_column_bytes(g.stmt, c);
                    // The byte count is passed, so the text is read to its full length rather than
                    // up to the first zero byte.
                    row << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(p), n));
                    break;
                }
                }
            }
            table->m_rows << row;
        }
        return table;
    }
};

ESqliteException::ESqliteException(const QString& message, int code)
    : std::runtime_error(message.toStdString()), m_message(message), m_code(code) {}

// ---- result table -------------------------------------------------------------

void TSqliteTable::Next() {
    // Next stops at Eof, which is one past the last row; Previous below stops at row 0. Neither
    // ever leaves that range.
    if (!Eof())
        ++m_row;
}

void TSqliteTable::Previous() {
    if (m_row > 0)
        --m_row;
}

// Matching ignores case, and with duplicate names the first column wins; a table without rows
// throws before any name is compared.
int TSqliteTable::FieldIndex(const QString& name) const {
    if (m_rows.isEmpty())
        throw ESqliteException(QStringLiteral("Field ") + name + QStringLiteral(" Not found. Empty dataset"));
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    throw ESqliteException(QStringLiteral("Field not found in dataset: ") + name);
}

// Every field accessor goes through here, so reading at Eof or outside the columns throws instead
// of indexing past the stored rows.
const QVariant& TSqliteTable::cell(int column) const {
    if (Eof())
        throw ESqliteException(QStringLiteral("Table is at End of File"));
    if (column < 0 || column >= m_columns.size())
        throw ESqliteException(QStringLiteral("Field not found in dataset: ") + QString::number(column));
    return m_rows[m_row][column];
}

// Doubles get 15 significant digits, so 0.1 reads "0.1" and 2.0 reads "2"; integers print exactly,
// blobs are read as UTF-8, and a null or invalid value gives an empty string.
QString TSqliteTable::TextOf(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

QString TSqliteTable::FieldAsString(const QString& name) const {
    const int idx = FieldIndex(name);
    return TextOf(cell(idx));
}

QString TSqliteTable::FieldAsString(int column) const { return TextOf(cell(column)); }

// The check goes by the column's type, not the cell: a Text or Blob column throws even when it
// holds digits. A Real value is truncated toward zero (2.9 gives 2, -2.9 gives -2), and NULL gives
// 0.
qint64 TSqliteTable::FieldAsInteger(int column) const {
    const QVariant& v = cell(column);
    const ColumnType t = m_types.value(column, ColumnType::Null);
    if (t == ColumnType::Text || t == ColumnType::Blob)
        throw ESqliteException(QStringLiteral("Not an integer or numeric field"));
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Double)
        return qint64(v.toDouble());
    return v.toLongLong();
}

// A value that is not a blob becomes the UTF-8 of its TextOf form, so the integer 42 gives the
// bytes "42".
QByteArray TSqliteTable::FieldAsBlob(int column) const {
    const QVariant& v = cell(column);
    if (v.isNull())
        return QByteArray();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return TextOf(v).toUtf8();
}

bool TSqliteTable::FieldIsNull(int column) const { return cell(column).isNull(); }

// ---- operations -----------------------------------------------------------------

namespace SqliteHelper {

void SetErrorReporter(ErrorReporter r) { reporter() = std::move(r); }

// Without a reporter the message goes to stderr in the local 8-bit encoding.
void ReportError(const QString& message) {
    if (reporter())
        reporter()(message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// The numbers are SQLite's primary result codes; an extended code falls to the default text with
// the number quoted.
QString ErrorDescription(int code) {
    switch (code) {
    case 0: return QStringLiteral("Successful result");
    case 1: return QStringLiteral("SQL error or missing database");
    case 2: return QStringLiteral("Internal logic error in SQLite");
    case 3: return QStringLiteral("Access permission denied");
    case 4: return QStringLiteral("Callback routine requested an abort");
    case 5: return QStringLiteral("The database file is locked");
    case 6: return QStringLiteral("A table in the database is locked");
    case 7: return QStringLiteral("A malloc() failed");
    case 8: return QStringLiteral("Attempt to write a readonly database");
    case 9: return QStringLiteral("Operation terminated by sqlite3_interrupt()");
    case 10: return QStringLiteral("Some kind of disk I/O error occurred");
    case 11: return QStringLiteral("The database disk image is malformed");
    case 12: return QStringLiteral("Unknown opcode in sqlite3_file_control()");
    case 13: return QStringLiteral("Insertion failed because database is full");
    case 14: return QStringLiteral("Unable to open the database file");
    case 15: return QStringLiteral("Database lock protocol error");
    case 16: return QStringLiteral("Database is empty");
    case 17: return QStringLiteral("The database schema changed");
    case 18: return QStringLiteral("String or BLOB exceeds size limit");
    case 19: return QStringLiteral("Abort due to constraint violation");
    case 20: return QStringLiteral("Data type mismatch");
    case 21: return QStringLiteral("Library used incorrectly");
    case 22: return QStringLiteral("Uses OS features not supported on host");
    case 23: return QStringLiteral("Authorization denied");
    case 24: return QStringLiteral("Auxiliary database format error");
    case 25: return QStringLiteral("2nd parameter to sqlite3_bind out of range");
    case 26: return QStringLiteral("File opened that is not a database file");
    case 27: return QStringLiteral("Notifications from sqlite3_log()");
    case 28: return QStringLiteral("Warnings from sqlite3_log()");
    case 100: return QStringLiteral("sqlite3_step() has another row ready");
    case 101: return QStringLiteral("sqlite3_step() has finished executing");
    default: return QStringLiteral("Unknown SQLite Error Code \"%1\"").arg(code);
    }
}

// With no connection the code is taken as 0 and the message stays bare. Otherwise, for code 1 the
// text reads "Error executing SQL.\rError [1]: SQL error or missing database.\r", followed by the
// quoted SQL, ": " and the engine's message.
void RaiseError(sqlite3* db, const QString& message, const QString& sql) {
    const int code = db ? sqlite3_errcode(db) : 0;
    QString text = message;
    if (code != SQLITE_OK) {
        text += QStringLiteral(".\rError [%1]: %2.\r\"%3\": %4")
                    .arg(code)
                    .arg(ErrorDescription(code), sql, QString::fromUtf8(sqlite3_errmsg(db)));
    }
    throw ESqliteException(text, code);
}

// The variable is read on every call, and one that is set but empty falls back to the default.
// Taking sizeof minus one drops the terminating zero, so the key is the 53 characters checked
// above.
QByteArray BankKey() {
    const QByteArray fromEnv = qgetenv(BankCipher::kKeyEnvVar);
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QByteArray(kDefaultKey, int(sizeof(kDefaultKey) - 1));
}

const int kOpenOneThread = SQLITE_OPEN_NOMUTEX;

sqlite3* OpenBank() { return OpenBankAt(DbFilePath(kBankFileName)); }

// READWRITE together with CREATE means a missing file is created as a new, empty database rather
// than failing.
sqlite3* OpenBankAt(const QString& path, int extraFlags) {
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | extraFlags, nullptr);
    // sqlite3_open_v2 can hand back a handle even when it fails; that handle supplies the message
    // and is closed before the throw, which carries the open code.
    if (rc != SQLITE_OK) {
        QString why = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("unknown error");
        if (db)
            sqlite3_close(db);
        throw ESqliteException(QStringLiteral("Failed to open database \"%1\" : %2").arg(path, why), rc);
    }
    // The key is set right after opening, before any statement reads the file.
    const QByteArray key = BankKey();
    if (sqlite3_key(db, key.constData(), int(key.size())) != SQLITE_OK) {
        // The guard is destroyed during unwinding, after RaiseError has built its text from this
        // connection, so the message is read before the close.
        DbGuard g{db};
        RaiseError(db, QStringLiteral("Cannot encrypt database"), QString());
    }
    // Cipher parameters are per connection; they never touch the file by themselves.
    if (sqlite3_exec(db, BankCipher::kPragmas, nullptr, nullptr, nullptr) != SQLITE_OK) {
        DbGuard g{db};
        RaiseError(db, QStringLiteral("Cannot encrypt database"), QString());
    }
    // A search index may be read on a worker thread: a write waits the few
    // milliseconds one of its statements takes instead of failing at once.
    sqlite3_busy_timeout(db, kBusyMs);
    // Paired with BankChanges::Finish in CloseBank.
    BankChanges::Watch(db);
    return db;
}

// A null handle is ignored; sqlite3_close_v2 defers the actual close while statements of the
// connection remain unfinalized.
void CloseBank(sqlite3* db) {
    if (db) {
        BankChanges::Finish(db);
        sqlite3_close_v2(db);
    }
}

} // namespace SqliteHelper

QString DbFilePath(const QString& fileName) {
    // The bank chosen at start (working directory, user data folder or --bank).
    if (!AppPaths::BankFile().isEmpty())
        return AppPaths::BankFile();
    return QDir::currentPath() + QLatin1Char('/') + fileName;
}

// The guard closes the connection even when the read throws; the exception itself still reaches
// the caller.
std::unique_ptr<TSqliteTable> QueryTable(const QString& sql) {
    DbGuard g{SqliteHelper::OpenBank()};
    return SqliteReader::read(g.db, sql);
}

std::unique_ptr<TSqliteTable> QueryTable(const QString& sql, const QVariantList& params) {
    DbGuard g{SqliteHelper::OpenBank()};
    return SqliteReader::read(g.db, sql, params);
}

std::unique_ptr<TSqliteTable> SqliteHelper::Query(sqlite3* db, const QString& sql, const QVariantList& params) {
    return SqliteReader::read(db, sql, params);
}

// The statement is stepped once and SQLITE_ROW counts as success here, unlike in ExecSql; a
// statement that yields rows has only its first row computed.
int SqliteHelper::Exec(sqlite3* db, const QString& sql, const QVariantList& params) {
    StmtGuard s;
    s.stmt = prepare(db, sql);
    RowCursor::bind(db, s.stmt, params, sql);
    const int rc = sqlite3_step(s.stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        sqlite3_reset(s.stmt);
        SqliteHelper::RaiseError(db, QStringLiteral("Error executing SQL statement"), sql);
    }
    // This is the count SQLite keeps for the connection's most recent INSERT, UPDATE or DELETE.
    return sqlite3_changes(db);
}

bool ExecSql(const QString& sql) { return ExecSql(sql, {}); }

bool ExecSql(const QString& sql, const QVariantList& params) {
    // The connection is opened outside the try, so a failure to open still propagates as
    // ESqliteException. Only failures to prepare, bind or step are reported and turned into false.
    DbGuard g{SqliteHelper::OpenBank()};
    try {
        StmtGuard s;
        s.stmt = prepare(g.db, sql);
        RowCursor::bind(g.db, s.stmt, params, sql);
        const int rc = sqlite3_step(s.stmt);
        // Only SQLITE_DONE is accepted, so a statement that yields a row is reported as a failure.
        if (rc != SQLITE_DONE) {
            sqlite3_reset(s.stmt);
            SqliteHelper::RaiseError(g.db, QStringLiteral("Error executing SQL statement"), sql);
        }
    } catch (const ESqliteException& e) {
        SqliteHelper::ReportError(e.message());
        return false;
    }
    return true;
}

bool TableExists(const QString& name) {
    // count(*) gives one integer row, which TextOf prints as "1" exactly when a table of that name
    // exists.
    return QueryTable(QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = ?"), {name})
               ->FieldAsString(0) == QLatin1String("1");
}

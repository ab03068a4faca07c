#include "bank/BankBackups.h"

#include "bank/SqliteHelper.h"
#include "settings/AppPaths.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#include <unistd.h>

namespace BankBackups {

namespace {
QString& folderOverride() {
    static QString folder;
    return folder;
}

const QString kSuffix = QStringLiteral(".dll");
const QString kReasonSuffix = QStringLiteral(".txt");
const QString kStamp = QStringLiteral("yyyyMMdd-hhmmss-zzz");

QString reasonFileOf(const QString& backup) {
    return backup.left(backup.size() - kSuffix.size()) + kReasonSuffix;
}

// Copies every page of from into to with the engine's online backup; both are
// open with the bank's key, so the pages stay encrypted alike.
void copyPages(sqlite3* from, sqlite3* to, const QString& failure) {
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    if (!b)
        throw Failed(failure + QString::fromUtf8(sqlite3_errmsg(to)));
    int rc = SQLITE_OK;
    // Each step waits for another writer through the connections' busy time; a
    // lock held far longer ends the copy instead of waiting for ever.
    int tries = 0;
    do
        rc = sqlite3_backup_step(b, -1);
    while ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && ++tries < 20);
    const int finish = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE || finish != SQLITE_OK)
        throw Failed(failure + QString::fromUtf8(sqlite3_errstr(rc != SQLITE_DONE ? rc : finish)));
}

// A byte copy of the bank file, flushed to the disk.
void copyFile(const QString& from, const QString& to, const QString& failure) {
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly))
        throw Failed(failure + QStringLiteral("无法读取题库文件"));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Failed(failure + QStringLiteral("无法写入备份文件"));
    QByteArray chunk;
    for (;;) {
        chunk = in.read(1 << 20);
        if (chunk.isEmpty())
            break;
        if (out.write(chunk) != chunk.size())
            throw Failed(failure + QStringLiteral("无法写入备份文件（磁盘已满？）"));
    }
    if (in.error() != QFileDevice::NoError)
        throw Failed(failure + QStringLiteral("无法读取题库文件"));
    if (!out.flush() || ::fsync(out.handle()) != 0)
        throw Failed(failure + QStringLiteral("无法写入备份文件（磁盘已满？）"));
}

// What the check compares: every table with its number of rows (the largest
// rowid for the big question tables reads a page, not the table).
QString fingerprint(sqlite3* db) {
    QString out;
    auto tables =
        SqliteHelper::Query(db, QStringLiteral("select name from sqlite_master where type = 'table' "
                                               "order by name"));
    for (; !tables->Eof(); tables->Next()) {
        const QString name = tables->FieldAsString(0);
        QString quoted = name;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        auto n =
            SqliteHelper::Query(db, QStringLiteral("select ifnull(max(rowid), 0) from \"%1\"").arg(quoted));
        out += name + QLatin1Char('=') + n->FieldAsString(0) + QLatin1Char(';');
    }
    return out;
}

QString bankPathOr(const QString& path) {
    return path.isEmpty() ? DbFilePath(kBankFileName) : path;
}
} // namespace

QString Folder() {
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QDir(AppPaths::UserDataDir()).filePath(QStringLiteral("backups"));
}

void SetFolder(const QString& folder) {
    folderOverride() = folder;
}

Backup Make(const QString& reason, int kept) {
    return MakeOf(DbFilePath(kBankFileName), reason, kept);
}

Backup MakeOf(const QString& bankPath, const QString& reason, int kept) {
    const QString failure = QStringLiteral("无法备份题库（%1）：").arg(QDir::toNativeSeparators(Folder()));
    if (!QDir().mkpath(Folder()))
        throw Failed(failure + QStringLiteral("无法创建文件夹"));
    Backup backup;
    backup.at = QDateTime::currentDateTime();
    backup.reason = reason;
    const QDir dir(Folder());
    QString base = backup.at.toString(kStamp);
    for (int n = 2; QFile::exists(dir.filePath(base + kSuffix)); ++n)
        base = backup.at.toString(kStamp) + QStringLiteral("-%1").arg(n);
    backup.path = dir.filePath(base + kSuffix);
    const QString partial = backup.path + QStringLiteral(".part");
    QFile::remove(partial);
    try {
        QString expected;
        {
            SqliteHelper::BankConnection from(bankPath);
            // One read transaction on the source: the fingerprint and the pages are of
            // the same moment, and no other program commits until the copy is made.
            SqliteHelper::Query(from.db, QStringLiteral("begin"));
            expected = fingerprint(from.db);
            const bool wal = SqliteHelper::Query(from.db, QStringLiteral("pragma journal_mode"))
                                 ->FieldAsString(0)
                                 .compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
            if (!wal) {
                // With a rollback journal the file is the whole bank while the read lock
                // is held: its bytes are the copy, encrypted with the bank's key as they
                // are. The engine's backup decrypts and encrypts every page again, which
                // costs several times as much for nothing gained.
                copyFile(bankPath, partial, failure);
            } else {
                // In WAL mode committed pages may still be in the -wal file: the engine copies.
                SqliteHelper::BankConnection to(partial);
                // A file of its own that only counts once it is renamed: no journal needed.
                SqliteHelper::Query(to.db, QStringLiteral("pragma journal_mode = off"));
                copyPages(from.db, to.db, failure);
            }
            SqliteHelper::Query(from.db, QStringLiteral("commit"));
        }
        {
            SqliteHelper::BankConnection check(partial);
            if (fingerprint(check.db) != expected)
                throw Failed(failure + QStringLiteral("备份与题库的内容不一致"));
        }
        QFile reasonFile(reasonFileOf(backup.path));
        if (!reasonFile.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            reasonFile.write(reason.toUtf8()) != reason.toUtf8().size() || !reasonFile.flush())
            throw Failed(failure + QStringLiteral("无法写入说明文件"));
        reasonFile.close();
        if (!QFile::rename(partial, backup.path))
            throw Failed(failure + QStringLiteral("无法写入备份文件"));
    } catch (const ESqliteException& e) {
        QFile::remove(partial);
        QFile::remove(reasonFileOf(backup.path));
        throw Failed(failure + e.message());
    } catch (...) {
        QFile::remove(partial);
        QFile::remove(reasonFileOf(backup.path));
        throw;
    }
    // The newest kept: a rotation that fails leaves one copy too many, never too few.
    const QVector<Backup> all = List();
    for (int i = kept; i < all.size(); ++i) {
        QFile::remove(all[i].path);
        QFile::remove(reasonFileOf(all[i].path));
    }
    return backup;
}

QVector<Backup> List() {
    QVector<Backup> out;
    const QDir dir(Folder());
    for (const QFileInfo& file :
         dir.entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Name)) {
        Backup b;
        b.path = file.absoluteFilePath();
        b.at = QDateTime::fromString(file.completeBaseName().left(kStamp.size()), kStamp);
        if (!b.at.isValid())
            continue; // not one of ours
        QFile reason(reasonFileOf(b.path));
        if (reason.open(QIODevice::ReadOnly))
            b.reason = QString::fromUtf8(reason.read(4096));
        out << b;
    }
    std::sort(out.begin(), out.end(),
              [](const Backup& a, const Backup& b) { return a.at != b.at ? a.at > b.at : a.path > b.path; });
    return out;
}

void Restore(const Backup& backup, const QString& bankPath) {
    const QString failure = QStringLiteral("无法从备份恢复题库：");
    if (!QFileInfo(backup.path).isFile())
        throw Failed(failure + QStringLiteral("备份文件不存在"));
    try {
        SqliteHelper::BankConnection from(backup.path);
        const QString expected = fingerprint(from.db); // also: it opens with the key
        SqliteHelper::BankConnection to(bankPathOr(bankPath));
        copyPages(from.db, to.db, failure);
        if (fingerprint(to.db) != expected)
            throw Failed(failure + QStringLiteral("恢复后的题库与备份不一致"));
    } catch (const ESqliteException& e) {
        throw Failed(failure + e.message());
    }
}

} // namespace BankBackups

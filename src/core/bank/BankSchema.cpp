/*
 * Builds the bank's schema as SQL text and creates an empty bank from it. CreateStatements gives
 * every table and index in creation order, and CreateEmptyBank runs them through Exec inside one
 * transaction on a connection from SqliteHelper. The other functions are small checks and lookups
 * that forward to Vocabulary or count schema rows.
 */
#include "bank/BankSchema.h"

#include "bank/SqliteHelper.h"
#include "bank/Vocabulary.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QFile>
#include <QRegularExpression>

namespace BankSchema {

QString SubjectName(int subject) { return Vocabulary::subjectName(subject); }

QStringList CreateStatements() {
    QStringList s;
    // Each subject number 1..4 gets a paper table, three question tables (each with an index on
    // PaperID) and a case topic table, so the loop adds eight statements per subject.
    for (int n = 1; n <= 4; ++n) {
        const QString N = QString::number(n);
        s << QStringLiteral("create table tb_Paper%1 (id INTEGER PRIMARY KEY AUTOINCREMENT, Title TEXT, "
                            "isReal INTEGER DEFAULT 0, isShow INTEGER DEFAULT 1)")
                 .arg(N);
        for (const char* kind : {"Single", "Multi", "CaseItem"}) {
            const QString t = QStringLiteral("tb_%1%2").arg(QLatin1String(kind), N);
            s << QStringLiteral("create table %1 (id INTEGER PRIMARY KEY AUTOINCREMENT, PaperID INTEGER, "
                                "Topic TEXT, OpA TEXT, OpB TEXT, OpC TEXT, OpD TEXT, OpE TEXT, Answer TEXT, "
                                "Analysis TEXT, tbName TEXT, TopicID INTEGER DEFAULT 0, "
                                "isWrong INTEGER DEFAULT 0, WrongTimes INTEGER DEFAULT 0, Score NUMERIC, "
                                "PicName TEXT DEFAULT '')")
                     .arg(t);
            s << QStringLiteral("create index ix_%1_PaperID on %1 (PaperID)").arg(t);
        }
        s << QStringLiteral("create table tb_CaseTopic%1 (ID INTEGER PRIMARY KEY AUTOINCREMENT, Article TEXT, "
                            "PicName TEXT DEFAULT '')")
                 .arg(N);
    }
    // The picture, picture-index and exam-result statements are shared by all subjects and come
    // once, after the four subjects' tables.
    s << QStringLiteral("create table tb_Pic (id INTEGER PRIMARY KEY AUTOINCREMENT, PicName TEXT, Pic BLOB)");
    s << QStringLiteral("create index ix_tb_Pic_PicName on tb_Pic (PicName)");
    s << QStringLiteral("create table tb_ExamResult (ID INTEGER PRIMARY KEY AUTOINCREMENT, Km TEXT, "
                        "TestType TEXT, TopicCount INTEGER, AnswerRight INTEGER, AnswerWrong INTEGER, "
                        "AccuracyRate REAL, CreateDate TEXT)");
    return s;
}

const QStringList& QuestionTables() { return Vocabulary::questionTables(); }

bool IsQuestionTable(const QString& name) { return Vocabulary::isQuestionTable(name); }

bool IsWholeNumber(const QString& text) {
    // \A and \z anchor the whole string, so "-42" matches but " 42", "1e3" and "" do not; at most
    // 18 digits always fits a qint64, whose limit has 19.
    static const QRegularExpression re(QStringLiteral("\\A-?[0-9]{1,18}\\z"));
    return re.match(text).hasMatch();
}

void Exec(sqlite3* db, const QString& sql) {
    char* err = nullptr;
    // The message exec allocates is freed here; the thrown error is built by RaiseError from the
    // connection and the statement.
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        sqlite3_free(err);
        SqliteHelper::RaiseError(db, QStringLiteral("Error executing SQL statement"), sql);
    }
}

qint64 TableCount(const QString& path) {
    SqliteHelper::BankConnection bank(path);
    // Every row of sqlite_master is counted, whatever its type, and an empty result gives 0.
    const auto tables = SqliteHelper::Query(bank.db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    return tables->RowCount() > 0 ? tables->FieldAsInteger(0) : 0;
}

bool CreateEmptyBank(const QString& path, bool overwrite, QString* error) {
    if (QFile::exists(path)) {
        if (!overwrite) {
            if (error)
                *error = QStringLiteral("%1 already exists (use --force to overwrite)").arg(path);
            return false;
        }
        // An existing file is removed before the new bank is opened, so with overwrite set the old
        // bank is already gone if creating the new one then fails.
        if (!QFile::remove(path)) {
            if (error)
                *error = QStringLiteral("cannot remove %1").arg(path);
            return false;
        }
    }
    sqlite3* db = nullptr;
    try {
        db = SqliteHelper::OpenBankAt(path);
        // All tables are created in one transaction: a failing statement throws before the commit.
        Exec(db, QStringLiteral("begin"));
        for (const QString& st : CreateStatements())
            Exec(db, st);
        Exec(db, QStringLiteral("commit"));
    } catch (const ESqliteException& e) {
        SqliteHelper::CloseBank(db);
        if (error)
            *error = e.message().replace(QLatin1Char('\r'), QLatin1Char(' '));
        return false;
    }
    SqliteHelper::CloseBank(db);
    return true;
}

} // namespace BankSchema

// Cost of one bank access as the program pays it: open, key, one statement, close.
// Prints, for a generated bank of 9,000 questions, the median milliseconds of
//   query_encrypted_ms  one question row through QueryTable
//   query_plain_ms      the same query on an unencrypted copy, plain SQLite
//   exec_update_ms      one ExecSql update of a question's wrong-question flag
//   query_ratio         query_encrypted_ms / query_plain_ms
#include "BankBuilder.h"
#include "bank/SqliteHelper.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
// Passed to BankBuilder::BuildGeneratedBank as the paper count for each subject of the generated
// bank.
constexpr int kPapersPerSubject = 25;
// Kept even, so medianMs can take the mean of the two middle samples, elements 99 and 100 of the
// sorted 200.
constexpr int kRuns = 200;
// Untimed calls made before measuring, so the first open and the first page reads do not count
// among the samples.
constexpr int kWarmUp = 10;

// The question display's query: all columns of one question with its picture.
QString questionQuery(int id) {
    return QStringLiteral("select a.*, b.Pic from tb_Single1 a left outer join tb_Pic b on a.PicName = b.PicName "
                          "where a.id = ") +
           QString::number(id);
}

// Calls run with 0 to kWarmUp-1 untimed, then with 0 to kRuns-1, timing each call on its own in
// nanoseconds and converting to milliseconds. The warm-up indices are used again by the timed
// loop, so its first ten ids are already read once. The samples are sorted and the two middle ones
// averaged.
double medianMs(const std::function<void(int)>& run) {
    for (int i = 0; i < kWarmUp; ++i)
        run(i);
    QVector<double> ms;
    ms.reserve(kRuns);
    QElapsedTimer t;
    for (int i = 0; i < kRuns; ++i) {
        t.start();
        run(i);
        ms << double(t.nsecsElapsed()) / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    return (ms[kRuns / 2 - 1] + ms[kRuns / 2]) / 2;
}

// The same work as QueryTable without a key: open, read every value, close.
int plainQuery(const QByteArray& path, const QString& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.constData(), &db) != SQLITE_OK) {
        // sqlite3_open can leave a handle even when it fails, so it is closed on this path too.
        sqlite3_close(db);
        return -1;
    }
    sqlite3_stmt* st = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    int rows = -1;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st, nullptr) == SQLITE_OK) {
        rows = 0;
        QVector<QVector<QVariant>> copy;
        const int cols = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QVector<QVariant> row;
            for (int c = 0; c < cols; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: row << QVariant(qint64(sqlite3_column_int64(st, c))); break;
                case SQLITE_FLOAT: row << QVariant(sqlite3_column_double(st, c)); break;
                case SQLITE_NULL: row << QVariant(); break;
                // Text and blob columns both land here and are read as UTF-8 text;
                // sqlite3_column_text is called before sqlite3_column_bytes so that the byte count
                // matches the text returned.
                default:
                    row << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                      sqlite3_column_bytes(st, c)));
                }
            }
            copy << row;
            ++rows;
        }
    }
    // Also reached when prepare failed and st is still null, which sqlite3_finalize accepts.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// Opens the encrypted bank through SqliteHelper, attaches plainPath with an empty key and copies
// the whole bank into it with sqlcipher_export, all in one sqlite3_exec batch. Returns false after
// printing SQLite's message.
bool exportPlain(const QString& bankPath, const QString& plainPath) {
    sqlite3* db = SqliteHelper::OpenBankAt(bankPath);
    const QString sql = QStringLiteral("ATTACH DATABASE '") + plainPath +
                        QStringLiteral("' AS plaintext KEY ''; SELECT sqlcipher_export('plaintext'); "
                                       "DETACH DATABASE plaintext;");
    char* err = nullptr;
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "bench_query: export failed: %s\n", err ? err : "?");
    // err is null after a successful batch; sqlite3_free accepts null.
    sqlite3_free(err);
    SqliteHelper::CloseBank(db);
    return ok;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // The temporary directory becomes the working directory before DbFilePath is asked for the
    // bank's path.
    QDir::setCurrent(dir.path());
    const QString bankPath = DbFilePath(kBankFileName);
    const QString plainPath = QDir(dir.path()).filePath(QStringLiteral("plain.db"));
    QString error;
    if (!BankBuilder::BuildGeneratedBank(bankPath, kPapersPerSubject, true, &error)) {
        std::fprintf(stderr, "bench_query: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    if (!exportPlain(bankPath, plainPath))
        return 1;

    // QueryTable and ExecSql report failures as ESqliteException; any one of them ends the run
    // with exit code 1.
    try {
        int questions = 0;
        // Three kinds by four subjects: twelve tables, tb_Single1 to tb_CaseItem4, whose row
        // counts are summed into the printed question total.
        for (const char* kind : {"tb_Single", "tb_Multi", "tb_CaseItem"})
            for (int subject = 1; subject <= 4; ++subject)
                questions += int(QueryTable(QStringLiteral("select count(*) from ") + QLatin1String(kind) +
                                            QString::number(subject))
                                     ->FieldAsInteger(0));
        // Ids are drawn from 1 to max(id), so every id in that range is expected to exist; an id
        // without a row is counted in badRows.
        const int singles = int(QueryTable(QStringLiteral("select max(id) from tb_Single1"))->FieldAsInteger(0));
        std::printf("bank_questions: %d\n", questions);

        // Ids spread over the table so that no single page stays hot by luck.
        auto idOf = [singles](int i) { return 1 + (i * 37) % singles; };
        // Shared by all three measurements, warm-up calls included; any nonzero count makes the
        // run fail instead of printing timings.
        int badRows = 0;
        const double encrypted = medianMs([&](int i) {
            if (QueryTable(questionQuery(idOf(i)))->RowCount() != 1)
                ++badRows;
        });
        const QByteArray plain = plainPath.toUtf8();
        const double unencrypted = medianMs([&](int i) {
            if (plainQuery(plain, questionQuery(idOf(i))) != 1)
                ++badRows;
        });
        // i % 2 alternates the flag between 0 and 1, so consecutive runs really change the row
        // instead of writing the value it already holds.
        const double update = medianMs([&](int i) {
            if (!ExecSql(QStringLiteral("update tb_Single1 set isWrong = ") + QString::number(i % 2) +
                         QStringLiteral(" where id = ") + QString::number(idOf(i))))
                ++badRows;
        });
        if (badRows > 0) {
            std::fprintf(stderr, "bench_query: %d runs did not read or write one row\n", badRows);
            return 1;
        }
        std::printf("query_encrypted_ms: %.3f\n", encrypted);
        std::printf("query_plain_ms: %.3f\n", unencrypted);
        std::printf("exec_update_ms: %.3f\n", update);
        // A ratio of 1.50, for example, means one encrypted query costs half again as much as the
        // same query on the plain copy.
        std::printf("query_ratio: %.2f\n", encrypted / unencrypted);
    } catch (const ESqliteException& e) {
        std::fprintf(stderr, "bench_query: %s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

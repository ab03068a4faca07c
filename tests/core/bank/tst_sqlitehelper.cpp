// The access layer against real encrypted bank files: value forms, the result
// table, every message of the layer, and files it must not touch.
#include "support/TestBank.h"
#include "support/TestMain.h"

#include "bank/BankSchema.h"
#include "bank/SqliteHelper.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>

#include <functional>
#include <memory>

namespace {
// An empty array when the file cannot be opened, so an empty file and a missing one look the same.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The QVERIFY and QCOMPARE inside return from this helper only; the caller continues even after a
// recorded failure.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// The message the layer raised for a call, or a null string when it raised none.
QString raisedBy(const std::function<void()>& call) {
    // Only ESqliteException is caught; any other exception leaves this helper and reaches the
    // test.
    try {
        call();
    } catch (const ESqliteException& e) {
        return e.message();
    }
    // A null string, not an empty one, so a message that is empty can still be told from no
    // message.
    return QString();
}

// The suffix the layer appends when the engine reports an error code.
QString suffix(int code, const QString& description, const QString& sql, const QString& engineMessage) {
    // For suffix(1, "SQL error or missing database", "selec 1", "near \"selec\": syntax error")
    // this gives .\rError [1]: SQL error or missing database.\r"selec 1": near "selec": syntax
    // error, with carriage returns between the parts.
    return QStringLiteral(".\rError [") + QString::number(code) + QStringLiteral("]: ") + description +
           QStringLiteral(".\r\"") + sql + QStringLiteral("\": ") + engineMessage;
}

// One column for each declared type the layer may treat differently; u has no declared type at
// all.
const char* kTypedTable = "create table tv (i INTEGER, n NUMERIC, r REAL, f FLOAT, d DOUBLE, bo BOOLEAN, "
                          "s TEXT, v VARCHAR(20), b BLOB, u)";

// Restores the key setting whatever a test did with it.
struct KeyGuard {
    // Both members are filled when the guard is made, so the destructor puts back the setting as
    // it was at that moment.
    QByteArray old = qgetenv("LAW_BANK_KEY");
    // Kept apart from the value so a variable that was set but empty is restored as set, not
    // removed.
    bool had = qEnvironmentVariableIsSet("LAW_BANK_KEY");
    ~KeyGuard() {
        if (had)
            qputenv("LAW_BANK_KEY", old);
        else
            qunsetenv("LAW_BANK_KEY");
    }
};
} // namespace

// Tests of the access layer: QueryTable's result table and its reads, ExecSql and its message box,
// DbFilePath, and how the layer behaves on foreign or missing bank files.
class TestSqliteHelper : public QObject {
    Q_OBJECT
private slots:
    // A fresh bank file for every test function and data row.
    void init() { bank = std::make_unique<TestBank>(); }
    void cleanup() { bank.reset(); }

    // Each row: statements preparing the data, a query, and per result row its
    // cells as text joined by "|".
    void valueText_data() {
        // setup may hold several statements separated by semicolons; an empty setup runs nothing.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("rows");
        const QString t = QString::fromLatin1(kTypedTable) + QStringLiteral(";");
        QTest::newRow("INTEGER negative") << t + "insert into tv (i) values (-42)" << "select i from tv"
                                          << QStringList{"-42"};
        // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the exact text shows the
        // value is read as an integer.
        QTest::newRow("INTEGER beyond double precision")
            << t + "insert into tv (i) values (9007199254740993)" << "select i from tv"
            << QStringList{"9007199254740993"};
        QTest::newRow("BOOLEAN") << t + "insert into tv (bo) values (1)" << "select bo from tv" << QStringList{"1"};
        QTest::newRow("NUMERIC whole") << t + "insert into tv (n) values (1)" << "select n from tv"
                                       << QStringList{"1"};
        QTest::newRow("NUMERIC half") << t + "insert into tv (n) values (0.5)" << "select n from tv"
                                      << QStringList{"0.5"};
        // 3/7 comes back with 15 significant digits.
        QTest::newRow("REAL 15 digits") << t + "insert into tv (r) values (3.0/7)" << "select r from tv"
                                        << QStringList{"0.428571428571429"};
        // 0.1 + 0.2 is not exactly 0.3 as a double, but printed at 15 significant digits it reads
        // "0.3".
        QTest::newRow("REAL sum shortest") << t + "insert into tv (r) values (0.1 + 0.2)" << "select r from tv"
                                           << QStringList{"0.3"};
        // The engine's own text of these would be "40.0".
        QTest::newRow("REAL whole") << t + "insert into tv (r) values (40)" << "select r from tv"
                                    << QStringList{"40"};
        QTest::newRow("FLOAT whole") << t + "insert into tv (f) values (40)" << "select f from tv"
                                     << QStringList{"40"};
        QTest::newRow("DOUBLE whole") << t + "insert into tv (d) values (-3)" << "select d from tv"
                                      << QStringList{"-3"};
        QTest::newRow("declared type in lower case") << "create table lc (x real); insert into lc values (2)"
                                                     << "select x from lc" << QStringList{"2"};
        QTest::newRow("TEXT unchanged") << t + "insert into tv (s) values (' 007 ')" << "select s from tv"
                                        << QStringList{" 007 "};
        QTest::newRow("other declared type is text")
            << t + "insert into tv (v) values ('中文 ok')" << "select v from tv" << QStringList{"中文 ok"};
        QTest::newRow("BLOB as UTF-8") << t + "insert into tv (b) values (cast('法律' as blob))"
                                       << "select b from tv" << QStringList{"法律"};
        // Ten NULL cells come back as ten empty strings, joined by nine separators.
        QTest::newRow("NULL in every type") << t + "insert into tv (i) values (null)"
                                            << "select i, n, r, f, d, bo, s, v, b, u from tv"
                                            << QStringList{"|||||||||"};
        QTest::newRow("max() over integers") << t + "insert into tv (i) values (3); insert into tv (i) values (11)"
                                             << "select max(i) from tv" << QStringList{"11"};
        QTest::newRow("count(*)") << t + "insert into tv (i) values (3); insert into tv (i) values (4)"
                                  << "select Count(*) from tv" << QStringList{"2"};
        // max over no rows still gives one row, whose cell reads as empty.
        QTest::newRow("max() over an empty table") << t << "select max(i) from tv" << QStringList{""};
        // In SQLite a start of 0 lies before the first character, so a length of 20 yields 19
        // characters: the timestamp without its fraction.
        QTest::newRow("substr of text") << t + "insert into tv (s) values ('2015-03-08 14:05:09.123')"
                                        << "select substr(s,0,20) from tv" << QStringList{"2015-03-08 14:05:09"};
        // Columns without a declared type keep the storage class of their first row.
        QTest::newRow("expression: real first") << QString() << "select 0.5 union all select 3"
                                                << QStringList{"0.5", "3"};
        // The column is read as integer, following its first row, so 0.5 comes back as "0".
        QTest::newRow("expression: integer first") << QString() << "select 3 union all select 0.5"
                                                   << QStringList{"3", "0"};
        // A column read as text keeps 0.25 as written.
        QTest::newRow("expression: text first") << QString() << "select 'x' union all select 0.25"
                                                << QStringList{"x", "0.25"};
        QTest::newRow("expression: real 40") << QString() << "select 40.0" << QStringList{"40"};
        QTest::newRow("untyped column: real first")
            << t + "insert into tv (u) values (1.5); insert into tv (u) values (2)" << "select u from tv"
            << QStringList{"1.5", "2"};
        // As with expressions, the first row's integer value makes 1.5 read as "1".
        QTest::newRow("untyped column: integer first")
            << t + "insert into tv (u) values (2); insert into tv (u) values (1.5)" << "select u from tv"
            << QStringList{"2", "1"};
        // The doubled quote in the literal is stored as one quote; i * 2 is computed in the query.
        QTest::newRow("several columns") << t + "insert into tv (i, r, s) values (1, 0.25, 'a''b')"
                                         << "select i, r, s, i * 2 from tv" << QStringList{"1|0.25|a'b|2"};
    }
    void valueText() {
        QFETCH(QString, setup);
        QFETCH(QString, query);
        QFETCH(QStringList, rows);
        // Expression rows have no setup and query no table.
        if (!setup.isEmpty())
            bank->exec(setup);
        const auto table = QueryTable(query);
        // RowCount must match before the cursor is walked, so a short or long result fails here.
        QCOMPARE(table->RowCount(), rows.size());
        QStringList got;
        // Walks the cursor from the first row with Next until Eof.
        for (; !table->Eof(); table->Next()) {
            QStringList cells;
            for (int c = 0; c < table->ColCount(); ++c)
                cells << table->FieldAsString(c);
            got << cells.join(QLatin1Char('|'));
        }
        QCOMPARE(got, rows);
    }

    void scoreOfStoredQuestions_data() {
        // score is what the fixture stores; text is what FieldAsString must return.
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("text");
        QTest::newRow("single choice") << "1" << "1";
        QTest::newRow("multiple choice") << "2" << "2";
        QTest::newRow("half") << "0.5" << "0.5";
        // The fixture binds every score as text, as an author's cell is.
        QTest::newRow("as text") << "1.50" << "1.5";
    }
    void scoreOfStoredQuestions() {
        QFETCH(QString, score);
        QFETCH(QString, text);
        const int paper = bank->addPaper(1, QStringLiteral("2004综合法律知识真题"));
        // The question gets no options; only the score matters here.
        const int id = bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("题"), {}, "A", score);
        const auto t = QueryTable(QStringLiteral("select Score from tb_Single1 where id = ") + QString::number(id));
        QCOMPARE(t->FieldAsString(QStringLiteral("Score")), text);
    }

    void integerAndBlobReads() {
        // The second row is NULL in every column, for the NULL reads after Next.
        bank->exec(QString::fromLatin1(kTypedTable) +
                   QStringLiteral("; insert into tv (i, r, s, b) values (-7, 2.75, 'abc', x'00ff10'); "
                                  "insert into tv (i) values (null)"));
        const auto t = QueryTable(QStringLiteral("select i, r, s, b from tv order by rowid"));
        // Columns are read by their position in the select list, not by name.
        QCOMPARE(t->FieldAsInteger(0), qint64(-7));
        QCOMPARE(t->FieldAsInteger(1), qint64(2)); // a real column reads as its whole part
        QCOMPARE(t->FieldAsBlob(3), QByteArray::fromHex("00ff10"));
        // A blob column with bytes is not null.
        QVERIFY(!t->FieldIsNull(3));
        t->Next();
        // A NULL integer reads as 0, so FieldIsNull is what tells it from a stored 0.
        QCOMPARE(t->FieldAsInteger(0), qint64(0)); // NULL
        QVERIFY(t->FieldIsNull(0));
        // A NULL blob gives a null array and its text form is empty.
        QVERIFY(t->FieldAsBlob(3).isNull());
        QVERIFY(t->FieldAsString(3).isEmpty());
    }

    void cursor() {
        // Rows a and b are inserted in that order and read back ordered by id.
        bank->exec(QStringLiteral("insert into tb_Paper1 (Title, isReal) values ('a', 1); "
                                  "insert into tb_Paper1 (Title, isReal) values ('b', 0)"));
        const auto t = QueryTable(QStringLiteral("select id, Title, isReal from tb_Paper1 order by id"));
        QCOMPARE(t->RowCount(), 2);
        QCOMPARE(t->ColCount(), 3);
        // Columns returns the names as written in the select list.
        QCOMPARE(t->Columns(), (QStringList{"id", "Title", "isReal"}));
        // Previous on the first row leaves the cursor where it is.
        t->Previous(); // nothing before row 0
        QCOMPARE(t->FieldAsString(1), QStringLiteral("a"));
        t->Next();
        // Field names are matched regardless of case: title finds Title.
        QCOMPARE(t->FieldAsString(QStringLiteral("title")), QStringLiteral("b"));
        QVERIFY(!t->Eof());
        t->Next();
        QVERIFY(t->Eof());
        // Next at the end leaves the cursor at Eof.
        t->Next(); // nothing past the end
        QVERIFY(t->Eof());
        // Previous from Eof returns to the last row.
        t->Previous();
        QCOMPARE(t->FieldAsString(QStringLiteral("TITLE")), QStringLiteral("b"));
    }

    // An empty result has no rows and is at Eof at once.
    void emptyResult() {
        const auto t = QueryTable(QStringLiteral("select id, Title from tb_Paper1"));
        QCOMPARE(t->RowCount(), 0);
        QVERIFY(t->Eof());
    }

    void idNameIgnoresCase_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("asked");
        QTest::newRow("ID of id") << "select id, Title from tb_Paper2" << "ID";
        QTest::newRow("id of ID") << "select ID, Article from tb_CaseTopic2" << "id";
        // Also through *, where the column name comes from the table's own declaration.
        QTest::newRow("Id of *") << "select * from tb_Paper2" << "Id";
    }
    void idNameIgnoresCase() {
        QFETCH(QString, query);
        QFETCH(QString, asked);
        // Both tables get a row with id 31, declared as id in one and ID in the other.
        bank->exec(QStringLiteral("insert into tb_Paper2 (id, Title) values (31, 'x'); "
                                  "insert into tb_CaseTopic2 (ID, Article) values (31, 'y')"));
        const auto t = QueryTable(query);
        QCOMPARE(t->FieldAsString(asked), QStringLiteral("31"));
    }

    void execSqlSucceeds() {
        // Line breaks inside and after the statement are accepted.
        QVERIFY(ExecSql(QStringLiteral("insert into tb_Paper4 (Title, isReal, isShow)\r\nvalues ('t', 1, 1)\r\n")));
        // A statement that succeeds shows no message box.
        QVERIFY(Dialogs::ShownLog().isEmpty());
        // Durable once ExecSql returned: seen through a connection of its own.
        QCOMPARE(bank->text(QStringLiteral("select Title from tb_Paper4")), QStringLiteral("t"));
    }

    // Every message of the layer, as the caller or the message box sees it.
    void messages_data() {
        // situation is a kind, a colon and an argument; expected is the text the layer raises or
        // puts in the box's details.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("expected");
        const QString noTable = QStringLiteral("select * from tb_Nothing");
        // Id 1 is inserted into tb_Paper1 by messages() before each row, so this insert breaks the
        // primary key.
        const QString dup = QStringLiteral("insert into tb_Paper1 (id, Title) values (1, 'again')");
        // abs of the smallest 64-bit integer cannot be represented; the statement compiles, then
        // fails while stepping, once tb_Paper1 has a row.
        const QString overflow = QStringLiteral("select abs(-9223372036854775807 - 1) from tb_Paper1");
        QTest::newRow("query cannot be compiled")
            << "query:" + noTable
            << "Error executing SQL" + suffix(1, "SQL error or missing database", noTable, "no such table: tb_Nothing");
        QTest::newRow("exec cannot be compiled")
            << "exec:" + noTable
            << "Error executing SQL" + suffix(1, "SQL error or missing database", noTable, "no such table: tb_Nothing");
        QTest::newRow("syntax error")
            << "query:selec 1"
            << "Error executing SQL" + suffix(1, "SQL error or missing database", "selec 1", "near \"selec\": syntax error");
        const QString percent = QStringLiteral("select * from tb_Nothing where Title = '%1 %2'");
        // The statement text reaches the message unchanged, with %1 and %2 still in it.
        QTest::newRow("statement holding %1")
            << "query:" + percent
            << "Error executing SQL" + suffix(1, "SQL error or missing database", percent, "no such table: tb_Nothing");
        // A statement that is only a comment prepares nothing, and the message carries no engine
        // suffix.
        QTest::newRow("nothing to prepare") << "query:  -- only a comment" << "Could not prepare SQL statement";
        QTest::newRow("exec did not complete")
            << "exec:" + dup
            << "Error executing SQL statement" +
                   suffix(19, "Abort due to constraint violation", dup, "UNIQUE constraint failed: tb_Paper1.id");
        QTest::newRow("query step failed")
            << "query:" + overflow
            << "Could not retrieve data" + suffix(1, "SQL error or missing database", overflow, "integer overflow");
        QTest::newRow("field not found") << "field:Titel" << "Field not found in dataset: Titel";
        // tb_Paper2 has no rows, which gives a different message than a name that is absent.
        QTest::newRow("empty dataset") << "emptyField:Title" << "Field Title Not found. Empty dataset";
        // The query has one row, so a single Next reaches Eof before the read.
        QTest::newRow("end of file") << "eof:" << "Table is at End of File";
        // Title holds text, which an integer read refuses rather than converting.
        QTest::newRow("integer read of text") << "intOfText:" << "Not an integer or numeric field";
        QTest::newRow("integer read of blob") << "intOfBlob:" << "Not an integer or numeric field";
    }
    void messages() {
        QFETCH(QString, situation);
        QFETCH(QString, expected);
        // Gives tb_Paper1 one row with id 1 for the duplicate and overflow rows, and tb_Pic one
        // blob for the blob row.
        bank->exec(QStringLiteral("insert into tb_Paper1 (id, Title) values (1, 'p'); "
                                  "insert into tb_Pic (PicName, Pic) values ('a.jpg', x'ffd8')"));
        const QString kind = situation.section(QLatin1Char(':'), 0, 0);
        // Takes everything after the first colon, so SQL holding colons arrives whole.
        const QString arg = situation.section(QLatin1Char(':'), 1);
        QString got;
        // ExecSql reports failure by returning false and showing one message box, with the layer's
        // message in its details.
        if (kind == QLatin1String("exec")) {
            QVERIFY(!ExecSql(arg));
            QCOMPARE(Dialogs::ShownLog().size(), 1);
            QCOMPARE(Dialogs::ShownLog().at(0).kind, QStringLiteral("message"));
            // One Chinese sentence is said; the engine's words are behind it.
            QVERIFY2(Dialogs::ShownLog().at(0).text.startsWith(QStringLiteral("题库操作没有完成：")),
                     qPrintable(Dialogs::ShownLog().at(0).text));
            got = Dialogs::ShownLog().at(0).details;
        } else if (kind == QLatin1String("query")) {
            got = raisedBy([&] { QueryTable(arg); });
        } else if (kind == QLatin1String("field")) {
            got = raisedBy([&] { QueryTable(QStringLiteral("select id, Title from tb_Paper1"))->FieldAsString(arg); });
        } else if (kind == QLatin1String("emptyField")) {
            got = raisedBy([&] { QueryTable(QStringLiteral("select * from tb_Paper2"))->FieldAsString(arg); });
        } else if (kind == QLatin1String("eof")) {
            got = raisedBy([&] {
                auto t = QueryTable(QStringLiteral("select Title from tb_Paper1"));
                t->Next();
                t->FieldAsString(0);
            });
        } else if (kind == QLatin1String("intOfText")) {
            got = raisedBy([&] { QueryTable(QStringLiteral("select Title from tb_Paper1"))->FieldAsInteger(0); });
        } else if (kind == QLatin1String("intOfBlob")) {
            got = raisedBy([&] { QueryTable(QStringLiteral("select Pic from tb_Pic"))->FieldAsInteger(0); });
        } else {
            QFAIL("unknown situation");
        }
        QCOMPARE(got, expected);
    }

    void openFailure() {
        // law.dll points into a folder that does not exist: nothing can be opened or created.
        QVERIFY(QFile::remove(bank->bankPath()));
        QVERIFY(QFile::link(QDir(bank->dir()).filePath(QStringLiteral("gone/law.dll")), bank->bankPath()));
        // DbFilePath builds the quoted path in the message.
        const QString expected = QStringLiteral("Failed to open database \"") + DbFilePath(QStringLiteral("law.dll")) +
                                 QStringLiteral("\" : unable to open database file");
        QCOMPARE(raisedBy([] { QueryTable(QStringLiteral("select 1")); }), expected);
        // An open failure is not a statement failure: it travels to the caller.
        QCOMPARE(raisedBy([] { ExecSql(QStringLiteral("delete from tb_Paper1")); }), expected);
        // Neither failure showed a box: both reached the caller as exceptions.
        QVERIFY(Dialogs::ShownLog().isEmpty());
    }

    void dbFilePathIsWorkingDirectory() {
        // The path is the working directory joined with the name by "/".
        QCOMPARE(DbFilePath(QStringLiteral("law.dll")), QDir::currentPath() + QStringLiteral("/law.dll"));
        // Canonical paths are compared so symlinks or dotted forms of the same file still match.
        QCOMPARE(QFileInfo(DbFilePath(kBankFileName)).canonicalFilePath(),
                 QFileInfo(bank->bankPath()).canonicalFilePath());
    }

    // Files that are not this bank are reported and never written to.
    void foreignFileUntouched_data() {
        // Each row replaces the bank with a file that is not this bank.
        QTest::addColumn<QString>("source");
        QTest::newRow("not a database") << "text";
        QTest::newRow("bank with another key") << "otherKey";
        QTest::newRow("unencrypted database") << "plain";
    }
    void foreignFileUntouched() {
        QFETCH(QString, source);
        QVERIFY(QFile::remove(bank->bankPath()));
        if (source == QLatin1String("text")) {
            QByteArray junk;
            // Several kilobytes of plain text, so the file is neither empty nor a database.
            for (int i = 0; i < 300; ++i)
                junk += "[Main]\r\nWho=nobody\r\n";
            writeBytes(bank->bankPath(), junk);
        } else if (source == QLatin1String("otherKey")) {
            // The guard restores the key when this block ends, so the queries below run with the
            // test's own key against a bank made with another.
            KeyGuard guard;
            qputenv("LAW_BANK_KEY", "another key of the same bank layout, 53 characters..");
            QString error;
            QVERIFY2(BankSchema::CreateEmptyBank(bank->bankPath(), false, &error), qPrintable(error));
        } else {
            // Without a key call the engine writes a plain database.
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(bank->bankPath().toUtf8().constData(), &db), SQLITE_OK);
            QCOMPARE(sqlite3_exec(db, "create table tb_Paper1 (id integer primary key, Title text)", nullptr,
                                  nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(db);
        }
        // The bytes before any access, compared at the end to prove nothing was written.
        const QByteArray before = fileBytes(bank->bankPath());
        QVERIFY(!before.isEmpty());

        // All three kinds of file give the same engine error, code 26, in the usual suffix form.
        const auto notADatabase = [](const QString& sql) {
            return QStringLiteral("Error executing SQL") + suffix(26, "File opened that is not a database file", sql,
                                                                  "file is encrypted or is not a database");
        };
        const QString sql = QStringLiteral("select count(*) from tb_Paper1");
        QCOMPARE(raisedBy([&] { QueryTable(sql); }), notADatabase(sql));
        const QString update = QStringLiteral("update tb_Single1 set isWrong = 1 where id = 1");
        // An update and a create on a foreign file must both fail; each shows one box.
        QVERIFY(!ExecSql(update));
        QVERIFY(!ExecSql(QStringLiteral("create table x (a)")));
        QCOMPARE(Dialogs::ShownLog().size(), 2);
        QCOMPARE(Dialogs::ShownLog().at(0).details, notADatabase(update));
        // The box text names the file as damaged or replaced; the engine's words stay in the
        // details.
        QCOMPARE(Dialogs::ShownLog().at(0).text, QStringLiteral("题库操作没有完成：题库文件已损坏，或已被替换为别的文件。"));
        // The file is byte for byte as before, and no journal was left beside it.
        QCOMPARE(fileBytes(bank->bankPath()), before);
        QVERIFY(!QFile::exists(bank->bankPath() + QStringLiteral("-journal")));
    }

    void missingBankIsCreatedEmpty() {
        bank.reset();
        // TestBank(false) leaves no bank file at the path.
        bank = std::make_unique<TestBank>(false);
        QVERIFY(!QFile::exists(bank->bankPath()));
        // The first query creates the missing file, but the new file has no tb_Paper1, so the
        // query fails.
        const QString sql = QStringLiteral("select Title from tb_Paper1\r\nwhere isShow = 1\r\n");
        QCOMPARE(raisedBy([&] { QueryTable(sql); }),
                 QStringLiteral("Error executing SQL") +
                     suffix(1, "SQL error or missing database", sql, "no such table: tb_Paper1"));
        // The file now exists after the failed query.
        QVERIFY(QFile::exists(bank->bankPath()));
        // A missing table makes ExecSql fail with one box.
        QVERIFY(!ExecSql(QStringLiteral("delete from tb_ExamResult")));
        QCOMPARE(Dialogs::ShownLog().size(), 1);
        QVERIFY(Dialogs::ShownLog().at(0).details.endsWith(QStringLiteral("no such table: tb_ExamResult")));
        // The box text names the table that does not match what the program expects.
        QCOMPARE(Dialogs::ShownLog().at(0).text,
                 QStringLiteral("题库操作没有完成：题库中的表“tb_ExamResult”与本程序预期的不符。"));
    }

private:
    // Recreated in init and missingBankIsCreatedEmpty, released in cleanup.
    std::unique_ptr<TestBank> bank;
};

LAW_TEST_MAIN(TestSqliteHelper)
#include "tst_sqlitehelper.moc"

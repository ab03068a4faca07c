// The bank object: statements with bound values, rows in a range-for, writes
// together or not at all, one error type with code and message, and the text
// epoch that tells a cache whether the question text may have changed.
#include "support/TestBank.h"
#include "support/TestMain.h"

#include "bank/Bank.h"
#include "bank/BankTransaction.h"
#include "bank/RowCursor.h"

class TestBankObject : public QObject {
    Q_OBJECT
private slots:
    void programBankIsTheChosenFile() {
        TestBank bank;
        // While a TestBank exists, the program's bank is that fixture's file.
        QCOMPARE(Bank::program().path(), bank.bankPath());
    }

    void rowsInRangeFor_data() {
        QTest::addColumn<QStringList>("titles");
        // The empty case checks that size and isEmpty agree at zero and that the loop body never
        // runs.
        QTest::newRow("none") << QStringList{};
        QTest::newRow("one") << QStringList{"甲"};
        // The apostrophe in "it's" goes through a bound value, so the SQL text is never quoted by
        // hand.
        QTest::newRow("three, one with a quote") << QStringList{"甲", "it's", "丙"};
    }
    void rowsInRangeFor() {
        QFETCH(QStringList, titles);
        TestBank fixture;
        const Bank bank(fixture.bankPath());
        for (const QString& t : titles)
            QCOMPARE(bank.exec(QStringLiteral("insert into tb_Paper3 (Title) values (?)"), {t}), 1);
        QStringList read;
        // No title equals the bound "none", so every inserted row comes back, in id order.
        BankRows rows = bank.query(QStringLiteral("select Title from tb_Paper3 where Title <> ? order by id"),
                                   {QStringLiteral("none")});
        QCOMPARE(rows.size(), titles.size());
        QCOMPARE(rows.isEmpty(), titles.isEmpty());
        for (const TSqliteTable& row : rows)
            read << row.FieldAsString(0);
        QCOMPARE(read, titles);
        // A second pass starts again at the first row.
        int again = 0;
        // A second range-for over the same BankRows starts again at the first row.
        for (const TSqliteTable& row : rows) {
            QCOMPARE(row.FieldAsString(0), titles.at(again));
            ++again;
        }
        QCOMPARE(again, titles.size());
    }

    void engineFailureHasCodeAndMessage_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("words");
        QTest::newRow("no such table") << "select * from tb_Nothing" << 1 << "no such table: tb_Nothing";
        QTest::newRow("syntax") << "select from" << 1 << "syntax error";
        QTest::newRow("constraint") << "insert into tb_Pic (id, PicName) values (1, 'a'), (1, 'b')" << 19
                                    << "UNIQUE constraint failed";
    }
    void engineFailureHasCodeAndMessage() {
        QFETCH(QString, sql);
        QFETCH(int, code);
        QFETCH(QString, words);
        TestBank fixture;
        try {
            Bank(fixture.bankPath()).exec(sql);
            QFAIL("the statement must fail");
        } catch (const BankError& e) {
            // Only the low 8 bits are compared, the engine's primary result code. A unique failure
            // reported as extended code 2067 (0x813) becomes 0x13, which is 19.
            QCOMPARE(e.code() & 0xff, code);
            QVERIFY2(e.message().contains(words), qPrintable(e.message()));
        }
    }

    void transactionIsAllOrNone() {
        TestBank fixture;
        const Bank bank(fixture.bankPath());
        {
            // t is destroyed without Commit, so both inserts are undone and the count stays 0.
            auto t = bank.transaction();
            t->Exec(QStringLiteral("insert into tb_Paper1 (Title) values (?)"), {QStringLiteral("一")});
            t->Exec(QStringLiteral("insert into tb_Paper1 (Title) values (?)"), {QStringLiteral("二")});
        }
        QCOMPARE(fixture.number(QStringLiteral("select count(*) from tb_Paper1")), 0);
        {
            auto t = bank.transaction();
            t->Exec(QStringLiteral("insert into tb_Paper1 (Title) values (?)"), {QStringLiteral("一")});
            // After Commit, the insert stays even though t is then destroyed.
            t->Commit();
        }
        QCOMPARE(fixture.number(QStringLiteral("select count(*) from tb_Paper1")), 1);
    }

    // Question text moves the epoch; a wrong mark does not.
    void textEpochFollowsTextOnly() {
        TestBank fixture;
        const Bank bank(fixture.bankPath());
        const int paper = fixture.addPaper(1, QStringLiteral("卷"));
        const int id = fixture.addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("题"),
                                           {"a", "b"}, QStringLiteral("A"));
        const quint64 before = bank.textEpoch();
        // Reading the epoch twice with no write between gives the same value.
        QCOMPARE(bank.textEpoch(), before);
        // Changing only the wrong mark leaves the epoch alone, while changing Topic must move it
        // up.
        bank.exec(QStringLiteral("update tb_Single1 set isWrong = 1 where id = ?"), {id});
        QCOMPARE(bank.textEpoch(), before);
        bank.exec(QStringLiteral("update tb_Single1 set Topic = ? where id = ?"),
                  {QStringLiteral("新题"), id});
        QVERIFY(bank.textEpoch() > before);
    }

    void missingFolderFailsToOpen() {
        TestBank fixture;
        // Building a Bank on a path in a missing folder does not throw; the BankError comes at the
        // first query.
        const Bank bank(fixture.dir() + QStringLiteral("/no/such/folder/law.dll"));
        QVERIFY_THROWS_EXCEPTION(BankError, bank.query(QStringLiteral("select 1")));
    }

    // The cursor's reading of a case reference: what the engine's equality would
    // match counts, anything else does not.
    void cursorWholeNumber_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<qint64>("number");
        // The real 5.0 and the text ' 7 ' count as whole numbers, while 'x', null and the blob do
        // not, and read is checked only when the result is true.
        QTest::newRow("integer") << "5" << true << qint64(5);
        QTest::newRow("real") << "5.0" << true << qint64(5);
        QTest::newRow("text with blanks") << "' 7 '" << true << qint64(7);
        QTest::newRow("text") << "'x'" << false << qint64(0);
        QTest::newRow("null") << "null" << false << qint64(0);
        QTest::newRow("blob") << "x'07'" << false << qint64(0);
    }
    void cursorWholeNumber() {
        QFETCH(QString, value);
        QFETCH(bool, whole);
        QFETCH(qint64, number);
        TestBank fixture;
        SqliteHelper::BankConnection c(fixture.bankPath());
        RowCursor rows(c.db, QStringLiteral("select %1, 'é', null").arg(value),
                       QStringLiteral("Could not read"));
        QVERIFY(rows.next());
        qint64 read = 0;
        QCOMPARE(rows.wholeNumber(0, &read), whole);
        if (whole)
            QCOMPARE(read, number);
        // utf8 returns UTF-8 bytes for text, and an empty array for the null in column 2.
        QCOMPARE(QString::fromUtf8(rows.utf8(1)), QStringLiteral("é"));
        QVERIFY(rows.utf8(2).isEmpty());
        // The statement gives one row, so a second next returns false.
        QVERIFY(!rows.next());
    }

    void cursorFailureNamesTheReader() {
        TestBank fixture;
        SqliteHelper::BankConnection c(fixture.bankPath());
        try {
            // The RowCursor constructor prepares the statement itself and throws. Its message
            // starts with the reader text passed in.
            RowCursor rows(c.db, QStringLiteral("select * from tb_Nothing"),
                           QStringLiteral("Could not read"));
            QFAIL("a missing table must throw");
        } catch (const BankError& e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Could not read")), qPrintable(e.message()));
        }
    }

    void keyAndCipherAreTheBanks() {
        // Only checks that a key exists and that the cipher settings mention kdf_iter; neither
        // value is compared with anything.
        QVERIFY(!Bank::key().isEmpty());
        QVERIFY(QByteArray(Bank::cipherPragmas()).contains("kdf_iter"));
    }
};

LAW_TEST_MAIN(TestBankObject)
#include "tst_bank.moc"

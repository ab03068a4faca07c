// Writes that belong together: all or none, values bound never spliced, a
// briefly locked bank waited for, a lasting lock reported as such.
#include "support/TestBank.h"
#include "support/TestMain.h"

#include "bank/BankTransaction.h"

#include <sqlite3.h>

class TestBankTransaction : public QObject {
    Q_OBJECT
private slots:
    void commitStoresEveryWrite();
    void withoutCommitNothingStays();
    void valuesAreBoundNotSpliced();
    void lockedBankIsReportedAsLocked();
};

// Three inserts in one transaction are committed before t goes out of scope, so a new read
// afterwards sees all three.
void TestBankTransaction::commitStoresEveryWrite() {
    TestBank bank;
    {
        BankTransaction t;
        for (int i = 0; i < 3; ++i)
            t.Exec(QStringLiteral("insert into tb_Paper1 (Title, isReal, isShow) values (?, ?, ?)"),
                   {QStringLiteral("卷%1").arg(i), 1, 1});
        QVERIFY(t.LastInsertId() > 0);
        t.Commit();
    }
    QCOMPARE(bank.number(QStringLiteral("select count(*) from tb_Paper1")), 3);
}

// The second Exec throws. t is then destroyed during unwinding without Commit, and the first
// insert must be gone with it.
void TestBankTransaction::withoutCommitNothingStays() {
    TestBank bank;
    try {
        BankTransaction t;
        t.Exec(QStringLiteral("insert into tb_Paper1 (Title) values (?)"), {QStringLiteral("a")});
        t.Exec(QStringLiteral("insert into no_such_table values (1)"));
        QFAIL("a statement on a missing table must throw");
    } catch (const ESqliteException& e) {
        QVERIFY(e.message().contains(QStringLiteral("no such table")));
    }
    QCOMPARE(bank.number(QStringLiteral("select count(*) from tb_Paper1")), 0);
}

// Text that looks like SQL is stored as it is, and tb_Paper2 survives. An empty QVariant is bound
// as NULL. A three-byte blob that begins with NUL keeps all three bytes.
void TestBankTransaction::valuesAreBoundNotSpliced() {
    TestBank bank;
    const QString hostile = QStringLiteral("x'); drop table tb_Paper2; --");
    const QByteArray blob("\0\1\2", 3);
    {
        BankTransaction t;
        t.Exec(QStringLiteral("insert into tb_Paper1 (Title, isReal) values (?, ?)"), {hostile, QVariant()});
        t.Exec(QStringLiteral("insert into tb_Pic (PicName, Pic) values (?, ?)"), {QStringLiteral("p.jpg"), blob});
        // A query inside the same transaction already sees its own uncommitted row.
        auto r = t.Query(QStringLiteral("select Title, isReal from tb_Paper1 where Title = ?"), {hostile});
        QCOMPARE(r->RowCount(), 1);
        QVERIFY(r->FieldIsNull(1));
        t.Commit();
    }
    QCOMPARE(bank.text(QStringLiteral("select Title from tb_Paper1")), hostile);
    QCOMPARE(bank.number(QStringLiteral("select count(*) from tb_Paper2")), 0); // still there
    QCOMPARE(bank.number(QStringLiteral("select length(Pic) from tb_Pic")), 3);
}

// holder keeps the bank for the whole test, so second cannot start its write.
void TestBankTransaction::lockedBankIsReportedAsLocked() {
    TestBank bank;
    BankTransaction holder;
    try {
        BankTransaction second(QString(), 50);
        QFAIL("a second writer must not get the bank while it is held");
    } catch (const ESqliteException& e) {
        // Masking with 0xff reduces an extended SQLite result code to its primary code, here
        // SQLITE_BUSY.
        QCOMPARE(e.code() & 0xff, SQLITE_BUSY);
        // BankErrors::Reason turns the busy error into the message shown to the user.
        QCOMPARE(BankErrors::Reason(e), QStringLiteral("题库文件正被其他程序占用"));
    }
}

LAW_TEST_MAIN(TestBankTransaction)
#include "tst_banktransaction.moc"

// Backups of the bank before changes that cannot be undone: a copy encrypted
// like the bank that brings the rows back, the newest ten kept, and a backup
// that cannot be made or put back leaving everything as it was.
#include "support/TestBank.h"
#include "support/TestMain.h"

#include "bank/BankBackups.h"
#include "bank/SqliteHelper.h"

#include <QDir>
#include <QFile>

class TestBankBackups : public QObject {
    Q_OBJECT
private slots:
    void init() {
        bank = std::make_unique<TestBank>();
        BankBackups::SetFolder(QDir(bank->dir()).filePath(QStringLiteral("backups")));
        paper = bank->addPaper(1, QStringLiteral("2010综合法律知识真题"));
        for (int i = 0; i < 3; ++i)
            bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("题 %1").arg(i), {"a", "b"},
                              QStringLiteral("A"));
    }
    void cleanup() {
        BankBackups::SetFolder(QString());
        bank.reset();
    }

    // Made, then the paper deleted, then put back: every row returns, for a bank
    // with a rollback journal (the file is copied under the read lock) and one in
    // WAL mode (the engine copies, committed pages may be in the -wal file).
    void backupThenRestoreBringsTheRowsBack_data() {
        QTest::addColumn<QString>("journal");
        QTest::newRow("rollback journal") << "delete";
        QTest::newRow("wal") << "wal";
    }
    void backupThenRestoreBringsTheRowsBack() {
        QFETCH(QString, journal);
        bank->exec(QStringLiteral("pragma journal_mode = ") + journal);
        QCOMPARE(bank->text(QStringLiteral("pragma journal_mode")), journal);
        const BankBackups::Backup made =
            BankBackups::Make(QStringLiteral("删除试卷《2010综合法律知识真题》"));
        QVERIFY(QFile::exists(made.path));
        QVERIFY(made.path.startsWith(BankBackups::Folder()));
        // Encrypted like the bank: no plain header, but it opens with the bank's key.
        QFile file(made.path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.read(16).startsWith("SQLite format 3"));
        {
            SqliteHelper::BankConnection copy(made.path);
            QCOMPARE(SqliteHelper::Query(copy.db, QStringLiteral("select count(*) from tb_Single1"))
                         ->FieldAsString(0),
                     QStringLiteral("3"));
        }
        const QVector<BankBackups::Backup> listed = BankBackups::List();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().reason, made.reason);
        QCOMPARE(listed.first().at.toString(Qt::ISODateWithMs), made.at.toString(Qt::ISODateWithMs));

        bank->exec(QStringLiteral("delete from tb_Single1"));
        bank->exec(QStringLiteral("delete from tb_Paper1"));
        bank->addPaper(2, QStringLiteral("后来的试卷"));
        BankBackups::Restore(listed.first());
        QCOMPARE(
            bank->number(QStringLiteral("select count(*) from tb_Single1 where PaperID = %1").arg(paper)), 3);
        QCOMPARE(bank->text(QStringLiteral("select Title from tb_Paper1")),
                 QStringLiteral("2010综合法律知识真题"));
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Paper2")),
                 0); // as it was at the backup
    }

    void keepsTheNewestTen() {
        for (int i = 1; i <= 12; ++i)
            BankBackups::Make(QStringLiteral("第 %1 次").arg(i));
        const QVector<BankBackups::Backup> listed = BankBackups::List();
        QCOMPARE(listed.size(), BankBackups::kKept);
        QCOMPARE(listed.first().reason, QStringLiteral("第 12 次"));
        QCOMPARE(listed.last().reason, QStringLiteral("第 3 次"));
        // The reasons went with their copies.
        QCOMPARE(QDir(BankBackups::Folder()).entryList(QDir::Files).size(), 2 * BankBackups::kKept);
    }

    // A folder that cannot be made: the backup fails with its reason and leaves nothing.
    void failedBackupSaysWhyAndLeavesNothing() {
        const QString blocker = QDir(bank->dir()).filePath(QStringLiteral("blocker"));
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        BankBackups::SetFolder(blocker + QStringLiteral("/backups"));
        try {
            BankBackups::Make(QStringLiteral("导入试卷"));
            QFAIL("a backup into a folder that cannot be made succeeded");
        } catch (const BankBackups::Failed& e) {
            QVERIFY(e.message().contains(QStringLiteral("无法备份题库")));
        }
        QVERIFY(BankBackups::List().isEmpty());
    }

    // A copy that is not a bank of this key is refused and the bank stays as it was.
    void restoreOfADamagedCopyChangesNothing() {
        const BankBackups::Backup made = BankBackups::Make(QStringLiteral("删除试卷"));
        QFile f(made.path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(8192, 'x'));
        f.close();
        bank->exec(
            QStringLiteral("delete from tb_Single1 where rowid = (select min(rowid) from tb_Single1)"));
        QVERIFY_THROWS_EXCEPTION(BankBackups::Failed, BankBackups::Restore(made));
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Single1")), 2);
        BankBackups::Backup missing = made;
        missing.path += QStringLiteral(".gone");
        QVERIFY_THROWS_EXCEPTION(BankBackups::Failed, BankBackups::Restore(missing));
    }

private:
    std::unique_ptr<TestBank> bank;
    int paper = 0;
};

LAW_TEST_MAIN(TestBankBackups)
#include "tst_bankbackups.moc"

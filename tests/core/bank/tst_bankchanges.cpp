// When the question text of a bank may have changed: this program's writes are
// told apart by what they touch, anyone else's are seen in the file.
#include "support/TestBank.h"
#include "support/TestMain.h"

#include "bank/BankChanges.h"
#include "bank/BankCipher.h"
#include "bank/BankTransaction.h"
#include "bank/SqliteHelper.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

namespace {
quint64 epoch() {
    SqliteHelper::BankConnection c(DbFilePath(kBankFileName));
    return BankChanges::TextEpoch(c.db);
}

// Another program writing the bank: a connection of its own, not this program's.
void writeFromElsewhere(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    const QByteArray key = SqliteHelper::BankKey();
    QCOMPARE(sqlite3_key(db, key.constData(), int(key.size())), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, BankCipher::kPragmas, nullptr, nullptr, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

struct Fixture {
    TestBank bank;
    Fixture() {
        const int p = bank.addPaper(1, QStringLiteral("一卷"));
        bank.addQuestion(QStringLiteral("tb_Single1"), p, QStringLiteral("题"), {QStringLiteral("甲")},
                         QStringLiteral("A"));
        bank.addCaseTopic(1, QStringLiteral("案例"));
    }
};
} // namespace

class TestBankChanges : public QObject {
    Q_OBJECT
private slots:
    void ownWrites_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("textMoves");
        QTest::newRow("wrong mark and count")
            << "update tb_Single1 set isWrong = 1, WrongTimes = WrongTimes + 1" << false;
        QTest::newRow("result row")
            << "insert into tb_ExamResult (Km, TestType, TopicCount) values ('1', '单选题', 3)" << false;
        QTest::newRow("a table of another kind") << "create table tb_Other (x TEXT)" << false;
        QTest::newRow("question text") << "update tb_Single1 set Topic = '新题'" << true;
        QTest::newRow("wrong mark with the text") << "update tb_Single1 set isWrong = 1, OpA = '乙'" << true;
        QTest::newRow("answer") << "update tb_Single1 set Answer = 'B'" << true;
        QTest::newRow("new question") << "insert into tb_Multi1 (PaperID, Topic) values (1, '多选')" << true;
        QTest::newRow("case text removed") << "delete from tb_CaseTopic1" << true;
        QTest::newRow("paper hidden") << "update tb_Paper1 set isShow = 0" << true;
        QTest::newRow("question table dropped") << "drop table tb_CaseItem3" << true;
        QTest::newRow("index on a question table") << "create index ix_t on tb_Single1 (Topic)" << true;
    }
    void ownWrites() {
        QFETCH(QString, sql);
        QFETCH(bool, textMoves);
        Fixture f;
        const quint64 before = epoch();
        QVERIFY(ExecSql(sql));
        QCOMPARE(epoch() != before, textMoves);
        QCOMPARE(epoch(), epoch()); // looking does not move it
    }

    void aTransactionOfOtherWritesKeepsIt() {
        Fixture f;
        const quint64 before = epoch();
        for (int i = 0; i < 3; ++i) {
            BankTransaction t;
            t.Exec(QStringLiteral("update tb_Single1 set isWrong = 0 where id = ?"), {1});
            t.Exec(QStringLiteral("insert into tb_ExamResult (Km) values (?)"), {QStringLiteral("1")});
            t.Commit();
        }
        QCOMPARE(epoch(), before);
    }

    void writesFromElsewhereMoveIt() {
        // Nothing can tell what another program changed, even a wrong mark.
        Fixture f;
        const quint64 before = epoch();
        writeFromElsewhere(f.bank.bankPath(), "update tb_Single1 set isWrong = 1");
        const quint64 after = epoch();
        QVERIFY(after != before);
        QVERIFY(ExecSql(QStringLiteral("update tb_Single1 set WrongTimes = 2")));
        QCOMPARE(epoch(), after);
    }

    void anotherBankFileMovesIt() {
        // A bank replaced by another file at the same place.
        Fixture f;
        const quint64 before = epoch();
        QVERIFY(QFile::remove(f.bank.bankPath()));
        // Any file that is not this bank will do: the test's own program is always at hand.
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), f.bank.bankPath()));
        QVERIFY(epoch() != before);
    }
};

LAW_TEST_MAIN(TestBankChanges)
#include "tst_bankchanges.moc"

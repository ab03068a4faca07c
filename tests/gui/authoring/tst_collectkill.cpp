// A save command killed without warning in the middle: the bank holds all of
// that command's rows or none of them, and everything reported done.
#include "support/TestBank.h"
#include "support/TestMain.h"

#include <QProcess>
#include <QRandomGenerator>

namespace {
QStringList doneRounds(const QByteArray& out) {
    QStringList found;
    for (const QByteArray& l : out.split('\n'))
        if (l.startsWith("done "))
            found << QString::fromUtf8(l.mid(5));
    return found;
}

// Starts the driver, lets it work for a random moment once it has begun, and
// kills it (SIGKILL: no clean-up of any kind).
QByteArray runAndKill(const QString& scenario, const QString& dir, int minMs, int maxMs) {
    QProcess p;
    p.start(QStringLiteral(LAW_COLLECT_DRIVER), {scenario, dir});
    if (!p.waitForStarted())
        return {};
    p.waitForReadyRead(60000);
    QTest::qWait(int(QRandomGenerator::global()->bounded(minMs, maxMs)));
    p.kill();
    p.waitForFinished();
    return p.readAllStandardOutput();
}
} // namespace

class TestCollectKill : public QObject {
    Q_OBJECT
private slots:
    void killedDuringACommand_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("countSql");
        QTest::addColumn<int>("perCommand");
        QTest::newRow("save rows") << "rows" << "select count(*) from tb_Multi1" << 500;
        QTest::newRow("create papers") << "papers" << "select count(*) from tb_Paper1" << 500;
    }
    void killedDuringACommand() {
        QFETCH(QString, scenario);
        QFETCH(QString, countSql);
        QFETCH(int, perCommand);
        TestBank bank;
        bank.addPaper(1, QStringLiteral("P")); // the paper the rows go to; "P" is no created title
        const qint64 base = scenario == QLatin1String("papers") ? 1 : 0;
        for (int round = 0; round < 3; ++round) {
            const QStringList done = doneRounds(runAndKill(scenario, bank.dir(), 200, 700));
            QVERIFY(!done.isEmpty());
            QCOMPARE(bank.text(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
            const qint64 rows = bank.number(countSql) - base;
            // Whole commands only: every one reported done, at most the one in flight more.
            QVERIFY2(rows % perCommand == 0, qPrintable(QString::number(rows)));
            const qint64 commands = rows / perCommand;
            QVERIFY2(commands >= done.last().toLongLong() && commands <= done.last().toLongLong() + 1,
                     qPrintable(QStringLiteral("%1 commands stored, last done %2").arg(commands).arg(done.last())));
            bank.exec(QStringLiteral("delete from tb_Multi1"));
            bank.exec(QStringLiteral("delete from tb_Paper1 where Title <> 'P'"));
        }
    }

    // Every picture of one import comes from the same round of files.
    void killedDuringAPictureImport() {
        TestBank bank;
        const int paper = bank.addPaper(1, QStringLiteral("P"));
        for (int i = 1; i <= 200; ++i)
            bank.addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("q%1").arg(i), {"a"}, "A", "1", 0,
                             QStringLiteral("p%1.jpg").arg(i));
        for (int round = 0; round < 3; ++round) {
            const QStringList done = doneRounds(runAndKill(QStringLiteral("pictures"), bank.dir(), 200, 700));
            QVERIFY(!done.isEmpty());
            QCOMPARE(bank.text(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
            QCOMPARE(bank.number(QStringLiteral("select count(*) from tb_Pic")), qint64(200));
            QCOMPARE(bank.number(QStringLiteral("select count(distinct Pic) from tb_Pic")), qint64(1));
            const QByteArray stored = QByteArray::fromHex(bank.text(QStringLiteral("select hex(Pic) from tb_Pic limit 1")).toLatin1());
            const QByteArray payload = stored.mid(4); // after the marks that open a JPEG
            const qint64 storedRound = payload.left(payload.size() / 64).toLongLong();
            QVERIFY2(storedRound >= done.last().toLongLong() && storedRound <= done.last().toLongLong() + 1,
                     qPrintable(QStringLiteral("round %1 stored, last done %2").arg(storedRound).arg(done.last())));
        }
    }
};

LAW_TEST_MAIN(TestCollectKill)
#include "tst_collectkill.moc"

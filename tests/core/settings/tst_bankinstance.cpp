// One program per bank: the first start takes the bank, a later one asks it to
// come forward, a lock nobody answers for is reported, and a lock left by a
// program that has ended is taken over.
#include "support/TestMain.h"

#include "settings/BankInstance.h"

#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>

#include <future>
#include <memory>

Q_DECLARE_METATYPE(BankInstance::Claim)

namespace {
// A claim made as another start makes it: blocking, on a thread of its own, while
// this thread goes on answering for the program already running. When that start
// takes the bank, a start after it (while it is busy starting) is told so.
struct Claims {
    BankInstance::Claim second;
    BankInstance::Claim third;
};
Claims claimElsewhere(const QString& bank, int waitMs) {
    auto later = std::async(std::launch::async, [bank, waitMs] {
        BankInstance other(bank);
        const BankInstance::Claim second = other.claim(waitMs);
        const BankInstance::Claim third =
            second == BankInstance::Claim::First ? BankInstance(bank).claim(200) : second;
        return Claims{second, third};
    });
    while (later.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return later.get();
}

// The id of a process that has ended.
qint64 endedProcess() {
    QProcess p;
    p.start(QStringLiteral("/bin/true"), {});
    p.waitForStarted();
    const qint64 pid = p.processId();
    p.waitForFinished();
    return pid;
}
} // namespace

class TestBankInstance : public QObject {
    Q_OBJECT
private slots:
    void secondStart_data() {
        QTest::addColumn<QString>("holder"); // who has the bank when the second start comes
        QTest::addColumn<BankInstance::Claim>("claim");
        QTest::addColumn<int>("raised"); // requests the running program received
        QTest::newRow("nobody") << "nobody" << BankInstance::Claim::First << 0;
        QTest::newRow("a running program") << "running" << BankInstance::Claim::Raised << 1;
        QTest::newRow("a program that has ended") << "ended" << BankInstance::Claim::First << 0;
        QTest::newRow("a lock of an ended process") << "stale" << BankInstance::Claim::First << 0;
        QTest::newRow("a lock nobody answers for") << "silent" << BankInstance::Claim::Busy << 0;
    }
    void secondStart() {
        QFETCH(QString, holder);
        QFETCH(BankInstance::Claim, claim);
        QFETCH(int, raised);
        QTemporaryDir dir;
        const QString bank = dir.filePath(QStringLiteral("law.dll"));
        QFile f(bank);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        auto first = std::make_unique<BankInstance>(bank);
        QSignalSpy spy(first.get(), &BankInstance::raiseRequested);
        QLockFile silent(BankInstance::lockPath(bank));
        if (holder == QLatin1String("running") || holder == QLatin1String("ended"))
            QCOMPARE(first->claim(), BankInstance::Claim::First);
        if (holder == QLatin1String("ended"))
            first.reset();
        if (holder == QLatin1String("silent"))
            QVERIFY(silent.tryLock(0));
        if (holder == QLatin1String("stale")) {
            QFile lock(BankInstance::lockPath(bank));
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write(QByteArray::number(endedProcess()) + "\nlawexam\n" +
                       QSysInfo::machineHostName().toUtf8() + "\n");
            lock.close();
        }

        QElapsedTimer took;
        took.start();
        const Claims claims = claimElsewhere(bank, 800);
        QCOMPARE(claims.second, claim);
        if (claim == BankInstance::Claim::First)
            QCOMPARE(claims.third, BankInstance::Claim::Busy);
        QVERIFY(took.elapsed() < 5000);
        QCOMPARE(spy.count(), raised);
    }

    // Every way of naming one bank file meets the same lock and socket; another
    // bank has its own.
    void namesFollowTheRealPath() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub")));
        const QString bank = dir.filePath(QStringLiteral("law.dll"));
        QFile f(bank);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(QFile::link(bank, dir.filePath(QStringLiteral("link.dll"))));
        for (const QString& other :
             {dir.filePath(QStringLiteral("sub/../law.dll")), dir.filePath(QStringLiteral("link.dll"))}) {
            QCOMPARE(BankInstance::serverName(other), BankInstance::serverName(bank));
            QCOMPARE(BankInstance::lockPath(other), BankInstance::lockPath(bank));
        }
        QCOMPARE(BankInstance::lockPath(bank), QFileInfo(bank).canonicalFilePath() + QStringLiteral(".lock"));
        QVERIFY(BankInstance::serverName(dir.filePath(QStringLiteral("other.dll"))) !=
                BankInstance::serverName(bank));
    }
};

LAW_TEST_MAIN(TestBankInstance)
#include "tst_bankinstance.moc"

// Where the bank and the settings are found: the working directory, the user's
// folders, the installed demo bank; and the command line.
#include "settings/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// Creates any missing parent folders first, so a row can name "demo/law.dll" or "data/law.dll/x"
// under a bare root. A failed open or short write records a test failure through QVERIFY or
// QCOMPARE, which return only from this helper, so the calling test carries on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// Returns the marker "(missing)" when the file cannot be opened, so a target that was never
// written can never compare equal to expected content, not even to empty content.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}
} // namespace

// Each test builds its own tree under a QTemporaryDir, which removes the whole tree when the test
// function returns, so no row sees files left by another.
class TestAppPaths : public QObject {
    Q_OBJECT
private slots:
    // Folders "work", "data", "demo" below one temporary root; "-" for none.
    void chooseBank_data() {
        // Paths in the rows are relative to the temporary root. An empty expectation means that
        // nothing is chosen or that nothing is to be copied.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("withDemo");
        QTest::addColumn<QString>("expectedPath");
        QTest::addColumn<QString>("expectedCopyFrom");
        QTest::newRow("working directory has it") << QStringList{"work/law.dll", "data/law.dll"} << true
                                                  << "work/law.dll" << "";
        QTest::newRow("data folder has it") << QStringList{"data/law.dll"} << true << "data/law.dll" << "";
        // With no bank anywhere but a demo present, the data folder's law.dll is the choice and
        // copyFrom names the demo. ChooseBank only reports the copy, and the entry-list check
        // below proves that it makes none.
        QTest::newRow("neither: demo copied") << QStringList{} << true << "data/law.dll" << "demo/law.dll";
        // Nothing chosen, and nothing made: a bank created here would win at every later start.
        QTest::newRow("neither and no demo: none") << QStringList{} << false << "" << "";
        // The entry "data/law.dll/x" makes data/law.dll a directory. It is still returned as the
        // path with nothing to copy from, so a demo copy never lands on top of the folder.
        QTest::newRow("a folder named law.dll in the data folder is not replaced")
            << QStringList{"data/law.dll/x"} << true << "data/law.dll" << "";
        // "mine/bank.db" is the remembered bank, passed as the fourth argument. When it exists, it
        // outranks the data folder.
        QTest::newRow("remembered bank before the data folder")
            << QStringList{"data/law.dll", "mine/bank.db"} << true << "mine/bank.db" << "";
        // The remembered bank's file is absent here, so the search falls through to the data
        // folder.
        QTest::newRow("remembered bank gone") << QStringList{"data/law.dll"} << true << "data/law.dll" << "";
        QTest::newRow("working directory before the remembered bank")
            << QStringList{"work/law.dll", "mine/bank.db"} << true << "work/law.dll" << "";
    }
    void chooseBank() {
        QFETCH(QStringList, files);
        QFETCH(bool, withDemo);
        QFETCH(QString, expectedPath);
        QFETCH(QString, expectedCopyFrom);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // "work" is made in every row, even where no bank is placed in it, because it stands for
        // the working directory and must exist as a folder.
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("work")));
        for (const QString& f : files)
            writeFile(root.filePath(f), "bank");
        if (withDemo)
            writeFile(root.filePath(QStringLiteral("demo/law.dll")), "demo");
        // Snapshot of the root's top-level entries, compared after the call. If ChooseBank created
        // a folder such as "data" or "mine", the comparison would fail.
        const QStringList before = QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const AppPaths::BankChoice c = AppPaths::ChooseBank(
            root.filePath(QStringLiteral("work")), root.filePath(QStringLiteral("data")),
            root.filePath(QStringLiteral("demo/law.dll")), root.filePath(QStringLiteral("mine/bank.db")));
        // Turns an empty expectation into no path at all, and any other expectation into an
        // absolute path under the root.
        QCOMPARE(c.path, expectedPath.isEmpty() ? QString() : root.filePath(expectedPath));
        QCOMPARE(c.copyFrom, expectedCopyFrom.isEmpty() ? QString() : root.filePath(expectedCopyFrom));
        // Every place is named in the order looked at, up to the one chosen.
        const QStringList places{root.filePath(QStringLiteral("work/law.dll")),
                                 root.filePath(QStringLiteral("mine/bank.db")),
                                 root.filePath(QStringLiteral("data/law.dll"))};
        // The search order is working directory, remembered bank, data folder. lookedAt must be
        // the prefix up to and including the choice, or all three when nothing is chosen. For
        // example, the row "remembered bank before the data folder" chooses index 1, so lookedAt
        // must hold the first two places.
        QCOMPARE(c.lookedAt, places.mid(0, c.path.isEmpty() ? 3 : int(places.indexOf(c.path)) + 1));
        QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        // A bank may appear in the working directory only if the row put it there.
        QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("work/law.dll"))) || files.contains("work/law.dll"));
    }

    void firstStartCopy() {
        QTemporaryDir root;
        const QString demo = root.filePath(QStringLiteral("share/lawexam/law.dll"));
        // The demo is 100000 bytes of 'd', so the byte-for-byte comparison below would show a
        // truncated or partial copy.
        writeFile(demo, QByteArray(100000, 'd'));
        const QString target = root.filePath(QStringLiteral("home/.local/share/lawexam/law.dll"));
        QString error;
        // Under umask 022 a new file would normally get 0644. The umask is set only around the
        // call and restored straight after, so the 0600 check below shows that CopyBankIfMissing
        // sets the mode itself.
        const mode_t before = ::umask(022);
        const bool copied = AppPaths::CopyBankIfMissing(demo, target, &error);
        ::umask(before);
        // On failure, the reason that CopyBankIfMissing filled in becomes the test's message.
        QVERIFY2(copied, qPrintable(error));
        QCOMPARE(readFile(target), QByteArray(100000, 'd'));
        // The copy will hold the candidate's history: the candidate's alone, whatever the umask.
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
        // Only the permission bits are compared; the file-type bits are masked away.
        QCOMPARE(int(st.st_mode & 0777), 0600);
        // Nothing but the bank is left in its folder.
        QCOMPARE(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("law.dll")});
    }

    // A bank already there (the user's own answers) is never replaced.
    void copyNeverOverwrites() {
        QTemporaryDir root;
        const QString demo = root.filePath(QStringLiteral("demo.dll"));
        const QString target = root.filePath(QStringLiteral("data/law.dll"));
        writeFile(demo, "demo");
        writeFile(target, "mine");
        QString error;
        // A target that already exists counts as success, and the copy is skipped rather than
        // reported as a failure.
        QVERIFY(AppPaths::CopyBankIfMissing(demo, target, &error));
        QCOMPARE(readFile(target), QByteArray("mine"));
        QCOMPARE(QDir(root.filePath(QStringLiteral("data"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("law.dll")});
    }

    void copyFailsWithReason_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no demo bank") << "nodemo";
        QTest::newRow("data folder is a file") << "blocked";
    }
    void copyFailsWithReason() {
        QFETCH(QString, kind);
        QTemporaryDir root;
        const QString demo = root.filePath(QStringLiteral("demo.dll"));
        // For "nodemo" the demo file is never written, so the copy has no source.
        if (kind != QLatin1String("nodemo"))
            writeFile(demo, "demo");
        if (kind == QLatin1String("blocked"))
            writeFile(root.filePath(QStringLiteral("data")), "a file where the folder should be");
        const QString target = root.filePath(QStringLiteral("data/law.dll"));
        QString error;
        QVERIFY(!AppPaths::CopyBankIfMissing(demo, target, &error));
        QVERIFY(!error.isEmpty());
        // Neither failure may leave a partial target behind.
        QVERIFY(!QFileInfo::exists(target));
    }

    // Config.ini: beside the program when there or writable, else the user's folder.
    void chooseConfig_data() {
        QTest::addColumn<bool>("fileBeside");
        QTest::addColumn<bool>("systemFolder");
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::addColumn<bool>("expectBeside");
        QTest::newRow("writable folder") << false << false << false << true;
        QTest::newRow("existing file in a writable folder") << true << false << false << true;
        // A file beside the program always wins. Without one, the program folder is used only when
        // it is writable and is not the system program folder.
        QTest::newRow("system program folder") << false << true << false << false;
        QTest::newRow("existing file in the system program folder") << true << true << false << true;
        QTest::newRow("read-only folder") << false << false << true << false;
        QTest::newRow("existing file in a read-only folder") << true << false << true << true;
    }
    void chooseConfig() {
        QFETCH(bool, fileBeside);
        QFETCH(bool, systemFolder);
        QFETCH(bool, readOnlyFolder);
        QFETCH(bool, expectBeside);
        // Root can write into a 0555 folder, so this row's expectation cannot hold under root, and
        // only this row is skipped.
        if (readOnlyFolder && !fileBeside && ::geteuid() == 0)
            QSKIP("root writes into any folder; the system-folder rows cover the installed case");
        QTemporaryDir root;
        const QString exeDir = root.filePath(QStringLiteral("bin"));
        const QString userDir = root.filePath(QStringLiteral("config/lawexam"));
        QVERIFY(QDir().mkpath(exeDir));
        if (fileBeside)
            writeFile(QDir(exeDir).filePath(QStringLiteral("Config.ini")), "[Main]\r\n");
        if (readOnlyFolder)
            QCOMPARE(::chmod(QFile::encodeName(exeDir).constData(), 0555), 0);
        // In the system rows, the program folder is passed with a trailing slash. ChooseConfigFile
        // must still treat it as the same folder, which is what the expectation of false in the
        // system rows requires. Otherwise "/usr/bin" is passed, which the temporary folder never
        // equals.
        const QString systemBin = systemFolder ? exeDir + QStringLiteral("/") : QStringLiteral("/usr/bin");
        const QString path = AppPaths::ChooseConfigFile(exeDir, userDir, systemBin);
        ::chmod(QFile::encodeName(exeDir).constData(), 0755);
        QCOMPARE(path, QDir(expectBeside ? exeDir : userDir).filePath(QStringLiteral("Config.ini")));
    }

    void demoBankBesideBinFolder() {
        // The demo bank lives in share/lawexam beside the bin folder's parent: "/opt/x/build/bin"
        // gives "/opt/x/build/share/lawexam/law.dll".
        QCOMPARE(AppPaths::InstalledDemoBank(QStringLiteral("/usr/bin")),
                 QStringLiteral("/usr/share/lawexam/law.dll"));
        QCOMPARE(AppPaths::InstalledDemoBank(QStringLiteral("/opt/x/build/bin")),
                 QStringLiteral("/opt/x/build/share/lawexam/law.dll"));
    }

    void arguments_data() {
        QTest::addColumn<QStringList>("args");
        // The action is kept as an int, so the column needs no metatype declaration for the
        // StartOptions enum.
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("bankFile");
        using O = AppPaths::StartOptions;
        QTest::newRow("none") << QStringList{} << int(O::Run) << "";
        QTest::newRow("--help") << QStringList{"--help"} << int(O::Help) << "";
        QTest::newRow("-h") << QStringList{"-h"} << int(O::Help) << "";
        QTest::newRow("--version") << QStringList{"--version"} << int(O::Version) << "";
        // Help and Version win wherever they appear, even next to an option that would otherwise
        // be an error.
        QTest::newRow("help wins over a bad option") << QStringList{"--nope", "--help"} << int(O::Help) << "";
        QTest::newRow("version wins over --bank") << QStringList{"--bank", "a.dll", "--version"} << int(O::Version)
                                                  << "";
        // A file name containing a space arrives as one argument and is kept whole.
        QTest::newRow("--bank FILE") << QStringList{"--bank", "x/my bank.dll"} << int(O::Run) << "x/my bank.dll";
        QTest::newRow("--bank=FILE") << QStringList{"--bank=b.dll"} << int(O::Run) << "b.dll";
        QTest::newRow("--bank without a file") << QStringList{"--bank"} << int(O::Error) << "";
        QTest::newRow("--bank= empty") << QStringList{"--bank="} << int(O::Error) << "";
        // Naming --bank a second time is an error; neither the first nor the last value wins.
        QTest::newRow("--bank twice") << QStringList{"--bank", "a", "--bank", "b"} << int(O::Error) << "";
        QTest::newRow("unknown option") << QStringList{"--fast"} << int(O::Error) << "";
        // A bank can only be named through --bank; a positional argument is rejected.
        QTest::newRow("a bare word") << QStringList{"law.dll"} << int(O::Error) << "";
    }
    void arguments() {
        QFETCH(QStringList, args);
        QFETCH(int, action);
        QFETCH(QString, bankFile);
        const AppPaths::StartOptions o = AppPaths::ParseArguments(args);
        QCOMPARE(int(o.action), action);
        // bankFile is checked only for Run, because no other action carries a bank.
        if (o.action == AppPaths::StartOptions::Run)
            QCOMPARE(o.bankFile, bankFile);
        // The error text is set exactly when the action is Error, and stays empty otherwise.
        QCOMPARE(o.error.isEmpty(), o.action != AppPaths::StartOptions::Error);
    }
};

QTEST_GUILESS_MAIN(TestAppPaths)
#include "tst_apppaths.moc"

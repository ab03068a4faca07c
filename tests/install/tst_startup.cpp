// The program as a person starts it: options without a display, the bank found or
// copied from the demo bank, a bank that cannot be opened named in the error box,
// and the standard dialogs in Chinese.
#include "support/TestMain.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace {
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

QProcessEnvironment cleanEnvironment(const QString& home) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return env;
}

// The built program with a clean environment: HOME is the given folder, no display
// unless offscreen is asked for.
Run runProgram(const QStringList& args, const QString& home, const QString& workDir, bool offscreen,
               const QString& program = QStringLiteral(LAWEXAM_PATH)) {
    QProcess p;
    QProcessEnvironment env = cleanEnvironment(home);
    if (offscreen) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LAW_STARTUP_PROBE"), QStringLiteral("quit"));
    }
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workDir);
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("(did not end)");
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The program left running offscreen, its window up once this returns true.
bool startRunning(QProcess& p, const QString& home) {
    QProcessEnvironment env = cleanEnvironment(home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LAW_STARTUP_PROBE"), QStringLiteral("stay"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home);
    p.start(QStringLiteral(LAWEXAM_PATH), {});
    QByteArray out;
    while (!out.contains("startup-probe") && p.waitForReadyRead(60000))
        out += p.readAllStandardOutput();
    return out.contains("startup-probe");
}

const QString kCaption = QStringLiteral("澄岭《企业法律顾问执业资格考试（含4科）》  V2.1");

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // Qt's own Chinese texts are found where Qt keeps them on this system.
    void standardButtonsInChinese_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Yes") << int(QMessageBox::Yes) << "是(&Y)";
        QTest::newRow("No") << int(QMessageBox::No) << "否(&N)";
        QTest::newRow("OK") << int(QMessageBox::Ok) << "确定";
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << "取消";
    }
    void standardButtonsInChinese() {
        QFETCH(int, button);
        QFETCH(QString, expected);
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::StandardButton(button))->text(), expected);
        QDialogButtonBox buttons{QDialogButtonBox::StandardButtons(button)};
        QCOMPARE(buttons.button(QDialogButtonBox::StandardButton(button))->text(), expected);
    }

    // Help, version and wrong options: printed, ended, no display needed.
    void options_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("outHas");
        QTest::addColumn<QString>("errHas");
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "lawexam 2.1\n" << "";
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "--bank" << "";
        QTest::newRow("--help names the user's bank")
            << QStringList{"--help"} << 0 << "/.local/share/lawexam/law.dll" << "";
        QTest::newRow("unknown option") << QStringList{"--fast"} << 2 << "" << "未知参数：--fast";
        QTest::newRow("--bank without a file") << QStringList{"--bank"} << 2 << "" << "--bank";
        QTest::newRow("--bank of a missing file") << QStringList{"--bank", "nothere.dll"} << 2 << ""
                                                  << "题库文件不存在";
    }
    void options() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, outHas);
        QFETCH(QString, errHas);
        QTemporaryDir home;
        // The missing-bank case reaches the application object, so it runs offscreen.
        const bool needsQt = args.contains(QStringLiteral("nothere.dll"));
        const Run r = runProgram(args, home.path(), home.path(), needsQt);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.out.contains(outHas), qPrintable(r.out));
        QVERIFY2(r.err.contains(errHas), qPrintable(r.err));
        QVERIFY(!r.out.contains(QStringLiteral("startup-probe")));
    }

    // A first start from a home folder without a bank: the demo bank is copied to
    // the user's data folder and the main window comes up without a box.
    void firstStartCopiesDemoBank() {
        QTemporaryDir home;
        const QString demo = QStringLiteral(LAW_DEMO_BANK);
        QVERIFY(QFile::exists(demo));
        const Run r = runProgram({}, home.path(), home.path(), true);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains(QStringLiteral(" ") + kCaption + QStringLiteral("\n")), qPrintable(r.out));
        QVERIFY2(!r.out.contains(QStringLiteral("dialog:")), qPrintable(r.out));
        const QString copied = home.filePath(QStringLiteral(".local/share/lawexam/law.dll"));
        QCOMPARE(fileBytes(copied), fileBytes(demo));
        QVERIFY(!QFile::exists(home.filePath(QStringLiteral("law.dll"))));
    }

    // No bank anywhere and no demo bank installed beside the program: nothing is
    // created; the places looked at are named and, with nobody to choose a file, the
    // program ends.
    void noBankCreatesNothing() {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("bin")) && QDir(root.path()).mkpath(QStringLiteral("home")) &&
                QDir(root.path()).mkpath(QStringLiteral("work")));
        // A copy of the program in a folder with no share/lawexam beside it.
        const QString program = root.filePath(QStringLiteral("bin/lawexam"));
        QVERIFY(QFile::copy(QStringLiteral(LAWEXAM_PATH), program));
        const Run r = runProgram({}, root.filePath(QStringLiteral("home")), root.filePath(QStringLiteral("work")), true,
                                 program);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.out.contains(QStringLiteral("dialog: 没有找到题库文件 law.dll。查找过： ") + root.filePath(QStringLiteral("work/law.dll")) +
                                QLatin1Char(' ') + root.filePath(QStringLiteral("home/.local/share/lawexam/law.dll"))),
                 qPrintable(r.out));
        QVERIFY2(!r.out.contains(QStringLiteral("startup-probe")), qPrintable(r.out)); // no window
        QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files << QDir(root.path()).relativeFilePath(it.next());
        QCOMPARE(files, QStringList{QStringLiteral("bin/lawexam")});
    }

    // A bank that cannot be opened: one box naming the path tried.
    void unusableBankNamed_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("viaOption");
        QTest::newRow("not a bank, working directory") << QByteArray(4096, 'x') << false;
        QTest::newRow("not a bank, --bank") << QByteArray(4096, 'x') << true;
        QTest::newRow("empty file, working directory") << QByteArray() << false;
    }
    void unusableBankNamed() {
        QFETCH(QByteArray, content);
        QFETCH(bool, viaOption);
        QTemporaryDir home;
        const QString bank = home.filePath(viaOption ? QStringLiteral("other bank.dll") : QStringLiteral("law.dll"));
        QFile f(bank);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const QStringList args = viaOption ? QStringList{QStringLiteral("--bank"), bank} : QStringList{};
        const Run r = runProgram(args, home.path(), home.path(), true);
        QCOMPARE(r.exitCode, 0);
        const QStringList lines = r.out.split(QLatin1Char('\n'));
        const QStringList boxes = lines.filter(QStringLiteral("dialog: 无法打开题库"));
        QVERIFY2(!boxes.isEmpty(), qPrintable(r.out));
        QVERIFY2(boxes.first().contains(bank), qPrintable(boxes.first()));
        // The demo bank was not copied: the working directory's bank wins.
        QVERIFY(!QFile::exists(home.filePath(QStringLiteral(".local/share/lawexam/law.dll"))));
    }

    // A second start on a bank in use brings the running program forward and
    // ends; with a lock nobody answers for it says so and ends; once the running
    // program has been killed, its lock is taken over.
    void secondStartOnOneBank() {
        QTemporaryDir home;
        QVERIFY(QFile::copy(QStringLiteral(LAW_DEMO_BANK), home.filePath(QStringLiteral("law.dll"))));
        QProcess first;
        QVERIFY(startRunning(first, home.path()));

        const Run second = runProgram({}, home.path(), home.path(), true);
        QCOMPARE(second.exitCode, 0);
        QVERIFY2(second.out.contains(QStringLiteral("raised-other")), qPrintable(second.out));
        QVERIFY2(!second.out.contains(QStringLiteral("startup-probe")), qPrintable(second.out));
        QByteArray firstOut;
        QTRY_VERIFY_WITH_TIMEOUT((firstOut += first.readAllStandardOutput()).contains("raise-request"), 10000);
        // The same bank named another way meets the same program.
        const Run named = runProgram({QStringLiteral("--bank"), QStringLiteral("./law.dll")}, home.path(),
                                     home.path(), true);
        QVERIFY2(named.out.contains(QStringLiteral("raised-other")), qPrintable(named.out));

        first.kill(); // no chance to release anything
        QVERIFY(first.waitForFinished(10000));
        const Run after = runProgram({}, home.path(), home.path(), true);
        QCOMPARE(after.exitCode, 0);
        QVERIFY2(after.out.contains(kCaption), qPrintable(after.out));

        QLockFile silent(home.filePath(QStringLiteral("law.dll.lock")));
        QVERIFY(silent.tryLock(0));
        const Run refused = runProgram({}, home.path(), home.path(), true);
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.out.contains(QStringLiteral("dialog: 题库已在另一个窗口中打开")), qPrintable(refused.out));
        QVERIFY2(!refused.out.contains(QStringLiteral("startup-probe")), qPrintable(refused.out));
    }

    // --bank opens that bank, whatever the working directory holds.
    void bankOption() {
        QTemporaryDir home;
        QVERIFY(QFile::copy(QStringLiteral(LAW_DEMO_BANK), home.filePath(QStringLiteral("mine.dll"))));
        QFile junk(home.filePath(QStringLiteral("law.dll")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        const Run r = runProgram({QStringLiteral("--bank"), QStringLiteral("mine.dll")}, home.path(), home.path(), true);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains(kCaption), qPrintable(r.out));
        QVERIFY2(!r.out.contains(QStringLiteral("dialog:")), qPrintable(r.out));
    }
};

LAW_TEST_MAIN(TestStartup)
#include "tst_startup.moc"

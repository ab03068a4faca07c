// Config.ini: reading keys without regard to case, defaults, and writing one key
// while every other byte of the file stays.
#include "support/TestBank.h"
#include "support/TestMain.h"

#include "settings/IniHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <memory>

// Registers WriteFault as a metatype, so it can serve as a column type in
// failedWriteKeepsOldFile_data.
Q_DECLARE_METATYPE(IniHelper::WriteFault)

namespace {
// Returns an empty array when Config.ini cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray configBytes(const TestBank& bank) {
    QFile f(QDir(bank.dir()).filePath(QStringLiteral("Config.ini")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates the file, so shorter new content leaves none of the old bytes behind.
void writeConfigBytes(const TestBank& bank, const QByteArray& bytes) {
    QFile f(QDir(bank.dir()).filePath(QStringLiteral("Config.ini")));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}
} // namespace

class TestIniHelper : public QObject {
    Q_OBJECT
private slots:
    void init() { bank = std::make_unique<TestBank>(false); }
    void cleanup() { bank.reset(); }

    void readString_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("exact names") << QByteArray("[Main]\r\nWho=quix\r\n") << "Main" << "Who" << "quix";
        QTest::newRow("names ignore case") << QByteArray("[mAIN]\r\nwHO=Quix\r\n") << "MAIN" << "who" << "Quix";
        QTest::newRow("blanks around value and key") << QByteArray("[Main]\r\n  Who =  a b \t\r\n") << "Main"
                                                     << "Who" << "a b";
        QTest::newRow("blanks in the section line") << QByteArray(" [ Main ] \r\nWho=x\r\n") << "Main" << "Who"
                                                    << "x";
        QTest::newRow("LF line ends") << QByteArray("[Main]\nWho=x\nSkin=3\n") << "Main" << "Skin" << "3";
        QTest::newRow("no final line end") << QByteArray("[Main]\r\nWho=x") << "Main" << "Who" << "x";
        // The UTF-8 byte-order mark before the section line is skipped, and the value is decoded
        // as UTF-8.
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF[Main]\r\nWho=张三\r\n") << "Main" << "Who"
                                        << "张三";
        QTest::newRow("value holding =") << QByteArray("[Main]\r\nWho=a=b\r\n") << "Main" << "Who" << "a=b";
        QTest::newRow("empty value is a value") << QByteArray("[Main]\r\nWho=\r\n") << "Main" << "Who" << "";
        // Only the first occurrence of a duplicate key counts; the later one is ignored.
        QTest::newRow("duplicate key: first wins") << QByteArray("[Main]\r\nWho=first\r\nWho=second\r\n") << "Main"
                                                   << "Who" << "first";
        // A key counts only between its section's header and the next header. Keys of another
        // section, keys after the section ends, and keys before any header all fall back to the
        // default.
        QTest::newRow("key of another section") << QByteArray("[Other]\r\nWho=x\r\n") << "Main" << "Who"
                                                << "(default)";
        QTest::newRow("key after the section ended")
            << QByteArray("[Main]\r\nSkin=2\r\n[Other]\r\nWho=x\r\n") << "Main" << "Who" << "(default)";
        QTest::newRow("key before any section") << QByteArray("Who=x\r\n[Main]\r\nSkin=2\r\n") << "Main" << "Who"
                                                << "(default)";
        // A line starting with ";" is a comment, even when the rest looks like a key.
        QTest::newRow("commented out") << QByteArray("[Main]\r\n;Who=x\r\n") << "Main" << "Who" << "(default)";
        QTest::newRow("empty file") << QByteArray() << "Main" << "Who" << "(default)";
    }
    void readString() {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        writeConfigBytes(*bank, content);
        // "(default)" comes back whenever no matching key is found, which tells an absent key
        // apart from an empty value.
        QCOMPARE(ReadIniString(section, key, QStringLiteral("(default)")), expected);
    }

    void readInteger_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("expected");
        QTest::newRow("absent") << QByteArray() << 1;
        QTest::newRow("17") << QByteArray("FontSize=17") << 17;
        QTest::newRow("0 in blanks") << QByteArray("FontSize = 0 ") << 0;
        QTest::newRow("negative") << QByteArray("FontSize=-3") << -3;
        QTest::newRow("plus sign") << QByteArray("FontSize=+5") << 5;
        QTest::newRow("key in lower case") << QByteArray("fontsize=9") << 9;
        // The trimmed value must be a whole decimal number with an optional sign that fits an int.
        // Anything else falls back to the default 1, including a fraction, a unit, two numbers,
        // hexadecimal or 99999999999.
        QTest::newRow("abc") << QByteArray("FontSize=abc") << 1;
        QTest::newRow("empty") << QByteArray("FontSize=") << 1;
        QTest::newRow("fraction") << QByteArray("FontSize=1.5") << 1;
        QTest::newRow("trailing letters") << QByteArray("FontSize=12px") << 1;
        QTest::newRow("two numbers") << QByteArray("FontSize=1 2") << 1;
        QTest::newRow("hexadecimal") << QByteArray("FontSize=0x10") << 1;
        QTest::newRow("too large") << QByteArray("FontSize=99999999999") << 1;
    }
    void readInteger() {
        QFETCH(QByteArray, line);
        QFETCH(int, expected);
        // The tested line sits between two good keys in [Main], so a bad value must not disturb
        // the keys around it.
        writeConfigBytes(*bank, "[Main]\r\nWho=quix\r\n" + line + "\r\nSkin=4\r\n");
        QCOMPARE(ReadIniInteger(QStringLiteral("Main"), QStringLiteral("FontSize"), 1), expected);
        // Skin, after the tested line, must still read 4 in every row.
        QCOMPARE(ReadIniInteger(QStringLiteral("Main"), QStringLiteral("Skin"), 1), 4);
    }

    // No file, or one that cannot be read: defaults, and nothing shown.
    void unreadableFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("far too large") << "large";
    }
    void unreadableFile() {
        QFETCH(QString, kind);
        const QString path = QDir(bank->dir()).filePath(QStringLiteral("Config.ini"));
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(bank->dir()).mkdir(QStringLiteral("Config.ini")));
        } else if (kind == QLatin1String("large")) {
            // A valid FontSize=5 is followed by 2 MiB of spaces. Reading FontSize still gives the
            // default 1, so a file this large is not parsed at all.
            writeConfigBytes(*bank, "[Main]\r\nFontSize=5\r\n" + QByteArray(2 * 1024 * 1024, ' '));
        }
        QCOMPARE(ReadIniString(QStringLiteral("Main"), QStringLiteral("Who"), QStringLiteral("d")), QStringLiteral("d"));
        QCOMPARE(ReadIniInteger(QStringLiteral("Main"), QStringLiteral("FontSize"), 1), 1);
        QCOMPARE(ReadIniString(QStringLiteral("Main"), QStringLiteral("AutoNext"), QStringLiteral("1")),
                 QStringLiteral("1"));
        if (kind == QLatin1String("missing")) {
            // Reading a missing file creates nothing.
            QVERIFY(!QFile::exists(path)); // reading creates nothing
        } else {
            // Writing into a folder or an oversized file fails and returns false.
            QVERIFY(!WriteIniString(QStringLiteral("Main"), QStringLiteral("FontSize"), QStringLiteral("3")));
        }
        // None of these cases may show anything through Dialogs.
        QVERIFY(Dialogs::ShownLog().isEmpty());
    }

    // Writing one key: the exact bytes of the file before and after.
    void writeKeepsOtherLines_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        // Only the FontSize value in [Main] changes. The comment, the spaces around Who, the blank
        // line and [Other]'s FontSize stay byte for byte.
        QTest::newRow("replace a value")
            << QByteArray("; settings\r\n[Main]\r\nWho = quix  \r\nFontSize=3\r\n\r\n[Other]\r\nFontSize=9\r\n")
            << "Main" << "FontSize" << "17"
            << QByteArray("; settings\r\n[Main]\r\nWho = quix  \r\nFontSize=17\r\n\r\n[Other]\r\nFontSize=9\r\n");
        // Matching ignores case. A replaced line is written with the key spelled as passed
        // ("AutoNext"), while the section header keeps the file's spelling.
        QTest::newRow("names ignore case") << QByteArray("[MAIN]\r\nautonext=1\r\nSkin=2\r\n") << "Main" << "AutoNext"
                                           << "0" << QByteArray("[MAIN]\r\nAutoNext=0\r\nSkin=2\r\n");
        // A new key goes after the section's last line that is not blank, which puts it before the
        // blank line that separates the sections.
        QTest::newRow("new key at the end of its section")
            << QByteArray("[Main]\r\nWho=a\r\n\r\n[Skin]\r\nx=1\r\n") << "Main" << "AutoNext" << "1"
            << QByteArray("[Main]\r\nWho=a\r\nAutoNext=1\r\n\r\n[Skin]\r\nx=1\r\n");
        QTest::newRow("new key after a comment") << QByteArray("[Main]\r\n; note\r\n") << "Main" << "Skin" << "2"
                                                 << QByteArray("[Main]\r\n; note\r\nSkin=2\r\n");
        // A missing section is appended after a blank line, using CRLF line ends.
        QTest::newRow("section created") << QByteArray("[Other]\r\nA=1\r\n") << "Main" << "Skin" << "3"
                                         << QByteArray("[Other]\r\nA=1\r\n\r\n[Main]\r\nSkin=3\r\n");
        QTest::newRow("empty file") << QByteArray() << "Main" << "Skin" << "3" << QByteArray("[Main]\r\nSkin=3\r\n");
        QTest::newRow("duplicate key: first replaced") << QByteArray("[Main]\r\nA=1\r\nA=2\r\n") << "Main" << "A"
                                                       << "9" << QByteArray("[Main]\r\nA=9\r\nA=2\r\n");
        // A new line takes the file's line end, so an LF file stays LF.
        QTest::newRow("LF file stays LF") << QByteArray("[Main]\nA=1\n") << "Main" << "B" << "2"
                                          << QByteArray("[Main]\nA=1\nB=2\n");
        QTest::newRow("no final line end") << QByteArray("[Main]\r\nA=1") << "Main" << "A" << "2"
                                           << QByteArray("[Main]\r\nA=2");
        // The added key becomes the last line without a line end, and A=1 gains the CRLF:
        // "[Main]\r\nA=1" becomes "[Main]\r\nA=1\r\nB=2".
        QTest::newRow("no final line end, key added") << QByteArray("[Main]\r\nA=1") << "Main" << "B" << "2"
                                                      << QByteArray("[Main]\r\nA=1\r\nB=2");
        // Only the replaced line's text changes; each line, this one included, keeps its own line
        // end.
        QTest::newRow("mixed line ends") << QByteArray("[Main]\r\nA=1\nB=2\r\nC=3\n") << "Main" << "B" << "7"
                                         << QByteArray("[Main]\r\nA=1\nB=7\r\nC=3\n");
        QTest::newRow("BOM kept") << QByteArray("\xEF\xBB\xBF[Main]\r\nA=1\r\n") << "main" << "a" << "2"
                                  << QByteArray("\xEF\xBB\xBF[Main]\r\na=2\r\n");
        QTest::newRow("UTF-8 value") << QByteArray("[Main]\r\nWho=quix\r\n") << "Main" << "Who" << "张三"
                                     << QByteArray("[Main]\r\nWho=张三\r\n");
    }
    void writeKeepsOtherLines() {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        writeConfigBytes(*bank, before);
        QVERIFY(WriteIniString(section, key, value));
        QCOMPARE(configBytes(*bank), after);
        // Reading back must return the written value, so what was written is also readable.
        QCOMPARE(ReadIniString(section, key, QStringLiteral("(default)")), value);
    }

    void writeCreatesFile() {
        QVERIFY(WriteIniString(QStringLiteral("Main"), QStringLiteral("FontSize"), QStringLiteral("17")));
        // With no file at all, the write creates one holding just the section and key, with CRLF
        // line ends.
        QCOMPARE(configBytes(*bank), QByteArray("[Main]\r\nFontSize=17\r\n"));
        QCOMPARE(ReadIniInteger(QStringLiteral("Main"), QStringLiteral("FontSize"), 1), 17);
        // Whatever the umask lets others read, a new settings file is the candidate's alone.
        const mode_t before = ::umask(022);
        QVERIFY(QFile::remove(QDir(bank->dir()).filePath(QStringLiteral("Config.ini"))));
        const bool written = WriteIniString(QStringLiteral("Main"), QStringLiteral("Skin"), QStringLiteral("2"));
        ::umask(before);
        QVERIFY(written);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(QDir(bank->dir()).filePath(QStringLiteral("Config.ini"))).constData(), &st),
                 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
    }

    void readOnlyFileStays() {
        const QByteArray content("[Main]\r\nFontSize=3\r\n");
        writeConfigBytes(*bank, content);
        const QString path = QDir(bank->dir()).filePath(QStringLiteral("Config.ini"));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        // Neither a replacement nor a new key can be written to a 0444 file.
        QVERIFY(!WriteIniString(QStringLiteral("Main"), QStringLiteral("FontSize"), QStringLiteral("17")));
        QVERIFY(!WriteIniString(QStringLiteral("Main"), QStringLiteral("Skin"), QStringLiteral("2")));
        QCOMPARE(configBytes(*bank), content);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The failed writes must not change the file's mode either.
        QCOMPARE(int(st.st_mode & 0777), 0444);
        QCOMPARE(ReadIniInteger(QStringLiteral("Main"), QStringLiteral("FontSize"), 1), 3);
        QVERIFY(Dialogs::ShownLog().isEmpty());
    }

    // A failing write (full disk, failing sync, close or rename): false, the old
    // file byte for byte, and no temporary file left beside it.
    void failedWriteKeepsOldFile_data() {
        QTest::addColumn<IniHelper::WriteFault>("fault");
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("disk full") << IniHelper::WriteFault::DiskFull << true;
        QTest::newRow("disk full, no file yet") << IniHelper::WriteFault::DiskFull << false;
        QTest::newRow("write fails") << IniHelper::WriteFault::Write << true;
        QTest::newRow("sync fails") << IniHelper::WriteFault::Sync << true;
        QTest::newRow("close fails") << IniHelper::WriteFault::Close << true;
        QTest::newRow("rename fails") << IniHelper::WriteFault::Rename << true;
        QTest::newRow("rename fails, no file yet") << IniHelper::WriteFault::Rename << false;
    }
    void failedWriteKeepsOldFile() {
        QFETCH(IniHelper::WriteFault, fault);
        QFETCH(bool, fileExists);
        const QByteArray content("[Main]\r\nWho=quix\r\nFontSize=3\r\nSkin=7\r\n");
        if (fileExists)
            writeConfigBytes(*bank, content);
        // The fault applies to the following write, and is cleared at once so that the retry
        // below, and later tests, write normally.
        IniHelper::SetWriteFaultForTesting(fault);
        const bool written = WriteIniString(QStringLiteral("Main"), QStringLiteral("FontSize"), QStringLiteral("17"));
        IniHelper::SetWriteFaultForTesting(IniHelper::WriteFault::None);
        QVERIFY(!written);
        // Hidden files are listed so that a temporary file left by the failed write would show up
        // here.
        const QStringList left = QDir(bank->dir()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        if (fileExists) {
            QCOMPARE(configBytes(*bank), content);
            QCOMPARE(left, QStringList{QStringLiteral("Config.ini")});
        } else {
            // With no file beforehand, the failed write must not leave a partial Config.ini.
            QCOMPARE(left, QStringList());
        }
        // The same write goes through once the disk is back.
        QVERIFY(WriteIniString(QStringLiteral("Main"), QStringLiteral("FontSize"), QStringLiteral("17")));
        QCOMPARE(ReadIniInteger(QStringLiteral("Main"), QStringLiteral("FontSize"), 1), 17);
        // Who reads "quix" only when the old file existed, which shows that the rewrite started
        // from the old contents rather than from nothing.
        QCOMPARE(ReadIniString(QStringLiteral("Main"), QStringLiteral("Who"), QString()),
                 fileExists ? QStringLiteral("quix") : QString());
        QVERIFY(Dialogs::ShownLog().isEmpty());
    }

    // A rewritten file keeps the permissions it had.
    void writeKeepsMode() {
        writeConfigBytes(*bank, "[Main]\r\nSkin=1\r\n");
        const QByteArray path = QFile::encodeName(QDir(bank->dir()).filePath(QStringLiteral("Config.ini")));
        // A mode of 0640 differs from the 0600 of a new file, so the check below shows the old
        // mode is carried over to the rewritten file.
        QCOMPARE(::chmod(path.constData(), 0640), 0);
        QVERIFY(WriteIniString(QStringLiteral("Main"), QStringLiteral("Skin"), QStringLiteral("2")));
        struct stat st {};
        QCOMPARE(::stat(path.constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0640);
        QCOMPARE(configBytes(*bank), QByteArray("[Main]\r\nSkin=2\r\n"));
    }

    // Without a test folder the file is the one beside the executable, whatever
    // the working directory is.
    void fileBesideExecutable() {
        // An empty test folder makes ConfigFilePath fall back to the folder of the executable.
        IniHelper::SetConfigDirForTesting(QString());
        QCOMPARE(IniHelper::ConfigFilePath(),
                 QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Config.ini")));
        // The test only proves anything when the working directory differs from the executable's
        // folder, so that difference is checked as well.
        QVERIFY(QDir::currentPath() != QCoreApplication::applicationDirPath());
    }

private:
    std::unique_ptr<TestBank> bank;
};

LAW_TEST_MAIN(TestIniHelper)
#include "tst_inihelper.moc"

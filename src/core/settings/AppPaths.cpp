/*
 * Decides where the bank and Config.ini are, copies the demo bank into place, and reads the
 * command line. ChooseBank tries the working directory, then a remembered file, then the user's
 * data folder. When only the demo bank is there, it returns the data-folder path with copyFrom
 * set, and the caller passes both to CopyBankIfMissing. That copy is written to a temporary file
 * and then hard-linked to the target, so a file already at the target is never overwritten. The
 * path chosen at start sits in a function-local static that SetBankFile sets and BankFile reads.
 */
#include "settings/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef LAW_VERSION
#define LAW_VERSION "0"
#endif
#ifndef LAW_INSTALL_BINDIR
#define LAW_INSTALL_BINDIR "/usr/bin"
#endif

namespace {
const QString kBank = QStringLiteral("law.dll");
const QString kConfig = QStringLiteral("Config.ini");

// Empty until SetBankFile is called; a function-local static, so it exists on first use.
QString& bankFile() {
    static QString path;
    return path;
}

// canonicalFilePath is empty for a path that does not exist, so the cleaned path is compared
// instead; "/usr//bin/" then still equals "/usr/bin".
QString canonicalOrClean(const QString& dir) {
    const QString c = QFileInfo(dir).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(dir) : c;
}

// write may take only part of the data, so the loop resumes at done; EINTR retries, and a zero or
// negative result stops with false.
bool writeAll(int fd, const QByteArray& data) {
    for (qint64 done = 0; done < data.size();) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}
} // namespace

namespace AppPaths {

BankChoice ChooseBank(const QString& workDir, const QString& dataDir, const QString& demoBank,
                      const QString& remembered) {
    BankChoice c;
    const QString inWork = QDir(workDir).filePath(kBank);
    c.lookedAt << inWork;
    // Checked first, so a portable folder keeps its own bank whatever else exists.
    if (QFileInfo::exists(inWork)) {
        c.path = inWork;
        return c;
    }
    if (!remembered.isEmpty()) {
        c.lookedAt << remembered;
        // isFile, so a remembered name that is gone or is now a folder is passed over.
        if (QFileInfo(remembered).isFile()) {
            c.path = remembered;
            return c;
        }
    }
    if (!dataDir.isEmpty()) {
        const QString inData = QDir(dataDir).filePath(kBank);
        c.lookedAt << inData;
        if (QFileInfo::exists(inData)) {
            c.path = inData;
            return c;
        }
        // path names the data-folder file that does not exist yet; an empty dataDir skips the data
        // folder and the demo bank, leaving path empty.
        if (!demoBank.isEmpty() && QFileInfo(demoBank).isFile()) {
            c.path = inData;
            c.copyFrom = demoBank;
            return c;
        }
    }
    return c;
}

bool CopyBankIfMissing(const QString& source, const QString& target, QString* error) {
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // An existing target counts as success; the source is not opened.
    if (QFileInfo::exists(target))
        return true;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("无法读取 %1：%2").arg(source, in.errorString()));
    const QByteArray data = in.readAll();
    // readAll reports no failure itself, so the device's error is checked afterwards.
    if (in.error() != QFileDevice::NoError)
        return fail(QStringLiteral("无法读取 %1：%2").arg(source, in.errorString()));
    const QString dir = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(dir))
        return fail(QStringLiteral("无法创建文件夹 %1").arg(dir));
    // Written whole beside the target, then linked in: link() refuses an existing
    // name, so a bank that appeared meanwhile is never replaced.
    QByteArray temp = QFile::encodeName(dir) + "/.law.dll.XXXXXX";
    // mkostemp rewrites the XXXXXX in temp in place, so temp then names the created file for link
    // and unlink.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(QStringLiteral("无法写入 %1：%2").arg(dir, QString::fromLocal8Bit(std::strerror(errno))));
    // Holds the first failing step's errno (EIO when errno is 0), so a later close cannot replace
    // the reason shown.
    int why = 0;
    auto step = [&why](bool good) {
        if (!good && why == 0)
            why = errno != 0 ? errno : EIO;
        return good;
    };
    // The bank will hold the candidate's history: readable by the candidate alone.
    bool ok = step(::fchmod(fd, 0600) == 0) && step(writeAll(fd, data)) && step(::fsync(fd) == 0);
    // close runs even after an earlier failure, and step records its failure only when nothing
    // failed before.
    ok = step(::close(fd) == 0) && ok;
    // EEXIST: another copy of the program was first; keep its bank.
    if (ok && ::link(temp.constData(), QFile::encodeName(target).constData()) != 0 && errno != EEXIST)
        ok = step(false);
    ::unlink(temp.constData());
    if (!ok)
        return fail(QStringLiteral("无法写入 %1：%2").arg(target, QString::fromLocal8Bit(std::strerror(why))));
    return true;
}

QString ChooseConfigFile(const QString& exeDir, const QString& userConfigDir, const QString& systemBinDir) {
    const QString beside = QDir(exeDir).filePath(kConfig);
    if (QFileInfo::exists(beside))
        return beside;
    // Canonical paths, so a symlinked or differently spelled system folder still counts as the
    // system folder.
    const bool systemFolder = canonicalOrClean(exeDir) == canonicalOrClean(systemBinDir);
    // access checks the real user's write permission; a writable folder means Config.ini is
    // created beside the executable.
    if (!systemFolder && ::access(QFile::encodeName(exeDir).constData(), W_OK) == 0)
        return beside;
    return QDir(userConfigDir).filePath(kConfig);
}

QString InstalledDemoBank(const QString& exeDir) {
    // With exeDir "/opt/x/bin" this gives "/opt/x/share/lawexam/law.dll".
    return QDir::cleanPath(exeDir + QStringLiteral("/../share/lawexam/") + kBank);
}

// Named after the program, not the running executable, so the bank tool names the same folders.
QString UserDataDir() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/lawexam");
}

QString UserConfigDir() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/lawexam");
}

QString SystemBinDir() { return QStringLiteral(LAW_INSTALL_BINDIR); }

void SetBankFile(const QString& path) { bankFile() = path; }

QString BankFile() { return bankFile(); }

StartOptions ParseArguments(const QStringList& args) {
    StartOptions o;
    // Asking for help or the version wins over everything else on the line.
    for (const QString& a : args) {
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.action = StartOptions::Help;
            return o;
        }
    }
    // Checked only after every argument was tested for help, so "-v --help" gives Help.
    if (args.contains(QStringLiteral("--version")) || args.contains(QStringLiteral("-v"))) {
        o.action = StartOptions::Version;
        return o;
    }
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--bank") || a.startsWith(QLatin1String("--bank="))) {
            // "--bank=a.dll" takes "a.dll" from the 7th character on; "--bank=" gives an empty
            // name and an error.
            const bool inline_ = a.startsWith(QLatin1String("--bank="));
            if (!inline_ && i + 1 >= args.size()) {
                o.action = StartOptions::Error;
                o.error = QStringLiteral("--bank 需要一个题库文件");
                return o;
            }
            // ++i consumes the next argument, so it is not read again as an option.
            const QString file = inline_ ? a.mid(7) : args[++i];
            if (file.isEmpty() || !o.bankFile.isEmpty()) {
                o.action = StartOptions::Error;
                o.error = file.isEmpty() ? QStringLiteral("--bank 需要一个题库文件")
                                         : QStringLiteral("--bank 只能给一次");
                return o;
            }
            o.bankFile = file;
            continue;
        }
        // Anything else, a bare file name too, stops parsing with an error.
        o.action = StartOptions::Error;
        o.error = QStringLiteral("未知参数：%1").arg(a);
        return o;
    }
    return o;
}

QString HelpText() {
    return QStringLiteral("用法：lawexam [--bank 文件] [--help] [--version]\n"
                          "企业法律顾问执业资格考试练习系统。\n\n"
                          "  --bank 文件   打开指定的题库文件\n"
                          "  --help        显示此帮助并退出\n"
                          "  --version     显示版本并退出\n\n"
                          "题库 law.dll：工作目录中有则用之，否则用用户数据文件夹中的\n"
                          "（%1；首次启动时从安装的演示题库复制）。\n"
                          "设置 Config.ini：程序文件夹中有或可写则在那里，否则在 %2。\n")
        .arg(QDir(UserDataDir()).filePath(kBank), QDir(UserConfigDir()).filePath(kConfig));
}

QString VersionText() { return QStringLiteral("lawexam %1\n").arg(QStringLiteral(LAW_VERSION)); }

} // namespace AppPaths

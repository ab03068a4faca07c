#include "settings/IniHelper.h"

#include "settings/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString& testDir() {
    static QString dir;
    return dir;
}

// Beyond this the file is not a settings file a person wrote; reading it whole at
// every call would stall the program.
constexpr qint64 kMaxIniBytes = 1024 * 1024;

QString executableDir() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

IniHelper::WriteFault& injectedFault() {
    static IniHelper::WriteFault fault = IniHelper::WriteFault::None;
    return fault;
}

bool failsHere(IniHelper::WriteFault step) {
    if (injectedFault() != step)
        return false;
    errno = EIO;
    return true;
}

// Writes the whole file beside the old one and renames it over only when every
// write, the sync and the close succeeded; otherwise the old file stays as it was
// and the new one is removed. (A buffered save that checks only its first write
// lets a full disk rename an empty file over the settings.)
bool replaceFile(const QString& path, const QByteArray& data) {
    const QByteArray target = QFile::encodeName(path);
    QByteArray temp = QFile::encodeName(QFileInfo(path).absolutePath()) + "/.Config.ini.XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // A new file is the candidate's alone (it names the bank and the history's owner);
    // an existing one keeps the mode it was given.
    const mode_t mode = ::stat(target.constData(), &st) == 0 ? (st.st_mode & 07777) : 0600;
    bool ok = ::fchmod(fd, mode) == 0;
    if (ok && injectedFault() == IniHelper::WriteFault::DiskFull) {
        // The kernel's own "no space left" on every write.
        const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        ok = full >= 0 && ::dup2(full, fd) >= 0;
        if (full >= 0)
            ::close(full);
    }
    for (qint64 done = 0; ok && done < data.size();) {
        const ssize_t n = failsHere(IniHelper::WriteFault::Write)
                              ? -1
                              : ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? n : 0;
    }
    ok = ok && !failsHere(IniHelper::WriteFault::Sync) && ::fsync(fd) == 0;
    const bool closeFault = failsHere(IniHelper::WriteFault::Close);
    // The descriptor is gone after close even when it reports an error: never retried.
    ok = ::close(fd) == 0 && !closeFault && ok;
    ok = ok && !failsHere(IniHelper::WriteFault::Rename) && ::rename(temp.constData(), target.constData()) == 0;
    if (!ok)
        ::unlink(temp.constData());
    return ok;
}

QByteArray trimmed(const QByteArray& b) { return b.trimmed(); }

bool sameName(const QByteArray& a, const QString& b) {
    return QString::fromUtf8(a).compare(b, Qt::CaseInsensitive) == 0;
}

// Section header name when the line is one, otherwise null.
QByteArray sectionOf(const QByteArray& rawLine) {
    const QByteArray line = trimmed(rawLine);
    if (line.size() >= 2 && line.startsWith('[')) {
        const int close = line.indexOf(']');
        if (close > 0)
            return trimmed(line.mid(1, close - 1));
    }
    return QByteArray();
}

bool keyOf(const QByteArray& rawLine, QByteArray* key, QByteArray* value) {
    const QByteArray line = trimmed(rawLine);
    if (line.isEmpty() || line.startsWith(';') || line.startsWith('#') || line.startsWith('['))
        return false;
    const int eq = line.indexOf('=');
    if (eq <= 0)
        return false;
    *key = trimmed(line.left(eq));
    *value = trimmed(line.mid(eq + 1));
    return true;
}

struct IniLines {
    QList<QByteArray> lines; // without line ends
    // Each line's own end, so a file with mixed ends is written back as it was;
    // new lines take the file's usual end.
    QList<QByteArray> ends;
    QByteArray eol = "\r\n";
    bool bom = false;
    bool endsWithEol = true;
};

bool load(IniLines* ini, bool* exists) {
    QFile f(IniHelper::ConfigFilePath());
    *exists = f.exists();
    if (!*exists)
        return true;
    if (f.size() > kMaxIniBytes || !f.open(QIODevice::ReadOnly))
        return false;
    QByteArray all = f.read(kMaxIniBytes + 1);
    if (all.size() > kMaxIniBytes)
        return false;
    if (all.startsWith("\xEF\xBB\xBF")) {
        ini->bom = true;
        all.remove(0, 3);
    }
    ini->eol = all.contains("\r\n") || !all.contains('\n') ? QByteArray("\r\n") : QByteArray("\n");
    ini->endsWithEol = all.isEmpty() || all.endsWith('\n');
    for (QByteArray line : all.split('\n')) {
        const bool cr = line.endsWith('\r');
        if (cr)
            line.chop(1);
        ini->lines << line;
        ini->ends << (cr ? QByteArray("\r\n") : QByteArray("\n"));
    }
    if (ini->endsWithEol && !ini->lines.isEmpty()) {
        ini->lines.removeLast();
        ini->ends.removeLast();
    } else if (!ini->ends.isEmpty()) {
        ini->ends.last() = ini->eol; // used only when lines are added after it
    }
    return true;
}

// Value of the key in the first section of that name; false when absent.
bool find(const IniLines& ini, const QString& section, const QString& key, QByteArray* value) {
    bool inSection = false;
    bool seenSection = false;
    for (const QByteArray& line : ini.lines) {
        const QByteArray s = sectionOf(line);
        if (!s.isNull()) {
            if (seenSection && inSection)
                return false;
            inSection = sameName(s, section);
            seenSection = seenSection || inSection;
            continue;
        }
        QByteArray k, v;
        if (inSection && keyOf(line, &k, &v) && sameName(k, key)) {
            *value = v;
            return true;
        }
    }
    return false;
}
} // namespace

namespace IniHelper {
QString ConfigFilePath() {
    if (!testDir().isEmpty())
        return QDir(testDir()).filePath(QStringLiteral("Config.ini"));
    return AppPaths::ChooseConfigFile(executableDir(), AppPaths::UserConfigDir(), AppPaths::SystemBinDir());
}

void SetConfigDirForTesting(const QString& dir) { testDir() = dir; }

void SetWriteFaultForTesting(WriteFault fault) { injectedFault() = fault; }
} // namespace IniHelper

QString ReadIniString(const QString& section, const QString& key, const QString& defaultValue) {
    IniLines ini;
    bool exists = false;
    // A file that cannot be read counts as absent: the program runs on defaults.
    if (!load(&ini, &exists) || !exists)
        return defaultValue;
    QByteArray v;
    if (!find(ini, section, key, &v))
        return defaultValue;
    return QString::fromUtf8(v);
}

int ReadIniInteger(const QString& section, const QString& key, int defaultValue) {
    const QString text = ReadIniString(section, key, QString());
    if (text.isEmpty())
        return defaultValue;
    // A whole number: decimal digits with an optional sign, nothing else.
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || text.contains(QLatin1Char(' ')))
        return defaultValue;
    return value;
}

bool WriteIniString(const QString& section, const QString& key, const QString& value) {
    IniLines ini;
    bool exists = false;
    if (!load(&ini, &exists))
        return false;
    const QByteArray newLine = key.toUtf8() + '=' + value.toUtf8();

    int sectionStart = -1;
    int insertAt = -1; // after the section's last key line
    bool done = false;
    for (int i = 0; i < ini.lines.size() && !done; ++i) {
        const QByteArray s = sectionOf(ini.lines[i]);
        if (!s.isNull()) {
            if (sectionStart >= 0)
                break;
            if (sameName(s, section)) {
                sectionStart = i;
                insertAt = i + 1;
            }
            continue;
        }
        if (sectionStart < 0)
            continue;
        QByteArray k, v;
        if (keyOf(ini.lines[i], &k, &v)) {
            if (sameName(k, key)) {
                ini.lines[i] = newLine;
                done = true;
            } else {
                insertAt = i + 1;
            }
        } else if (!trimmed(ini.lines[i]).isEmpty()) {
            insertAt = i + 1;
        }
    }
    if (!done) {
        if (sectionStart >= 0) {
            ini.lines.insert(insertAt, newLine);
            ini.ends.insert(insertAt, ini.eol);
        } else {
            if (!ini.lines.isEmpty() && !trimmed(ini.lines.last()).isEmpty()) {
                ini.lines << QByteArray();
                ini.ends << ini.eol;
            }
            ini.lines << ('[' + section.toUtf8() + ']') << newLine;
            ini.ends << ini.eol << ini.eol;
        }
    }
    QByteArray out = ini.bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (int i = 0; i < ini.lines.size(); ++i) {
        out += ini.lines[i];
        if (i + 1 < ini.lines.size() || ini.endsWithEol || !exists)
            out += ini.ends[i];
    }
    const QString path = IniHelper::ConfigFilePath();
    // A read-only settings file stays as it is, even when its folder is writable.
    if (exists && !(QFileInfo(path).permissions() & QFileDevice::WriteOwner))
        return false;
    // The user's configuration folder may not exist yet.
    if (!exists && !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // Written beside and renamed over, so a crash or a full disk never leaves half a file.
    return replaceFile(path, out);
}

// The settings reader and writer over an arbitrary Config.ini.
#include "settings/IniHelper.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    IniHelper::SetConfigDirForTesting(dir.path());
    {
        QFile f(QDir(dir.path()).filePath(QStringLiteral("Config.ini")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    for (const char* key : {"Who", "FontSize", "AutoNext", "Skin"}) {
        ReadIniString(QStringLiteral("Main"), QLatin1String(key), QStringLiteral("d"));
        ReadIniInteger(QStringLiteral("main"), QLatin1String(key), 1);
    }
    // Whatever the file held, a written key reads back as written.
    if (WriteIniString(QStringLiteral("Main"), QStringLiteral("FontSize"), QStringLiteral("7"))) {
        if (ReadIniInteger(QStringLiteral("MAIN"), QStringLiteral("fontsize"), -5) != 7)
            __builtin_trap();
    }
    return 0;
}

#pragma once
// A generated bank in a temporary folder that is also the working directory and
// the settings folder, where the program looks for them; dialogs never block.
#include "BankBuilder.h"
#include "widgets/Dialogs.h"
#include "settings/IniHelper.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace bench {
// False (with the reason on stderr) when the bank cannot be built.
inline bool UseGeneratedBank(const QTemporaryDir& dir, int papersPerSubject, const char* benchName) {
    Dialogs::SetTestMode(true);
    QDir::setCurrent(dir.path());
    IniHelper::SetConfigDirForTesting(dir.path());
    QString error;
    if (BankBuilder::BuildGeneratedBank(dir.filePath(QStringLiteral("law.dll")), papersPerSubject, false, &error))
        return true;
    std::fprintf(stderr, "%s: %s\n", benchName, qPrintable(error));
    return false;
}
} // namespace bench

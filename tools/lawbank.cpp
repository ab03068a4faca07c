// The bank tool: creates an empty question bank or builds the demo bank.
//   lawbank create FILE [--force]
//   lawbank demo FILE [--source DIR] [--force]
//   lawbank generate FILE PAPERS_PER_SUBJECT [--force]
//   lawbank history FILE DAYS [--seed N]
#include "BankBuilder.h"
#include "BankHistory.h"
#include "settings/AppPaths.h"
#include "bank/BankSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {
// Exit code 2 marks wrong usage, apart from the code 1 that failWith returns for a command that
// ran and failed.
int usage() {
    std::fprintf(stderr, "usage: lawbank create FILE [--force]\n"
                         "       lawbank demo FILE [--source DIR] [--force]\n"
                         "       lawbank generate FILE PAPERS_PER_SUBJECT [--force]\n"
                         "       lawbank history FILE DAYS [--seed N]   (sittings over the last DAYS days)\n"
                         "lawexam opens law.dll in its working directory when there is one, otherwise\n"
                         "%s (copied from the installed demo bank at first start),\n"
                         "or the bank given with lawexam --bank FILE.\n",
                 QDir(AppPaths::UserDataDir()).filePath(QStringLiteral("law.dll")).toLocal8Bit().constData());
    return 2;
}

int failWith(const QString& message) {
    std::fprintf(stderr, "lawbank: %s\n", message.toLocal8Bit().constData());
    return 1;
}
} // namespace

int main(int argc, char** argv) {
    // Pictures are drawn with fonts, which need a GUI application; no display is used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Options are stripped out of this list below, so afterwards the command is always at index 0
    // and the file at index 1.
    QStringList args = QCoreApplication::arguments().mid(1);
    // --force may appear anywhere, and every copy of it is removed.
    const bool force = args.removeAll(QStringLiteral("--force")) > 0;
    QString source = QStringLiteral(LAW_DEMO_SOURCE_DIR);
    const int s = int(args.indexOf(QStringLiteral("--source")));
    // --source takes the next argument as its value. With no value after it, the program prints
    // usage. Commands other than demo accept the option but ignore it.
    if (s >= 0) {
        if (s + 1 >= args.size())
            return usage();
        source = args.at(s + 1);
        args.remove(s, 2);
    }
    unsigned seed = 1;
    const int seedAt = int(args.indexOf(QStringLiteral("--seed")));
    if (seedAt >= 0) {
        bool ok = false;
        // A missing value leaves ok false, as does anything toUInt rejects, such as a negative or
        // non-numeric value; both lead to usage. The seed stays 1 when the option is absent.
        seed = seedAt + 1 < args.size() ? args.at(seedAt + 1).toUInt(&ok) : 0;
        if (!ok)
            return usage();
        args.remove(seedAt, 2);
    }
    if (args.size() < 2)
        return usage();
    const QString command = args.at(0);
    // Relative paths are resolved against the working directory, so messages and the bank code get
    // an absolute path.
    const QString file = QDir::current().absoluteFilePath(args.at(1));
    QString error;
    // Each command needs an exact argument count, so a leftover or unknown argument falls through
    // to usage.
    if (command == QLatin1String("create") && args.size() == 2) {
        if (!BankSchema::CreateEmptyBank(file, force, &error))
            return failWith(error);
    } else if (command == QLatin1String("demo") && args.size() == 2) {
        QStringList warnings;
        if (!BankBuilder::BuildDemoBank(file, source, force, &error, &warnings))
            return failWith(error);
        for (const QString& w : std::as_const(warnings))
            std::fprintf(stderr, "lawbank: warning: %s\n", w.toLocal8Bit().constData());
    } else if (command == QLatin1String("generate") && args.size() == 3) {
        bool ok = false;
        const int papers = args.at(2).toInt(&ok);
        // Rejects non-numbers and values outside 1 to 1000 before any file is created.
        if (!ok || papers < 1 || papers > 1000)
            return failWith(QStringLiteral("PAPERS_PER_SUBJECT must be 1 to 1000"));
        if (!BankBuilder::BuildGeneratedBank(file, papers, force, &error))
            return failWith(error);
    } else if (command == QLatin1String("history") && args.size() == 3) {
        bool ok = false;
        const int days = args.at(2).toInt(&ok);
        if (!ok || days < 1 || days > 3650)
            return failWith(QStringLiteral("DAYS must be 1 to 3650"));
        // Only history requires an existing bank. The other commands create their file themselves.
        if (!QFileInfo::exists(file))
            return failWith(QStringLiteral("no bank at %1").arg(file));
        int sittings = 0;
        if (!BankHistory::Generate(file, days, seed, &sittings, &error))
            return failWith(error);
        std::printf("lawbank: %d sittings over %d days\n", sittings, days);
    } else {
        return usage();
    }
    // Every successful command reaches this line, including history, which only added to an
    // existing file.
    std::printf("lawbank: wrote %s\n", file.toLocal8Bit().constData());
    return 0;
}

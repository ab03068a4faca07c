// The program. Options: --help, --version, --bank FILE. The bank law.dll is the
// one in the working directory when it exists, else the user's own (copied from the
// installed demo bank at first start); Config.ini is found by IniHelper.
#include "main/LawApp.h"
#include "main/MainFrm.h"
#include "main/NoBankBox.h"
#include "widgets/Dialogs.h"
#include "widgets/LawApplication.h"
#include "settings/AppPaths.h"
#include "settings/BankInstance.h"
#include "settings/IniHelper.h"
#include "bank/BankSchema.h"
#include "bank/SqliteHelper.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <cstdio>

namespace {
QStringList rawArguments(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

int badOption(const AppPaths::StartOptions& options) {
    std::fprintf(stderr, "%s\n%s", options.error.toUtf8().constData(), AppPaths::HelpText().toUtf8().constData());
    return 2;
}

// One box naming the path when the bank cannot be opened or holds no tables.
void checkBank() {
    const QString path = DbFilePath(kBankFileName);
    try {
        if (BankSchema::TableCount(path) > 0)
            return;
        Dialogs::ShowMessage(QStringLiteral("无法打开题库 %1\n文件中没有试题。").arg(path));
    } catch (const std::exception& e) {
        Dialogs::ShowMessage(QStringLiteral("无法打开题库 %1\n%2").arg(path, QString::fromUtf8(e.what())));
    }
}

// For checks and measurements from outside (test only): with LAW_STARTUP_PROBE set,
// boxes are recorded instead of shown and printed as "dialog: …" lines, and the moment
// the main window is up (milliseconds since the epoch) goes to stdout with its caption;
// with the value "quit" the program then ends. A request of a second start to come
// forward prints "raise-request"; that second start prints "raised-other".
bool probeWanted() { return !qEnvironmentVariableIsEmpty("LAW_STARTUP_PROBE"); }

void printDialogs() {
    for (const Dialogs::Shown& d : Dialogs::ShownLog())
        std::printf("dialog: %s\n", QString(d.text).replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8().constData());
    Dialogs::ClearLog();
    std::fflush(stdout);
}

// Picks the bank, copying the demo bank at first start, or asking for a bank file
// when there is none; false when a named bank does not exist or the user quits.
bool chooseBank(const AppPaths::StartOptions& options) {
    if (!options.bankFile.isEmpty()) {
        const QString path = QFileInfo(options.bankFile).absoluteFilePath();
        if (!QFileInfo(path).isFile()) {
            std::fprintf(stderr, "%s\n", QStringLiteral("题库文件不存在：%1").arg(path).toUtf8().constData());
            return false;
        }
        AppPaths::SetBankFile(path);
        return true;
    }
    const AppPaths::BankChoice choice =
        AppPaths::ChooseBank(QDir::currentPath(), AppPaths::UserDataDir(),
                             AppPaths::InstalledDemoBank(QCoreApplication::applicationDirPath()),
                             ReadIniString(QStringLiteral("Main"), QStringLiteral("BankFile"), QString()));
    if (choice.path.isEmpty()) {
        const QString chosen = NoBankBox::Ask(choice.lookedAt);
        if (probeWanted())
            printDialogs();
        if (chosen.isEmpty())
            return false;
        // Remembered: the next start opens it too.
        WriteIniString(QStringLiteral("Main"), QStringLiteral("BankFile"), chosen);
        AppPaths::SetBankFile(chosen);
        return true;
    }
    QString error;
    if (!choice.copyFrom.isEmpty() && !AppPaths::CopyBankIfMissing(choice.copyFrom, choice.path, &error))
        Dialogs::ShowMessage(QStringLiteral("无法准备题库 %1\n%2").arg(choice.path, error));
    AppPaths::SetBankFile(choice.path);
    return true;
}

void armStartupProbe(TFrmMain* main) {
    if (!probeWanted())
        return;
    QTimer::singleShot(0, main, [main, quit = qgetenv("LAW_STARTUP_PROBE") == "quit"] {
        std::printf("startup-probe %lld %s\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()),
                    main->windowTitle().toUtf8().constData());
        printDialogs();
        if (quit)
            QCoreApplication::quit();
    });
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("lawexam"));
    // Help and version need no display.
    const QStringList raw = rawArguments(argc, argv);
    const AppPaths::StartOptions early = AppPaths::ParseArguments(raw);
    if (early.action == AppPaths::StartOptions::Help) {
        std::printf("%s", AppPaths::HelpText().toUtf8().constData());
        return 0;
    }
    if (early.action == AppPaths::StartOptions::Version) {
        std::printf("%s", AppPaths::VersionText().toUtf8().constData());
        return 0;
    }
    // A wrong option is said without a display too, unless Qt's own single-dash
    // options (-platform …) are on the line: those are judged after Qt took its own.
    const bool qtOptions = std::any_of(raw.begin(), raw.end(), [](const QString& a) {
        return a.startsWith(QLatin1Char('-')) && !a.startsWith(QLatin1String("--"));
    });
    if (early.action == AppPaths::StartOptions::Error && !qtOptions)
        return badOption(early);
    LawApplication app(argc, argv);
    // Qt has taken its own options (-platform …) out by now.
    const AppPaths::StartOptions options = AppPaths::ParseArguments(QCoreApplication::arguments().mid(1));
    if (options.action == AppPaths::StartOptions::Error)
        return badOption(options);
    if (probeWanted())
        Dialogs::SetTestMode(true);
    SqliteHelper::SetErrorReporter(Dialogs::ReportBankError);
    if (!chooseBank(options))
        return 2;
    // One program per bank: a second start brings the first one's window forward
    // (given time to answer while it is still starting itself).
    BankInstance instance(DbFilePath(kBankFileName));
    switch (instance.claim(5000)) {
    case BankInstance::Claim::First:
        break;
    case BankInstance::Claim::Raised:
        if (probeWanted())
            std::printf("raised-other\n");
        return 0;
    case BankInstance::Claim::Busy:
        Dialogs::ShowMessage(QStringLiteral("题库已在另一个窗口中打开"));
        if (probeWanted())
            printDialogs();
        return 1;
    }
    checkBank();
    QApplication::setQuitOnLastWindowClosed(true);
    int rc = 0;
    std::unique_ptr<LawApp> windows;
    try {
        windows = std::make_unique<LawApp>();
    } catch (const std::exception& e) {
        Dialogs::ShowError(e);
    }
    if (windows) {
        QObject::connect(&instance, &BankInstance::raiseRequested, windows.get(), [w = windows.get()] {
            w->bringForward();
            if (probeWanted()) {
                std::printf("raise-request\n");
                std::fflush(stdout);
            }
        });
        FitToScreen(windows->mainWindow());
        windows->mainWindow()->showMaximized();
        armStartupProbe(windows->mainWindow());
        rc = app.exec();
    }
    windows.reset();
    if (probeWanted())
        printDialogs();
    return rc;
}

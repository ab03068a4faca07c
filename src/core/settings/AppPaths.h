#pragma once
// Where the program finds its bank and its settings, and what its command line
// asks for. A portable folder (bank in the working directory, Config.ini beside the
// executable) keeps working; an installed program uses the user's own folders.
// Widget-free: the rules take their folders as arguments so tests can give any.

#include <QString>
#include <QStringList>

namespace AppPaths {

// The bank to open: law.dll in the working directory when it exists; otherwise a
// bank file the user chose at an earlier start (remembered) when it still exists;
// otherwise the one in the user's data folder, copied there from the installed
// demo bank when it is missing (copyFrom set). With none of them nothing is chosen
// and nothing is created: an empty bank made in the working directory would be
// preferred over the user's own at every later start.
struct BankChoice {
    QString path;         // empty: no bank anywhere
    QString copyFrom;     // non-empty: copy this file to path before opening
    QStringList lookedAt; // the places looked at, in order
};
BankChoice ChooseBank(const QString& workDir, const QString& dataDir, const QString& demoBank,
                      const QString& remembered = QString());

// Copies the demo bank to target when target does not exist; an existing file is
// never replaced, not even by a second copy of the program starting at the same time.
// False with a reason when the copy failed (the target is then left absent).
bool CopyBankIfMissing(const QString& source, const QString& target, QString* error);

// Config.ini beside the executable when it exists there or that folder may be
// written (portable use); otherwise in the user's configuration folder. The
// system's own program folder (systemBinDir) is never written.
QString ChooseConfigFile(const QString& exeDir, const QString& userConfigDir, const QString& systemBinDir);

// The demo bank the package installs: <prefix>/share/lawexam/law.dll beside
// <prefix>/bin, also in a build tree.
QString InstalledDemoBank(const QString& exeDir);

// The user's folders for the program (under Qt's standard data and configuration
// locations, e.g. ~/.local/share/lawexam and ~/.config/lawexam) and the system's
// program folder of an installation.
QString UserDataDir();
QString UserConfigDir();
QString SystemBinDir();

// The bank chosen at start; empty (tests, tools) means the working directory.
void SetBankFile(const QString& path);
QString BankFile();

// The command line: --help, --version, --bank FILE; nothing else.
struct StartOptions {
    enum Action { Run, Help, Version, Error } action = Run;
    QString bankFile;
    QString error;
};
StartOptions ParseArguments(const QStringList& args); // args without the program name
QString HelpText();
QString VersionText();

} // namespace AppPaths

// Whole-program figures, measured from outside the program:
//   startup_ms  median time from starting lawexam to its main window being up with the
//               subject pages built (the program prints the moment when LAW_STARTUP_PROBE
//               is set), offscreen, on the demo bank;
//   rss_mb      resident memory of a fresh program process after it loaded a 90-question
//               paper (TFrmMain::LoadPaper) from a bank of 100,080 questions.
#include "BankBuilder.h"
#include "BenchUtil.h"
#include "main/LawApp.h"
#include "main/MainFrm.h"
#include "widgets/Dialogs.h"
#include "widgets/LawApplication.h"
#include "settings/IniHelper.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {
// 278 papers of 90 questions per subject: 100,080 questions.
constexpr int kPapersPerSubject = 278;
const QString kPaperTitle = QStringLiteral("2128综合法律知识真题"); // paper 139 of subject 1

double residentMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// The child: the program's windows on the big bank, one paper loaded.
int measureResident(int argc, char** argv, const QString& bankDir) {
    LawApplication app(argc, argv);
    Dialogs::SetTestMode(true);
    QDir::setCurrent(bankDir);
    IniHelper::SetConfigDirForTesting(bankDir);
    {
        LawApp windows;
        TFrmMain* main = windows.mainWindow();
        main->show();
        QCoreApplication::processEvents();
        main->LoadPaper(1, PaperSelector::Normal, kPaperTitle);
        QCoreApplication::processEvents();
        const int loaded = main->CurrentAttempt().count();
        std::printf("%.3f %d\n", residentMb(), loaded);
    }
    return 0;
}

double startupMs(const QString& workDir) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LAW_STARTUP_PROBE"), QStringLiteral("quit"));
    env.insert(QStringLiteral("HOME"), workDir);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workDir);
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    p.start(QStringLiteral(LAWEXAM_PATH), {});
    if (!p.waitForFinished(60000))
        return -1;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (line.startsWith("startup-probe "))
            return double(line.split(' ').value(1).toLongLong() - start);
    }
    return -1;
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && qstrcmp(argv[1], "--resident") == 0)
        return measureResident(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!QFile::copy(QStringLiteral(LAW_DEMO_BANK), dir.filePath(QStringLiteral("law.dll")))) {
        std::fprintf(stderr, "bench_startup: no demo bank at %s\n", LAW_DEMO_BANK);
        return 1;
    }
    startupMs(dir.path()); // warm the file cache
    std::vector<double> runs;
    for (int i = 0; i < 9; ++i)
        runs.push_back(startupMs(dir.path()));
    for (double r : runs) {
        if (r < 0) {
            std::fprintf(stderr, "bench_startup: the program did not report its window\n");
            return 1;
        }
    }
    bench::print("startup_ms", bench::median(runs));

    QTemporaryDir big;
    QString error;
    if (!BankBuilder::BuildGeneratedBank(big.filePath(QStringLiteral("law.dll")), kPapersPerSubject, false, &error)) {
        std::fprintf(stderr, "bench_startup: %s\n", qPrintable(error));
        return 1;
    }
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--resident"), big.path()});
    if (!child.waitForFinished(300000) || child.exitCode() != 0) {
        std::fprintf(stderr, "bench_startup: %s\n", child.readAllStandardError().constData());
        return 1;
    }
    const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
    if (out.value(1).toInt() != 90) {
        std::fprintf(stderr, "bench_startup: the paper was not loaded\n");
        return 1;
    }
    bench::print("rss_mb", out.value(0).toDouble());
    return 0;
}

// A second process for the fault tests: runs one scenario on the bank in the
// given folder and reports on stdout, line by line, each statement that returned
// success, so the test can kill it at any moment and compare with the file.
//   fault_driver results DIR   numbered result rows, one bound insert each
//   fault_driver papers DIR    numbered papers through the paper-creation insert
//   fault_driver submit DIR    whole submissions of a 90-question sheet, repeatedly
//   fault_driver answer DIR [TITLE KM N]  answers one by one, each saved (paper P of
//                              subject 1 unless given; after N answers it waits to be killed)
//   fault_driver readonly DIR  a practice session on a bank it cannot write
#include "support/AttemptText.h"

#include "support/FormsFixture.h"
#include "main/MainFrm.h"
#include "text/StringHelper.h"
#include "widgets/Dialogs.h"
#include "widgets/LawApplication.h"
#include "widgets/StringGrid.h"
#include "settings/IniHelper.h"
#include "bank/SqliteHelper.h"

#include <QCheckBox>
#include <QDir>
#include <QThread>
#include <QGroupBox>
#include <QPushButton>

#include <cstdio>

namespace {
void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    LawApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString scenario = QString::fromLocal8Bit(argv[1]);
    QDir::setCurrent(QString::fromLocal8Bit(argv[2]));
    IniHelper::SetConfigDirForTesting(QString::fromLocal8Bit(argv[2]));
    Dialogs::SetTestMode(true);
    SqliteHelper::SetErrorReporter([](const QString& m) { say(QStringLiteral("error ") + QString(m).replace('\r', ' ')); });

    if (scenario == QLatin1String("results") || scenario == QLatin1String("papers")) {
        FormsFixture forms;
        for (int i = 1; i <= 100000; ++i) {
            bool ok;
            if (scenario == QLatin1String("results")) {
                ok = ExecSql(QStringLiteral(" insert into tb_ExamResult ( Km, TestType, TopicCount, AnswerRight, "
                                            "AnswerWrong, AccuracyRate, CreateDate ) values ( ?, ?, ?, ?, ?, ?, ? )"),
                             {QStringLiteral("综合法律知识"), QStringLiteral("单项选择题"), 40, i, 0, 1.0,
                              QStringLiteral("2026-01-01 00:00:00")});
            } else {
                ok = ExecSql(QStringLiteral(" insert into tb_Paper1( Title, isReal, isShow )\r\n values ( ?, 1, 1 )\r\n"),
                             {QStringLiteral("%1综合法律知识真题").arg(i, 3, 10, QLatin1Char('0'))});
            }
            if (ok)
                say(QStringLiteral("done %1").arg(i));
        }
        return 0;
    }
    if (scenario == QLatin1String("submit")) {
        FormsFixture forms;
        control<QCheckBox>(mainWindow(), "ckbAutoNext")->setChecked(false);
        for (int round = 1; round <= 100000; ++round) {
            mainWindow()->setCurrentSubject(QStringLiteral("综合法律知识"));
            mainWindow()->LoadPaper(1, PaperSelector::Normal, QStringLiteral("P"));
            for (int n = 1; n <= mainWindow()->CurrentAttempt().count(); ++n) {
                mainWindow()->SelectNumber(n);
                mainWindow()->RecordAnswer(QStringLiteral("E")); // every answer is A
            }
            if (mainWindow()->SubmitPaper())
                say(QStringLiteral("submitted %1").arg(round));
        }
        return 0;
    }
    if (scenario == QLatin1String("answer")) {
        // Letters cycle so that every saved answer can be told from the one before.
        FormsFixture forms;
        control<QCheckBox>(mainWindow(), "ckbAutoNext")->setChecked(true);
        const QString title = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("P");
        const int subject = argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 1;
        const int stopAfter = argc > 5 ? QString::fromLocal8Bit(argv[5]).toInt() : 100000;
        mainWindow()->setCurrentSubject(QStringLiteral("综合法律知识"));
        mainWindow()->LoadPaper(subject, PaperSelector::Normal, title);
        for (int k = 0; k < 100000; ++k) {
            if (k == stopAfter) {
                say(QStringLiteral("waiting"));
                for (;;)
                    QThread::sleep(1);
            }
            const int n = mainWindow()->CurrentAttempt().shown() + 1;
            const QString letter = QString(QLatin1Char(char('A' + k / 90 % 5)));
            const bool several = mainWindow()->CurrentAttempt().question(n - 1).answer.trimmed().size() != 1;
            mainWindow()->RecordAnswer(letter);
            if (several)
                mainWindow()->RecordAnswer(QStringLiteral("OK")); // a multiple choice is given with 选好了
            say(QStringLiteral("saved %1 %2").arg(n).arg(letter));
        }
        return 0;
    }
    if (scenario == QLatin1String("readonly")) {
        FormsFixture forms;
        mainWindow()->show();
        control<QCheckBox>(mainWindow(), "ckbAutoNext")->setChecked(false);
        mainWindow()->setCurrentSubject(QStringLiteral("综合法律知识"));
        mainWindow()->LoadPaper(1, PaperSelector::Normal, QStringLiteral("P"));
        mainWindow()->RecordAnswer(QStringLiteral("A"));  // right: clears the flag, which fails
        control<QPushButton>(mainWindow(), "btnSetWrong")->click();               // fails
        mainWindow()->SubmitPaper();                       // every write fails
        say(QStringLiteral("sheet ") + slotText(mainWindow()->CurrentAttempt(), 0, 0));
        say(QStringLiteral("mode %1").arg(mainWindow()->CurrentAttempt().examMode() ? 1 : 0));
        mainWindow()->SelectNumber(2); // still usable
        say(QStringLiteral("shown ") + shownNo(mainWindow()->CurrentAttempt()));
        for (const Dialogs::Shown& s : Dialogs::ShownLog())
            say(QStringLiteral("box ") + s.text);
        return 0;
    }
    return 2;
}

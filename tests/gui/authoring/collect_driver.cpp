// A second process for the kill tests of the collection window: runs one command
// over and over on the bank in the given folder and says on stdout, line by line,
// each command that returned, so the test can kill it at any moment.
//   collect_driver rows DIR      saves 500 grid rows as multiple-choice questions per command
//   collect_driver papers DIR    creates 500 papers per command
//   collect_driver pictures DIR  imports 200 pictures per command, each JPEG holding the round number
#include "authoring/CollectDataFrm.h"
#include "support/FormsFixture.h"
#include "widgets/Dialogs.h"
#include "widgets/LawApplication.h"
#include "widgets/StringGrid.h"
#include "settings/IniHelper.h"
#include "bank/SqliteHelper.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <cstdio>

namespace {
void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}
constexpr int kRows = 500;
constexpr int kPictures = 200;
constexpr char kJpegStart[] = "\xFF\xD8\xFF\xE0";
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    LawApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString scenario = QString::fromLocal8Bit(argv[1]);
    const QString dir = QString::fromLocal8Bit(argv[2]);
    QDir::setCurrent(dir);
    IniHelper::SetConfigDirForTesting(dir);
    Dialogs::SetTestMode(true);
    SqliteHelper::SetErrorReporter([](const QString& m) { say(QStringLiteral("error ") + QString(m).replace('\r', ' ')); });

    TFrmCollectData w;
    if (scenario == QLatin1String("rows")) {
        control<TStringGrid>(&w, "sg")->SetRowCount(kRows + 1);
        for (int r = 1; r <= kRows; ++r) {
            control<TStringGrid>(&w, "sg")->SetCell(3, r, QStringLiteral("题目%1").arg(r));
            for (int c = 4; c <= 7; ++c)
                control<TStringGrid>(&w, "sg")->SetCell(c, r, QStringLiteral("选项%1").arg(c));
            control<TStringGrid>(&w, "sg")->SetCell(9, r, QStringLiteral("AC"));
        }
        w.FillPaperList();
        control<QComboBox>(&w, "cbMultiBegin")->setEditText(QStringLiteral("1"));
        control<QComboBox>(&w, "cbMultiEnd")->setEditText(QString::number(kRows));
        for (int round = 1; round <= 100000; ++round) {
            // Each round is another page: rows the paper holds already would be asked about.
            for (int r = 1; r <= kRows; ++r)
                control<TStringGrid>(&w, "sg")->SetCell(3, r, QStringLiteral("题目%1-%2").arg(round).arg(r));
            w.btnMultiClick();
            say(QStringLiteral("done %1").arg(round));
        }
    } else if (scenario == QLatin1String("papers")) {
        control<QComboBox>(&w, "cbKm")->setCurrentIndex(1);
        for (int round = 0; round < 100000; ++round) {
            control<QLineEdit>(&w, "edBegin")->setText(QString::number(round * kRows + 1));
            control<QLineEdit>(&w, "edEnd")->setText(QString::number(round * kRows + kRows));
            w.btnCreatePaperClick();
            say(QStringLiteral("done %1").arg(round + 1));
        }
    } else if (scenario == QLatin1String("pictures")) {
        QDir().mkpath(dir + QStringLiteral("/pics"));
        control<QLabel>(&w, "lblPicFolder")->setText(dir + QStringLiteral("/pics/"));
        for (int round = 1; round <= 100000; ++round) {
            // Every file of a round holds the round's number after the marks that
            // open a JPEG, which the import stores unchanged.
            for (int i = 1; i <= kPictures; ++i) {
                QFile f(dir + QStringLiteral("/pics/p%1.jpg").arg(i));
                if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    return 3;
                f.write(QByteArray(kJpegStart, sizeof kJpegStart - 1) +
                        QByteArray::number(round).repeated(64));
            }
            w.btnImportPicClick();
            say(QStringLiteral("done %1").arg(round));
        }
    }
    return 0;
}

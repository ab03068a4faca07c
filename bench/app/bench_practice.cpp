// Costs of the road of one paper on a bank of 9,000 questions, offscreen:
// loading a 90-question paper, showing a choice and a case question, recording an
// answer, and submitting a sheet of 90 wrong answers (180 updates, 3 inserts).
#include "BankBuilder.h"
#include "BenchUtil.h"
#include "app/Forms.h"
#include "app/MainFrm.h"
#include "platform/Dialogs.h"
#include "platform/LawApplication.h"
#include "platform/StringGrid.h"
#include "storage/IniHelper.h"

#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using bench::print;
using bench::timeIt;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    LawApplication app(argc, argv);
    Dialogs::SetTestMode(true);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    IniHelper::SetConfigDirForTesting(dir.path());
    QString error;
    if (!BankBuilder::BuildGeneratedBank(dir.filePath(QStringLiteral("law.dll")), 25, false, &error)) {
        std::fprintf(stderr, "bench_practice: %s\n", qPrintable(error));
        return 1;
    }
    CreateForms();
    TFrmMain* m = FrmMain;
    m->ckbAutoNext->setChecked(false);
    const QString title = QStringLiteral("2002综合法律知识真题"); // paper 13 of subject 1

    print("load_paper_ms", timeIt(30, nullptr, [&] { m->LoadPaper(1, PaperSelector::Normal, title); }));
    print("show_choice_ms", timeIt(100, [&] { m->SelectNumber(1); }, [&] { m->SelectNumber(2); }));
    print("show_case_ms", timeIt(100, [&] { m->SelectNumber(71); }, [&] { m->SelectNumber(72); }));
    m->SelectNumber(3);
    print("record_answer_ms", timeIt(100, nullptr, [&] { m->RecordAnswer(QStringLiteral("D")); }));

    auto answerAllWrong = [&] {
        m->LoadPaper(1, PaperSelector::Normal, title);
        for (int n = 1; n <= 90; ++n) {
            const int c = (n - 1) % 18, r = (n - 1) / 18;
            QString slot = m->sgHide->Cell(c, r);
            slot.replace(QStringLiteral("{}"), QStringLiteral("{E}"));
            m->sgHide->SetCell(c, r, slot);
        }
    };
    print("submit_90_wrong_ms", timeIt(7, answerAllWrong, [&] { m->SubmitPaper(); }));
    DestroyForms();
    return 0;
}

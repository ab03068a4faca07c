// Costs of the road of one paper on a bank of 9,000 questions, offscreen:
// loading a 90-question paper, showing a choice and a case question, recording an
// answer (saved durably with the sitting), resuming a saved 90-question sitting,
// and submitting a sheet of 90 wrong answers (180 updates, 3 inserts, one transaction).
#include "BankBuilder.h"
#include "BenchBank.h"
#include "BenchUtil.h"
#include "main/LawApp.h"
#include "main/MainFrm.h"
#include "practice/AttemptStore.h"
#include "widgets/Dialogs.h"
#include "widgets/LawApplication.h"
#include "widgets/StringGrid.h"
#include "settings/IniHelper.h"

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
    QTemporaryDir dir;
    if (!bench::UseGeneratedBank(dir, 25, "bench_practice"))
        return 1;
    LawApp windows;
    TFrmMain* m = windows.mainWindow();
    m->findChild<QCheckBox*>(QStringLiteral("ckbAutoNext"))->setChecked(false);
    const QString title = QStringLiteral("2002综合法律知识真题"); // paper 13 of subject 1

    print("load_paper_ms", timeIt(30, nullptr, [&] { m->LoadPaper(1, PaperSelector::Normal, title); }));
    print("show_choice_ms", timeIt(100, [&] { m->SelectNumber(1); }, [&] { m->SelectNumber(2); }));
    print("show_case_ms", timeIt(100, [&] { m->SelectNumber(71); }, [&] { m->SelectNumber(72); }));
    m->SelectNumber(3);
    const double record = timeIt(100, nullptr, [&] { m->RecordAnswer(QStringLiteral("D")); });
    print("record_answer_ms", record);
    print("save_answer_ms", record);

    // Every question answered with a letter that is not its answer.
    auto answerAllWrong = [&] {
        m->LoadPaper(1, PaperSelector::Normal, title);
        for (int n = 1; n <= m->CurrentAttempt().count(); ++n) {
            m->SelectNumber(n);
            const PaperQuestion& q = m->CurrentAttempt().question(n - 1);
            const QString wrong = q.answer.contains(QLatin1Char('A')) ? QStringLiteral("B") : QStringLiteral("A");
            m->RecordAnswer(wrong);
            if (q.answer.trimmed().size() != 1)
                m->RecordAnswer(QStringLiteral("OK"));
        }
    };
    answerAllWrong();
    print("resume_ms", timeIt(30, [&] { Dialogs::QueueAnswer(QStringLiteral("继续")); },
                              [&] { m->OfferResume(); }));
    print("submit_90_wrong_ms", timeIt(7, answerAllWrong, [&] { m->SubmitPaper(); }));
    return 0;
}

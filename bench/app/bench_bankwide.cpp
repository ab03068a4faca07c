// Costs across the whole benchmark bank (300 papers per subject, 108,000
// questions): drawing a 40 / 30 / 20 random mock paper from one subject, and
// searching every subject for a phrase.
#include "BankBuilder.h"
#include "BenchBank.h"
#include "BenchUtil.h"
#include "attempt/BankSearch.h"
#include "attempt/RandomPaper.h"
#include "platform/Dialogs.h"
#include "platform/LawApplication.h"
#include "storage/IniHelper.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

using bench::print;
using bench::timeIt;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    LawApplication app(argc, argv);
    QTemporaryDir dir;
    if (!bench::UseGeneratedBank(dir, 300, "bench_bankwide"))
        return 1;
    quint32 seed = 1;
    int drawn = 0;
    print("random_paper_ms", timeIt(15, nullptr, [&] {
              drawn = RandomPaper::Draw(1, {40, 30, 20}, RandomPaper::Preference::NeverWrong, seed++).paper.count();
          }));
    if (drawn != 90) {
        std::fprintf(stderr, "bench_bankwide: drew %d questions, not 90\n", drawn);
        return 1;
    }
    // The wrong bank first: it is found by reading each question table once.
    print("random_paper_wrong_first_ms", timeIt(7, nullptr, [&] {
              RandomPaper::Draw(1, {40, 30, 20}, RandomPaper::Preference::WrongFirst, seed++);
          }));
    // A phrase of the case texts: found in one item pair of every paper's case group 71.
    int found = 0;
    print("search_ms", timeIt(15, nullptr, [&] {
              found = int(BankSearch::Find(QStringLiteral("（第71组）")).hits.size());
          }));
    if (found == 0) {
        std::fprintf(stderr, "bench_bankwide: the phrase was not found\n");
        return 1;
    }
    print("search_no_hit_ms", timeIt(15, nullptr, [&] { BankSearch::Find(QStringLiteral("不存在的短语")); }));
    return 0;
}

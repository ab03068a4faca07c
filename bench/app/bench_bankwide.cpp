// Costs across the whole benchmark bank (300 papers per subject, 108,000
// questions): drawing a 40 / 30 / 20 random mock paper from one subject, and
// searching every subject for a phrase — through the in-memory index, after a
// wrong mark, with no index yet, and from the bank's tables alone; and the
// backup the bank manager takes before an import or a deletion (backup_ms: the
// encrypted copy made and checked, the oldest beyond ten removed).
#include "BankBuilder.h"
#include "BenchBank.h"
#include "BenchUtil.h"
#include "bank/BankBackups.h"
#include "search/BankSearch.h"
#include "practice/RandomPaper.h"
#include "search/SearchIndex.h"
#include "widgets/Dialogs.h"
#include "widgets/LawApplication.h"
#include "settings/IniHelper.h"
#include "bank/SqliteHelper.h"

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
    BankBackups::SetFolder(dir.filePath(QStringLiteral("backups")));
    print("backup_ms", timeIt(7, nullptr, [&] { BankBackups::Make(QStringLiteral("导入试卷")); }));
    quint32 seed = 1;
    int drawn = 0;
    print(
        "random_paper_ms", timeIt(15, nullptr, [&] {
            drawn =
                RandomPaper::Draw(1, {40, 30, 20}, RandomPaper::Preference::NeverWrong, seed++).paper.count();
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
    // The search window starts the index as it opens, so a search finds it built.
    const QString phrase = QStringLiteral("（第71组）");
    SearchIndex::Prepare();
    int found = 0;
    print("search_ms", timeIt(15, nullptr, [&] { found = int(BankSearch::Find(phrase).hits.size()); }));
    if (found == 0) {
        std::fprintf(stderr, "bench_bankwide: the phrase was not found\n");
        return 1;
    }
    print("search_no_hit_ms", timeIt(15, nullptr, [&] { BankSearch::Find(QStringLiteral("不存在的短语")); }));
    print("search_index_mb", double(SearchIndex::Size()) / (1024.0 * 1024.0));
    // A wrong mark stored between two searches (as a submission does) keeps the index.
    const int builds = SearchIndex::BuildCount();
    print("search_after_wrong_mark_ms",
          timeIt(
              7,
              [] {
                  ExecSql(QStringLiteral(
                      "update tb_Single1 set isWrong = 1, WrongTimes = WrongTimes + 1 where id = 5"));
              },
              [&] { BankSearch::Find(phrase); }));
    if (SearchIndex::BuildCount() != builds) {
        std::fprintf(stderr, "bench_bankwide: a wrong mark made the index be built again\n");
        return 1;
    }
    // The first search with no index at all (the window opened and searched at once),
    // and the same search read from the bank's tables alone.
    print("search_cold_ms", timeIt(
                                7, [] { SearchIndex::Drop(); }, [&] { BankSearch::Find(phrase); }));
    int inBank = 0;
    print("search_in_bank_ms",
          timeIt(7, nullptr, [&] { inBank = int(BankSearch::FindInBank(phrase).hits.size()); }));
    if (inBank != found) {
        std::fprintf(stderr, "bench_bankwide: the index found %d, the bank %d\n", found, inBank);
        return 1;
    }
    return 0;
}

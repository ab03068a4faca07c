// Costs across the whole benchmark bank (300 papers per subject, 108,000
// questions): drawing a 40 / 30 / 20 random mock paper from one subject, and
// searching every subject for a phrase — through the in-memory index, after a
// wrong mark, with no index yet, and from the bank's tables alone; the backup
// the bank manager takes before an import or a deletion (backup_ms: the
// encrypted copy made and checked, the oldest beyond ten removed); then, with a
// log of 1,000,000 answers and 30,000 scheduled questions, a subject's review
// list, 备考评估 of the four subjects (readiness_ms), 作答统计 of one paper
// (item_stats_ms) and a 90-question submission that logs its answers; last, with every
// question citing two of 47 laws, the law index built from the whole bank
// (law_index_rebuild_ms), the whole log counted into each question's totals at
// the first look (answer_totals_first_ms), a subject's accuracy by law from the
// index and the totals (weak_laws_ms), then a practice paper of one law's questions.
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
#include "bank/BankSchema.h"
#include "bank/AnswerLog.h"
#include "bank/PaperRows.h"
#include "authoring/BankEditor.h"
#include "review/ItemStats.h"
#include "review/Readiness.h"
#include "practice/AttemptStore.h"
#include "practice/ExamReport.h"
#include "bank/LawIndex.h"
#include "review/WeakLaws.h"

#include <QDateTime>
#include <QFileInfo>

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

    // Months of practice: a submission creates the tables, then rows are added
    // as the program writes them (30,000 questions of every table and subject
    // scheduled, due over 200 days around today).
    const QString title = QStringLiteral("2002综合法律知识真题");
    auto allWrong = [&] {
        Attempt a(Paper::Load(1, PaperSelector::Normal, title), QStringLiteral("综合法律知识"));
        for (int n = 1; n <= a.count(); ++n) {
            a.SelectNumber(n);
            a.ResetPending();
            const QString answer = a.question(n - 1).answer;
            a.RecordAnswer(answer.contains(QLatin1Char('A')) ? QStringLiteral("B") : QStringLiteral("A"), false);
            if (a.question(n - 1).kind() != QuestionKind::Single)
                a.RecordAnswer(QStringLiteral("OK"), false);
        }
        return a;
    };
    AttemptStore::Submit(allWrong(), ScoreAttempt(allWrong()), QDateTime::currentDateTime());
    ExecSql(QStringLiteral(
        "insert into tb_AnswerLog (QTable, QID, Km, Kind, Given, IsRight, Seconds, SittingID, AnsweredAt) "
        "with recursive n(x) as (select 1 union all select x + 1 from n limit 1000000) "
        "select 'tb_Single' || (x % 4 + 1), x % 27000 + 1, x % 4 + 1, 0, 'A', x % 3 > 0, x % 120, x / 90, "
        "datetime('now', '-' || (x % 180) || ' days') from n"));
    ExecSql(QStringLiteral(
        "insert or replace into tb_Schedule (QTable, QID, Km, Stage, Stability, Difficulty, Interval, Due, "
        "LastReview, Streak, Mastered) "
        "with recursive n(x) as (select 1 union all select x + 1 from n limit 30000) "
        "select 'tb_Single' || (x % 4 + 1), x / 4 + 1, x % 4 + 1, 2, 5.0, 5.0, 5, "
        "date('now', (x % 200 - 100) || ' days'), date('now', '-5 days'), 0, 0 from n"));
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    int due = 0;
    print("review_queue_ms", timeIt(15, nullptr, [&] { due = int(AnswerLog::Due(1, today, 50).size()); }));
    if (due != 50) {
        std::fprintf(stderr, "bench_bankwide: %d questions due, not 50\n", due);
        return 1;
    }
    // 备考评估: the four subjects' estimates and twelve weekly windows from the log.
    QVector<Readiness::Report> reports;
    print("readiness_ms", timeIt(7, nullptr, [&] { reports = Readiness::Reports(QDate::currentDate(), 0.6); }));
    if (reports.size() != 4 || !reports[0].now.enough) {
        std::fprintf(stderr, "bench_bankwide: no readiness estimate for the first subject\n");
        return 1;
    }
    // 作答统计 of the latest real paper of the first subject.
    const qint64 latest = PaperRows::latestRealPaper(Subject::Law).value_or(0);
    QVector<ItemStats::Question> questions;
    for (const BankEditor::QuestionInfo& q : BankEditor::Questions(1, latest))
        questions.push_back({int(questions.size()) + 1, q.table, QString::number(q.id), q.answer});
    qint64 answered = 0;
    print("item_stats_ms", timeIt(15, nullptr, [&] {
              answered = 0;
              for (const ItemStats::Item& i : ItemStats::ofPaper(Subject::Law, latest, questions))
                  answered += i.answered;
          }));
    if (answered == 0) {
        std::fprintf(stderr, "bench_bankwide: no answers found for the paper's questions\n");
        return 1;
    }
    const QString bankFile = dir.filePath(QStringLiteral("law.dll"));
    const qint64 before = QFileInfo(bankFile).size();
    const Attempt wrong = allWrong();
    const ExamReport report = ScoreAttempt(wrong);
    print("submit_90_wrong_logged_ms",
          timeIt(10, nullptr, [&] { AttemptStore::Submit(wrong, report, QDateTime::currentDateTime()); }));
    // Ten submissions timed above: the growth of the
    // file per sitting (results, sitting, log and schedule rows).
    print("log_kb_per_sitting", double(QFileInfo(bankFile).size() - before) / 1024.0 / 10.0);

    for (const QString& table : BankSchema::QuestionTables())
        ExecSql(QStringLiteral("update %1 set Analysis = Analysis || '依据《法律' || (id / 4 % 40) || "
                               "'》和《中华人民共和国法规' || (id % 7) || '》'")
                    .arg(table));
    print("law_index_rebuild_ms", timeIt(3, nullptr, [] { LawIndex::Rebuild(); }));
    // The first look counts the whole log into each question's totals, once.
    print("answer_totals_first_ms", timeIt(1, nullptr, [] { LawIndex::Refresh(); }));
    int laws = 0;
    print("weak_laws_ms", timeIt(15, nullptr, [&] {
              const WeakLaws::Report r = WeakLaws::Of(1);
              laws = int(r.ranked.size() + r.scarce.size());
          }));
    if (laws != 47) {
        std::fprintf(stderr, "bench_bankwide: %d laws answered, not 47\n", laws);
        return 1;
    }
    int practised = 0;
    print("law_paper_ms", timeIt(7, nullptr, [&] {
              practised = WeakLaws::Practice(1, QStringLiteral("法律7"), WeakLaws::kPaperLimit, seed++).count();
          }));
    if (practised != WeakLaws::kPaperLimit) {
        std::fprintf(stderr, "bench_bankwide: a law's paper of %d questions\n", practised);
        return 1;
    }
    return 0;
}

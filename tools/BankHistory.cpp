/*
 * Fills an existing bank with a made-up practice history. It points the program's paths at the
 * bank and lists every shown paper title for subjects 1 to 4. Then, for each day from `days` ago
 * up to yesterday, it sits zero to two randomly picked papers. Each sitting walks the questions in
 * order, spends ticks on each, leaves some unanswered and answers the rest right with a chance
 * that grows over the span, then is scored and submitted with a time on that day. One generator
 * seeded from `seed` makes every choice, so the same seed and bank give the same choices.
 */
#include "BankHistory.h"

#include "bank/Questions.h"
#include "bank/SqliteHelper.h"
#include "practice/AttemptStore.h"
#include "practice/ExamReport.h"
#include "settings/AppPaths.h"

#include <QDateTime>
#include <QRandomGenerator>

bool BankHistory::Generate(const QString& bankPath, int days, unsigned seed, int* sittings, QString* error) {
    // Set before any paper is loaded or submitted, so that all the work below is done on this
    // bank.
    AppPaths::SetBankFile(bankPath);
    QRandomGenerator random(seed);
    *sittings = 0;
    try {
        QVector<QPair<int, QString>> papers;
        for (int subject = 1; subject <= 4; ++subject)
            for (const QString& title : Papers::shownTitles(Subject(subject)))
                papers.push_back({subject, title});
        if (papers.isEmpty()) {
            *error = QStringLiteral("the bank has no papers to sit");
            return false;
        }
        const QDate today = QDate::currentDate();
        for (int d = days; d >= 1; --d) {
            const QDate day = today.addDays(-d);
            // bounded(3) yields 0, 1 or 2, so roughly a third of the days get no sitting.
            const int count = int(random.bounded(3)); // rest days, one sitting, two
            for (int k = 0; k < count; ++k) {
                const auto& [subject, title] = papers.at(int(random.bounded(int(papers.size()))));
                Attempt a(Paper::Load(subject, PaperSelector::Normal, title),
                          Vocabulary::subjectName(subject));
                // Right more often as the weeks go by: from about half to about four in five.
                const double skill = 0.5 + 0.3 * double(days - d) / qMax(1, days);
                for (int n = 1; n <= a.count(); ++n) {
                    a.SelectNumber(n);
                    a.ResetPending();
                    // Spends 20 to 119 ticks on the question, since the upper bound is exclusive.
                    for (int t = int(random.bounded(20, 120)); t > 0; --t)
                        a.Tick();
                    if (random.generateDouble() < 0.05)
                        continue; // left unanswered
                    const QString answer = a.question(n - 1).answer;
                    const bool right = random.generateDouble() < skill;
                    // A wrong answer is one letter that differs from the right one: "B" when the
                    // right answer starts with A, otherwise "A".
                    const QString given = right ? answer
                                                : (answer.startsWith(QLatin1Char('A')) ? QStringLiteral("B")
                                                                                       : QStringLiteral("A"));
                    for (QChar c : given)
                        a.RecordAnswer(QString(c), false);
                    // Single-choice questions take their letter alone, while the other kinds get a
                    // closing "OK" after their letters.
                    if (a.question(n - 1).kind() != QuestionKind::Single)
                        a.RecordAnswer(QStringLiteral("OK"), false);
                }
                // Hours 8 to 20 and minutes 0 to 59, so every sitting falls between 08:00 and
                // 20:59 of its day.
                const QDateTime when(day, QTime(8 + int(random.bounded(13)), int(random.bounded(60))));
                AttemptStore::Submit(a, ScoreAttempt(a), when);
                ++*sittings;
            }
        }
    } catch (const ESqliteException& e) {
        *error = e.message();
        return false;
    }
    return true;
}

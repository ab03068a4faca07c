/*
 * Summarises the answers logged for a sitting. Of reads the log, totals the seconds and picks the
 * slowest answers, looking up each one's current question text. Text renders that summary, with
 * DurationText for every time shown.
 */
#include "review/SittingTime.h"

#include "bank/AnswerLog.h"
#include "bank/Questions.h"

#include <algorithm>

namespace {
// Enough of a question's text to recognise it in one line.
QString opening(const QString& topic) {
    constexpr int kShown = 24;
    const QString flat = topic.simplified();
    // Runs of whitespace collapse to one space first; a longer text is then cut to 24 characters
    // and ends with "…".
    return flat.size() <= kShown ? flat : flat.left(kShown) + QStringLiteral("…");
}
} // namespace

SittingTime::Summary SittingTime::Of(qint64 sitting, int slowest) {
    Summary s;
    QVector<AnswerLog::Entry> log = AnswerLog::OfSitting(sitting);
    s.answered = int(log.size());
    for (const AnswerLog::Entry& e : log)
        s.seconds += e.seconds;
    // stable_sort keeps answers of equal time in log order, so ties among the slowest stay in the
    // order answered.
    std::stable_sort(log.begin(), log.end(),
                     [](const AnswerLog::Entry& a, const AnswerLog::Entry& b) { return a.seconds > b.seconds; });
    // Answers of 0 seconds never count as slow, so a sitting without timings gets an empty slowest
    // list even when it logged answers.
    for (int i = 0; i < log.size() && i < slowest && log[i].seconds > 0; ++i) {
        Slow slow{log[i].table, log[i].id, log[i].seconds, QString()};
        // An invalid reference or an unreadable question leaves the topic empty, which Text shows
        // as gone from the bank.
        if (Questions::isValidReference(slow.table, slow.id))
            if (const std::optional<QuestionView> q = Questions::read(slow.table, slow.id))
                slow.topic = q->topic;
        s.slowest << slow;
    }
    return s;
}

QString SittingTime::DurationText(int seconds) {
    seconds = qMax(0, seconds);
    if (seconds < 60)
        return QStringLiteral("%1秒").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("%1分%2秒").arg(seconds / 60).arg(seconds % 60);
    // E.g. 5940 seconds: 5940/3600 = 1, 5940/60 % 60 = 39, 5940 % 60 = 0, giving "1小时39分0秒".
    return QStringLiteral("%1小时%2分%3秒").arg(seconds / 3600).arg(seconds / 60 % 60).arg(seconds % 60);
}

QString SittingTime::Text(const Summary& s) {
    if (s.answered == 0)
        return QStringLiteral("这次没有记下每题的用时。");
    // answered is above 0 here. Adding half of it rounds the average to the nearest second: 100
    // seconds over 3 answers gives (100+1)/3 = 33.
    QString text = QStringLiteral("作答用时 %1（%2 题，平均每题 %3）")
                       .arg(DurationText(s.seconds))
                       .arg(s.answered)
                       .arg(DurationText((s.seconds + s.answered / 2) / s.answered));
    if (s.slowest.isEmpty())
        return text + QStringLiteral("。");
    QStringList slow;
    for (const Slow& q : s.slowest)
        slow << QStringLiteral("%1 %2").arg(DurationText(q.seconds),
                                            q.topic.isEmpty() ? QStringLiteral("（试题已不在题库中）") : opening(q.topic));
    return text + QStringLiteral("。最慢的题：") + slow.join(QStringLiteral("；")) + QStringLiteral("。");
}

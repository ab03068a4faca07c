/*
 * Builds the due-review paper from three sources. AnswerLog::Due picks the scheduled questions,
 * Questions::current reads each one's stored answer, and the paper lists them grouped by kind.
 * Limit reads the per-review cap from settings, and DueCount asks the log for a count.
 */
#include "practice/ReviewPaper.h"

#include "bank/AnswerLog.h"
#include "bank/Questions.h"
#include "settings/IniHelper.h"

const QString ReviewPaper::kTitle = QStringLiteral("今日复习");

int ReviewPaper::Limit() {
    const int n = ReadIniInteger(QStringLiteral("Review"), QStringLiteral("Limit"), kDefaultLimit);
    // A value outside 1 … 1000 falls back to the default, so 0 or 5000 both give kDefaultLimit.
    return n >= 1 && n <= 1000 ? n : kDefaultLimit;
}

Paper ReviewPaper::Due(int subject, const QDate& day, int limit) {
    Paper p;
    p.subject = subject;
    p.selector = PaperSelector::Normal;
    p.title = kTitle;
    const QVector<AnswerLog::Schedule> due = AnswerLog::Due(subject, day.toString(Qt::ISODate), limit);
    QVector<QuestionRef> refs;
    for (const AnswerLog::Schedule& s : due)
        refs.push_back({s.table, s.id});
    const QVector<std::optional<StoredAnswer>> rows = Questions::current(refs);
    // rows is read index for index with refs. The outer loop over kinds with the inner loop over
    // refs keeps the log's order within each kind. A ref with no current row is skipped, so the
    // paper can hold fewer than limit questions.
    for (QuestionKind kind : Vocabulary::kinds())
        for (int i = 0; i < refs.size(); ++i) {
            if (!rows[i] || Vocabulary::kindOfTable(refs[i].table) != kind)
                continue;
            p.questions.push_back(PaperQuestion{refs[i].id, rows[i]->answer, rows[i]->score, refs[i].table,
                                                rows[i]->topicId});
        }
    return p;
}

int ReviewPaper::DueCount(int subject, const QDate& day) {
    return AnswerLog::DueCount(day.toString(Qt::ISODate), subject);
}

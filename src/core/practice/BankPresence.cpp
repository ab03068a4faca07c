/*
 * Checks an open sitting's questions against the bank and rebuilds the sitting without those that
 * are gone. missingQuestions asks the bank for each question's current row and returns the indexes
 * with none. withoutQuestions copies the remaining questions, answers and flags in order into a
 * new Attempt, keeping mode, time and exam mode.
 */
#include "practice/BankPresence.h"

#include "bank/Questions.h"

#include <QSet>

QVector<int> BankPresence::missingQuestions(const Paper& paper) {
    QVector<QuestionRef> refs;
    for (const PaperQuestion& q : paper.questions)
        refs.push_back({q.table, q.id});
    const QVector<std::optional<StoredAnswer>> today = Questions::current(refs);
    QVector<int> gone; // a reference that names no question row counts as gone too
    for (int i = 0; i < today.size(); ++i)
        if (!today[i])
            gone << i;
    return gone;
}

Attempt BankPresence::withoutQuestions(const Attempt& attempt, const QVector<int>& gone) {
    const QSet<int> out(gone.cbegin(), gone.cend());
    Paper paper;
    paper.subject = attempt.paper().subject;
    paper.selector = attempt.paper().selector;
    paper.title = attempt.paper().title;
    QVector<GivenAnswer> answers;
    QVector<bool> flags;
    int current = -1;
    for (int i = 0; i < attempt.count(); ++i) {
        if (out.contains(i))
            continue;
        // Example: shown 3 with 3 gone keeps 0 to 2 and gives current 3, the new index of old
        // question 4. A shown of -1 gives 0.
        if (current < 0 && i >= attempt.shown())
            current = int(paper.questions.size());
        paper.questions << attempt.question(i);
        answers << attempt.answer(i);
        flags << attempt.isFlagged(i);
    }
    // When no kept question comes at or after the shown one, the last one kept becomes current; if
    // none are kept, this is -1.
    if (current < 0)
        current = int(paper.questions.size()) - 1;
    Attempt result(std::move(paper), attempt.subjectName());
    result.SetMode(attempt.mode());
    result.SetFlags(flags);
    result.Restore(answers, current, attempt.remainingSeconds(), attempt.examMode());
    return result;
}

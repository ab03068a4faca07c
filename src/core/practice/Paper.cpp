/*
 * Builds a paper from the bank's question rows and describes it by kind. Load picks the rows by
 * selector, either a named paper or the subject's wrong bank, and copies each into a
 * PaperQuestion. countOf and RangeCaption count questions per kind for the range caption.
 */
#include "practice/Paper.h"

#include "bank/PaperRows.h"

QuestionKind KindOfTable(const QString& table) { return Vocabulary::kindOfTable(table); }

PaperQuestion PaperQuestion::of(const QuestionRow& row) {
    return {row.id, row.answer, row.score, row.table, row.topicId};
}

Paper Paper::Load(int subject, PaperSelector selector, const QString& title) {
    // A number that is no subject names no table and fails as such.
    const QVector<QuestionRow> rows = selector == PaperSelector::Normal ? PaperRows::paper(Subject(subject), title)
                                                                        : PaperRows::wrongBank(Subject(subject));
    Paper paper;
    paper.subject = subject;
    paper.selector = selector;
    paper.title = title;
    paper.questions.reserve(rows.size());
    for (const QuestionRow& row : rows)
        paper.questions << PaperQuestion::of(row);
    return paper;
}

int Paper::countOf(QuestionKind kind) const {
    int n = 0;
    for (const PaperQuestion& q : questions)
        if (q.kind() == kind)
            ++n;
    return n;
}

// The first number advances past every kind, even an absent one. Example: 10, 0 and 5 questions
// give ranges 1~10 and 11~15. This assumes questions are grouped in the order of
// Vocabulary::kinds().
QString Paper::RangeCaption() const {
    QString caption;
    int first = 1;
    for (QuestionKind kind : Vocabulary::kinds()) {
        const int n = countOf(kind);
        if (n > 0)
            caption += QStringLiteral("%1范围：%2~%3；").arg(Vocabulary::kindName(kind)).arg(first).arg(first + n - 1);
        first += n;
    }
    return caption;
}

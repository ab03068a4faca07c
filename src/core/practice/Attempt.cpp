/*
 * Holds the state of one sitting of a paper: the answers given, the flags, the seconds spent on
 * each question, the countdown and, once submitted, a snapshot of the answers. The answer sheet is
 * a grid kColumns wide; m_cell is the selected cell, and decode turns it into the shown question,
 * so ToggleFlag and RecordAnswer decode the cell before using m_shown. RecordAnswer builds a
 * pending answer letter by letter and writes it into m_answers. MarkSubmitted, or Restore in exam
 * mode, fixes m_submitted, which RedoPaper compares with the paper's answers. Move and
 * SelectNumber work in question numbers starting at 1.
 */
#include "practice/Attempt.h"

#include "text/StringHelper.h"

#include <algorithm>

// Answers and flags are sized to the paper. The first question is shown only when hasPaper()
// holds; otherwise the members keep their defaults.
Attempt::Attempt(Paper paper, QString subjectName)
    : m_paper(std::move(paper)), m_subject(std::move(subjectName)), m_answers(m_paper.count()),
      m_flags(m_paper.count(), false) {
    if (hasPaper()) {
        m_shown = 0;
        m_onQuestion = true;
    }
}

int Attempt::answeredCount() const {
    int n = 0;
    for (const GivenAnswer& a : m_answers)
        if (!a.given.isEmpty())
            ++n;
    return n;
}

bool Attempt::collectsLetters(int i) const {
    const PaperQuestion& q = question(i);
    // A trimmed answer of two or more letters collects letters one by one; in a mock exam, so does
    // any case item.
    return StringHelper::Trim(q.answer).size() >= 2 || (isMock() && q.kind() == QuestionKind::Case);
}

int Attempt::flaggedCount() const {
    return int(std::count(m_flags.cbegin(), m_flags.cend(), true));
}

int Attempt::ToggleFlag() {
    // Decoding first makes m_shown the selected cell's question. The result is -1 when that cell
    // is empty, otherwise the index of the question whose flag was toggled.
    decode(m_cell);
    if (m_shown < 0 || !m_onQuestion)
        return -1;
    m_flags[m_shown] = !m_flags.at(m_shown);
    return m_shown;
}

void Attempt::SetFlags(const QVector<bool>& flags) {
    // Flags of another paper's length (an older save has none) are not this sitting's.
    m_flags = flags.size() == count() ? flags : QVector<bool>(count(), false);
}

Paper Attempt::RedoPaper() const {
    Paper out;
    out.subject = m_paper.subject;
    out.selector = m_paper.selector;
    out.title = m_paper.title;
    // Compared as exact strings, so an unanswered question counts as wrong. After submission the
    // snapshot is used, so answers changed later do not count.
    for (int i = 0; i < count(); ++i) {
        const QString given = m_exam ? m_submitted.value(i) : m_answers.at(i).given;
        if (given != question(i).answer)
            out.questions << question(i);
    }
    return out;
}

bool Attempt::stopsAtEnd(MoveDirection direction) const {
    return isMock() && !m_exam && direction == MoveDirection::Next && m_filter == SheetFilter::All &&
           m_onQuestion && m_shown == count() - 1;
}

void Attempt::decode(int cell) {
    // The cell is a row-major index into the grid. A cell past the last question clears
    // m_onQuestion but leaves m_shown where it was.
    if (cell >= 0 && cell < count()) {
        m_shown = cell;
        m_onQuestion = true;
    } else {
        m_onQuestion = false; // an empty cell: the question shown stays
    }
}

void Attempt::SelectCell(int col, int row) {
    const int oldCol = m_cell % kColumns;
    const int oldRow = m_cell / kColumns;
    // When both row and column change, the cell at the old row and new column is decoded first. If
    // the target cell is empty, the question left shown is that one (when it holds a question)
    // rather than the one shown before.
    if (col != oldCol && row != oldRow)
        decode(oldRow * kColumns + col);
    m_cell = row * kColumns + col;
    decode(m_cell);
}

void Attempt::SelectNumber(int n) {
    // n starts at 1; 1, 0 or any negative number selects the first cell.
    const int cell = qMax(0, n - 1);
    SelectCell(cell % kColumns, cell / kColumns);
}

bool Attempt::passesFilter(int i) const {
    switch (m_filter) {
    case SheetFilter::All:
        return true;
    case SheetFilter::Wrong:
        return isWrong(i);
    case SheetFilter::Unanswered:
        return !isAnswered(i);
    case SheetFilter::Flagged:
        return isFlagged(i);
    }
    return true;
}

int Attempt::MoveTarget(MoveDirection direction) const {
    // Results are question numbers starting at 1. With the All filter the loop below never runs,
    // so the result is 1; it is also 1 when no question passes the filter.
    if (!m_onQuestion) {
        // Nothing current: the first question (the first the filter lets through).
        for (int i = 0; m_filter != SheetFilter::All && i < count(); ++i)
            if (passesFilter(i))
                return i + 1;
        return 1;
    }
    const int no = m_shown + 1;
    if (m_filter != SheetFilter::All) {
        // Only the questions the filter lets through; stay put when there is none.
        if (direction == MoveDirection::Previous) {
            for (int i = m_shown - 1; i >= 0; --i)
                if (passesFilter(i))
                    return i + 1;
            return no;
        }
        // k runs up to count, so the search wraps round and reaches the current question last.
        // With 5 questions, index 3 shown and only index 1 passing, k=3 gives (3+3)%5=1 and
        // returns 2.
        for (int k = 1; k <= count(); ++k) {
            const int i = (m_shown + k) % count();
            if (passesFilter(i))
                return i + 1;
        }
        return no;
    }
    // Unfiltered, Previous stops at 1 and Next wraps from the last question to 1: with 10
    // questions, number 10 moves to 1 unless stopsAtEnd holds.
    if (direction == MoveDirection::Previous)
        return no >= 2 ? no - 1 : no;
    if (stopsAtEnd(direction))
        return no;
    return no < count() ? no + 1 : 1;
}

void Attempt::Move(MoveDirection direction) { SelectNumber(MoveTarget(direction)); }

// Reloads the pending answer from the stored one, so changes not yet written are discarded.
void Attempt::ResetPending() { m_pending = m_shown >= 0 ? m_answers.at(m_shown).given : QString(); }

Attempt::Recorded Attempt::RecordAnswer(const QString& choice, bool autoNext) {
    Recorded r;
    if (readOnly()) {
        r.refused = true;
        return r;
    }
    decode(m_cell);
    if (m_shown < 0)
        return r; // nothing on display: no question to answer
    const PaperQuestion& q = question(m_shown);
    const bool collect = collectsLetters(m_shown);
    // A mock exam's case item collects letters whatever length its answer has.
    const int answerLength = collect ? qMax(2, int(StringHelper::Trim(q.answer).size()))
                                     : int(StringHelper::Trim(q.answer).size());
    // A single-letter answer is replaced by each choice.
    if (answerLength == 1) {
        m_pending = choice;
    } else {
        // A choice already present is removed, otherwise added, and the letters are then put into
        // A–E order. Pending "AC" with "B" becomes "ACB", then "ABC"; "A" again then leaves "BC".
        const QString given =
            m_pending.contains(choice) ? StringHelper::ReplaceFirst(m_pending, choice, QString()) : m_pending + choice;
        QString ordered;
        for (const char* letter : {"A", "B", "C", "D", "E"})
            if (given.contains(QLatin1String(letter)))
                ordered += QLatin1String(letter);
        m_pending = ordered;
    }
    const bool right = m_pending == q.answer;
    // A mock exam says nothing about right or wrong before submission.
    if (right && !isMock())
        r.matched = m_shown;
    // For "OK", neither O nor K is among A–E, so the reorder drops them, the pending letters stay
    // unchanged, and they are committed.
    if (answerLength < 2 || choice == QLatin1String("OK")) {
        // m_onQuestion is false when the selected cell is empty; then nothing is written, even
        // though matched may already be set.
        if (m_onQuestion) {
            m_answers[m_shown] = GivenAnswer{m_pending, right ? q.score : QStringLiteral("0")};
            r.written = m_shown;
        }
        if (autoNext && stopsAtEnd(MoveDirection::Next)) {
            r.atEnd = true;
        } else if (autoNext) {
            Move(MoveDirection::Next);
            r.moved = true;
        }
    }
    return r;
}

bool Attempt::Tick() {
    // Returns true only on the tick that reaches zero; once at zero it does nothing. Seconds go
    // only to a question that is on display, and the per-question list is resized as needed before
    // use.
    if (m_remaining <= 0)
        return false;
    --m_remaining;
    if (m_shown >= 0 && m_onQuestion) {
        if (m_seconds.size() != count())
            m_seconds.resize(count());
        ++m_seconds[m_shown];
    }
    return m_remaining == 0;
}

QString Attempt::SpentText(int seconds) {
    // Negative values count as 0; 125 gives "用时 2分5秒".
    seconds = qMax(0, seconds);
    if (seconds < 60)
        return QStringLiteral("用时 %1秒").arg(seconds);
    return QStringLiteral("用时 %1分%2秒").arg(seconds / 60).arg(seconds % 60);
}

void Attempt::MarkSubmitted() {
    m_exam = true;
    m_submitted.clear();
    // The snapshot is what RedoPaper and later comparisons use.
    for (const GivenAnswer& a : m_answers)
        m_submitted << a.given;
    // Nothing is current until a cell of the sheet is selected again.
    m_shown = -1;
    m_onQuestion = false;
}

QString Attempt::FormatTime(int seconds) {
    // 3725 gives "01:02:05"; hours do not wrap, so 360000 gives "100:00:00".
    seconds = qMax(0, seconds);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void Attempt::Restore(const QVector<GivenAnswer>& answers, int current, int remainingSeconds, bool examMode) {
    // Answers of a different length are ignored and the current ones stay. The snapshot is rebuilt
    // from whatever m_answers then holds.
    if (answers.size() == m_answers.size())
        m_answers = answers;
    if (examMode) {
        m_submitted.clear();
        for (const GivenAnswer& a : m_answers)
            m_submitted << a.given;
    }
    m_remaining = qBound(0, remainingSeconds, kFullSeconds);
    m_exam = examMode;
    // current counts from 0 and is clamped: 99 with 10 questions selects number 10. ResetPending
    // comes last so that the pending answer matches the restored one.
    if (hasPaper())
        SelectNumber(qBound(0, current, count() - 1) + 1);
    ResetPending();
}

#pragma once
// A question of the sitting written out on one line, so a test can state every
// field it expects at once: number.[id](answer)【score】{given}<earned>《table》〖topic〗.
#include "practice/Attempt.h"

#include <QString>

inline QString slotText(const Attempt& a, int i) {
    if (i < 0 || i >= a.count())
        return QString();
    const PaperQuestion& q = a.question(i);
    const GivenAnswer& g = a.answer(i);
    return QStringLiteral("%1.[%2](%3)【%4】{%5}<%6>《%7》〖%8〗")
        .arg(i + 1)
        .arg(q.id, q.answer, q.score, g.given, g.earned, q.table, q.topicId);
}

inline QString slotText(const Attempt& a, int col, int row) { return slotText(a, row * Attempt::kColumns + col); }

// The number of the question on display, "" when none.
inline QString shownNo(const Attempt& a) { return a.shown() < 0 ? QString() : QString::number(a.shown() + 1); }

// The selected cell's question, "" when the cell holds none or nothing is current.
inline QString currentSlot(const Attempt& a) { return a.onQuestion() ? slotText(a, a.cell()) : QString(); }

#pragma once
// 作答统计 for authors: how each question of a paper was answered — times,
// share right, the wrong letter chosen most, average time — and the paper's
// questions worst first, so the questions candidates fail and the options that
// mislead them stand out. Widget-free.

#include "bank/LogStats.h"

#include <QString>
#include <QVector>

namespace ItemStats {
// A question of the paper as the author's list shows it.
struct Question {
    int number = 0; // its place on the answer sheet, from 1
    QString table;
    QString id;
    QString answer; // the right letters
};

struct Item {
    Question question;
    qint64 answered = 0;
    qint64 right = 0;
    double seconds = 0; // average time per answer
    QString misleading; // the wrong letter chosen most, empty when none
    qint64 misleadingTimes = 0;
    double share() const { return answered > 0 ? double(right) / double(answered) : 0; }
};

// One item per question, in the questions' order, from the log's groups of the
// paper (groups of other questions are ignored).
QVector<Item> collect(const QVector<Question>& questions, const QVector<LogStats::GivenGroup>& groups);
// Worst first: answered questions by share right, ascending (the more often
// answered first among equals, then by sheet order); never answered ones last,
// in sheet order.
void sortWorstFirst(QVector<Item>& items);
// The paper's items worst first, with one read of the log. Throws ESqliteException.
QVector<Item> ofPaper(Subject subject, qint64 paperId, const QVector<Question>& questions);
} // namespace ItemStats

#pragma once
// Scoring a sitting: the tallies per kind, the report the candidate reads, the
// result rows and the questions to mark wrong.

#include "bank/ResultRows.h"
#include "practice/Attempt.h"

#include <QString>
#include <QVector>

struct KindTally {
    int count = 0;
    double points = 0;
    int right = 0;
    int wrong = 0;
};

struct ExamReport {
    KindTally tally[3];
    double total = 0;
    int unanswered = 0;
    QVector<int> markWrong; // questions answered and not equal to the correct answer
    QVector<ResultRow> rows; // one per kind present, single choice first
    QString text;            // the report as shown, each line ended by CR LF
    bool mock = false;       // a mock exam: the box says how it ended
    bool timeUp = false;     // submitted because the time ran out

    // How the paper was handed in, for a mock exam's box; empty in practice.
    QString endingText() const;
    // The report followed by the unanswered count (and a mock exam's ending), for the score box.
    QString boxText() const;
};

ExamReport ScoreAttempt(const Attempt& attempt);

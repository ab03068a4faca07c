#pragma once
// Grouped reads of the answer log for the statistics built on it: tallies per
// subject, day and kind (the readiness estimate), the points of a paper per kind,
// and a paper's answers grouped by question and given letters (item statistics).
// Each is one statement, whatever the size of the log or the paper. A bank that
// never logged an answer reads as an empty log. Throws ESqliteException.

#include "bank/Vocabulary.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <array>

namespace LogStats {
struct DayTally {
    int subject = 0;
    QDate day;
    int kind = 0; // 0 single, 1 multiple, 2 case
    qint64 answers = 0;
    qint64 right = 0;
};
// Answers given from the first day to the last (both whole days), per subject,
// day and kind; rows of a kind outside 0..2 or an unreadable day are left out.
QVector<DayTally> dailyTallies(const QDate& first, const QDate& last);

// The points of each kind on the paper (a question without a score counts its
// kind's default), and how many questions of each kind it holds.
struct PaperPoints {
    std::array<double, 3> points{};
    std::array<int, 3> questions{};
    double full() const { return points[0] + points[1] + points[2]; }
};
PaperPoints paperPoints(Subject subject, qint64 paperId);

// The answers to one question that gave the same letters with the same outcome.
struct GivenGroup {
    QString table;
    QString id;
    QString given;
    bool right = false;
    qint64 times = 0;
    qint64 seconds = 0; // summed over those answers
};
// Every logged answer to the paper's questions, grouped.
QVector<GivenGroup> paperAnswers(Subject subject, qint64 paperId);
} // namespace LogStats

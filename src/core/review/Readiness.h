#pragma once
// 备考评估: for each subject, the score a candidate may expect on a full real
// paper (the subject's latest real paper: its kinds and points) from the
// accuracy of each kind over the last 30 days, with a 90 % interval, beside the
// pass line, and the same estimate week by week. Widget-free; "today" is the
// caller's, so the same log always gives the same estimate.

#include "bank/LogStats.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <array>
#include <optional>

namespace Readiness {
constexpr int kWindowDays = 30;
constexpr qint64 kMinAnswers = 50; // fewer in the window: 数据不足
constexpr int kWeeks = 12;
constexpr double kDefaultPassShare = 0.6;

struct Tally {
    qint64 answers = 0;
    qint64 right = 0;
};
using Tallies = std::array<Tally, 3>; // single, multiple, case

struct Estimate {
    bool enough = false; // a real paper and at least kMinAnswers answers
    qint64 answers = 0;  // in the window
    double expected = 0;
    double low = 0; // the 90 % interval, within 0 .. full marks
    double high = 0;
};

// The subject's answers in the kWindowDays days ending with last (inclusive).
Tallies windowTallies(const QVector<LogStats::DayTally>& days, int subject, const QDate& last);
// The estimate for the paper's points from the tallies.
Estimate estimate(const LogStats::PaperPoints& paper, const Tallies& tallies);

struct Week {
    QDate last; // the window's last day
    Estimate estimate;
};

struct Report {
    int subject = 0;
    bool hasPaper = false; // a real paper with points
    double full = 0;
    double passLine = 0; // in points
    Estimate now;
    QVector<Week> weeks; // kWeeks windows, oldest first, the last ending today
    // What the candidate reads, e.g. "按近30天的正确率，综合法律知识预计 58–66 分（及格线 60 分）".
    QString sentence() const;
};

// From what the bank holds: the subject's latest real paper (none: no estimate)
// and the log's daily tallies, which must reach back kWeeks - 1 weeks and
// kWindowDays days before today.
Report build(int subject, const std::optional<LogStats::PaperPoints>& paper,
             const QVector<LogStats::DayTally>& days, const QDate& today, double passShare);
// The four subjects, read from the program's bank. Throws ESqliteException.
QVector<Report> Reports(const QDate& today, double passShare);

// The settings' pass line as a share of full marks (Readiness/PassShare),
// kDefaultPassShare when unset or not a share in (0, 1].
double PassShare();
// "60", "52.5": points as the sentences and the chart show them.
QString pointsText(double points);
} // namespace Readiness

#include "review/Readiness.h"

#include "bank/PaperRows.h"
#include "settings/IniHelper.h"

#include <cmath>

namespace Readiness {

namespace {
// The two-sided 90 % normal quantile.
constexpr double kZ = 1.6448536269514722;
} // namespace

Tallies windowTallies(const QVector<LogStats::DayTally>& days, int subject, const QDate& last) {
    Tallies t{};
    const QDate first = last.addDays(1 - kWindowDays);
    for (const LogStats::DayTally& d : days) {
        if (d.subject != subject || d.day < first || d.day > last || d.kind < 0 || d.kind > 2)
            continue;
        t[d.kind].answers += d.answers;
        t[d.kind].right += d.right;
    }
    return t;
}

// The expected score is Σ points × accuracy over the kinds. Its interval treats
// each kind's answers as independent trials: each accuracy's variance is the
// Agresti–Coull one, p̃(1 − p̃)/ñ with ñ = n + z² and p̃ = (right + z²/2)/ñ, which
// stays above zero when every answer was right or wrong; the variances, scaled
// by the kind's points squared, add up, and the interval is the expected score
// ± z·√(sum), cut to 0 .. full marks. A kind the paper holds but the candidate
// did not answer counts at the subject's overall accuracy with the variance of
// no answers at all (± half its points).
Estimate estimate(const LogStats::PaperPoints& paper, const Tallies& tallies) {
    Estimate e;
    qint64 right = 0;
    for (const Tally& t : tallies) {
        e.answers += t.answers;
        right += t.right;
    }
    const double full = paper.full();
    if (full <= 0 || e.answers < kMinAnswers)
        return e;
    e.enough = true;
    const double overall = double(right) / double(e.answers);
    const double z2 = kZ * kZ;
    double variance = 0;
    for (int k = 0; k < 3; ++k) {
        const double points = paper.points[k];
        if (points <= 0)
            continue;
        const Tally& t = tallies[k];
        const double accuracy = t.answers > 0 ? double(t.right) / double(t.answers) : overall;
        const double n = double(t.answers) + z2;
        const double centre = (double(t.right) + z2 / 2) / n;
        e.expected += points * accuracy;
        variance += points * points * centre * (1 - centre) / n;
    }
    const double half = kZ * std::sqrt(variance);
    e.low = qMax(0.0, e.expected - half);
    e.high = qMin(full, e.expected + half);
    return e;
}

QString pointsText(double points) {
    const double tenths = std::round(points * 10) / 10;
    if (std::abs(tenths - std::round(tenths)) < 1e-9)
        return QString::number(qint64(std::round(tenths)));
    return QString::number(tenths, 'f', 1);
}

QString Report::sentence() const {
    const QString name = Vocabulary::subjectName(subject);
    if (!hasPaper)
        return name +
               QStringLiteral("：数据不足（题库中还没有本科目的真题试卷，无法按真题的题型和分值估计）");
    const QString pass = QStringLiteral("（及格线 %1 分）").arg(pointsText(passLine));
    if (!now.enough)
        return name +
               QStringLiteral("：数据不足（近%1天作答 %2 题，至少作答 %3 题后才能估计）")
                   .arg(kWindowDays)
                   .arg(now.answers)
                   .arg(kMinAnswers) +
               pass;
    // Whole points, rounded outwards so that the interval is never narrower than computed.
    const qint64 low = qint64(std::floor(now.low + 1e-9));
    const qint64 high = qint64(std::ceil(now.high - 1e-9));
    const QString range = low == high ? QString::number(low) : QStringLiteral("%1–%2").arg(low).arg(high);
    return QStringLiteral("按近%1天的正确率，%2预计 %3 分").arg(kWindowDays).arg(name, range) + pass;
}

Report build(int subject, const std::optional<LogStats::PaperPoints>& paper,
             const QVector<LogStats::DayTally>& days, const QDate& today, double passShare) {
    Report r;
    r.subject = subject;
    r.hasPaper = paper && paper->full() > 0;
    if (!r.hasPaper)
        return r;
    r.full = paper->full();
    r.passLine = r.full * passShare;
    for (int w = kWeeks - 1; w >= 0; --w) {
        const QDate last = today.addDays(-7 * w);
        r.weeks.push_back({last, estimate(*paper, windowTallies(days, subject, last))});
    }
    r.now = r.weeks.last().estimate;
    return r;
}

QVector<Report> Reports(const QDate& today, double passShare) {
    const QDate first = today.addDays(-7 * (kWeeks - 1) + 1 - kWindowDays);
    const QVector<LogStats::DayTally> days = LogStats::dailyTallies(first, today);
    QVector<Report> out;
    for (Subject subject : Vocabulary::subjects()) {
        std::optional<LogStats::PaperPoints> paper;
        if (const std::optional<qint64> id = PaperRows::latestRealPaper(subject))
            paper = LogStats::paperPoints(subject, *id);
        out.push_back(build(Vocabulary::number(subject), paper, days, today, passShare));
    }
    return out;
}

double PassShare() {
    bool ok = false;
    const double share = ReadIniString(QStringLiteral("Readiness"), QStringLiteral("PassShare"), QString())
                             .trimmed()
                             .toDouble(&ok);
    return ok && share > 0 && share <= 1 ? share : kDefaultPassShare;
}

} // namespace Readiness

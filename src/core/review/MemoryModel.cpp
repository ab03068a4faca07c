/*
 * Holds the model's arithmetic. Retrievability gives recall after some elapsed days, and
 * NextInterval inverts it for the target retention. Review moves a State through New, Learning or
 * Relearning, and Review, updating difficulty and stability from the parameter vector w. The
 * helpers read w by position, so the order of its weights matters.
 */
#include "review/MemoryModel.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kDecay = -0.5;
// Chosen so that recall is 90 % after one stability: 0.9^(1/DECAY) - 1 = 19/81.
const double kFactor = std::pow(0.9, 1 / kDecay) - 1;

double initialStability(const MemoryModel::Parameters& p, int g) {
    // g − 1 maps Again … Easy to w[0] … w[3], with a floor of 0.1 day.
    return std::max(p.w[size_t(g - 1)], 0.1);
}

double initialDifficulty(const MemoryModel::Parameters& p, int g) {
    // With the defaults, Good (g = 3) gives w[4] = 5.1618. Again gives 5.1618 + 2 × 1.2298 =
    // 7.6214, and Easy gives 3.932.
    return std::clamp(p.w[4] - p.w[5] * (g - 3), 1.0, 10.0);
}

double nextDifficulty(const MemoryModel::Parameters& p, double d, int g) {
    // Again raises difficulty and Easy lowers it. Then w[7] = 0.031 pulls 3.1 % of the way back to
    // w[4].
    const double next = d - p.w[6] * (g - 3);
    // Mean reversion towards the initial difficulty keeps it from drifting to the bounds.
    return std::clamp(p.w[7] * p.w[4] + (1 - p.w[7]) * next, 1.0, 10.0);
}

double recallStability(const MemoryModel::Parameters& p, double d, double s, double r, int g) {
    const double hardPenalty = g == 2 ? p.w[15] : 1;
    const double easyBonus = g == 4 ? p.w[16] : 1;
    // The gain shrinks as difficulty rises (11 − d) and as stability rises (s^−w[9]). It grows as
    // recall r falls, so a remembered late review helps more.
    return s * (1 + std::exp(p.w[8]) * (11 - d) * std::pow(s, -p.w[9]) * (std::exp((1 - r) * p.w[10]) - 1) *
                        hardPenalty * easyBonus);
}

double forgetStability(const MemoryModel::Parameters& p, double d, double s, double r) {
    return p.w[11] * std::pow(d, -p.w[12]) * (std::pow(s + 1, p.w[13]) - 1) * std::exp((1 - r) * p.w[14]);
}
} // namespace

double MemoryModel::Retrievability(double elapsedDays, double stability) {
    if (stability <= 0)
        return 0;
    // At elapsed = stability: (1 + 19/81)^−0.5 = (100/81)^−0.5 = 0.9. A negative elapsed counts as
    // 0, which gives 1.
    return std::pow(1 + kFactor * std::max(0.0, elapsedDays) / stability, kDecay);
}

int MemoryModel::NextInterval(double stability, const Parameters& p) {
    // With retention 0.9, 0.9^−2 − 1 equals kFactor, so days = stability: stability 3.7145 rounds
    // to 4 days, and the result is clamped to 1 … maximumInterval.
    const double days = stability / kFactor * (std::pow(p.retention, 1 / kDecay) - 1);
    return int(std::clamp(std::round(days), 1.0, double(p.maximumInterval)));
}

MemoryModel::State MemoryModel::Review(const State& before, Grade grade, int elapsedDays, const Parameters& p) {
    const int g = int(grade);
    State s = before;
    switch (before.stage) {
    case Stage::New:
        s.difficulty = initialDifficulty(p, g);
        s.stability = initialStability(p, g);
        // New then Easy goes straight to Review, with the interval from w[3] = 13.8206, so 14
        // days. Any other grade goes to Learning with interval 0.
        s.stage = grade == Grade::Easy ? Stage::Review : Stage::Learning;
        s.interval = grade == Grade::Easy ? NextInterval(s.stability, p) : 0;
        break;
    case Stage::Learning:
    case Stage::Relearning: {
        // Seen again the same day: the memory is not yet tested by time, only the stage moves.
        const int good = NextInterval(s.stability, p);
        if (grade == Grade::Again || grade == Grade::Hard) {
            s.interval = 0;
        } else {
            // Easy always lands at least one day past Good. Stability stays as the earlier step
            // left it.
            s.interval = grade == Grade::Good ? good : std::max(NextInterval(s.stability, p), good + 1);
            s.stage = Stage::Review;
        }
        break;
    }
    case Stage::Review: {
        // r uses the days actually elapsed, so a review after a long gap starts from lower recall.
        const double r = Retrievability(elapsedDays, before.stability);
        const double d = before.difficulty, st = before.stability;
        s.difficulty = nextDifficulty(p, d, g);
        if (grade == Grade::Again) {
            // On a lapse, stability is recomputed by forgetStability, and the question returns to
            // same-day relearning.
            s.stability = forgetStability(p, d, st, r);
            s.interval = 0;
            s.stage = Stage::Relearning;
            break;
        }
        // Hard never lands after Good, and Easy always after it.
        int hard = NextInterval(recallStability(p, d, st, r, 2), p);
        int good = NextInterval(recallStability(p, d, st, r, 3), p);
        hard = std::min(hard, good);
        good = std::max(good, hard + 1);
        const int easy = std::max(NextInterval(recallStability(p, d, st, r, 4), p), good + 1);
        // Stability follows the chosen grade. The interval comes from the adjusted hard, good or
        // easy values, so it can exceed NextInterval of that stability.
        s.stability = recallStability(p, d, st, r, g);
        s.interval = grade == Grade::Hard ? hard : grade == Grade::Good ? good : easy;
        break;
    }
    }
    return s;
}

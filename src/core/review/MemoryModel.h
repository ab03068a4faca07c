#pragma once
// When to see a question again: the memory model of FSRS-4.5 (a published
// spaced-repetition model) with its published default parameters. Each answer
// updates the question's stability (days until recall falls to 90 %) and
// difficulty (1 … 10); the next interval is the one at which recall is expected
// to fall to the target retention. Pure arithmetic: dates are the caller's.

#include <array>

namespace MemoryModel {

enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };
// New: never reviewed. Learning / Relearning: seen today (first time, or after a
// lapse); a right answer moves it to Review. Values are stored: do not renumber.
enum class Stage { New = 0, Learning = 1, Review = 2, Relearning = 3 };

struct Parameters {
    std::array<double, 17> w{0.4872, 1.4003, 3.7145, 13.8206, 5.1618, 1.2298, 0.8975, 0.031, 1.6474,
                             0.1367, 1.0461, 2.1072, 0.0793, 0.3246, 1.587,  0.2272, 2.8755};
    double retention = 0.9; // the target probability of recall at the next review
    int maximumInterval = 36500;
};

struct State {
    Stage stage = Stage::New;
    double stability = 0;  // days
    double difficulty = 0; // 1 … 10
    int interval = 0;      // days until the next review; 0: again today
};

// The probability of recall elapsedDays after a review of the given stability.
double Retrievability(double elapsedDays, double stability);
// The days until recall falls to the target retention (at least 1).
int NextInterval(double stability, const Parameters& p = Parameters());
// The state after an answer graded grade, elapsedDays after the previous review.
State Review(const State& before, Grade grade, int elapsedDays, const Parameters& p = Parameters());

} // namespace MemoryModel

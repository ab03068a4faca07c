#pragma once
// A mock paper drawn at random from every visible paper of one subject. A case is
// drawn whole: all the items sharing its case text. Widget-free.

#include "practice/Paper.h"

#include <QString>
#include <QVector>

#include <random>

namespace RandomPaper {

enum class Preference {
    NeverWrong, // questions never answered wrong come first
    WrongFirst  // questions in the wrong bank come first
};

struct Counts {
    int single = 40;
    int multi = 30;
    int cases = 20; // case items, not cases
    bool operator==(const Counts& o) const { return single == o.single && multi == o.multi && cases == o.cases; }
};

// The composition of the subject's most recent real paper (highest id with
// isReal = 1), else 40 / 30 / 20. Throws ESqliteException.
Counts DefaultCounts(int subject);

// Items drawn together (a case's items, or one question alone) and how welcome
// they are under the preference: lower tiers are drawn first.
struct Group {
    QVector<int> members; // indexes into the caller's candidates
    int tier = 0;
};
// Groups in random order, lower tiers first, each taken whole while it still
// fits into count. Returns the indexes of the groups taken, in drawing order.
QVector<int> Choose(const QVector<Group>& groups, int count, std::mt19937& rng);

struct Result {
    Paper paper;       // subject, Normal, title "随机组卷", singles, multiples, cases
    Counts available;  // questions of each kind on the subject's visible papers
    Counts drawn;
    bool shortOf(const Counts& wanted) const {
        return drawn.single < wanted.single || drawn.multi < wanted.multi || drawn.cases < wanted.cases;
    }
};
// Draws on the program's bank. Throws ESqliteException.
Result Draw(int subject, const Counts& wanted, Preference preference, quint32 seed);

// What the candidate is told when fewer questions were drawn than asked for;
// empty when every count was met.
QString ShortageText(const Counts& wanted, const Result& result);

extern const QString kTitle; // "随机组卷"
} // namespace RandomPaper

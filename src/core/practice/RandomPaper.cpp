#include "practice/RandomPaper.h"

#include "bank/PaperRows.h"
#include "bank/Vocabulary.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace RandomPaper {

const QString kTitle = QStringLiteral("随机组卷");

namespace {
QuestionKind kindAt(int kind) { return Vocabulary::kindAt(kind); }

int& countOf(Counts& c, int kind) { return kind == 0 ? c.single : kind == 1 ? c.multi : c.cases; }
int countOf(const Counts& c, int kind) { return kind == 0 ? c.single : kind == 1 ? c.multi : c.cases; }

struct Candidate {
    qint64 id = 0;
    QString topicId;
    int tier = 0;
};

// The case items on the visible papers: just ids, case keys and tiers, so that a
// big bank is read quickly; the chosen rows are read afterwards.
QVector<Candidate> candidates(int subject, Preference preference) {
    const QVector<CaseCandidate> rows = PaperRows::caseCandidates(Subject(subject));
    QVector<Candidate> out;
    out.reserve(rows.size());
    for (const CaseCandidate& c : rows) {
        const bool welcome = preference == Preference::WrongFirst ? c.wrong : c.neverMissed;
        out.push_back({c.id, c.topicId, welcome ? 0 : 1});
    }
    return out;
}

// One group per question, or per case text for case items (an item without a
// case text stands alone). A case is as welcome as its best item when the wrong
// bank comes first, and counts as never missed only when none of its items was.
QVector<Group> groupsOf(const QVector<Candidate>& c, bool cases, Preference preference) {
    QVector<Group> groups;
    QHash<QString, int> byTopic;
    for (int i = 0; i < c.size(); ++i) {
        const QString& t = c[i].topicId;
        const bool shared = cases && !t.isEmpty() && t != QLatin1String("0");
        if (shared) {
            auto it = byTopic.constFind(t);
            if (it != byTopic.constEnd()) {
                Group& g = groups[*it];
                g.members << i;
                g.tier = preference == Preference::WrongFirst ? qMin(g.tier, c[i].tier) : qMax(g.tier, c[i].tier);
                continue;
            }
            byTopic.insert(t, groups.size());
        }
        groups.push_back({{i}, c[i].tier});
    }
    return groups;
}

// Single or multiple choice: walks the ids in random order and takes the welcome
// ones first, then the others in the same order. Reads only as many rows as it
// needs when the welcome ones are common, so a big bank is not read whole; the
// wrong bank, rare by nature, is found with one query instead.
QVector<qint64> drawSingles(int subject, int kind, const QVector<qint64>& ids, int count, Preference preference,
                            std::mt19937& rng) {
    QVector<qint64> order = ids;
    std::shuffle(order.begin(), order.end(), rng);
    QVector<qint64> taken, spare;
    if (preference == Preference::WrongFirst) {
        const QSet<qint64> wrong = PaperRows::wrongIds(Subject(subject), kindAt(kind));
        for (qint64 id : order)
            (wrong.contains(id) ? taken : spare) << id;
    } else {
        const int chunk = qMax(64, count * 2);
        for (int at = 0; at < order.size() && taken.size() < count; at += chunk) {
            const int to = qMin(int(order.size()), at + chunk);
            const QHash<qint64, bool> clean = PaperRows::neverMissed(Subject(subject), kindAt(kind), order, at, to);
            for (int i = at; i < to; ++i)
                (clean.value(order[i], false) && taken.size() < count ? taken : spare) << order[i];
        }
        // Ids never looked at follow the spare ones, still in random order.
        const int seen = int(taken.size() + spare.size());
        for (int i = seen; i < order.size(); ++i)
            spare << order[i];
    }
    for (int i = 0; taken.size() < count && i < spare.size(); ++i)
        taken << spare[i];
    taken.resize(qMin(int(taken.size()), count));
    return taken;
}
} // namespace

Counts DefaultCounts(int subject) {
    const std::optional<qint64> paperId = PaperRows::latestRealPaper(Subject(subject));
    if (!paperId)
        return {};
    Counts c;
    for (int kind = 0; kind < 3; ++kind)
        countOf(c, kind) = PaperRows::questionCount(Subject(subject), kindAt(kind), *paperId);
    // A real paper without questions says nothing about the composition.
    if (c == Counts{0, 0, 0})
        return {};
    return c;
}

QVector<int> Choose(const QVector<Group>& groups, int count, std::mt19937& rng) {
    QVector<int> order(groups.size());
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), rng);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return groups[a].tier < groups[b].tier; });
    QVector<int> taken;
    int left = count;
    for (int g : order) {
        if (left <= 0)
            break;
        const int size = int(groups[g].members.size());
        if (size <= left) {
            taken << g;
            left -= size;
        }
    }
    return taken;
}

Result Draw(int subject, const Counts& wanted, Preference preference, quint32 seed) {
    std::mt19937 rng(seed);
    Result r;
    r.paper.subject = subject;
    r.paper.selector = PaperSelector::Normal;
    r.paper.title = kTitle;
    r.drawn = {0, 0, 0};
    r.available = {0, 0, 0};
    for (int kind = 0; kind < 3; ++kind) {
        const int want = qMax(0, countOf(wanted, kind));
        QVector<qint64> ids;
        if (kind < 2) {
            const QVector<qint64> all = PaperRows::visibleIds(Subject(subject), kindAt(kind));
            countOf(r.available, kind) = int(all.size());
            ids = drawSingles(subject, kind, all, want, preference, rng);
        } else {
            // Cases are few beside the choices; drawn whole from one read of them all.
            const QVector<Candidate> c = candidates(subject, preference);
            countOf(r.available, kind) = int(c.size());
            const QVector<Group> groups = groupsOf(c, true, preference);
            for (int g : Choose(groups, want, rng))
                for (int m : groups[g].members) // a case's items stay in their own order
                    ids << c[m].id;
        }
        const int before = r.paper.count();
        const QHash<qint64, QuestionRow> rows = PaperRows::rows(Subject(subject), kindAt(kind), ids);
        for (qint64 id : ids) {
            auto it = rows.constFind(id);
            if (it != rows.constEnd())
                r.paper.questions << PaperQuestion::of(*it);
        }
        countOf(r.drawn, kind) = r.paper.count() - before;
    }
    return r;
}

QString ShortageText(const Counts& wanted, const Result& result) {
    if (!result.shortOf(wanted))
        return {};
    QStringList parts;
    for (int kind = 0; kind < 3; ++kind)
        parts << QStringLiteral("%1：要求 %2 题，现有 %3 题，抽取 %4 题")
                     .arg(Vocabulary::kindName(Vocabulary::kindAt(kind)))
                     .arg(countOf(wanted, kind))
                     .arg(countOf(result.available, kind))
                     .arg(countOf(result.drawn, kind));
    return QStringLiteral("题库中的试题不足，已按现有试题组卷。\n") + parts.join(QLatin1Char('\n'));
}

} // namespace RandomPaper

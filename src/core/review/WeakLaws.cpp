/*
 * Ranks the laws a subject's questions cite by how well those questions were answered, and
 * assembles a practice paper from one law's citing questions. Both Of and Practice refresh the law
 * index before reading it. Practice groups each case's items together, lets RandomPaper::Choose
 * draw whole groups up to the limit, sorts the drawn groups into sheet order and reads their rows
 * kind by kind.
 */
#include "review/WeakLaws.h"

#include "bank/PaperRows.h"
#include "bank/SqliteHelper.h"
#include "bank/Vocabulary.h"
#include "practice/RandomPaper.h"
#include "bank/LawIndex.h"

#include <QHash>

#include <algorithm>
#include <random>

namespace {
bool hasLog() {
    return TableExists(QStringLiteral("tb_AnswerLog"));
}
} // namespace

bool WeakLaws::Weaker(const Row& a, const Row& b) {
    // Cross products compare the fractions exactly.
    const qint64 l = qint64(a.right) * b.answered;
    // E.g. 3 of 4 against 7 of 10: l = 3*10 = 30 and r = 7*4 = 28. Since l is not below r, b, at
    // 70 %, is the weaker one.
    const qint64 r = qint64(b.right) * a.answered;
    if (l != r)
        return l < r;
    if (a.answered != b.answered)
        return a.answered > b.answered;
    return a.law < b.law;
}

WeakLaws::Report WeakLaws::Of(int subject) {
    Report out;
    // Without the log table the report stays empty and the index is not refreshed, so nothing is
    // written.
    if (!hasLog())
        return out;
    LawIndex::Refresh();
    for (const LawIndex::LawTally& t : LawIndex::Tallies(subject)) {
        const Row row{t.law, t.answered, t.right, t.last};
        (row.answered >= kMinAnswers ? out.ranked : out.scarce).push_back(row);
    }
    std::sort(out.ranked.begin(), out.ranked.end(), Weaker);
    std::sort(out.scarce.begin(), out.scarce.end(), Weaker);
    return out;
}

QString WeakLaws::PaperTitle(const QString& law) {
    return law + QStringLiteral("专项练习");
}

Paper WeakLaws::Practice(int subject, const QString& law, int limit, quint32 seed) {
    Paper paper;
    paper.subject = subject;
    paper.selector = PaperSelector::Normal;
    paper.title = PaperTitle(law);
    const Subject s = Subject(subject);
    LawIndex::Refresh();

    // Groups of the draw, all kinds together; a member is (kind, id). A case
    // comes with all its items: one group per case text.
    QVector<QPair<int, qint64>> members;
    QVector<RandomPaper::Group> groups;
    QHash<qint64, int> groupOf; // case text -> group
    for (const LawIndex::CitingQuestion& q : LawIndex::Citing(subject, law)) {
        // Weak questions get tier 0 and the others tier 1. A case group keeps the lowest tier
        // among its items, so one weak item marks the whole case weak.
        const int tier = q.weak ? 0 : 1;
        // A topic of 0 means no case text: such a question never joins an existing group and gets
        // a group of its own.
        const auto g = q.topic != 0 ? groupOf.constFind(q.topic) : groupOf.constEnd();
        if (g != groupOf.constEnd()) {
            groups[*g].members << int(members.size());
            groups[*g].tier = qMin(groups[*g].tier, tier);
        } else {
            if (q.topic != 0)
                groupOf.insert(q.topic, int(groups.size()));
            groups.push_back({{int(members.size())}, tier});
        }
        members.push_back({q.kind, q.id});
    }

    // Sheet order: kinds, then ids; a case's items stay together in their stored order.
    std::mt19937 rng(seed);
    QVector<int> taken = RandomPaper::Choose(groups, limit, rng);
    // Groups are ordered by their first member's (kind, id) pair, which QPair compares kind first,
    // then id.
    std::sort(taken.begin(), taken.end(),
              [&](int a, int b) { return members[groups[a].members[0]] < members[groups[b].members[0]]; });
    QVector<qint64> chosen[3];
    for (int g : taken)
        for (int m : groups[g].members)
            chosen[members[m].first] << members[m].second;
    for (int kind = 0; kind < 3; ++kind) {
        const QHash<qint64, QuestionRow> rows = PaperRows::rows(s, Vocabulary::kindAt(kind), chosen[kind]);
        for (qint64 id : chosen[kind]) {
            const auto it = rows.constFind(id);
            // Ids without a row from PaperRows::rows are dropped, so the paper can hold fewer
            // questions than were drawn.
            if (it != rows.constEnd())
                paper.questions << PaperQuestion::of(*it);
        }
    }
    return paper;
}

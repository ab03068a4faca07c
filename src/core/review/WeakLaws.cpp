#include "review/WeakLaws.h"

#include "bank/PaperRows.h"
#include "bank/SqliteHelper.h"
#include "bank/Vocabulary.h"
#include "practice/RandomPaper.h"
#include "review/LawIndex.h"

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
    const qint64 r = qint64(b.right) * a.answered;
    if (l != r)
        return l < r;
    if (a.answered != b.answered)
        return a.answered > b.answered;
    return a.law < b.law;
}

WeakLaws::Report WeakLaws::Of(int subject) {
    Report out;
    if (!hasLog())
        return out;
    LawIndex::Refresh();
    // Each answered question of the subject (by table: the key's first column), then its laws.
    QVariantList tables;
    for (QuestionKind kind : Vocabulary::kinds())
        tables << Vocabulary::questionTable(kind, Subject(subject));
    auto r =
        QueryTable(QStringLiteral("select l.Law, sum(t.Answered), sum(t.RightCount), max(t.LastAt) "
                                  "from tb_AnswerTotals t cross join tb_LawIndex l on l.QTable = t.QTable "
                                  "and l.QID = t.QID where t.QTable in (?, ?, ?) group by l.Law"),
                   tables);
    for (; !r->Eof(); r->Next()) {
        Row row;
        row.law = r->FieldAsString(0);
        row.answered = int(r->FieldAsInteger(1));
        row.right = int(r->FieldAsInteger(2));
        row.last = r->FieldAsString(3);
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
    // Whether a question (q of table ?) is weak: in the wrong bank or ever answered wrong.
    const QString weak =
        TableExists(LawIndex::kTotals)
            ? QStringLiteral(
                  "(q.isWrong = 1 or exists (select 1 from tb_AnswerTotals t where t.QTable = ?1 and "
                  "t.QID = cast(q.id as text) and t.RightCount < t.Answered))")
            : QStringLiteral("(q.isWrong = 1)");
    const QString shown =
        QStringLiteral("join %1 p on p.id = q.PaperID and p.isShow = 1").arg(Vocabulary::paperTable(s));
    const QString cited =
        QStringLiteral("select cast(QID as integer) from tb_LawIndex where Km = ?2 and Law = ?3 "
                       "and QTable = ?1");

    // Groups of the draw, all kinds together; a member is (kind, id).
    QVector<QPair<int, qint64>> members;
    QVector<RandomPaper::Group> groups;
    for (int kind = 0; kind < 2; ++kind) {
        const QString table = Vocabulary::questionTable(Vocabulary::kindAt(kind), s);
        auto r = QueryTable(QStringLiteral("select q.id, %1 from %2 q %3 where q.id in (%4) order by q.id")
                                .arg(weak, table, shown, cited),
                            {table, subject, law});
        for (; !r->Eof(); r->Next()) {
            groups.push_back({{int(members.size())}, r->FieldAsInteger(1) != 0 ? 0 : 1});
            members.push_back({kind, r->FieldAsInteger(0)});
        }
    }
    // A case whose text or any item cites the law is drawn with all its items.
    const QString table = Vocabulary::questionTable(QuestionKind::Case, s);
    auto r = QueryTable(
        QStringLiteral("select q.id, q.TopicID, %1 from %2 q %3 where q.id in (%4) or "
                       "(q.TopicID <> 0 and q.TopicID in (select TopicID from %2 where id in (%4))) "
                       "order by q.id")
            .arg(weak, table, shown, cited),
        {table, subject, law});
    QHash<qint64, int> groupOf; // case text -> group
    for (; !r->Eof(); r->Next()) {
        const qint64 topic = r->FieldIsNull(1) ? 0 : r->FieldAsInteger(1);
        const int tier = r->FieldAsInteger(2) != 0 ? 0 : 1;
        const auto g = topic != 0 ? groupOf.constFind(topic) : groupOf.constEnd();
        if (g != groupOf.constEnd()) {
            groups[*g].members << int(members.size());
            groups[*g].tier = qMin(groups[*g].tier, tier);
        } else {
            if (topic != 0)
                groupOf.insert(topic, int(groups.size()));
            groups.push_back({{int(members.size())}, tier});
        }
        members.push_back({2, r->FieldAsInteger(0)});
    }

    // Sheet order: kinds, then ids; a case's items stay together in their stored order.
    std::mt19937 rng(seed);
    QVector<int> taken = RandomPaper::Choose(groups, limit, rng);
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
            if (it != rows.constEnd())
                paper.questions << PaperQuestion::of(*it);
        }
    }
    return paper;
}

#include "review/WeakLaws.h"

#include "bank/PaperRows.h"
#include "bank/SqliteHelper.h"
#include "bank/Vocabulary.h"
#include "practice/RandomPaper.h"
#include "review/LawIndex.h"

#include <QHash>
#include <QSet>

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
    auto r = QueryTable(QStringLiteral("select l.Law, count(*), total(a.IsRight), max(a.AnsweredAt) "
                                       "from tb_LawIndex l join tb_AnswerLog a on a.QTable = l.QTable and "
                                       "a.QID = l.QID where l.Km = ? group by l.Law"),
                        {subject});
    for (; !r->Eof(); r->Next()) {
        Row row;
        row.law = r->FieldAsString(0);
        row.answered = int(r->FieldAsInteger(1));
        row.right = int(r->FieldAsString(2).toDouble());
        row.last = r->FieldAsString(3);
        (row.answered >= kMinAnswers ? out.ranked : out.scarce).push_back(row);
    }
    std::sort(out.ranked.begin(), out.ranked.end(), Weaker);
    std::sort(out.scarce.begin(), out.scarce.end(), Weaker);
    return out;
}

QString WeakLaws::PaperTitle(const QString& law) {
    return QStringLiteral("《") + law + QStringLiteral("》专项练习");
}

Paper WeakLaws::Practice(int subject, const QString& law, int limit, quint32 seed) {
    Paper paper;
    paper.subject = subject;
    paper.selector = PaperSelector::Normal;
    paper.title = PaperTitle(law);
    const Subject s = Subject(subject);
    LawIndex::Refresh();
    // The law's questions, each with whether the log holds a wrong answer to it.
    const QString sql =
        hasLog()
            ? QStringLiteral("select l.QTable, l.QID, coalesce(min(a.IsRight), 1) = 0 from tb_LawIndex l "
                             "left join tb_AnswerLog a on a.QTable = l.QTable and a.QID = l.QID "
                             "where l.Km = ? and l.Law = ? group by l.QTable, l.QID")
            : QStringLiteral("select QTable, QID, 0 from tb_LawIndex where Km = ? and Law = ?");
    QHash<QString, bool> missed[3]; // by kind: id -> answered wrong
    for (auto r = QueryTable(sql, {subject, law}); !r->Eof(); r->Next()) {
        const QuestionKind kind = Vocabulary::kindOfTable(r->FieldAsString(0));
        if (kind != QuestionKind::None && r->FieldAsString(0) == Vocabulary::questionTable(kind, s))
            missed[int(kind)].insert(r->FieldAsString(1), r->FieldAsInteger(2) != 0);
    }

    // Groups of the draw, all kinds together; a member is (kind, id).
    QVector<QPair<int, qint64>> members;
    QVector<RandomPaper::Group> groups;
    for (int kind = 0; kind < 2; ++kind) {
        if (missed[kind].isEmpty())
            continue;
        const QSet<qint64> wrong = PaperRows::wrongIds(s, Vocabulary::kindAt(kind));
        for (qint64 id : PaperRows::visibleIds(s, Vocabulary::kindAt(kind))) {
            const auto it = missed[kind].constFind(QString::number(id));
            if (it == missed[kind].constEnd())
                continue;
            groups.push_back({{int(members.size())}, (*it || wrong.contains(id)) ? 0 : 1});
            members.push_back({kind, id});
        }
    }
    if (!missed[2].isEmpty()) {
        const QVector<CaseCandidate> items = PaperRows::caseCandidates(s);
        // A case whose text or any item cites the law is drawn with all its items.
        QSet<QString> cases;
        for (const CaseCandidate& c : items)
            if (missed[2].contains(QString::number(c.id)) && !c.topicId.isEmpty() &&
                c.topicId != QLatin1String("0"))
                cases.insert(c.topicId);
        QHash<QString, int> groupOf;
        for (const CaseCandidate& c : items) {
            const bool shared = cases.contains(c.topicId);
            if (!shared && !missed[2].contains(QString::number(c.id)))
                continue;
            const int tier = (c.wrong || missed[2].value(QString::number(c.id))) ? 0 : 1;
            const auto g = shared ? groupOf.constFind(c.topicId) : groupOf.constEnd();
            if (g != groupOf.constEnd()) {
                groups[*g].members << int(members.size());
                groups[*g].tier = qMin(groups[*g].tier, tier);
            } else {
                if (shared)
                    groupOf.insert(c.topicId, int(groups.size()));
                groups.push_back({{int(members.size())}, tier});
            }
            members.push_back({2, c.id});
        }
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

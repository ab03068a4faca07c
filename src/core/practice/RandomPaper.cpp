#include "practice/RandomPaper.h"

#include "bank/SqliteHelper.h"
#include "bank/Vocabulary.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace RandomPaper {

const QString kTitle = QStringLiteral("随机组卷");

namespace {
QString tableOf(int kind, int km) { return Vocabulary::questionTable(Vocabulary::kindAt(kind), Subject(km)); }

int& countOf(Counts& c, int kind) { return kind == 0 ? c.single : kind == 1 ? c.multi : c.cases; }
int countOf(const Counts& c, int kind) { return kind == 0 ? c.single : kind == 1 ? c.multi : c.cases; }

struct Candidate {
    qint64 id = 0;
    QString topicId;
    int tier = 0;
};

// Everything of one kind on the visible papers: just ids, case keys and tiers,
// so that a big bank is read quickly; the chosen rows are read afterwards.
QVector<Candidate> candidates(int km, int kind, Preference preference) {
    const QString tier = preference == Preference::WrongFirst
                             ? QStringLiteral("case when b.isWrong = 1 then 0 else 1 end")
                             : QStringLiteral("case when coalesce(b.isWrong, 0) = 0 and "
                                              "coalesce(b.WrongTimes, 0) = 0 then 0 else 1 end");
    const QString sql = QStringLiteral("select b.id, b.TopicID, %1 from tb_Paper%2 a, %3 b "
                                       "where a.id = b.PaperID and a.isShow = 1 order by b.id")
                            .arg(tier, QString::number(km), tableOf(kind, km));
    auto table = QueryTable(sql);
    QVector<Candidate> out;
    out.reserve(table->RowCount());
    for (; !table->Eof(); table->Next())
        out.push_back({table->FieldAsInteger(0), table->FieldAsString(1), int(table->FieldAsInteger(2))});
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

// Answer, score, case key and table of the chosen ids, bound in slices that stay
// under the engine's limit on parameters.
QHash<qint64, PaperQuestion> rowsOf(int km, int kind, const QVector<qint64>& ids) {
    QHash<qint64, PaperQuestion> rows;
    rows.reserve(ids.size());
    const int slice = 500;
    for (int from = 0; from < ids.size(); from += slice) {
        const int n = qMin(slice, int(ids.size()) - from);
        QVariantList params;
        QStringList marks;
        for (int i = 0; i < n; ++i) {
            params << ids[from + i];
            marks << QStringLiteral("?");
        }
        auto table = QueryTable(QStringLiteral("select id, Answer, Score, TopicID, tbName from %1 where id in (%2)")
                                    .arg(tableOf(kind, km), marks.join(QLatin1Char(','))),
                                params);
        for (; !table->Eof(); table->Next()) {
            PaperQuestion q;
            q.id = table->FieldAsString(0);
            q.answer = table->FieldAsString(1);
            q.score = table->FieldAsString(2);
            q.topicId = table->FieldAsString(3);
            q.table = table->FieldAsString(4);
            rows.insert(table->FieldAsInteger(0), q);
        }
    }
    return rows;
}

// The ids of one kind on the visible papers, read from the PaperID index alone.
QVector<qint64> visibleIds(int km, int kind) {
    auto table = QueryTable(QStringLiteral("select b.id from %1 b where b.PaperID in "
                                           "(select id from tb_Paper%2 where isShow = 1) order by b.id")
                                .arg(tableOf(kind, km), QString::number(km)));
    QVector<qint64> ids;
    ids.reserve(table->RowCount());
    for (; !table->Eof(); table->Next())
        ids << table->FieldAsInteger(0);
    return ids;
}

// Runs a query over a list of ids in slices that stay under the engine's limit on
// parameters; sql holds %1 where the marks go.
template <typename F>
void forIds(const QString& sql, const QVector<qint64>& ids, int from, int to, F&& row) {
    const int slice = 500;
    for (int at = from; at < to; at += slice) {
        const int n = qMin(slice, to - at);
        QVariantList params;
        QStringList marks;
        for (int i = 0; i < n; ++i) {
            params << ids[at + i];
            marks << QStringLiteral("?");
        }
        auto table = QueryTable(sql.arg(marks.join(QLatin1Char(','))), params);
        for (; !table->Eof(); table->Next())
            row(*table);
    }
}

// Single or multiple choice: walks the ids in random order and takes the welcome
// ones first, then the others in the same order. Reads only as many rows as it
// needs when the welcome ones are common, so a big bank is not read whole; the
// wrong bank, rare by nature, is found with one query instead.
QVector<qint64> drawSingles(int km, int kind, const QVector<qint64>& ids, int count, Preference preference,
                            std::mt19937& rng) {
    QVector<qint64> order = ids;
    std::shuffle(order.begin(), order.end(), rng);
    QVector<qint64> taken, spare;
    if (preference == Preference::WrongFirst) {
        QSet<qint64> wrong;
        auto table = QueryTable(QStringLiteral("select id from %1 where isWrong = 1").arg(tableOf(kind, km)));
        for (; !table->Eof(); table->Next())
            wrong.insert(table->FieldAsInteger(0));
        for (qint64 id : order)
            (wrong.contains(id) ? taken : spare) << id;
    } else {
        const QString sql = QStringLiteral("select id, coalesce(isWrong, 0) = 0 and coalesce(WrongTimes, 0) = 0 "
                                           "from %1 where id in (%2)")
                                .arg(tableOf(kind, km), QStringLiteral("%1"));
        const int chunk = qMax(64, count * 2);
        for (int at = 0; at < order.size() && taken.size() < count; at += chunk) {
            const int to = qMin(int(order.size()), at + chunk);
            QHash<qint64, bool> clean;
            forIds(sql, order, at, to, [&](const TSqliteTable& t) { clean.insert(t.FieldAsInteger(0), t.FieldAsInteger(1) != 0); });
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

Counts DefaultCounts(int km) {
    const QString N = QString::number(km);
    auto latest = QueryTable(QStringLiteral("select id from tb_Paper%1 where isReal = 1 order by id desc limit 1").arg(N));
    if (latest->Eof())
        return {};
    const qint64 paperId = latest->FieldAsInteger(0);
    Counts c;
    for (int kind = 0; kind < 3; ++kind)
        countOf(c, kind) = int(
            QueryTable(QStringLiteral("select count(*) from %1 where PaperID = ?").arg(tableOf(kind, km)), {paperId})
                ->FieldAsInteger(0));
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

Result Draw(int km, const Counts& wanted, Preference preference, quint32 seed) {
    std::mt19937 rng(seed);
    Result r;
    r.paper.km = km;
    r.paper.selector = PaperSelector::Normal;
    r.paper.title = kTitle;
    r.drawn = {0, 0, 0};
    r.available = {0, 0, 0};
    for (int kind = 0; kind < 3; ++kind) {
        const int want = qMax(0, countOf(wanted, kind));
        QVector<qint64> ids;
        if (kind < 2) {
            const QVector<qint64> all = visibleIds(km, kind);
            countOf(r.available, kind) = int(all.size());
            ids = drawSingles(km, kind, all, want, preference, rng);
        } else {
            // Cases are few beside the choices; drawn whole from one read of them all.
            const QVector<Candidate> c = candidates(km, kind, preference);
            countOf(r.available, kind) = int(c.size());
            const QVector<Group> groups = groupsOf(c, true, preference);
            for (int g : Choose(groups, want, rng))
                for (int m : groups[g].members) // a case's items stay in their own order
                    ids << c[m].id;
        }
        const int before = r.paper.count();
        const QHash<qint64, PaperQuestion> rows = rowsOf(km, kind, ids);
        for (qint64 id : ids) {
            auto it = rows.constFind(id);
            if (it != rows.constEnd())
                r.paper.questions << *it;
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

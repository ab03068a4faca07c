/*
 * Keeps tb_LawIndex in the program's bank: for each subject, it maps every cited law to the
 * questions whose text, or whose case's article, cites it. Refresh rebuilds the index only when
 * the bank's text may have changed. A per-process record of the bank's text epoch lets it skip
 * work, and on a first look a stored fingerprint of table sizes and text lengths decides. Rebuild
 * forces a rebuild, and both add the answer log's outcome index when it is missing. One mutex
 * serialises Refresh, Rebuild and Forget.
 */
#include "review/LawIndex.h"

#include "bank/Bank.h"
#include "bank/BankChanges.h"
#include "bank/BankTransaction.h"
#include "bank/Vocabulary.h"
#include "review/LawCitations.h"

#include <QHash>
#include <QSet>

#include <atomic>
#include <mutex>

const QString LawIndex::kTable = QStringLiteral("tb_LawIndex");

namespace {
// Keyed for the statistics: a subject's laws in order, each law's questions together.
const QString kCreateIndex = QStringLiteral(
    "create table if not exists tb_LawIndex (Law text not null, QTable text not null, QID text not null, "
    "Km integer not null, primary key (Km, Law, QTable, QID)) without rowid");
// Holds a single fingerprint row, which every rebuild replaces.
const QString kCreateState = QStringLiteral("create table if not exists tb_LawIndexState (Fingerprint text)");
// The statistics read each question's answers from this index alone, never the log's rows.
const QString kLogOutcomes = QStringLiteral(
    "create index if not exists ix_AnswerLog_Outcome on tb_AnswerLog (QTable, QID, IsRight, AnsweredAt)");
// The columns scanned for citations. Their summed lengths also enter the fingerprint.
const char* const kTextColumns[] = {"Topic", "OpA", "OpB", "OpC", "OpD", "OpE", "Analysis"};
// 200 rows × 4 parameters = 800 bound values per insert.
constexpr int kRowsPerStatement = 200; // 4 values a row, under the engine's 999

struct Known {
    // Runs once, when known() first constructs the static.
    Known() { BankChanges::Start(); } // its bookkeeping outlives this at exit
    std::mutex m;
    QHash<QString, quint64> epochOf; // bank path -> text epoch at which its index was current
    std::atomic<int> builds{0};
};

Known& known() {
    // A function-local static: it is constructed on first use, and C++ makes that initialisation
    // thread-safe.
    static Known k;
    return k;
}

bool hasTable(BankTransaction& t, const QString& name) {
    return t.Query(QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = ?"),
                   {name})
               ->FieldAsInteger(0) > 0;
}

// Row counts, highest ids and text lengths of every question and case table.
QString fingerprint(BankTransaction& t) {
    QStringList parts;
    QStringList lengths;
    for (const char* c : kTextColumns)
        lengths << QStringLiteral("total(length(%1))").arg(QLatin1String(c));
    // There is one part per question table and one per case table of each subject. A change in
    // count, highest id, summed text length or summed TopicID changes the string. An edit that
    // keeps every one of these values the same does not.
    for (Subject s : Vocabulary::subjects()) {
        for (QuestionKind k : Vocabulary::kinds()) {
            auto r =
                t.Query(QStringLiteral("select count(*), coalesce(max(id), 0), %1, total(TopicID) from %2")
                            .arg(lengths.join(QStringLiteral(" + ")), Vocabulary::questionTable(k, s)));
            parts << r->FieldAsString(0) + QLatin1Char('/') + r->FieldAsString(1) + QLatin1Char('/') +
                         r->FieldAsString(2) + QLatin1Char('/') + r->FieldAsString(3);
        }
        auto r =
            t.Query(QStringLiteral("select count(*), coalesce(max(ID), 0), total(length(Article)) from %1")
                        .arg(Vocabulary::caseTable(s)));
        parts << r->FieldAsString(0) + QLatin1Char('/') + r->FieldAsString(1) + QLatin1Char('/') +
                     r->FieldAsString(2);
    }
    return parts.join(QLatin1Char(';'));
}

QString storedFingerprint(BankTransaction& t) {
    // A bank lacking either table gives an empty fingerprint, which differs from any non-empty
    // computed one and so forces a rebuild.
    if (!hasTable(t, QStringLiteral("tb_LawIndexState")) || !hasTable(t, LawIndex::kTable))
        return {};
    auto r = t.Query(QStringLiteral("select Fingerprint from tb_LawIndexState"));
    return r->Eof() ? QString() : r->FieldAsString(0);
}

void insertRows(BankTransaction& t, const QVariantList& values) {
    // values holds four entries per row (law, table, id, subject number). For example, 450 rows go
    // out as inserts of 200, 200 and 50.
    const int rows = int(values.size()) / 4;
    for (int from = 0; from < rows; from += kRowsPerStatement) {
        const int n = qMin(kRowsPerStatement, rows - from);
        // insert or ignore drops a row whose (Km, Law, QTable, QID) key is already present instead
        // of failing.
        t.Exec(QStringLiteral("insert or ignore into tb_LawIndex (Law, QTable, QID, Km) values ") +
                   QStringList(n, QStringLiteral("(?, ?, ?, ?)")).join(QStringLiteral(", ")),
               values.mid(from * 4, n * 4));
    }
}

void rebuildIn(BankTransaction& t) {
    t.Exec(kCreateIndex);
    t.Exec(kCreateState);
    // Every rebuild starts from an empty index for all subjects.
    t.Exec(QStringLiteral("delete from tb_LawIndex"));
    QStringList columns{QStringLiteral("id"), QStringLiteral("TopicID")};
    for (const char* c : kTextColumns)
        columns << QLatin1String(c);
    for (Subject s : Vocabulary::subjects()) {
        const int km = Vocabulary::number(s);
        // Maps case ID to the laws its article cites. Case items add these laws through their
        // TopicID, which is column 1 of the query below.
        QHash<qint64, QStringList> caseLaws;
        for (auto r = t.Query(QStringLiteral("select ID, Article from %1").arg(Vocabulary::caseTable(s)));
             !r->Eof(); r->Next()) {
            const QStringList laws = LawCitations::Extract(r->FieldAsString(1));
            if (!laws.isEmpty())
                caseLaws.insert(r->FieldAsInteger(0), laws);
        }
        for (QuestionKind k : Vocabulary::kinds()) {
            const QString table = Vocabulary::questionTable(k, s);
            QVariantList values;
            auto r =
                t.Query(QStringLiteral("select %1 from %2").arg(columns.join(QStringLiteral(", ")), table));
            for (; !r->Eof(); r->Next()) {
                // A set, so a law cited in both the topic and the analysis, or also by the case,
                // is stored once per question.
                QSet<QString> laws;
                // Starting at 2 skips id and TopicID and reads only the text columns.
                for (int c = 2; c < columns.size(); ++c)
                    for (const QString& law : LawCitations::Extract(r->FieldAsString(c)))
                        laws.insert(law);
                if (k == QuestionKind::Case)
                    for (const QString& law : caseLaws.value(r->FieldAsInteger(1)))
                        laws.insert(law);
                const QString id = r->FieldAsString(0);
                for (const QString& law : laws)
                    values << law << table << id << km;
            }
            insertRows(t, values);
        }
    }
    t.Exec(QStringLiteral("delete from tb_LawIndexState"));
    // The fingerprint is taken after the rebuild, within the same transaction, so it describes the
    // tables as indexed.
    t.Exec(QStringLiteral("insert into tb_LawIndexState (Fingerprint) values (?)"), {fingerprint(t)});
    ++known().builds;
}

// A log begun after the index was built lacks the index of its outcomes.
bool addLogOutcomes(BankTransaction& t) {
    // Without an answer log there is nothing to index.
    if (!hasTable(t, QStringLiteral("tb_AnswerLog")))
        return false;
    if (t.Query(QStringLiteral("select count(*) from sqlite_master where type = 'index' and name = ?"),
                {QStringLiteral("ix_AnswerLog_Outcome")})
            ->FieldAsInteger(0) > 0)
        return false;
    t.Exec(kLogOutcomes);
    return true;
}
} // namespace

// Returns whether the index was rebuilt. If the epoch is unchanged since the last look, it returns
// false without opening a transaction. On the first look in this process, it rebuilds only if the
// stored and computed fingerprints differ. On a later look with a moved epoch, it rebuilds
// regardless.
bool LawIndex::Refresh() {
    Known& k = known();
    std::lock_guard<std::mutex> lock(k.m);
    const Bank bank = Bank::program();
    const quint64 epoch = bank.textEpoch();
    const auto seen = k.epochOf.constFind(bank.path());
    if (seen != k.epochOf.constEnd() && *seen == epoch)
        return false;
    bool rebuilt = false;
    {
        const auto t = bank.transaction();
        // Within this process a moved epoch may hide an edit of the same length:
        // only a first look trusts the stored fingerprint.
        if (seen != k.epochOf.constEnd() || storedFingerprint(*t) != fingerprint(*t)) {
            rebuildIn(*t);
            rebuilt = true;
        }
        // Commits only when something was written: a rebuild, or a newly created log index.
        if (addLogOutcomes(*t) || rebuilt)
            t->Commit();
    }
    // The rebuild's own statements (a new table) move the epoch: read it after them.
    k.epochOf.insert(bank.path(), bank.textEpoch());
    return rebuilt;
}

void LawIndex::Rebuild() {
    Known& k = known();
    std::lock_guard<std::mutex> lock(k.m);
    const Bank bank = Bank::program();
    {
        const auto t = bank.transaction();
        // Unlike Refresh, this rebuilds and commits without checking the epoch or the fingerprint.
        rebuildIn(*t);
        addLogOutcomes(*t);
        t->Commit();
    }
    k.epochOf.insert(bank.path(), bank.textEpoch());
}

void LawIndex::Forget() {
    std::lock_guard<std::mutex> lock(known().m);
    // With the epochs cleared, the next Refresh is a first look again and trusts the stored
    // fingerprint.
    known().epochOf.clear();
}

int LawIndex::BuildCount() {
    // Counts the rebuilds of this process, from both Refresh and Rebuild.
    return known().builds;
}

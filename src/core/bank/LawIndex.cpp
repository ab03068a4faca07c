#include "bank/LawIndex.h"

#include "bank/Bank.h"
#include "bank/BankChanges.h"
#include "bank/BankTransaction.h"
#include "bank/SqliteHelper.h"
#include "bank/Vocabulary.h"
#include "text/LawCitations.h"

#include <QHash>
#include <QSet>

#include <atomic>
#include <mutex>

const QString LawIndex::kTable = QStringLiteral("tb_LawIndex");
const QString LawIndex::kTotals = QStringLiteral("tb_AnswerTotals");

namespace {
// Plain tables with a rowid, as every table of the bank (the backup's check reads rowids).
const QString kCreateIndex =
    QStringLiteral("create table if not exists tb_LawIndex (Law text not null, QTable text not null, "
                   "QID text not null, Km integer not null)");
// The laws of one question, for the statistics' join from the totals; one row each.
const QString kQuestionLaws = QStringLiteral(
    "create unique index if not exists ix_LawIndex_Question on tb_LawIndex (QTable, QID, Law)");
// A subject's questions of one law, for its practice paper.
const QString kLawQuestions =
    QStringLiteral("create index if not exists ix_LawIndex_Law on tb_LawIndex (Km, Law, QTable, QID)");
// Named values: the text's fingerprint, the last log row counted in the totals.
const QString kCreateState =
    QStringLiteral("create table if not exists tb_LawIndexState (Name text primary key, Value text)");
const QString kFingerprint = QStringLiteral("fingerprint");
const QString kLogMark = QStringLiteral("logMark");
const QString kCreateTotals = QStringLiteral(
    "create table if not exists tb_AnswerTotals (QTable text not null, QID text not null, Km integer, "
    "Answered integer, RightCount integer, LastAt text, primary key (QTable, QID))");
// The log's rows after the mark added to each question's totals. The log is
// read by its row ids alone: its question index would make this a full scan.
const QString kAddToTotals = QStringLiteral(
    "insert or replace into tb_AnswerTotals (QTable, QID, Km, Answered, RightCount, LastAt) "
    "select n.QTable, n.QID, n.Km, n.c + coalesce(o.Answered, 0), n.r + coalesce(o.RightCount, 0), "
    "max(n.last, coalesce(o.LastAt, '')) from (select QTable, QID, max(Km) as Km, count(*) as c, "
    "sum(IsRight = 1) as r, max(AnsweredAt) as last from tb_AnswerLog not indexed where ID > ? "
    "group by QTable, QID) n left join tb_AnswerTotals o on o.QTable = n.QTable and o.QID = n.QID");
const QChar kOpen(0x300A); // 《, which every cited title opens with
const char* const kTextColumns[] = {"Topic", "OpA", "OpB", "OpC", "OpD", "OpE", "Analysis"};
constexpr int kRowsPerStatement = 200; // 4 values a row, under the engine's 999

struct Known {
    Known() { BankChanges::Start(); } // its bookkeeping outlives this at exit
    std::mutex m;
    QHash<QString, quint64> epochOf; // bank path -> text epoch at which its index was current
    std::atomic<int> builds{0};
};

Known& known() {
    static Known k;
    return k;
}

// Row counts, highest ids and text lengths of every question and case table.
QString fingerprint(BankTransaction& t) {
    QStringList parts;
    QStringList lengths;
    for (const char* c : kTextColumns)
        lengths << QStringLiteral("total(length(%1))").arg(QLatin1String(c));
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

QString stored(BankTransaction& t, const QString& name) {
    if (!t.HasTable(QStringLiteral("tb_LawIndexState")))
        return {};
    auto r = t.Query(QStringLiteral("select Value from tb_LawIndexState where Name = ?"), {name});
    return r->Eof() ? QString() : r->FieldAsString(0);
}

void store(BankTransaction& t, const QString& name, const QString& value) {
    t.Exec(QStringLiteral("insert or replace into tb_LawIndexState (Name, Value) values (?, ?)"),
           {name, value});
}

QString storedFingerprint(BankTransaction& t) {
    return t.HasTable(LawIndex::kTable) ? stored(t, kFingerprint) : QString();
}

void insertRows(BankTransaction& t, const QVariantList& values) {
    const int rows = int(values.size()) / 4;
    for (int from = 0; from < rows; from += kRowsPerStatement) {
        const int n = qMin(kRowsPerStatement, rows - from);
        t.Exec(QStringLiteral("insert or ignore into tb_LawIndex (Law, QTable, QID, Km) values ") +
                   QStringList(n, QStringLiteral("(?, ?, ?, ?)")).join(QStringLiteral(", ")),
               values.mid(from * 4, n * 4));
    }
}

void rebuildIn(BankTransaction& t, const QString& print) {
    // Made anew, its indexes after its rows: sorting once beats inserting into them row by row.
    t.Exec(QStringLiteral("drop table if exists tb_LawIndex"));
    t.Exec(kCreateIndex);
    t.Exec(kCreateState);
    QStringList columns{QStringLiteral("id"), QStringLiteral("TopicID")};
    for (const char* c : kTextColumns)
        columns << QLatin1String(c);
    for (Subject s : Vocabulary::subjects()) {
        const int km = Vocabulary::number(s);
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
            // Choice questions without a title mark cite nothing; a case item may cite by its case text.
            QStringList marked;
            for (const char* c : kTextColumns)
                marked << QStringLiteral("instr(%1, ?1) > 0").arg(QLatin1String(c));
            const QString where = k == QuestionKind::Case
                                      ? QStringLiteral(" where ?1 is not null")
                                      : QStringLiteral(" where ") + marked.join(QStringLiteral(" or "));
            auto r = t.Query(
                QStringLiteral("select %1 from %2").arg(columns.join(QStringLiteral(", ")), table) + where,
                {QString(kOpen)});
            for (; !r->Eof(); r->Next()) {
                QSet<QString> laws;
                for (int c = 2; c < columns.size(); ++c) {
                    const QString text = r->FieldAsString(c);
                    if (text.contains(kOpen))
                        for (const QString& law : LawCitations::Extract(text))
                            laws.insert(law);
                }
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
    t.Exec(kQuestionLaws);
    t.Exec(kLawQuestions);
    store(t, kFingerprint, print);
    ++known().builds;
}

// Adds the answers logged since the last time to the totals; a log that is
// shorter than the mark was begun anew, and is counted from its start. True
// when it wrote.
bool addAnswers(const Bank& bank) {
    {
        // The usual case, nothing new, on one connection.
        SqliteHelper::BankConnection c(bank.path());
        QStringList tables;
        for (auto r = SqliteHelper::Query(
                 c.db, QStringLiteral("select name from sqlite_master where type = 'table' "
                                      "and name in ('tb_AnswerLog', 'tb_AnswerTotals')"));
             !r->Eof(); r->Next())
            tables << r->FieldAsString(0);
        if (!tables.contains(QStringLiteral("tb_AnswerLog")))
            return false;
        if (tables.contains(LawIndex::kTotals) &&
            SqliteHelper::Query(
                c.db,
                QStringLiteral("select (select coalesce(max(ID), 0) from tb_AnswerLog) = "
                               "(select cast(Value as integer) from tb_LawIndexState where Name = ?)"),
                {kLogMark})
                    ->FieldAsInteger(0) == 1)
            return false;
    }
    const auto t = bank.transaction();
    t->Exec(kCreateState);
    t->Exec(kCreateTotals);
    qint64 mark = stored(*t, kLogMark).toLongLong();
    const qint64 top =
        t->Query(QStringLiteral("select coalesce(max(ID), 0) from tb_AnswerLog"))->FieldAsInteger(0);
    if (top < mark) {
        t->Exec(QStringLiteral("delete from tb_AnswerTotals"));
        mark = 0;
    }
    if (top != mark)
        t->Exec(kAddToTotals, {mark});
    store(*t, kLogMark, QString::number(top));
    t->Commit();
    return true;
}
} // namespace

bool LawIndex::Refresh() {
    Known& k = known();
    std::lock_guard<std::mutex> lock(k.m);
    const Bank bank = Bank::program();
    const quint64 epoch = bank.textEpoch();
    const auto seen = k.epochOf.constFind(bank.path());
    bool rebuilt = false;
    if (seen == k.epochOf.constEnd() || *seen != epoch) {
        const auto t = bank.transaction();
        // Within this process a moved epoch may hide an edit of the same length:
        // only a first look trusts the stored fingerprint.
        const QString print = fingerprint(*t);
        if (seen != k.epochOf.constEnd() || storedFingerprint(*t) != print) {
            rebuildIn(*t, print);
            t->Commit();
            rebuilt = true;
        }
    }
    // New tables move the epoch: it is read after them.
    const bool added = addAnswers(bank);
    k.epochOf.insert(bank.path(), rebuilt || added ? bank.textEpoch() : epoch);
    return rebuilt;
}

void LawIndex::Rebuild() {
    Known& k = known();
    std::lock_guard<std::mutex> lock(k.m);
    const Bank bank = Bank::program();
    {
        const auto t = bank.transaction();
        rebuildIn(*t, fingerprint(*t));
        t->Commit();
    }
    k.epochOf.insert(bank.path(), bank.textEpoch());
}

void LawIndex::Forget() {
    std::lock_guard<std::mutex> lock(known().m);
    known().epochOf.clear();
}

int LawIndex::BuildCount() {
    return known().builds;
}

QVector<LawIndex::LawTally> LawIndex::Tallies(int subject) {
    QVector<LawTally> out;
    // Each answered question of the subject (by table: the key's first column), then its laws.
    QVariantList tables;
    for (QuestionKind kind : Vocabulary::kinds())
        tables << Vocabulary::questionTable(kind, Subject(subject));
    auto r =
        QueryTable(QStringLiteral("select l.Law, sum(t.Answered), sum(t.RightCount), max(t.LastAt) "
                                  "from tb_AnswerTotals t cross join tb_LawIndex l on l.QTable = t.QTable "
                                  "and l.QID = t.QID where t.QTable in (?, ?, ?) group by l.Law"),
                   tables);
    for (; !r->Eof(); r->Next())
        out.push_back({r->FieldAsString(0), int(r->FieldAsInteger(1)), int(r->FieldAsInteger(2)), r->FieldAsString(3)});
    return out;
}

QVector<LawIndex::CitingQuestion> LawIndex::Citing(int subject, const QString& law) {
    QVector<CitingQuestion> out;
    const Subject s = Subject(subject);
    // Whether a question (q of table ?) is weak: in the wrong bank or ever answered wrong.
    const QString weak =
        TableExists(kTotals)
            ? QStringLiteral(
                  "(q.isWrong = 1 or exists (select 1 from tb_AnswerTotals t where t.QTable = ?1 and "
                  "t.QID = cast(q.id as text) and t.RightCount < t.Answered))")
            : QStringLiteral("(q.isWrong = 1)");
    const QString shown =
        QStringLiteral("join %1 p on p.id = q.PaperID and p.isShow = 1").arg(Vocabulary::paperTable(s));
    const QString cited =
        QStringLiteral("select cast(QID as integer) from tb_LawIndex where Km = ?2 and Law = ?3 "
                       "and QTable = ?1");
    for (int kind = 0; kind < 2; ++kind) {
        const QString table = Vocabulary::questionTable(Vocabulary::kindAt(kind), s);
        auto r = QueryTable(QStringLiteral("select q.id, %1 from %2 q %3 where q.id in (%4) order by q.id")
                                .arg(weak, table, shown, cited),
                            {table, subject, law});
        for (; !r->Eof(); r->Next())
            out.push_back({kind, r->FieldAsInteger(0), 0, r->FieldAsInteger(1) != 0});
    }
    // A case whose text or any item cites the law comes with all its items.
    const QString table = Vocabulary::questionTable(QuestionKind::Case, s);
    auto r = QueryTable(
        QStringLiteral("select q.id, q.TopicID, %1 from %2 q %3 where q.id in (%4) or "
                       "(q.TopicID <> 0 and q.TopicID in (select TopicID from %2 where id in (%4))) "
                       "order by q.id")
            .arg(weak, table, shown, cited),
        {table, subject, law});
    for (; !r->Eof(); r->Next())
        out.push_back({2, r->FieldAsInteger(0), r->FieldIsNull(1) ? 0 : r->FieldAsInteger(1),
                       r->FieldAsInteger(2) != 0});
    return out;
}

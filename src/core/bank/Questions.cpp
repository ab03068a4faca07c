/*
 * Reads and writes the bank's question, case, paper and picture tables with SQL. Questions handles
 * question rows, Papers the per-subject paper tables, and Pictures the shared tb_Pic table. Table
 * names are spliced into the statements as text, so a table name that comes from a caller is first
 * checked against the vocabulary; values go in as bound parameters. Writes run in the caller's
 * BankTransaction; reads without one go through Bank::program(), QueryTable or a connection opened
 * for the call. Invalid references are reported as ESqliteException.
 */
#include "bank/Questions.h"

#include "bank/Bank.h"
#include "bank/BankSchema.h"
#include "bank/BankTransaction.h"
#include "bank/SqliteHelper.h"

#include <QHash>

namespace {
// A left outer join keeps rows whose picture name matches no tb_Pic row; their Pic comes back
// null.
const QString kPictureJoin = QStringLiteral(" left outer join tb_Pic b on a.PicName = b.PicName ");
// The position in this array matches the option letter, so options[i] holds letter 'A' + i.
const char* const kOptions[] = {"OpA", "OpB", "OpC", "OpD", "OpE"};

// The question's table and ids come from the bank: they must name a question
// table and be whole numbers before they go into a statement.
void checkReference(const QString& table, const QString& id) {
    if (!Questions::isValidReference(table, id))
        throw ESqliteException(
            QStringLiteral("Invalid question reference: table \"%1\", id \"%2\"").arg(table, id));
}

// The table name is concatenated into the statement, so callers run checkReference first.
QString wrongMarkStatement(const QString& table) {
    return QStringLiteral("update ") + table + QStringLiteral(" set isWrong = ? where ID = ?");
}

// The text of the question row t is on (columns by name).
void readQuestionLines(const TSqliteTable& t, QuestionView& view) {
    view.topic = t.FieldAsString(QStringLiteral("Topic"));
    for (const char* column : kOptions)
        view.options << t.FieldAsString(QLatin1String(column));
    view.analysis = t.FieldAsString(QStringLiteral("Analysis"));
    view.wrongTimes = t.FieldAsString(QStringLiteral("WrongTimes"));
    // The question counts as wrong only when the column's text is exactly "1".
    view.wrong = t.FieldAsString(QStringLiteral("isWrong")) == QLatin1String("1");
}

void readPicture(const TSqliteTable& t, QuestionView& view) {
    view.picName = t.FieldAsString(QStringLiteral("PicName"));
    // The blob is fetched only when a picture name is set.
    if (!view.picName.isEmpty())
        view.picture = t.FieldAsBlob(t.FieldIndex(QStringLiteral("Pic")));
}

std::unique_ptr<TSqliteTable> one(sqlite3* db, const QString& sql, const QVariantList& values) {
    return SqliteHelper::Query(db, sql, values);
}
} // namespace

namespace Questions {

// The result has one entry per ref, in the same order. Invalid refs and rows no longer in the bank
// stay empty. Refs are grouped by table so that each table gets one statement per batch.
QVector<std::optional<StoredAnswer>> current(const QVector<QuestionRef>& refs) {
    QVector<std::optional<StoredAnswer>> found(refs.size());
    QHash<QString, QVector<int>> byTable;
    for (int i = 0; i < refs.size(); ++i)
        if (isValidReference(refs[i].table, refs[i].id))
            byTable[refs[i].table] << i;
    for (auto it = byTable.cbegin(); it != byTable.cend(); ++it) {
        const QVector<int>& idx = it.value();
        // Batches stay under the engine's limit of bound values.
        for (int from = 0; from < idx.size(); from += 500) {
            // For 1200 ids in one table, the batches hold 500, 500 and 200.
            const int n = int(qMin<qsizetype>(500, idx.size() - from));
            QVariantList ids;
            QStringList marks;
            for (int k = 0; k < n; ++k) {
                ids << refs[idx[from + k]].id;
                marks << QStringLiteral("?");
            }
            // The table name comes from a key that passed isValidReference; the ids are bound.
            auto rows = QueryTable(QStringLiteral("select id, Answer, Score, TopicID from %1 where id in (%2)")
                                       .arg(it.key(), marks.join(QLatin1Char(','))),
                                   ids);
            // Keyed by the id text read back. Every ref with a matching id, repeats included, gets
            // the same answer.
            QHash<QString, StoredAnswer> today;
            for (; !rows->Eof(); rows->Next())
                today.insert(rows->FieldAsString(0),
                             StoredAnswer{rows->FieldAsString(1), rows->FieldAsString(2), rows->FieldAsString(3)});
            for (int k = 0; k < n; ++k) {
                const auto f = today.constFind(refs[idx[from + k]].id);
                if (f != today.cend())
                    found[idx[from + k]] = *f;
            }
        }
    }
    return found;
}

std::optional<QuestionView> read(const QString& table, const QString& id, const QString& topicId) {
    checkReference(table, id);
    const QuestionKind kind = Vocabulary::kindOfTable(table);
    const Subject subject = *Vocabulary::subjectOfTable(table);
    // A case question also needs a whole-number case id, because that id is bound into the
    // case-text query.
    if (kind == QuestionKind::Case && !BankSchema::IsWholeNumber(topicId))
        throw ESqliteException(
            QStringLiteral("Invalid case reference: table \"%1\", topic id \"%2\"").arg(table, topicId));

    // Every column, read by name: a bank that lost one says which.
    // One connection for the question and its case text.
    SqliteHelper::BankConnection bank(Bank::program().path());
    QuestionView view;
    // For a case question the picture is read from the case text row, not from the item's own row.
    // The case text is read first, and a missing case text returns nothing even when the item
    // exists.
    if (kind == QuestionKind::Case) {
        auto topic = one(bank.db,
                         QStringLiteral("select a.*, b.Pic from ") + Vocabulary::caseTable(subject) +
                             QStringLiteral(" a") + kPictureJoin + QStringLiteral("where a.ID = ?"),
                         {topicId});
        if (topic->RowCount() == 0)
            return std::nullopt;
        view.caseText = topic->FieldAsString(QStringLiteral("Article"));
        readPicture(*topic, view);
        auto t =
            one(bank.db, QStringLiteral("select * from ") + table + QStringLiteral(" where ID = ?"), {id});
        if (t->RowCount() == 0)
            return std::nullopt;
        readQuestionLines(*t, view);
        return view;
    }
    auto t = one(bank.db,
                 QStringLiteral("select a.*, b.Pic from ") + table + QStringLiteral(" a") + kPictureJoin +
                     QStringLiteral("where a.ID = ?"),
                 {id});
    if (t->RowCount() == 0)
        return std::nullopt;
    readQuestionLines(*t, view);
    readPicture(*t, view);
    return view;
}

bool isValidReference(const QString& table, const QString& id) {
    return Vocabulary::isQuestionTable(table) && BankSchema::IsWholeNumber(id);
}

// Writes straight to the program's bank, outside any transaction; the overload below writes in the
// caller's transaction.
void setWrong(const QString& table, const QString& id, bool wrong) {
    checkReference(table, id);
    Bank::program().exec(wrongMarkStatement(table), {wrong ? 1 : 0, id});
}

void setWrong(BankTransaction& t, const QString& table, const QString& id, bool wrong) {
    checkReference(table, id);
    t.Exec(wrongMarkStatement(table), {wrong ? 1 : 0, id});
}

qint64 insert(BankTransaction& t, QuestionKind kind, Subject subject, const NewQuestion& q) {
    QuestionValues v;
    v.paperId = q.paperId;
    v.topic = q.topic;
    v.options = q.options;
    v.answer = q.answer;
    v.analysis = q.analysis;
    v.topicId = q.topicId;
    // An empty score stores the kind's default as an integer. A null picName stores SQL NULL,
    // while an empty but non-null name is stored as empty text.
    v.score = q.score.isEmpty() ? QVariant(Vocabulary::defaultScore(kind).toLongLong()) : QVariant(q.score);
    v.picName = q.picName.isNull() ? QVariant() : QVariant(q.picName);
    return insert(t, kind, subject, v);
}

qint64 insert(BankTransaction& t, QuestionKind kind, Subject subject, const QuestionValues& q) {
    const QString table = Vocabulary::questionTable(kind, subject);
    // A kind with no question table for the subject throws before anything is written.
    if (table.isEmpty())
        throw ESqliteException(QStringLiteral("Invalid question kind"));
    QVariantList values{q.paperId, q.topic};
    // Missing options become empty values, so all five option columns are always bound.
    for (int i = 0; i < 5; ++i)
        values << q.options.value(i);
    // There are 13 values for the 13 placeholders. tbName stores the row's own table name, and
    // isWrong and WrongTimes start at 0 in the statement.
    values << q.answer << q.analysis << table << q.topicId << q.score << q.picName;
    t.Exec(QStringLiteral(" insert into ") + table +
               QStringLiteral(" ( PaperID, Topic, OpA, OpB, OpC, OpD, OpE, Answer, Analysis, tbName,"
                              " TopicID, isWrong, WrongTimes, Score, PicName )"
                              " values( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ? )"),
           values);
    return t.LastInsertId();
}

qint64 insertCase(BankTransaction& t, Subject subject, const QString& text, const QString& picName) {
    t.Exec(QStringLiteral(" insert into ") + Vocabulary::caseTable(subject) +
               QStringLiteral(" ( Article, PicName ) values( ?, ? )"),
           {text, picName});
    return t.LastInsertId();
}

qint64 lastCase(BankTransaction& t, Subject subject) {
    auto max = t.Query(QStringLiteral("select max(ID) from ") + Vocabulary::caseTable(subject));
    // max(ID) is null on an empty case table, and that gives 0.
    return max->FieldIsNull(0) ? 0 : max->FieldAsInteger(0);
}

// There is no order by, so the topics come in whatever order the engine returns them.
QStringList topicsOf(QuestionKind kind, Subject subject, qint64 paperId) {
    QStringList topics;
    for (const TSqliteTable& r : Bank::program().query(QStringLiteral("select Topic from ") +
                                                           Vocabulary::questionTable(kind, subject) +
                                                           QStringLiteral(" where PaperID = ?"),
                                                       {paperId}))
        topics << r.FieldAsString(0);
    return topics;
}

} // namespace Questions

namespace Papers {

QVector<PaperRow> list(Subject subject) {
    BankRows found =
        Bank::program().query(QStringLiteral("select id, Title, isReal, isShow from ") +
                              Vocabulary::paperTable(subject) + QStringLiteral(" order by isReal desc, id"));
    QVector<PaperRow> rows;
    rows.reserve(found.size());
    for (const TSqliteTable& r : found)
        rows.push_back({r.FieldAsInteger(0), r.FieldAsString(1), r.FieldAsString(2) == QLatin1String("1"),
                        r.FieldAsString(3) == QLatin1String("1")});
    return rows;
}

QStringList shownTitles(Subject subject) {
    QStringList titles;
    for (const TSqliteTable& r :
         Bank::program().query(QStringLiteral("select Title from ") + Vocabulary::paperTable(subject) +
                               QStringLiteral(" where isShow = 1 order by isReal desc, id")))
        titles << r.FieldAsString(0);
    return titles;
}

bool exists(Subject subject, const QString& title) {
    return Bank::program()
               .query(QStringLiteral("select count(*) from ") + Vocabulary::paperTable(subject) +
                          QStringLiteral(" where Title = ?"),
                      {title})
               .first()
               .FieldAsInteger(0) > 0;
}

qint64 create(BankTransaction& t, Subject subject, const QString& title, bool real) {
    const QString table = Vocabulary::paperTable(subject);
    // An existing title returns 0 and inserts nothing. The check runs in the same transaction as
    // the insert.
    if (t.Query(QStringLiteral("select 1 from ") + table + QStringLiteral(" where Title = ?"), {title})
            ->RowCount() > 0)
        return 0;
    // A new paper starts shown (isShow = 1).
    t.Exec(QStringLiteral(" insert into ") + table +
               QStringLiteral("( Title, isReal, isShow ) values (?, ?, 1)"),
           {title, real ? 1 : 0});
    return t.LastInsertId();
}

} // namespace Papers

namespace Pictures {

// The list holds the single- and multiple-choice tables of every subject plus every case table;
// the case item tables are not included.
QStringList nameSources() {
    QStringList tables;
    for (QuestionKind kind : {QuestionKind::Single, QuestionKind::Multi})
        for (Subject subject : Vocabulary::subjects())
            tables << Vocabulary::questionTable(kind, subject);
    for (Subject subject : Vocabulary::subjects())
        tables << Vocabulary::caseTable(subject);
    return tables;
}

void gatherNames(BankTransaction& t, const QString& table) {
    // The table name is spliced into the statement, so only listed tables pass.
    if (!nameSources().contains(table))
        throw ESqliteException(QStringLiteral("Not a table of picture names: ") + table);
    // Adds each distinct non-empty name not yet in tb_Pic, with no image. Null names are kept out
    // of the subquery because a NULL inside NOT IN would make the test match nothing.
    t.Exec(QStringLiteral(" insert into tb_Pic( PicName) select distinct PicName from ") + table +
           QStringLiteral(" where PicName <> '' and PicName not in"
                          " ( select PicName from tb_Pic where PicName is not null )"));
}

QVector<PictureRow> named(BankTransaction& t) {
    // The third column is 1 only when a non-empty image is stored; rows with an empty name are
    // skipped.
    auto rows = t.Query(
        QStringLiteral(" select id, PicName, coalesce(length(Pic), 0) > 0 from tb_Pic where PicName <> ''"));
    QVector<PictureRow> out;
    out.reserve(rows->RowCount());
    for (; !rows->Eof(); rows->Next())
        out.push_back({rows->FieldAsInteger(0), rows->FieldAsString(1), rows->FieldAsInteger(2) != 0});
    return out;
}

void store(BankTransaction& t, qint64 id, const QByteArray& image) {
    t.Exec(QStringLiteral(" update tb_Pic set Pic = ? where id = ?"), {image, id});
}

void add(BankTransaction& t, const QString& name, const QByteArray& image) {
    t.Exec(QStringLiteral("insert into tb_Pic (PicName, Pic) values (?, ?)"), {name, image});
}

QByteArray image(const QString& name) {
    // When several rows share the name, the lowest id that has an image wins; with none, an empty
    // QByteArray is returned.
    auto r = QueryTable(
        QStringLiteral("select Pic from tb_Pic where PicName = ? and Pic is not null order by id limit 1"), {name});
    return r->RowCount() ? r->FieldAsBlob(0) : QByteArray();
}

void replace(BankTransaction& t, const QString& name, const QByteArray& image) {
    // Every row with the name gets the image. When no row changed, a new row is added.
    if (t.Exec(QStringLiteral("update tb_Pic set Pic = ? where PicName = ?"), {image, name}) == 0)
        add(t, name, image);
}

bool hasImage(BankTransaction& t, const QString& name) {
    auto r = t.Query(QStringLiteral("select count(*) from tb_Pic where PicName = ? and Pic is not null"), {name});
    // A name whose rows all lack an image gives false.
    return r->RowCount() && r->FieldAsInteger(0) > 0;
}

} // namespace Pictures

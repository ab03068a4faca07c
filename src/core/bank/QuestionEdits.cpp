/*
 * Reads and changes a subject's papers and questions for editing. questionsWhere lists a paper's
 * questions, or the wrong bank, of all three kinds on its own connection in one read transaction,
 * and gives each case item its case text and the number of listed items that share it. The other
 * functions run inside a caller's BankTransaction, so the caller decides when a rename, flag
 * change, edit or deletion is committed. Deleting case items or a paper also deletes any case text
 * no item still points to. Removing a paper's pictures deletes a tb_Pic row only when no single,
 * multiple or case row of any subject still names it.
 */
#include "bank/QuestionEdits.h"

#include "bank/BankTransaction.h"
#include "bank/RowCursor.h"
#include "bank/SqliteHelper.h"

#include <QSet>

namespace {
QString paperTable(Subject subject) {
    return Vocabulary::paperTable(subject);
}
QString caseTable(Subject subject) {
    return Vocabulary::caseTable(subject);
}
QString itemTable(Subject subject) {
    return Vocabulary::questionTable(QuestionKind::Case, subject);
}

qint64 count(BankTransaction& t, const QString& sql, const QVariantList& params) {
    // Gives the first column of the first row, or 0 when the statement yields no row. caseOf
    // relies on this, so a missing question reads as case 0.
    auto r = t.Query(sql, params);
    return r->RowCount() ? r->FieldAsInteger(0) : 0;
}

void deleteOrphanedCase(BankTransaction& t, Subject subject, const QVariant& caseId) {
    // The case id is bound twice, once for each clause. Callers run this after deleting items in
    // the same transaction, so those items no longer hold the case.
    t.Exec(QStringLiteral("delete from %1 where ID = ? and not exists (select 1 from %2 where TopicID = ?)")
               .arg(caseTable(subject), itemTable(subject)),
           {caseId, caseId});
}

bool pictureNamedAnywhere(BankTransaction& t, const QString& name) {
    // Every subject is searched, not only the one being edited, because a tb_Pic row is shared by
    // name; the search stops at the first use found.
    for (Subject s : Vocabulary::subjects())
        for (const QString& table : {Vocabulary::questionTable(QuestionKind::Single, s),
                                     Vocabulary::questionTable(QuestionKind::Multi, s), caseTable(s)})
            if (count(t, QStringLiteral("select count(*) from %1 where PicName = ?").arg(table), {name}) > 0)
                return true;
    return false;
}

// The questions of one kind table after another that meet the condition on q,
// read on one connection in one read transaction, so the kinds agree with each
// other. Values are read straight from the statement: a paper of thousands of
// questions is listed in one pass without a copy of every cell.
QVector<EditableQuestion> questionsWhere(Subject subject, const QString& condition,
                                         const QVariantList& values) {
    QVector<EditableQuestion> out;
    // A connection of its own, not a caller's BankTransaction, so the listing does not depend on
    // any open edit.
    SqliteHelper::BankConnection bank(DbFilePath(kBankFileName), SqliteHelper::kOpenOneThread);
    // Ended by the commit below, or by closing the connection when a read fails.
    SqliteHelper::Exec(bank.db, QStringLiteral("begin"));
    for (QuestionKind kind : Vocabulary::kinds()) {
        const QString table = Vocabulary::questionTable(kind, subject);
        // How many questions share each case is counted once per case, in one
        // grouped pass over the cases listed, not once per question: TopicID has
        // no index, and a count per row made a paper of thousands of case
        // questions take seconds.
        const QString sql =
            kind == QuestionKind::Case
                ? QStringLiteral(
                      "select q.id, Topic, OpA, OpB, OpC, OpD, OpE, Answer, Score, Analysis, '', "
                      "q.TopicID, c.Article, c.PicName, ifnull(k.n, 0) from %1 q left join %2 c on c.ID = "
                      "q.TopicID left join (select TopicID, count(*) as n from %1 where TopicID in (select "
                      "q.TopicID from %1 q where %3) group by TopicID) k on k.TopicID = q.TopicID where %3 "
                      "order by q.id")
                      .arg(table, caseTable(subject), condition)
                : QStringLiteral(
                      "select id, Topic, OpA, OpB, OpC, OpD, OpE, Answer, Score, Analysis, PicName, "
                      "0, '', '', 0 from %1 q where %2 order by id")
                      .arg(table, condition);
        // The condition stands twice in the case statement: its values are bound twice.
        RowCursor r(bank.db, sql, kind == QuestionKind::Case ? values + values : values,
                    QStringLiteral("Could not retrieve data"));
        // The items of a case follow each other: its material is read once and shared.
        qint64 lastTopic = -1;
        // Both statements share one column layout: choices bring their own PicName at 10 and fill
        // 11 to 14 with 0, '', '' and 0, while case items leave 10 empty and bring their case's
        // Article, PicName and item count. A case with three listed items gives each of them
        // caseItems 3.
        while (r.next()) {
            EditableQuestion q;
            q.table = table;
            q.kind = kind;
            q.id = r.integer(0);
            q.topic = r.text(1);
            for (int i = 0; i < 5; ++i)
                q.options[i] = r.text(2 + i);
            q.answer = r.text(7);
            q.score = r.text(8);
            q.analysis = r.text(9);
            q.picName = r.text(10);
            q.topicId = r.integer(11);
            // lastTopic starts at -1 for each kind, so the first item always reads its material.
            // Items are ordered by id, so a case whose items are not adjacent simply reads its
            // material again.
            if (kind == QuestionKind::Case && q.topicId == lastTopic) {
                q.caseArticle = out.last().caseArticle;
                q.casePicName = out.last().casePicName;
            } else {
                q.caseArticle = r.text(12);
                q.casePicName = r.text(13);
            }
            lastTopic = q.topicId;
            q.caseItems = int(r.integer(14));
            out.push_back(std::move(q));
        }
    }
    SqliteHelper::Exec(bank.db, QStringLiteral("commit"));
    return out;
}

// The column name comes only from the fixed literals of setPaperShown and setPaperReal; the flag
// is written as 1 or 0.
void setFlag(BankTransaction& t, Subject subject, qint64 paperId, const char* column, bool on) {
    t.Exec(
        QStringLiteral("update %1 set %2 = ? where id = ?").arg(paperTable(subject), QLatin1String(column)),
        {on ? 1 : 0, paperId});
}
} // namespace

namespace QuestionEdits {

QVector<EditableQuestion> ofPaper(Subject subject, qint64 paperId) {
    // Both statements alias the question table as q, so the condition names q.PaperID.
    return questionsWhere(subject, QStringLiteral("q.PaperID = ?"), {paperId});
}

QVector<EditableQuestion> wrong(Subject subject) {
    // Only wrong questions whose paper still exists are listed; the condition needs no bound
    // value.
    return questionsWhere(
        subject,
        QStringLiteral("q.isWrong = 1 and q.PaperID in (select id from %1)").arg(paperTable(subject)), {});
}

std::optional<PaperRow> paper(Subject subject, qint64 paperId) {
    auto r = QueryTable(QStringLiteral("select Title, isReal from %1 where id = ?").arg(paperTable(subject)),
                        {paperId});
    if (r->RowCount() == 0)
        return std::nullopt;
    PaperRow p;
    p.id = paperId;
    p.title = r->FieldAsString(0);
    // isReal is compared as text with "1", so NULL or any other stored value reads as not real.
    p.real = r->FieldAsString(1) == QLatin1String("1");
    return p;
}

bool paperExists(BankTransaction& t, Subject subject, qint64 paperId) {
    return count(t, QStringLiteral("select count(*) from %1 where id = ?").arg(paperTable(subject)),
                 {paperId}) > 0;
}

bool titleTaken(BankTransaction& t, Subject subject, const QString& title, qint64 otherThan) {
    // otherThan leaves out the paper being renamed, so keeping its own title is no clash.
    return count(
               t,
               QStringLiteral("select count(*) from %1 where Title = ? and id <> ?").arg(paperTable(subject)),
               {title, otherThan}) > 0;
}

void renamePaper(BankTransaction& t, Subject subject, qint64 paperId, const QString& title) {
    t.Exec(QStringLiteral("update %1 set Title = ? where id = ?").arg(paperTable(subject)), {title, paperId});
}

void setPaperShown(BankTransaction& t, Subject subject, qint64 paperId, bool shown) {
    setFlag(t, subject, paperId, "isShow", shown);
}
void setPaperReal(BankTransaction& t, Subject subject, qint64 paperId, bool real) {
    setFlag(t, subject, paperId, "isReal", real);
}

int deletePaper(BankTransaction& t, Subject subject, qint64 paperId) {
    // The case ids are collected before the items are deleted, because afterwards no row holds
    // their TopicID. The paper row goes last. The result counts deleted questions of all kinds,
    // not cases or the paper.
    QStringList cases;
    auto r =
        t.Query(QStringLiteral("select distinct TopicID from %1 where PaperID = ?").arg(itemTable(subject)),
                {paperId});
    for (; !r->Eof(); r->Next())
        cases << r->FieldAsString(0);
    int removed = 0;
    for (QuestionKind kind : Vocabulary::kinds())
        removed += t.Exec(
            QStringLiteral("delete from %1 where PaperID = ?").arg(Vocabulary::questionTable(kind, subject)),
            {paperId});
    for (const QString& id : cases)
        deleteOrphanedCase(t, subject, id.toLongLong());
    t.Exec(QStringLiteral("delete from %1 where id = ?").arg(paperTable(subject)), {paperId});
    return removed;
}

int updateQuestion(BankTransaction& t, const QString& table, qint64 id, const QuestionEdit& edit) {
    // Values follow the order of the ? marks: Topic, OpA to OpE, Answer, Score, Analysis,
    // optionally PicName, then id. value(i) gives a default-constructed value for an absent
    // option.
    QVariantList values{edit.topic};
    for (int i = 0; i < 5; ++i)
        values << edit.options.value(i);
    values << edit.answer << edit.score << edit.analysis;
    QString sql =
        QStringLiteral("update %1 set Topic = ?, OpA = ?, OpB = ?, OpC = ?, OpD = ?, OpE = ?, Answer = ?, "
                       "Score = ?, Analysis = ?")
            .arg(table);
    // An unset picName leaves the stored picture name as it is.
    if (edit.picName) {
        sql += QStringLiteral(", PicName = ?");
        values << *edit.picName;
    }
    sql += QStringLiteral(" where id = ?");
    values << id;
    // Gives the number of rows changed, 0 when no question has that id.
    return t.Exec(sql, values);
}

qint64 caseOf(BankTransaction& t, const QString& table, qint64 id) {
    return count(t, QStringLiteral("select TopicID from %1 where id = ?").arg(table), {id});
}

int updateCase(BankTransaction& t, Subject subject, qint64 caseId, const QString& article,
               const QString& picName) {
    return t.Exec(
        QStringLiteral("update %1 set Article = ?, PicName = ? where ID = ?").arg(caseTable(subject)),
        {article, picName, caseId});
}

int deleteQuestion(BankTransaction& t, Subject subject, const QString& table, qint64 id) {
    // caseId is read before the delete, since the row is gone afterwards.
    const bool item = Vocabulary::kindOfTable(table) == QuestionKind::Case;
    const qint64 caseId = item ? caseOf(t, table, id) : 0;
    const int removed = t.Exec(QStringLiteral("delete from %1 where id = ?").arg(table), {id});
    // The case is checked only when a row was actually deleted and it was a case item.
    if (removed > 0 && item)
        deleteOrphanedCase(t, subject, caseId);
    return removed;
}

int removePaperPictures(BankTransaction& t, Subject subject, qint64 paperId) {
    QSet<QString> names;
    int cleared = 0;
    // Names are collected before they are cleared, since PicName reads '' after the update.
    auto collect = [&](const QString& sql) {
        auto r = t.Query(sql, {paperId});
        for (; !r->Eof(); r->Next())
            names.insert(r->FieldAsString(0));
    };
    for (QuestionKind kind : {QuestionKind::Single, QuestionKind::Multi}) {
        const QString table = Vocabulary::questionTable(kind, subject);
        collect(QStringLiteral("select PicName from %1 where PaperID = ? and PicName <> ''").arg(table));
        cleared += t.Exec(
            QStringLiteral("update %1 set PicName = '' where PaperID = ? and PicName <> ''").arg(table),
            {paperId});
    }
    // This case condition binds the paper id once; it selects the case texts of every item on the
    // paper.
    const QString cases = QStringLiteral("ID in (select TopicID from %1 where PaperID = ?) and PicName <> ''")
                              .arg(itemTable(subject));
    collect(QStringLiteral("select PicName from %1 where %2").arg(caseTable(subject), cases));
    cleared += t.Exec(QStringLiteral("update %1 set PicName = '' where %2").arg(caseTable(subject), cases),
                      {paperId});
    // The check runs after clearing, so the paper's own rows no longer count as uses, and a name
    // still used elsewhere keeps its tb_Pic row.
    for (const QString& name : names)
        if (!pictureNamedAnywhere(t, name))
            t.Exec(QStringLiteral("delete from tb_Pic where PicName = ?"), {name});
    return cleared;
}

} // namespace QuestionEdits

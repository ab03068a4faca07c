/*
 * Keeps at most one note per question in tb_Note, keyed by question table and id, and reads notes
 * one at a time, for a list of questions, or by text pattern. Every read first checks that the
 * table exists and answers empty when it does not. Save creates the table inside its own
 * transaction before writing, and only when the text is not blank, so a bank gains the table with
 * its first real note.
 */
#include "bank/Notes.h"

#include "bank/BankTransaction.h"
#include "bank/SqliteHelper.h"
#include <QSet>

namespace {
const QString kTable = QStringLiteral("tb_Note");
const QString kCreate = QStringLiteral("create table if not exists tb_Note (QTable text, QID text, Note text, "
                                       "UpdatedAt text, primary key (QTable, QID))");
} // namespace

QString Notes::Key(const QString& table, const QString& id) {
    // Table "T" and id "42" give "T/42", the form of the keys OfMany returns.
    return table + QLatin1Char('/') + id;
}

QString Notes::Of(const QString& table, const QString& id) {
    if (!TableExists(kTable))
        return QString();
    auto r = QueryTable(QStringLiteral("select Note from tb_Note where QTable = ? and QID = ?"), {table, id});
    return r->Eof() ? QString() : r->FieldAsString(0);
}

void Notes::Save(const QString& table, const QString& id, const QString& text, const QString& at) {
    const bool blank = text.trimmed().isEmpty();
    // A blank note on a bank with no note table needs neither a delete nor the table, so nothing
    // is written.
    if (blank && !TableExists(kTable))
        return;
    BankTransaction t;
    // The creation runs in the same transaction as the write that follows, so it is committed or
    // dropped with that write.
    t.Exec(kCreate);
    if (blank)
        t.Exec(QStringLiteral("delete from tb_Note where QTable = ? and QID = ?"), {table, id});
    else
        t.Exec(QStringLiteral("insert or replace into tb_Note (QTable, QID, Note, UpdatedAt) values (?, ?, ?, ?)"),
               {table, id, text, at});
    t.Commit();
}

QHash<QString, QString> Notes::OfMany(const QVector<QuestionRef>& questions) {
    QHash<QString, QString> out;
    if (questions.isEmpty() || !TableExists(kTable))
        return out;
    // Notes are few: reading them all is cheaper than one statement per question.
    QSet<QString> wanted;
    // Duplicate refs collapse to one key, and each stored note is then matched by one set lookup.
    for (const QuestionRef& q : questions)
        wanted.insert(Key(q.table, q.id));
    auto r = QueryTable(QStringLiteral("select QTable, QID, Note from tb_Note"));
    for (; !r->Eof(); r->Next()) {
        const QString key = Key(r->FieldAsString(0), r->FieldAsString(1));
        if (wanted.contains(key))
            out.insert(key, r->FieldAsString(2));
    }
    return out;
}

QVector<Notes::Noted> Notes::Matching(const QString& pattern, int rows) {
    QVector<Noted> out;
    if (!TableExists(kTable))
        return out;
    // The pattern is bound as given, so the caller escapes % and _ with a backslash; in SQLite a
    // negative rows means no limit.
    auto r = QueryTable(QStringLiteral("select QTable, QID, Note from tb_Note where Note like ? escape '\\' "
                                       "order by UpdatedAt desc limit ?"),
                        {pattern, rows});
    for (; !r->Eof(); r->Next())
        out.push_back({r->FieldAsString(0), r->FieldAsString(1), r->FieldAsString(2)});
    return out;
}

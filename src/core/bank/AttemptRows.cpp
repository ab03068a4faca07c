#include "bank/AttemptRows.h"

#include "text/StringHelper.h"
#include "bank/BankTransaction.h"
#include "bank/Questions.h"
#include "bank/SqliteHelper.h"

#include <QUuid>

#include <sqlite3.h>

namespace {
// One row holds the whole sitting: the questions and the answers are short
// tab-separated lines, so saving an answer rewrites one small row.
const QString kCreateAttempt = QStringLiteral(
    "create table if not exists tb_Attempt (ID integer primary key, Km integer, Selector integer, Title text, "
    "KmName text, CurrentNo integer, Remaining integer, ExamMode integer, SavedAt text, Questions text, "
    "Answers text, Owner text, Flags text, Mode integer)");

QString& ownerMark() {
    static QString mark = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return mark;
}

bool hasColumn(const QString& column, BankTransaction* t = nullptr) {
    const QString sql = QStringLiteral("pragma table_info(tb_Attempt)");
    for (auto r = t ? t->Query(sql) : QueryTable(sql); !r->Eof(); r->Next())
        if (r->FieldAsString(QStringLiteral("name")).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool hasOwnerColumn(BankTransaction* t = nullptr) {
    return hasColumn(QStringLiteral("Owner"), t);
}

// Tables made by an older program lack the later columns; they are added at the
// first whole save (every later write follows one). A sitting without an owner
// is this process's; one without flags or mode is practice with no flags.
void addOwnerColumn(BankTransaction& t) {
    if (!hasOwnerColumn(&t))
        t.Exec(QStringLiteral("alter table tb_Attempt add column Owner text"));
    if (!hasColumn(QStringLiteral("Flags"), &t))
        t.Exec(QStringLiteral("alter table tb_Attempt add column Flags text"));
    if (!hasColumn(QStringLiteral("Mode"), &t))
        t.Exec(QStringLiteral("alter table tb_Attempt add column Mode integer"));
}


const QString kOwnRow = QStringLiteral("ID = 1 and (Owner is null or Owner = '' or Owner = ?)");

bool tablesExist(BankTransaction* t = nullptr) {
    const QString table = QStringLiteral("tb_Attempt");
    return t ? t->HasTable(table) : TableExists(table);
}

// Tabs and line breaks cannot occur in ids, table names, answer letters or
// scores of a sane bank; anything else is kept out rather than misread.
QString field(const QString& s) {
    QString out = s;
    out.replace(QLatin1Char('\t'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return out;
}

QString questionsText(const AttemptRows::Sitting& s) {
    QStringList lines;
    lines.reserve(s.questions.size());
    for (const AttemptRows::Question& q : s.questions)
        lines << QStringList{field(q.table), field(q.id), field(q.answer), field(q.score), field(q.topicId)}.join(
            QLatin1Char('\t'));
    return lines.join(QLatin1Char('\n'));
}

QString answersText(const AttemptRows::Sitting& s) {
    QStringList lines;
    lines.reserve(s.answers.size());
    for (const AttemptRows::Answer& a : s.answers)
        lines << field(a.given) + QLatin1Char('\t') + field(a.earned);
    return lines.join(QLatin1Char('\n'));
}

// Updates this process's saved sitting; 0 when there is none of its own.
int writeProgress(BankTransaction& t, const AttemptRows::Sitting& a, bool withAnswers) {
    QString sql = QStringLiteral("update tb_Attempt set CurrentNo = ?, Remaining = ?, ExamMode = ?, Owner = ?, "
                                 "Flags = ?, SavedAt = datetime('now', 'localtime')");
    QVariantList values{qMax(0, a.current), a.remaining, a.examMode ? 1 : 0, ownerMark(), a.flags};
    if (withAnswers) {
        sql += QStringLiteral(", Answers = ?");
        values << answersText(a);
    }
    values << ownerMark();
    return t.Exec(sql + QStringLiteral(" where ") + kOwnRow, values);
}

// The sitting saved is another process's (there is one, and it is not ours).
bool ownedElsewhere(BankTransaction& t) {
    auto r = t.Query(QStringLiteral("select count(*) from tb_Attempt where ID = 1 and not (") + kOwnRow +
                         QStringLiteral(")"),
                     {ownerMark()});
    return r->FieldAsString(0) != QLatin1String("0");
}

void writeWhole(BankTransaction& t, const AttemptRows::Sitting& a) {
    t.Exec(QStringLiteral("insert or replace into tb_Attempt (ID, Km, Selector, Title, KmName, CurrentNo, Remaining, "
                          "ExamMode, SavedAt, Questions, Answers, Owner, Flags, Mode) values (1, ?, ?, ?, ?, ?, ?, ?, "
                          "datetime('now', 'localtime'), ?, ?, ?, ?, ?)"),
           {a.subject, a.wrongBank ? 1 : 0, a.title, a.subjectName, qMax(0, a.current), a.remaining,
            a.examMode ? 1 : 0, questionsText(a), answersText(a), ownerMark(), a.flags, a.mock ? 1 : 0});
}

// A write of the results or the sittings' record the bank refused for its own
// make-up (a column missing or renamed, the table gone, a rule this program
// does not know) fails every submission alike: it is named, so the candidate
// hears which table is not as expected.
[[noreturn]] void rethrowForTable(const ESqliteException& e, const QString& table) {
    const int code = e.code() & 0xff;
    if (code != SQLITE_ERROR && code != SQLITE_CONSTRAINT && code != SQLITE_MISMATCH)
        throw e;
    throw AttemptRows::TableMismatch(table, e);
}
} // namespace

QString AttemptRows::Owner() {
    return ownerMark();
}

void AttemptRows::SetOwner(const QString& owner) {
    ownerMark() = owner;
}

AttemptRows::TableMismatch::TableMismatch(const QString& table, const ESqliteException& cause)
    : ESqliteException(cause.message(), cause.code()), m_table(table) {}

QString AttemptRows::TableMismatch::reason() const {
    return QStringLiteral("题库中的表 %1 与本程序不一致（缺少或改动了列）").arg(m_table);
}

namespace {
void clearMark(BankTransaction& t, const std::optional<QuestionRef>& q) {
    if (q && Questions::isValidReference(q->table, q->id))
        Questions::setWrong(t, q->table, q->id, false);
}
} // namespace

bool AttemptRows::SaveWhole(const Sitting& a, const std::optional<QuestionRef>& clearWrong, bool adopt) {
    BankTransaction t;
    t.Exec(kCreateAttempt);
    addOwnerColumn(t);
    if (!adopt && ownedElsewhere(t))
        return false;
    writeWhole(t, a);
    clearMark(t, clearWrong);
    t.Commit();
    return true;
}

bool AttemptRows::SaveAnswers(const Sitting& a, const std::optional<QuestionRef>& clearWrong,
                              const std::optional<LoggedAnswer>& log) {
    BankTransaction t;
    // One statement while the sitting is ours (the usual case); otherwise see why.
    if (writeProgress(t, a, true) == 0) {
        if (ownedElsewhere(t))
            return false;
        writeWhole(t, a);
    }
    clearMark(t, clearWrong);
    if (log && log->scheduler)
        AnswerLog::Append(t, {log->entry}, log->scheduler);
    t.Commit();
    return true;
}

bool AttemptRows::SaveProgress(const Sitting& a) {
    BankTransaction t;
    if (writeProgress(t, a, false) == 0) {
        if (ownedElsewhere(t))
            return false;
        writeWhole(t, a);
    }
    t.Commit();
    return true;
}

void AttemptRows::Discard() {
    if (!tablesExist())
        return;
    BankTransaction t;
    t.Exec(QStringLiteral("delete from tb_Attempt"));
    t.Commit();
}

void AttemptRows::DiscardOwn() {
    if (!tablesExist())
        return;
    BankTransaction t;
    if (hasOwnerColumn(&t))
        t.Exec(QStringLiteral("delete from tb_Attempt where ") + kOwnRow, {ownerMark()});
    else
        t.Exec(QStringLiteral("delete from tb_Attempt"));
    t.Commit();
}

void AttemptRows::DiscardUnreadable() {
    if (!tablesExist() || Load())
        return;
    if (QueryTable(QStringLiteral("select count(*) from tb_Attempt"))->FieldAsString(0) == QLatin1String("0"))
        return; // nothing saved: the bank stays as it is
    Discard();
}

std::optional<AttemptRows::Sitting> AttemptRows::Load() {
    if (!tablesExist())
        return std::nullopt;
    // The numbers as text (no declared type): a damaged field reads as what it
    // is, not as the 0 a number column would make of it.
    const bool marked = hasColumn(QStringLiteral("Flags")) && hasColumn(QStringLiteral("Mode"));
    auto h = QueryTable(QStringLiteral("select Km, Selector, Title, KmName, CurrentNo || '' as CurrentNo, "
                                       "Remaining || '' as Remaining, ExamMode || '' as ExamMode, "
                                       "Questions, Answers, ") +
                        (marked ? QStringLiteral("Flags, Mode || '' as Mode") : QStringLiteral("'' as Flags, '' as Mode")) +
                        QStringLiteral(" from tb_Attempt where ID = 1"));
    if (h->RowCount() == 0)
        return std::nullopt;
    Sitting s;
    s.subject = h->FieldAsString(QStringLiteral("Km")).toInt();
    s.wrongBank = h->FieldAsString(QStringLiteral("Selector")) == QLatin1String("1");
    s.title = h->FieldAsString(QStringLiteral("Title"));
    s.subjectName = h->FieldAsString(QStringLiteral("KmName"));
    // Text where a number belongs reads as a value no check lets through.
    bool ok = false;
    s.current = h->FieldAsString(QStringLiteral("CurrentNo")).toInt(&ok);
    if (!ok)
        s.current = -1;
    s.remaining = h->FieldAsString(QStringLiteral("Remaining")).toInt(&ok);
    if (!ok)
        s.remaining = 0;
    s.examMode = h->FieldAsString(QStringLiteral("ExamMode")) != QLatin1String("0");
    if (s.subject < 1 || s.subject > 4)
        return std::nullopt;
    const QStringList questions =
        h->FieldAsString(QStringLiteral("Questions")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList answers = h->FieldAsString(QStringLiteral("Answers")).split(QLatin1Char('\n'));
    if (questions.isEmpty() || answers.size() != questions.size())
        return std::nullopt; // not a sitting this program saved
    for (int i = 0; i < questions.size(); ++i) {
        const QStringList q = questions[i].split(QLatin1Char('\t'));
        const QStringList g = answers[i].split(QLatin1Char('\t'));
        if (q.size() != 5 || g.size() != 2)
            return std::nullopt;
        s.questions << Question{q[0], q[1], q[2], q[3], q[4]};
        s.answers << Answer{g[0], g[1]};
    }
    s.mock = h->FieldAsString(QStringLiteral("Mode")) == QLatin1String("1");
    // Flags that do not fit the paper are dropped, not the sitting.
    const QString flags = h->FieldAsString(QStringLiteral("Flags"));
    if (flags.size() == questions.size())
        s.flags = flags;
    return s;
}

void AttemptRows::Submit(const Submission& sub) {
    BankTransaction t;
    for (const QuestionRef& q : sub.markWrong) {
        if (!Questions::isValidReference(q.table, q.id))
            continue; // a reference that is not a question row never reaches a statement
        // The wrong mark and the raised count of one question in one statement.
        t.Exec(QStringLiteral(" update %1 \r\n set isWrong = 1, WrongTimes = WrongTimes + 1 \r\n where id = ?")
                   .arg(q.table),
               {q.id});
    }
    qint64 first = 0, last = 0;
    try {
        for (const ResultRow& r : sub.results) {
            t.Exec(QStringLiteral(" insert into tb_ExamResult ( Km, TestType, TopicCount, AnswerRight, AnswerWrong, "
                                  "AccuracyRate, CreateDate ) values ( ?, ?, ?, ?, ?, ?, ? )"),
                   {r.subject, r.kind, r.count, r.right, r.wrong,
                    // stored as the 15-digit decimal the report writes, e.g. 0.428571428571429
                    StringHelper::FloatToStr(r.accuracy).toDouble(), sub.satAt});
            last = t.LastInsertId();
            if (first == 0)
                first = last;
        }
    } catch (const ESqliteException& e) {
        rethrowForTable(e, QStringLiteral("tb_ExamResult"));
    }
    try {
        Sittings::Record(t, sub.record, sub.satAt, first, last);
    } catch (const ESqliteException& e) {
        rethrowForTable(e, QStringLiteral("tb_Sitting"));
    }
    if (!sub.answers.isEmpty() && sub.scheduler) {
        QVector<AnswerLog::Entry> answers = sub.answers;
        const qint64 sitting = t.LastInsertId();
        for (AnswerLog::Entry& e : answers)
            e.sitting = sitting;
        try {
            if (sub.loggedAsGiven)
                answers = AnswerLog::Claim(t, answers, sitting);
            AnswerLog::Append(t, answers, sub.scheduler);
        } catch (const ESqliteException& e) {
            rethrowForTable(e, QStringLiteral("tb_AnswerLog"));
        }
    }
    // Another process's saved sitting stays: it is still being answered there.
    if (tablesExist(&t)) {
        if (hasOwnerColumn(&t))
            t.Exec(QStringLiteral("delete from tb_Attempt where ") + kOwnRow, {ownerMark()});
        else
            t.Exec(QStringLiteral("delete from tb_Attempt"));
    }
    t.Commit();
}

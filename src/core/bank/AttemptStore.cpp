#include "bank/AttemptStore.h"

#include "bank/Sittings.h"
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

// One character a question: "1" flagged, "0" not.
QString flagsText(const Attempt& a) {
    QString out;
    out.reserve(a.count());
    for (int i = 0; i < a.count(); ++i)
        out += a.isFlagged(i) ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

const QString kOwnRow = QStringLiteral("ID = 1 and (Owner is null or Owner = '' or Owner = ?)");

bool tablesExist(BankTransaction* t = nullptr) {
    const QString sql =
        QStringLiteral("select count(*) as n from sqlite_master where type = 'table' and name = 'tb_Attempt'");
    auto r = t ? t->Query(sql) : QueryTable(sql);
    return r->FieldAsString(0) == QLatin1String("1");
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

QString questionsText(const Attempt& a) {
    QStringList lines;
    lines.reserve(a.count());
    for (int i = 0; i < a.count(); ++i) {
        const PaperQuestion& q = a.question(i);
        lines << QStringList{field(q.table), field(q.id), field(q.answer), field(q.score), field(q.topicId)}.join(
            QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

QString answersText(const Attempt& a) {
    QStringList lines;
    lines.reserve(a.count());
    for (int i = 0; i < a.count(); ++i)
        lines << field(a.answer(i).given) + QLatin1Char('\t') + field(a.answer(i).earned);
    return lines.join(QLatin1Char('\n'));
}

// Updates this process's saved sitting; 0 when there is none of its own.
int writeProgress(BankTransaction& t, const Attempt& a, bool withAnswers) {
    QString sql = QStringLiteral("update tb_Attempt set CurrentNo = ?, Remaining = ?, ExamMode = ?, Owner = ?, "
                                 "Flags = ?, SavedAt = datetime('now', 'localtime')");
    QVariantList values{qMax(0, a.shown()), a.remainingSeconds(), a.examMode() ? 1 : 0, ownerMark(), flagsText(a)};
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

void writeWhole(BankTransaction& t, const Attempt& a) {
    const Paper& p = a.paper();
    t.Exec(QStringLiteral("insert or replace into tb_Attempt (ID, Km, Selector, Title, KmName, CurrentNo, Remaining, "
                          "ExamMode, SavedAt, Questions, Answers, Owner, Flags, Mode) values (1, ?, ?, ?, ?, ?, ?, ?, "
                          "datetime('now', 'localtime'), ?, ?, ?, ?, ?)"),
           {p.subject, p.selector == PaperSelector::WrongBank ? 1 : 0, p.title, a.subjectName(), qMax(0, a.shown()),
            a.remainingSeconds(), a.examMode() ? 1 : 0, questionsText(a), answersText(a), ownerMark(), flagsText(a),
            a.isMock() ? 1 : 0});
}

// A write of the results or the sittings' record the bank refused for its own
// make-up (a column missing or renamed, the table gone, a rule this program
// does not know) fails every submission alike: it is named, so the candidate
// hears which table is not as expected.
[[noreturn]] void rethrowForTable(const ESqliteException& e, const QString& table) {
    const int code = e.code() & 0xff;
    if (code != SQLITE_ERROR && code != SQLITE_CONSTRAINT && code != SQLITE_MISMATCH)
        throw e;
    throw AttemptStore::TableMismatch(table, e);
}
} // namespace

int AttemptStore::Saved::answeredCount() const {
    int n = 0;
    for (const GivenAnswer& a : answers)
        if (!a.given.isEmpty())
            ++n;
    return n;
}

bool AttemptStore::IsValidReference(const PaperQuestion& q) {
    return Questions::isValidReference(q.table, q.id);
}

bool AttemptStore::SetWrongMark(const QString& table, const QString& id, bool wrong) {
    // A failed write of the mark (or a reference that names no question) is
    // reported and practice goes on.
    try {
        Questions::setWrong(table, id, wrong);
        return true;
    } catch (const ESqliteException& e) {
        SqliteHelper::ReportError(e.message());
        return false;
    }
}

QString AttemptStore::Owner() {
    return ownerMark();
}

void AttemptStore::SetOwner(const QString& owner) {
    ownerMark() = owner;
}

AttemptStore::TableMismatch::TableMismatch(const QString& table, const ESqliteException& cause)
    : ESqliteException(cause.message(), cause.code()), m_table(table) {}

QString AttemptStore::TableMismatch::reason() const {
    return QStringLiteral("题库中的表 %1 与本程序不一致（缺少或改动了列）").arg(m_table);
}

namespace {
void clearMark(BankTransaction& t, const Attempt& a, int question) {
    if (question >= 0 && question < a.count() && AttemptStore::IsValidReference(a.question(question)))
        Questions::setWrong(t, a.question(question).table, a.question(question).id, false);
}
} // namespace

namespace {
bool saveWhole(const Attempt& a, int clearWrong, bool adopt) {
    BankTransaction t;
    t.Exec(kCreateAttempt);
    addOwnerColumn(t);
    if (!adopt && ownedElsewhere(t))
        return false;
    writeWhole(t, a);
    clearMark(t, a, clearWrong);
    t.Commit();
    return true;
}
} // namespace

bool AttemptStore::Save(const Attempt& a, int clearWrong) {
    return saveWhole(a, clearWrong, false);
}

bool AttemptStore::Adopt(const Attempt& a, int clearWrong) {
    return saveWhole(a, clearWrong, true);
}

bool AttemptStore::SaveAnswer(const Attempt& a, int question, bool clearWrong) {
    BankTransaction t;
    // One statement while the sitting is ours (the usual case); otherwise see why.
    if (writeProgress(t, a, true) == 0) {
        if (ownedElsewhere(t))
            return false;
        writeWhole(t, a);
    }
    if (clearWrong)
        clearMark(t, a, question);
    t.Commit();
    return true;
}

bool AttemptStore::SaveProgress(const Attempt& a) {
    BankTransaction t;
    if (writeProgress(t, a, false) == 0) {
        if (ownedElsewhere(t))
            return false;
        writeWhole(t, a);
    }
    t.Commit();
    return true;
}

void AttemptStore::Discard() {
    if (!tablesExist())
        return;
    BankTransaction t;
    t.Exec(QStringLiteral("delete from tb_Attempt"));
    t.Commit();
}

void AttemptStore::DiscardOwn() {
    if (!tablesExist())
        return;
    BankTransaction t;
    if (hasOwnerColumn(&t))
        t.Exec(QStringLiteral("delete from tb_Attempt where ") + kOwnRow, {ownerMark()});
    else
        t.Exec(QStringLiteral("delete from tb_Attempt"));
    t.Commit();
}

void AttemptStore::DiscardUnreadable() {
    if (!tablesExist() || Load())
        return;
    if (QueryTable(QStringLiteral("select count(*) from tb_Attempt"))->FieldAsString(0) == QLatin1String("0"))
        return; // nothing saved: the bank stays as it is
    Discard();
}

std::optional<AttemptStore::Saved> AttemptStore::Load() {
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
    Saved s;
    s.subject = h->FieldAsString(QStringLiteral("Km")).toInt();
    s.selector = h->FieldAsString(QStringLiteral("Selector")) == QLatin1String("1") ? PaperSelector::WrongBank
                                                                                    : PaperSelector::Normal;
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
        s.questions << PaperQuestion{q[1], q[2], q[3], q[0], q[4]};
        s.answers << GivenAnswer{g[0], g[1]};
    }
    s.mode = h->FieldAsString(QStringLiteral("Mode")) == QLatin1String("1") ? SittingMode::Mock : SittingMode::Practice;
    // Flags that do not fit the paper are dropped, not the sitting.
    const QString flags = h->FieldAsString(QStringLiteral("Flags"));
    if (flags.size() == questions.size())
        for (QChar c : flags)
            s.flags << (c == QLatin1Char('1'));
    return s;
}

QString AttemptStore::Problem(const Saved& s) {
    if (s.remaining < 1 || s.remaining > Attempt::kFullSeconds)
        return QStringLiteral("保存的剩余时间不在 1 秒到 %1 分钟之间。").arg(Attempt::kFullSeconds / 60);
    if (s.current < 0 || s.current >= s.questions.size())
        return QStringLiteral("保存的当前题号不在试卷范围内。");
    if (s.examMode)
        return QStringLiteral("保存的试卷标为已交卷，但没有保存成绩。");
    return QString();
}

bool AttemptStore::Rebuild(const Saved& s, Attempt* attempt, QString* why) {
    QVector<QuestionRef> refs;
    for (const PaperQuestion& q : s.questions) {
        if (!IsValidReference(q)) {
            *why = QStringLiteral("保存的作答记录已损坏。");
            return false;
        }
        refs.push_back({q.table, q.id});
    }
    Paper paper;
    paper.subject = s.subject;
    paper.selector = s.selector;
    paper.title = s.title;
    paper.questions = s.questions;
    // Today's answer, score and case text of every saved question.
    const QVector<std::optional<StoredAnswer>> today = Questions::current(refs);
    int missing = 0;
    for (int i = 0; i < today.size(); ++i) {
        if (!today[i]) {
            ++missing;
            continue;
        }
        PaperQuestion& q = paper.questions[i];
        q.answer = today[i]->answer;
        q.score = today[i]->score;
        q.topicId = today[i]->topicId;
    }
    if (missing > 0) {
        *why = QStringLiteral("试卷中有 %1 道试题已不在题库中（试卷已被删除或修改）。").arg(missing);
        return false;
    }
    // Points are judged against today's answers and scores.
    QVector<GivenAnswer> answers = s.answers;
    for (int i = 0; i < answers.size(); ++i) {
        GivenAnswer& g = answers[i];
        if (!g.given.isEmpty())
            g.earned = g.given == paper.questions[i].answer ? paper.questions[i].score : QStringLiteral("0");
        else
            g.earned = QStringLiteral("0");
    }
    *attempt = Attempt(std::move(paper), s.subjectName);
    attempt->SetMode(s.mode);
    attempt->SetFlags(s.flags);
    attempt->Restore(answers, s.current, s.remaining, s.examMode);
    return true;
}

void AttemptStore::Submit(const Attempt& a, const ExamReport& report, const QDateTime& when) {
    BankTransaction t;
    for (int i : report.markWrong) {
        const PaperQuestion& q = a.question(i);
        if (!IsValidReference(q))
            continue; // a reference that is not a question row never reaches a statement
        // The wrong mark and the raised count of one question in one statement.
        t.Exec(QStringLiteral(" update %1 \r\n set isWrong = 1, WrongTimes = WrongTimes + 1 \r\n where id = ?")
                   .arg(q.table),
               {q.id});
    }
    const QString date = when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    qint64 first = 0, last = 0;
    try {
        for (const ResultRow& r : report.rows) {
            t.Exec(QStringLiteral(" insert into tb_ExamResult ( Km, TestType, TopicCount, AnswerRight, AnswerWrong, "
                                  "AccuracyRate, CreateDate ) values ( ?, ?, ?, ?, ?, ?, ? )"),
                   {r.subject, r.kind, r.count, r.right, r.wrong,
                    // stored as the 15-digit decimal the report writes, e.g. 0.428571428571429
                    StringHelper::FloatToStr(r.accuracy).toDouble(), date});
            last = t.LastInsertId();
            if (first == 0)
                first = last;
        }
    } catch (const ESqliteException& e) {
        rethrowForTable(e, QStringLiteral("tb_ExamResult"));
    }
    try {
        Sittings::Record(t, a, report, date, first, last);
    } catch (const ESqliteException& e) {
        rethrowForTable(e, QStringLiteral("tb_Sitting"));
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

#include "bank/AttemptStore.h"

#include "bank/Sittings.h"
#include "text/StringHelper.h"
#include "bank/BankTransaction.h"
#include "bank/Questions.h"
#include "bank/SqliteHelper.h"


namespace {
// One row holds the whole sitting: the questions and the answers are short
// tab-separated lines, so saving an answer rewrites one small row.
const QString kCreateAttempt = QStringLiteral(
    "create table if not exists tb_Attempt (ID integer primary key, Km integer, Selector integer, Title text, "
    "KmName text, CurrentNo integer, Remaining integer, ExamMode integer, SavedAt text, Questions text, "
    "Answers text)");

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

void writeProgress(BankTransaction& t, const Attempt& a, bool withAnswers) {
    QString sql = QStringLiteral("update tb_Attempt set CurrentNo = ?, Remaining = ?, ExamMode = ?, "
                                 "SavedAt = datetime('now', 'localtime')");
    QVariantList values{qMax(0, a.shown()), a.remainingSeconds(), a.examMode() ? 1 : 0};
    if (withAnswers) {
        sql += QStringLiteral(", Answers = ?");
        values << answersText(a);
    }
    t.Exec(sql + QStringLiteral(" where ID = 1"), values);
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

void AttemptStore::Save(const Attempt& a) {
    BankTransaction t;
    t.Exec(kCreateAttempt);
    const Paper& p = a.paper();
    t.Exec(QStringLiteral("insert or replace into tb_Attempt (ID, Km, Selector, Title, KmName, CurrentNo, Remaining, "
                          "ExamMode, SavedAt, Questions, Answers) values (1, ?, ?, ?, ?, ?, ?, ?, "
                          "datetime('now', 'localtime'), ?, ?)"),
           {p.km, p.selector == PaperSelector::WrongBank ? 1 : 0, p.title, a.subjectName(), qMax(0, a.shown()),
            a.remainingSeconds(), a.examMode() ? 1 : 0, questionsText(a), answersText(a)});
    t.Commit();
}

void AttemptStore::SaveAnswer(const Attempt& a, int question, bool clearWrong) {
    BankTransaction t;
    writeProgress(t, a, true);
    if (clearWrong && question >= 0 && question < a.count() && IsValidReference(a.question(question)))
        Questions::setWrong(t, a.question(question).table, a.question(question).id, false);
    t.Commit();
}

void AttemptStore::SaveProgress(const Attempt& a) {
    BankTransaction t;
    writeProgress(t, a, false);
    t.Commit();
}

void AttemptStore::Discard() {
    if (!tablesExist())
        return;
    BankTransaction t;
    t.Exec(QStringLiteral("delete from tb_Attempt"));
    t.Commit();
}

std::optional<AttemptStore::Saved> AttemptStore::Load() {
    if (!tablesExist())
        return std::nullopt;
    auto h = QueryTable(QStringLiteral("select Km, Selector, Title, KmName, CurrentNo, Remaining, ExamMode, "
                                       "Questions, Answers from tb_Attempt where ID = 1"));
    if (h->RowCount() == 0)
        return std::nullopt;
    Saved s;
    s.km = h->FieldAsString(QStringLiteral("Km")).toInt();
    s.selector = h->FieldAsString(QStringLiteral("Selector")) == QLatin1String("1") ? PaperSelector::WrongBank
                                                                                    : PaperSelector::Normal;
    s.title = h->FieldAsString(QStringLiteral("Title"));
    s.subject = h->FieldAsString(QStringLiteral("KmName"));
    s.current = h->FieldAsString(QStringLiteral("CurrentNo")).toInt();
    s.remaining = h->FieldAsString(QStringLiteral("Remaining")).toInt();
    s.examMode = h->FieldAsString(QStringLiteral("ExamMode")) == QLatin1String("1");
    if (s.km < 1 || s.km > 4)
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
    return s;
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
    paper.km = s.km;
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
    *attempt = Attempt(std::move(paper), s.subject);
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
    for (const ResultRow& r : report.rows) {
        t.Exec(QStringLiteral(" insert into tb_ExamResult ( Km, TestType, TopicCount, AnswerRight, AnswerWrong, "
                              "AccuracyRate, CreateDate ) values ( ?, ?, ?, ?, ?, ?, ? )"),
               {r.km, r.kind, r.count, r.right, r.wrong,
                // stored as the 15-digit decimal the report writes, e.g. 0.428571428571429
                StringHelper::FloatToStr(r.accuracy).toDouble(), date});
        last = t.LastInsertId();
        if (first == 0)
            first = last;
    }
    Sittings::Record(t, a, report, date, first, last);
    if (tablesExist(&t))
        t.Exec(QStringLiteral("delete from tb_Attempt"));
    t.Commit();
}

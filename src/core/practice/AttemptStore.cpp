/*
 * Maps a sitting to the bank's saved-sitting rows and back, and turns a scored sitting into one
 * submission write. Every save passes through rowsOf, which flattens the whole Attempt: its paper
 * identity, shown question, time left, flags, question references and answers. refOf turns an
 * optional index into the reference whose wrong mark is cleared in the same write. Resuming needs
 * Load, then Problem to check the saved numbers, then Rebuild to check the questions against
 * today's bank. Submit gathers wrong marks, result rows, the sitting's record and answer log
 * entries into a single AttemptRows::Submit call.
 */
#include "practice/AttemptStore.h"

#include "bank/Questions.h"
#include "review/ReviewSchedule.h"

namespace {
// Right or wrong is judged by comparing the given letters with the paper's answer text, not by the
// earned score; at is the timestamp text the caller has already formatted.
AnswerLog::Entry entryOf(const Attempt& a, int i, const QString& at) {
    const PaperQuestion& q = a.question(i);
    return {q.table, q.id, a.paper().subject, int(q.kind()), a.answer(i).given, a.answer(i).given == q.answer,
            a.secondsOn(i), 0, at};
}

AttemptRows::Sitting rowsOf(const Attempt& a) {
    AttemptRows::Sitting s;
    const Paper& p = a.paper();
    s.subject = p.subject;
    s.wrongBank = p.selector == PaperSelector::WrongBank;
    s.title = p.title;
    s.subjectName = a.subjectName();
    // shown() is -1 when no question is on display, and that is what gets saved; Problem later
    // refuses a current index below 0.
    s.current = a.shown();
    s.remaining = a.remainingSeconds();
    s.examMode = a.examMode();
    s.mock = a.isMock();
    s.flags.reserve(a.count());
    // One character per question, '1' for flagged and '0' otherwise; Load reads any character
    // other than '1' as unflagged.
    for (int i = 0; i < a.count(); ++i)
        s.flags += a.isFlagged(i) ? QLatin1Char('1') : QLatin1Char('0');
    s.questions.reserve(a.count());
    s.answers.reserve(a.count());
    for (int i = 0; i < a.count(); ++i) {
        const PaperQuestion& q = a.question(i);
        s.questions.push_back({q.table, q.id, q.answer, q.score, q.topicId});
        s.answers.push_back({a.answer(i).given, a.answer(i).earned});
    }
    return s;
}

// An index outside the paper, such as the default -1 of Save and Adopt, gives no reference, so no
// wrong mark is cleared with the write.
std::optional<QuestionRef> refOf(const Attempt& a, int question) {
    if (question < 0 || question >= a.count())
        return std::nullopt;
    return QuestionRef{a.question(question).table, a.question(question).id};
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
    return AttemptRows::Owner();
}

void AttemptStore::SetOwner(const QString& owner) {
    AttemptRows::SetOwner(owner);
}

// Save and Adopt differ only in the last argument passed to SaveWhole.
bool AttemptStore::Save(const Attempt& a, int clearWrong) {
    return AttemptRows::SaveWhole(rowsOf(a), refOf(a, clearWrong), false);
}

bool AttemptStore::Adopt(const Attempt& a, int clearWrong) {
    return AttemptRows::SaveWhole(rowsOf(a), refOf(a, clearWrong), true);
}

bool AttemptStore::SaveAnswer(const Attempt& a, int question, bool clearWrong, const QDateTime& when) {
    std::optional<AttemptRows::LoggedAnswer> log;
    // A mock exam's answers are logged when it is submitted, as they stand then.
    if (!a.isMock() && question >= 0 && question < a.count() && a.isAnswered(question) &&
        IsValidReference(a.question(question)))
        log = AttemptRows::LoggedAnswer{entryOf(a, question, when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))),
                                        ReviewSchedule::Scheduler(ReviewSchedule::Retention())};
    // When clearWrong is false, no reference is passed even for a valid index; when it is true,
    // refOf still drops an index outside the paper.
    return AttemptRows::SaveAnswers(rowsOf(a), clearWrong ? refOf(a, question) : std::nullopt, log);
}

bool AttemptStore::SaveProgress(const Attempt& a) {
    return AttemptRows::SaveProgress(rowsOf(a));
}

void AttemptStore::Discard() {
    AttemptRows::Discard();
}

void AttemptStore::DiscardOwn() {
    AttemptRows::DiscardOwn();
}

void AttemptStore::DiscardUnreadable() {
    AttemptRows::DiscardUnreadable();
}

std::optional<AttemptStore::Saved> AttemptStore::Load() {
    const std::optional<AttemptRows::Sitting> rows = AttemptRows::Load();
    if (!rows)
        return std::nullopt;
    Saved s;
    s.subject = rows->subject;
    s.selector = rows->wrongBank ? PaperSelector::WrongBank : PaperSelector::Normal;
    s.title = rows->title;
    s.subjectName = rows->subjectName;
    s.current = rows->current;
    s.remaining = rows->remaining;
    s.examMode = rows->examMode;
    s.mode = rows->mock ? SittingMode::Mock : SittingMode::Practice;
    // Each character becomes one flag, so the vector is as long as the saved string.
    for (QChar c : rows->flags)
        s.flags << (c == QLatin1Char('1'));
    s.questions.reserve(rows->questions.size());
    s.answers.reserve(rows->answers.size());
    for (const AttemptRows::Question& q : rows->questions)
        s.questions.push_back(PaperQuestion{q.id, q.answer, q.score, q.table, q.topicId});
    for (const AttemptRows::Answer& g : rows->answers)
        s.answers.push_back(GivenAnswer{g.given, g.earned});
    return s;
}

// The checks run in order and the first failure is returned, so a save with both a bad time and a
// bad index reports only the time. Example: remaining 0 fails the first check, and the message
// names 9000 / 60 = 150 minutes.
QString AttemptStore::Problem(const Saved& s) {
    if (s.remaining < 1 || s.remaining > Attempt::kFullSeconds)
        return QStringLiteral("保存的剩余时间不在 1 秒到 %1 分钟之间。").arg(Attempt::kFullSeconds / 60);
    if (s.current < 0 || s.current >= s.questions.size())
        return QStringLiteral("保存的当前题号不在试卷范围内。");
    // Any saved sitting marked as submitted is refused here.
    if (s.examMode)
        return QStringLiteral("保存的试卷标为已交卷，但没有保存成绩。");
    return QString();
}

// Every reference is validated before the bank is read, so one malformed reference fails at once
// with the "damaged" reason and nothing is queried.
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
    // Every missing question is counted before failing, so the reason gives the full number, for
    // example 3 when three rows are gone.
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

// satAt is formatted once and reused for every log entry, so the record and the answers share one
// timestamp.
void AttemptStore::Submit(const Attempt& a, const ExamReport& report, const QDateTime& when) {
    AttemptRows::Submission sub;
    for (int i : report.markWrong)
        sub.markWrong.push_back({a.question(i).table, a.question(i).id});
    sub.results = report.rows;
    double full = 0;
    // The full mark adds only scores that parse as numbers. Example: scores "1", "1.5" and "x"
    // give 2.5.
    for (int i = 0; i < a.count(); ++i) {
        bool ok = false;
        const double score = a.question(i).score.toDouble(&ok);
        if (ok)
            full += score;
    }
    int right = 0;
    for (const KindTally& k : report.tally)
        right += k.right;
    const Paper& p = a.paper();
    sub.record = {a.subjectName(), p.selector == PaperSelector::WrongBank, p.title, report.total, full, right,
                  a.count()};
    sub.satAt = when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    for (int i = 0; i < a.count(); ++i)
        if (a.isAnswered(i) && IsValidReference(a.question(i)))
            sub.answers.push_back(entryOf(a, i, sub.satAt));
    sub.scheduler = ReviewSchedule::Scheduler(ReviewSchedule::Retention());
    // True in practice, where SaveAnswer logs each answer as it is recorded; in a mock exam
    // SaveAnswer logs nothing, so the entries built here are the first record.
    sub.loggedAsGiven = !a.isMock();
    AttemptRows::Submit(sub);
}

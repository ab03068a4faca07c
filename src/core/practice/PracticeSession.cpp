#include "practice/PracticeSession.h"

#include "bank/BankTransaction.h"
#include "bank/PaperRows.h"
#include "bank/Questions.h"
#include "practice/BankPresence.h"
#include "bank/SqliteHelper.h"

PracticeSession::PracticeSession(QObject* parent) : QObject(parent) {}

bool PracticeSession::hasWorkToLose() const {
    return m_attempt.hasPaper() && !m_attempt.examMode() && m_attempt.answeredCount() > 0;
}

bool PracticeSession::save(const std::function<bool()>& write, int clearWrong) {
    QString reason;
    try {
        // After a failure the bank may hold an older sitting or none: the whole
        // one is stored, not the change alone.
        const bool stored = !m_saveFailed ? write()
                             : m_adopting   ? AttemptStore::Adopt(m_attempt, clearWrong)
                                            : AttemptStore::Save(m_attempt, clearWrong);
        if (stored) {
            m_adopting = false;
            const bool recovered = m_failureSaid;
            m_saveFailed = false;
            m_failureSaid = false;
            m_unsavedAnswers = 0;
            m_lastSaveError.clear();
            if (recovered)
                emit saveRestored();
            return true;
        }
        reason = QStringLiteral("题库中保存的作答属于另一个正在运行的程序窗口，不能覆盖");
    } catch (const ESqliteException& e) {
        reason = BankErrors::Reason(e);
    }
    // Practice goes on; the candidate hears once, until saving works again.
    m_saveFailed = true;
    m_lastSaveError = reason;
    if (!m_failureSaid) {
        m_failureSaid = true;
        emit saveFailed(reason);
    }
    return false;
}

void PracticeSession::announceCurrent() {
    // The question now current shows the answer given to it, not the one being
    // built on the question before.
    m_attempt.ResetPending();
    emit questionChanged();
}

// ---- beginning and resuming ----

void PracticeSession::enter(Attempt attempt) {
    m_attempt = std::move(attempt);
    setNotice(QString());
    m_ticksSinceSave = 0;
    m_saveFailed = false;
    m_failureSaid = false;
    m_adopting = false;
    m_unsavedAnswers = 0;
    m_lastSaveError.clear();
    m_paused = false; // a new sitting starts with its clock running
}

void PracticeSession::begin(Paper paper, const QString& subject, SittingMode mode) {
    Attempt attempt(std::move(paper), subject);
    attempt.SetMode(mode);
    enter(std::move(attempt));
    if (m_attempt.hasPaper())
        save([this] { return AttemptStore::Save(m_attempt); });
    else
        AttemptStore::DiscardOwn();
    setClockRunning(true);
    emit sittingChanged();
}

bool PracticeSession::setMode(SittingMode mode) {
    const Attempt& a = m_attempt;
    if (!a.hasPaper() || a.examMode() || a.answeredCount() > 0 || a.flaggedCount() > 0)
        return false;
    if (a.mode() != mode) {
        m_attempt.SetMode(mode);
        save([this] { return AttemptStore::Save(m_attempt); });
        // The question is shown again: what a mock exam hides goes with the mode.
        announceCurrent();
    }
    return true;
}

bool PracticeSession::worthOffering(const AttemptStore::Saved& saved) {
    return saved.answeredCount() > 0 || saved.remaining <= Attempt::kFullSeconds - 60;
}

std::optional<AttemptStore::Saved> PracticeSession::savedSitting() {
    try {
        std::optional<AttemptStore::Saved> saved = AttemptStore::Load();
        if (!saved)
            AttemptStore::DiscardUnreadable();
        return saved;
    } catch (const ESqliteException&) {
        return std::nullopt; // a bank that cannot be read says so at its first real use
    }
}

QString PracticeSession::unusable(const AttemptStore::Saved& saved) {
    return AttemptStore::Problem(saved);
}

bool PracticeSession::resume(const AttemptStore::Saved& saved, QString* why) {
    Attempt restored;
    *why = AttemptStore::Problem(saved);
    if (!why->isEmpty() || !AttemptStore::Rebuild(saved, &restored, why)) {
        AttemptStore::Discard();
        return false;
    }
    enter(std::move(restored));
    // The sitting is this process's from now on, with today's scores; until
    // that is stored, every retry takes it over.
    m_adopting = true;
    save([this] { return AttemptStore::Adopt(m_attempt); });
    setClockRunning(true);
    emit sittingChanged();
    return true;
}

PracticeSession::Removed PracticeSession::removeMissingQuestions() {
    Removed removed;
    if (!m_attempt.hasPaper())
        return removed;
    const QVector<int> gone = BankPresence::missingQuestions(m_attempt.paper());
    if (gone.isEmpty())
        return removed;
    removed.count = int(gone.size());
    removed.shownGone = gone.contains(m_attempt.shown());
    if (gone.size() == m_attempt.count()) {
        // Nothing of the paper is left to answer or to score: the sitting ends here
        // and is not offered for resuming.
        removed.paperGone = true;
        const bool wasPaused = m_paused;
        enter(Attempt());
        setClockRunning(false);
        AttemptStore::DiscardOwn();
        if (wasPaused)
            emit pausedChanged(false);
        emit sittingChanged();
        return removed;
    }
    // Not a new sitting: its pause, its save state and its clock stay as they are.
    m_attempt = BankPresence::withoutQuestions(m_attempt, gone);
    if (!m_attempt.examMode())
        save([this] { return AttemptStore::Save(m_attempt); });
    emit sittingChanged();
    return removed;
}

bool PracticeSession::followPaperTitle() {
    const Paper& p = m_attempt.paper();
    if (!m_attempt.hasPaper() || p.selector != PaperSelector::Normal)
        return false;
    const Subject subject = Subject(p.subject);
    const auto paper = PaperRows::paperOfQuestion(subject, p.questions.first().table, p.questions.first().id);
    if (!paper || paper->second == p.title || ::Papers::exists(subject, p.title))
        return false;
    // The sitting is that paper's only when it holds the whole of it (a random or
    // search set drawn from one paper does not, or is named apart from it).
    int count = 0;
    for (QuestionKind kind : Vocabulary::kinds())
        count += PaperRows::questionCount(subject, kind, paper->first);
    if (count != m_attempt.count())
        return false;
    m_attempt.SetTitle(paper->second);
    if (!m_attempt.examMode())
        save([this] { return AttemptStore::Save(m_attempt); });
    return true;
}

void PracticeSession::discardSaved() {
    AttemptStore::Discard();
}

// ---- moving on the sheet ----

bool PracticeSession::refusedWhilePaused() {
    if (!m_paused)
        return false;
    emit refused(QStringLiteral("已暂停，请先单击“继续”"));
    return true;
}

void PracticeSession::selectCell(int col, int row) {
    if (refusedWhilePaused())
        return;
    m_attempt.SelectCell(col, row);
    announceCurrent();
}

void PracticeSession::selectNumber(int n) {
    if (refusedWhilePaused())
        return;
    m_attempt.SelectNumber(n);
    announceCurrent();
}

void PracticeSession::move(MoveDirection direction) {
    if (refusedWhilePaused())
        return;
    if (m_attempt.stopsAtEnd(direction)) {
        emit lastQuestionReached();
        return;
    }
    m_attempt.Move(direction);
    announceCurrent();
}

void PracticeSession::setFilter(SheetFilter filter) {
    m_attempt.SetFilter(filter);
    emit sheetChanged();
}

void PracticeSession::returnTo(int i) {
    if (i < 0 || i >= m_attempt.count())
        return;
    m_attempt.SelectNumber(i + 1);
    m_attempt.ResetPending();
}

// ---- answering ----

void PracticeSession::recordAnswer(const QString& choice, bool autoNext) {
    if (refusedWhilePaused())
        return;
    const Attempt::Recorded r = m_attempt.RecordAnswer(choice, autoNext);
    if (r.refused) {
        emit refused(QStringLiteral("模拟考试已交卷，答案不能再修改"));
        return;
    }
    emit sheetChanged();
    // While the sitting is kept, a right answer's mark goes in the same
    // transaction as the answer; otherwise it goes by itself.
    int clear = r.matched;
    if (r.written >= 0 && !m_attempt.examMode()) {
        ++m_unsavedAnswers;
        const bool right = r.matched == r.written;
        if (save([&] { return AttemptStore::SaveAnswer(m_attempt, r.written, right); }, right ? r.written : -1) &&
            right)
            clear = -1;
    }
    if (clear >= 0) {
        const PaperQuestion& q = m_attempt.question(clear);
        clearWrongMark(q.id, q.table);
    }
    if (r.moved)
        announceCurrent();
    if (r.atEnd)
        emit lastQuestionReached();
}

bool PracticeSession::toggleFlag() {
    if (refusedWhilePaused())
        return false;
    if (m_attempt.readOnly()) {
        emit refused(QStringLiteral("模拟考试已交卷，标记不能再修改"));
        return false;
    }
    if (m_attempt.ToggleFlag() < 0)
        return false;
    emit sheetChanged();
    if (!m_attempt.examMode())
        save([this] { return AttemptStore::SaveProgress(m_attempt); });
    return true;
}

// ---- time ----

void PracticeSession::setNotice(const QString& notice) {
    if (notice == m_notice)
        return;
    m_notice = notice;
    emit noticeChanged(notice);
}

void PracticeSession::dismissNotice() {
    setNotice(QString());
}

void PracticeSession::tick() {
    const bool up = m_attempt.Tick();
    const int left = m_attempt.remainingSeconds();
    emit timeChanged(left);
    // The warning stays for the minute it names.
    if (left == 5 * 60)
        setNotice(QStringLiteral("距离交卷还有 5 分钟。"));
    else if (left == 60)
        setNotice(QStringLiteral("距离交卷只剩 1 分钟！"));
    else if (left == 4 * 60 || left == 0)
        setNotice(QString());
    if (up) {
        emit timeUp();
        submit(QDateTime::currentDateTime(), true);
        return;
    }
    if (++m_ticksSinceSave >= kSaveEverySeconds) {
        m_ticksSinceSave = 0;
        save([this] { return AttemptStore::SaveProgress(m_attempt); });
    }
}

void PracticeSession::setRemaining(int seconds) {
    m_attempt.SetRemainingSeconds(seconds);
    emit timeChanged(m_attempt.remainingSeconds());
}

void PracticeSession::setClockRunning(bool running) {
    // Only an open sitting has a countdown.
    m_running = running && m_attempt.hasPaper() && !m_attempt.examMode();
    emit clockChanged(m_running);
}

void PracticeSession::setPaused(bool paused) {
    if (paused == m_paused || (paused && !m_running))
        return; // only a running countdown can be paused
    m_paused = paused;
    if (paused) {
        setClockRunning(false);
        save([this] { return AttemptStore::SaveProgress(m_attempt); });
    } else {
        setClockRunning(true);
        m_attempt.ResetPending();
    }
    emit pausedChanged(paused);
}

bool PracticeSession::saveProgress() {
    if (!m_attempt.hasPaper() || m_attempt.examMode())
        return true;
    return save([this] { return AttemptStore::SaveProgress(m_attempt); });
}

// ---- submission ----

QString PracticeSession::submitQuestion() const {
    const Attempt& a = m_attempt;
    const int open = a.count() - a.answeredCount();
    const int flagged = a.flaggedCount();
    if (flagged > 0)
        return QStringLiteral("还有 %1 题未作答，%2 题已标记，确定交卷吗？").arg(open).arg(flagged);
    return open > 0 ? QStringLiteral("还有 %1 题未作答，确定交卷吗？").arg(open) : QStringLiteral("确定交卷吗？");
}

bool PracticeSession::submit(const QDateTime& when, bool timeUp) {
    setClockRunning(false);
    ExamReport report = ScoreAttempt(m_attempt);
    report.timeUp = timeUp;
    try {
        AttemptStore::Submit(m_attempt, report, when);
    } catch (const AttemptStore::TableMismatch& e) {
        emit submitFailed(e.reason(), e.message());
        if (m_attempt.remainingSeconds() > 0 && !m_paused)
            setClockRunning(true);
        return false;
    } catch (const ESqliteException& e) {
        // Nothing was stored: the paper stays open and can be submitted again.
        emit submitFailed(BankErrors::Reason(e), e.message());
        if (m_attempt.remainingSeconds() > 0 && !m_paused)
            setClockRunning(true);
        return false;
    }
    m_attempt.MarkSubmitted();
    setPaused(false);
    emit submitted(report);
    return true;
}

// ---- wrong marks ----

bool PracticeSession::setWrongMark(bool marked) {
    // Nothing is on display before a paper is loaded or right after submission.
    if (m_attempt.shown() < 0 || m_paused || (m_attempt.isMock() && !m_attempt.examMode()))
        return false;
    const PaperQuestion& q = m_attempt.question(m_attempt.shown());
    return AttemptStore::SetWrongMark(q.table, q.id, marked);
}

bool PracticeSession::clearWrongMark(const QString& id, const QString& table) {
    return AttemptStore::SetWrongMark(table, id, false);
}

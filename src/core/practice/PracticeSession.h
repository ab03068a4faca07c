#pragma once
// One candidate's practice at one paper: the sitting (Attempt), its saving as it
// changes, the countdown, pausing, submission and the wrong marks. Widget-free;
// it asks nothing. A window asks the candidate (give up the sitting? submit? go
// on with the saved one?), then calls in here, and draws what the signals say.

#include "practice/Attempt.h"
#include "practice/AttemptStore.h"
#include "practice/ExamReport.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class PracticeSession : public QObject {
    Q_OBJECT
public:
    // The time left is written to the bank at least this often while the clock runs.
    static constexpr int kSaveEverySeconds = 10;

    explicit PracticeSession(QObject* parent = nullptr);

    const Attempt& attempt() const { return m_attempt; }
    bool paused() const { return m_paused; }
    // Whether the countdown should be running; the window's timer follows it.
    bool clockRunning() const { return m_running; }
    // An unfinished sitting with answers: beginning another loses them.
    bool hasWorkToLose() const;
    // The last save failed (or was refused): the bank holds less than the sitting.
    // Every later save (an answer, the periodic one, a pause, the close) stores
    // the whole sitting, until one succeeds.
    bool savingFailed() const { return m_saveFailed; }
    // Answers given since the last save that succeeded, not in the bank.
    int unsavedAnswers() const { return m_unsavedAnswers; }
    // Why the last save failed, in the candidate's words (empty once one succeeds).
    const QString& lastSaveError() const { return m_lastSaveError; }

    // ---- beginning and resuming ----
    // A new sitting on the paper, saved at once; an empty paper leaves nothing saved.
    void begin(Paper paper, const QString& subject, SittingMode mode = SittingMode::Practice);
    // Turns a sitting nothing has been done in yet (no answer, no flag, not
    // submitted) into the other mode; false, and nothing changes, otherwise.
    bool setMode(SittingMode mode);
    // A saved sitting worth asking about: one with an answer, or a minute used.
    static bool worthOffering(const AttemptStore::Saved& saved);
    // The sitting saved by an earlier run, or none (also when the bank cannot be
    // read). Saved rows that make no sense as a sitting are removed.
    static std::optional<AttemptStore::Saved> savedSitting();
    // Why the saved sitting cannot be resumed as it stands, empty when it can.
    static QString unusable(const AttemptStore::Saved& saved);
    // Rebuilds the saved sitting against today's bank and makes it this one,
    // saved again as this process's. When a field is out of range, a question
    // is gone (or the record is damaged) the saved sitting is dropped, nothing
    // changes here and the reason is given.
    bool resume(const AttemptStore::Saved& saved, QString* why);
    static void discardSaved();

    // ---- moving on the sheet ----
    void selectCell(int col, int row);
    void selectNumber(int n);
    void move(MoveDirection direction);
    void setFilter(SheetFilter filter);
    // Back to question index i without a signal: the window could not show the
    // question the sitting moved to, so the one still on display stays current.
    void returnTo(int i);

    // ---- answering ----
    // choice is "A" … "E" or "OK". A written answer is saved with the question now
    // current; a right one clears the question's wrong mark.
    void recordAnswer(const QString& choice, bool autoNext);
    // Flags or unflags the question shown (saved with the sitting); false when
    // none is shown, the sitting is paused or a submitted mock exam.
    bool toggleFlag();

    // ---- time ----
    // One second of the countdown; at zero the paper is submitted.
    void tick();
    void setRemaining(int seconds);
    // Holds or releases the countdown (while the candidate is asked something).
    void setClockRunning(bool running);
    // Only a running countdown can be paused; going on shows the question again.
    void setPaused(bool paused);
    // Writes the question current and the time left (before the program closes);
    // after a failed save, the whole sitting. False when it could not be stored.
    bool saveProgress();

    // ---- submission ----
    // Scores and stores the sitting; true when stored. On failure nothing is
    // stored, and the paper stays open to be submitted again. timeUp: the
    // countdown handed it in (a mock exam's report says so).
    bool submit(const QDateTime& when = QDateTime::currentDateTime(), bool timeUp = false);
    // What the candidate is asked before submitting: the open and the flagged questions.
    QString submitQuestion() const;
    // The questions a submitted paper got wrong or left open, for a new practice.
    Paper redoPaper() const { return m_attempt.RedoPaper(); }

    // ---- the last minutes ----
    // The warning of the fifth and the last minute, empty when none is due. It
    // stays until dismissed or until the next minute has passed.
    const QString& timeNotice() const { return m_notice; }
    void dismissNotice();

    // ---- wrong marks ----
    // Sets or clears the mark of the question on display; false when nothing is
    // on display, a mock exam is still being sat, or the bank refused (the
    // refusal is reported as every failed statement is).
    bool setWrongMark(bool marked);
    static bool clearWrongMark(const QString& id, const QString& table);

    // ---- the bank changed under the sitting ----
    struct Removed {
        int count = 0;          // questions of the sitting no longer in the bank
        bool shownGone = false; // the question on display was one of them
        bool paperGone = false; // all were: the sitting has ended
    };
    // Drops the questions deleted from the bank since the sitting began, so nothing
    // is shown, scored or recorded for a row that no longer exists. When none is
    // left the sitting ends and its saved copy goes; otherwise it goes on with its
    // answers, time, pause and exam mode. Throws ESqliteException when the bank
    // cannot be read.
    Removed removeMissingQuestions();
    // A sitting of a whole paper follows the paper's renaming: true when its title
    // changed (and the saved sitting with it). A random or search set keeps its
    // own title. Throws ESqliteException when the bank cannot be read.
    bool followPaperTitle();

signals:
    // A new sitting (begun, resumed): the whole sheet is to be drawn again.
    void sittingChanged();
    // The question current moved, or is to be shown again.
    void questionChanged();
    // The answer being given or the sheet's cells changed, the question did not.
    void sheetChanged();
    void timeChanged(int remainingSeconds);
    // The countdown reached zero; the submission follows.
    void timeUp();
    void clockChanged(bool running);
    void pausedChanged(bool paused);
    void submitted(const ExamReport& report);
    // reason in the candidate's words, details the engine's.
    void submitFailed(const QString& reason, const QString& details);
    // A save failed (or found the saved sitting another process's): practice goes
    // on, and every later save tries again. Said once until a save succeeds.
    void saveFailed(const QString& reason);
    // A save succeeded after saveFailed: the sitting is kept again.
    void saveRestored();
    // An answer, a flag or a move was not taken; why, in the candidate's words.
    void refused(const QString& why);
    // A mock exam's last question: moving on stops there (the window offers to submit).
    void lastQuestionReached();
    void noticeChanged(const QString& notice);

private:
    void enter(Attempt attempt);
    // Runs one write of the sitting, or the whole sitting after a failure.
    // write gives false when the saved sitting is another process's.
    bool save(const std::function<bool()>& write, int clearWrong = -1);
    void announceCurrent();
    void setNotice(const QString& notice);
    // True (and said) when the sitting is paused: nothing is answered or shown then.
    bool refusedWhilePaused();

    Attempt m_attempt;
    bool m_paused = false;
    bool m_running = false;
    bool m_saveFailed = false;
    bool m_failureSaid = false;
    bool m_adopting = false; // a resumed sitting not yet stored as this process's
    int m_unsavedAnswers = 0;
    QString m_lastSaveError;
    int m_ticksSinceSave = 0;
    QString m_notice;
};

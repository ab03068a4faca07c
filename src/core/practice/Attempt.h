#pragma once
// One sitting of a paper: the candidate's answers, where they are on the sheet,
// the countdown and whether the paper has been submitted. Widget-free; the main
// window paints and shows from it.

#include "practice/Paper.h"

#include <QString>
#include <QVector>

enum class MoveDirection { Previous, Next };
enum class SheetFilter { All, Wrong, Unanswered, Flagged };
// Practice as it always was, or a strict mock exam: case items collect letters
// like multiple choice, nothing is revealed or cleared before submission, and
// the submitted answers cannot be changed afterwards.
enum class SittingMode { Practice, Mock };

struct GivenAnswer {
    QString given;                      // letters, empty while unanswered
    QString earned = QStringLiteral("0"); // the score text when right, "0" otherwise
};

class Attempt {
public:
    static constexpr int kColumns = 18;
    static constexpr int kFullSeconds = 150 * 60;

    Attempt() = default;
    // A fresh sitting: nothing answered, question 1 current, the full time left.
    Attempt(Paper paper, QString subjectName);

    const Paper& paper() const { return m_paper; }
    int count() const { return m_paper.count(); }
    bool hasPaper() const { return !m_paper.isEmpty(); }
    const QString& subjectName() const { return m_subject; }
    // The paper was renamed in the bank while it is being sat.
    void SetTitle(const QString& title) { m_paper.title = title; }
    const PaperQuestion& question(int i) const { return m_paper.questions.at(i); }
    const GivenAnswer& answer(int i) const { return m_answers.at(i); }
    bool isAnswered(int i) const { return !m_answers.at(i).given.isEmpty(); }
    // Points were earned (what the sheet shows green after submission).
    bool earnedPoints(int i) const { return m_answers.at(i).earned != QLatin1String("0"); }
    bool isWrong(int i) const { return isAnswered(i) && !earnedPoints(i); }
    int answeredCount() const;

    SittingMode mode() const { return m_mode; }
    bool isMock() const { return m_mode == SittingMode::Mock; }
    void SetMode(SittingMode mode) { m_mode = mode; }
    // Letters are collected until 选好了 (a multiple-choice question, or any case
    // item in a mock exam) rather than written at each click.
    bool collectsLetters(int i) const;
    // A mock exam's answers are fixed once submitted.
    bool readOnly() const { return m_exam && isMock(); }

    // ---- flags the candidate sets to come back to a question ----
    bool isFlagged(int i) const { return m_flags.value(i); }
    int flaggedCount() const;
    const QVector<bool>& flags() const { return m_flags; }
    // Flips the flag of the question shown; its index, or -1 when none is shown.
    int ToggleFlag();
    void SetFlags(const QVector<bool>& flags);

    // ---- the record of the submission ----
    // The answer as it was submitted (empty before submission or when unanswered).
    QString submittedAnswer(int i) const { return m_submitted.value(i); }
    // The questions answered wrong or not at all when the paper was submitted, as a
    // paper of their own (same subject and title) for another practice.
    Paper RedoPaper() const;

    // ---- the sheet: 18 cells a row, question n in cell n - 1 ----
    int cell() const { return m_cell; }
    // The question whose fields are current (the one on display), -1 for none.
    int shown() const { return m_shown; }
    // False when the selected cell holds no question, or right after submission.
    bool onQuestion() const { return m_onQuestion; }
    // Selects a cell as a click on the sheet does. When both column and row
    // change, the cell in the new column of the old row is passed on the way, so
    // an empty target leaves that question shown. Selecting the current cell
    // shows its question again.
    void SelectCell(int col, int row);
    void SelectNumber(int n);
    // The number a move leads to, and the move itself (only among the questions
    // the filter lets through when one is set).
    int MoveTarget(MoveDirection direction) const;
    void Move(MoveDirection direction);
    // A mock exam does not wrap from the last question to the first: the move
    // stays, and the window offers to submit.
    bool stopsAtEnd(MoveDirection direction) const;

    // ---- answering ----
    // The answer being given to the question shown (the user's answer label).
    const QString& pending() const { return m_pending; }
    // Called when the question shown is displayed: the label shows its given answer.
    void ResetPending();
    struct Recorded {
        int matched = -1;     // question answered right by this click (its wrong mark goes), or -1
        int written = -1;     // question whose answer was stored, or -1
        bool moved = false;   // automatic advance moved on
        bool atEnd = false;   // automatic advance stopped at a mock exam's last question
        bool refused = false; // a submitted mock exam: nothing changed
    };
    // choice is "A" … "E" or "OK".
    Recorded RecordAnswer(const QString& choice, bool autoNext);

    // ---- time and submission ----
    int remainingSeconds() const { return m_remaining; }
    QString remainingText() const { return FormatTime(m_remaining); }
    // One second less; true when the time has just run out.
    bool Tick();
    // Seconds the clock ran while question i was on display.
    int secondsOn(int i) const { return m_seconds.value(i); }
    // "用时 1分12秒", "用时 45秒".
    static QString SpentText(int seconds);
    void SetRemainingSeconds(int seconds) { m_remaining = qBound(0, seconds, kFullSeconds); }
    bool examMode() const { return m_exam; }
    void MarkSubmitted();
    static QString FormatTime(int seconds);

    SheetFilter filter() const { return m_filter; }
    void SetFilter(SheetFilter filter) { m_filter = filter; }
    bool passesFilter(int i) const;

    // Restoring a saved sitting: answers in sheet order, the question current and the time.
    void Restore(const QVector<GivenAnswer>& answers, int current, int remainingSeconds, bool examMode);

private:
    void decode(int cell);

    Paper m_paper;
    QString m_subject;
    QVector<GivenAnswer> m_answers;
    QVector<int> m_seconds;
    int m_cell = 0;
    int m_shown = -1;
    bool m_onQuestion = false;
    QString m_pending;
    int m_remaining = kFullSeconds;
    bool m_exam = false;
    SheetFilter m_filter = SheetFilter::All;
    SittingMode m_mode = SittingMode::Practice;
    QVector<bool> m_flags;
    QVector<QString> m_submitted;
};

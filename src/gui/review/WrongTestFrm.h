#pragma once
#include "practice/Paper.h"

#include <QDialog>
#include <QSize>

class QCheckBox;
class QGroupBox;
class QLabel;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The wrong-question bank of one subject: its size and its questions, clearing it
// or the error counts, and practising it as a paper in the main window, in the
// usual order or most missed first, from the start or from a listed question.
class TFrmWrongTest : public QDialog {
    Q_OBJECT
public:
    explicit TFrmWrongTest(QWidget* parent = nullptr);
    // The subject (1..4) whose wrong bank is shown; set before showing.
    void setSubject(int subject) { m_subject = subject; }
    int subject() const { return m_subject; }

    static QString ExplanationText();

    void FormShow();
    void ShowWrongCount();
    // The state after a failed count: no figure, nothing to start or clear.
    void ShowNoCount();
    void sbtnClearWrongTimesZeroClick();
    void sbtnClearClick();
    void sSpeedButton1Click();
    void sbtnStartClick();
    // The wrong bank's questions as a practice loads them.
    void FillWrongList();
    void ShowList(bool on);
    static constexpr QSize kSize{427, 359};
    static constexpr QSize kListSize{640, 600};
    // Practises the wrong bank (in the order chosen) starting at a listed question.
    void StartAt(QTreeWidgetItem* item);
    // The caption of a practice started here.
    static QString PracticeCaption();

signals:
    // Practice of a set of the wrong bank, shown from question first (0-based; -1:
    // wherever a new sitting starts). The window closes once the practice started.
    void practiceRequested(const Paper& paper, int first);
    // Practice of the subject's wrong bank in its usual order.
    void wrongBankPracticeRequested(int subject);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // ---- controls (reached from outside by their object names) ----
    QGroupBox* gbInfo;
    QLabel* sLabel1;
    QLabel* lblNum;
    QLabel* lblMsg;
    QToolButton* sbtnClearWrongTimesZero;
    QToolButton* sbtnClear;
    QToolButton* sSpeedButton1;
    QToolButton* sbtnStart;
    QToolButton* btnShowList;   // opens the list below (the window grows)
    QWidget* wList;
    QTreeWidget* lvWrong;       // 题型, 试题, 做错次数, 试卷; sortable by each
    QCheckBox* ckbByWrongTimes; // 按做错次数: most missed first within each kind

private:
    int m_subject = 1;
};

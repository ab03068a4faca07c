#pragma once
// The main window: navigator on the left, question area with the answer sheet on
// the right. Behaviour is split over several files by subject:
//   MainFrm.cpp       creation, first show, layout, page bar
//   MainSheet.cpp     loading a paper, the answer sheet's selection and painting
//   MainQuestion.cpp  showing the current question
//   MainAnswer.cpp    answering and moving
//   MainExam.cpp      countdown, submission and its report
//   MainWrong.cpp     error-prone marks
//   MainOptions.cpp   font size, automatic advance, picture viewer, skin
//   MainSearch.cpp    the search window
//   MainBank.cpp      changes to the bank made by other windows
//   MainSitting.cpp   the sitting's mode, flags, pause panel, banner and notices
//   MainNote.cpp      the candidate's note under the analysis
// The practice itself (answers, saving, the countdown, submission, wrong marks)
// is the PracticeSession's: the handlers ask the candidate what needs asking,
// call the session, and its signals redraw the window.

#include "practice/PracticeSession.h"
#include "widgets/FormFrame.h"

#include <QIcon>
#include <QImage>
#include <QVector>
#include <QWidget>

#include <exception>
#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QButtonGroup;
class QPushButton;
class QSplitter;
class QTimer;
class QToolButton;
class TFrameBar;
class TFrmSearch;
class TSkinManager;
class TStringGrid;
class TImage;
class TSqliteTable;
struct QuestionView;



class TFrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TFrmMain(QWidget* parent = nullptr);
    ~TFrmMain() override;

    static QString MainCaption();
    static constexpr int kSheetColumns = 18;

    // ---- state ----
    // The name of the subject being practised (as results store it).
    QString currentSubject() const { return m_subject; }
    void setCurrentSubject(const QString& name) { m_subject = name; }
    // The sitting on the sheet: the paper, the answers, the time.
    const Attempt& CurrentAttempt() const { return m_session.attempt(); }

private:
    QString m_subject;

    // ---- controls (reached from outside by their object names) ----
    TFrameBar* sFrameBar1;
    QSplitter* sSplitter1;
    QGroupBox* gbQuestion;
    QLabel* lblTotalTime;
    QLabel* lblDJSCaption;
    QLabel* lblDJS;
    QLabel* lblCurrentPage;
    QPlainTextEdit* memQuestion;
    QGroupBox* gbAnswer;
    QPushButton* btnA;
    QPushButton* btnB;
    QPushButton* btnC;
    QPushButton* btnD;
    QPushButton* btnE;
    QToolButton* sbtnSelectedOK;
    QToolButton* sbtnSubmit;
    QPushButton* btnPre;
    QPushButton* btnNext;
    QPushButton* btnSetWrong;
    QPushButton* btnShowAnswer;
    QPushButton* btnShowAnalysis;
    QCheckBox* ckbAutoNext;
    QComboBox* cbFontSize;
    QLabel* lblAnswerCaption;
    QLabel* lblAnswer;
    QLabel* lblUserAnswerCaption;
    QLabel* lblUserAnswer;
    QLabel* imgRight;
    QLabel* imgWrong;
    QGroupBox* gbIndex;
    TStringGrid* sgShow;
    QPlainTextEdit* memAnalysis;
    QPlainTextEdit* memNote; // 笔记, under the analysis, saved as typed
    QToolButton* sbtnPause;
    QLabel* lblTimeNotice;
    QLabel* lblSaveState;
    QWidget* gbFilter;
    QButtonGroup* rgFilter; // 全部 / 只看错题 / 只看未答 / 只看标记
    QComboBox* cbMode;      // 练习 / 模拟考试, for the papers opened from now on
    QPushButton* btnFlag;   // 标记
    QCheckBox* ckbSheetLetters; // 答题卡显示答案
    QLabel* lblLegend;      // the review colours, after submission
    QWidget* frmBanner;     // the time warnings and the last question, across the question area
    QToolButton* sbtnBannerSubmit;
    QWidget* pnlPaused;     // in place of the question while paused
    QPushButton* btnResume;
    QLabel* lblNotice;      // short notices beside the clock
    QLabel* lblMode;        // 【模拟考试】 beside the countdown while the sitting is one
    QLabel* lblReviewDue;   // 今日待复习 n 题, while any is due
    QToolButton* sbtnRedo;  // 重做错题, after a mock exam
    QPushButton* btnCollectTest;
    QWidget* pngImg;
    TImage* imgTest;
    TSkinManager* sSkinManager1;
    QTimer* Timer1;
    QVector<QIcon> ImgList; // 22 icons of 20 × 20

public:

    // ---- start-up and layout (MainFrm.cpp) ----
    void FormShow();
    void LayoutAnswerSheet();
    void btnCollectTestClick();
    QWidget* sFrameBar1ItemsCreateFrame(int index);
    bool FormShown() const { return m_shown; }

    // ---- answer sheet (MainSheet.cpp) ----
    // A navigator click (or the wrong bank's start): asks before an unfinished
    // sitting with answers is given up, re-arms the countdown and loads. False
    // when the candidate keeps the sitting.
    bool BeginPractice(int subject, PaperSelector selector, const QString& title);
    void LoadPaper(int subject, PaperSelector selector, const QString& title);
    // A paper put together elsewhere (drawn at random, found by a search): asks
    // like BeginPractice, then starts a sitting on it under the given caption.
    bool BeginPracticeWith(Paper paper, const QString& caption);
    // A new sitting on a loaded paper: the sheet, the countdown, the first question.
    void LoadSitting(Paper paper);
    void SelectNumber(int n);
    QColor SheetCellColor(int col, int row) const;
    void sgShowDrawCell(int col, int row, const QRect& rect, QPainter& painter);
    void sgShowSelectCell(int col, int row, bool& canSelect);
    void sgShowClick();
    void SetFilter(SheetFilter filter);
    // Offers to resume a sitting saved by an earlier run; true when one was resumed.
    bool OfferResume();

    // ---- question display (MainQuestion.cpp) ----
    void ShowQuestion();
    void ShowChoiceQuestion();
    void ShowCaseQuestion();

    // ---- answering and moving (MainAnswer.cpp) ----
    void RecordAnswer(const QString& choice);
    void MoveQuestion(MoveDirection direction);
    void btnShowAnswerClick();
    void btnShowAnalysisClick();
    void sbtnPauseClick();

    // ---- countdown and submission (MainExam.cpp) ----
    void Timer1Timer();
    // The countdown set to a number of seconds (tests run to the end of the time).
    void SetRemaining(int seconds);
    void sbtnSubmitClick();
    // True when the results were stored and the paper is now in exam mode.
    bool SubmitPaper();

    // ---- error-prone marks (MainWrong.cpp) ----
    void ClearWrongFlag(const QString& id, const QString& table);
    void btnSetWrongClick();

    // ---- display options, picture, skin (MainOptions.cpp) ----
    void cbFontSizeChange();
    void ApplyFontSize();
    void ckbAutoNextClick();
    void LoadAutoNext();
    void imgTestClick();
    void ApplySkin();

    // ---- mode, flags, pause, banner (MainSitting.cpp) ----
    // The mode chosen for the papers opened from now on (a setting).
    SittingMode chosenMode() const;
    void cbModeChange();
    void LoadSheetOptions();
    void btnFlagClick();
    void ckbSheetLettersClick();
    void btnRedoClick();
    // A short notice in the status area beside the clock; it goes by itself.
    void showNotice(const QString& text);
    void bannerClicked();

    // ---- searching the bank (MainSearch.cpp) ----
    TFrmSearch* OpenSearch();

    // ---- changes to the bank (MainBank.cpp) ----
    // The navigator's papers and the open sitting follow the bank as it is now.
    void refreshFromBank();
    // 今日待复习 n 题 beside the title, counted anew.
    void showReviewDue();

signals:
    // A navigator page was made (pages are made when first opened).
    void pageCreated(QWidget* page);
    void collectionRequested();
    void bankManagerRequested();
    // The question's picture at its own size, centred on centre.
    void pictureRequested(const QImage& image, const QPoint& centre);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildAnswerPanel();
    void buildSheet();
    void buildShortcuts();
    void connectHandlers();
    void showPicture(const QString& picName, const QByteArray& bytes);
    // The picture panel, and the room kept for it beside the question text.
    void setPictureShown(bool shown);
    void showQuestionLines(const PaperQuestion& q, const QuestionView& view);
    void showWrongMark(const QuestionView& view);
    // The question on display as the bank holds it now; throws when it is gone.
    QuestionView shownQuestion() const;
    // Enables what needs a paper, exam mode or a running countdown.
    void updateControls();
    void syncSheetCursor();
    // The view of the session: each signal redraws what it names.
    void connectSession();
    // A call into the session. What a display throws inside one of the session's
    // signals is kept by draw and thrown again here, once the call is over: it
    // never unwinds through Qt's signal code, and still ends the handler.
    void act(const std::function<void()>& call);
    void draw(const std::function<void()>& show);
    // A new sitting (begun or resumed) is put on the sheet.
    void showSitting();
    // The question current: the sheet's cursor follows unless the sheet moved it.
    void showCurrent();
    void showRemaining();
    void showPaused();
    void showWrongMarkCaption(bool marked);
    void showSubmitted(const ExamReport& report);
    void showBanner(const QString& text, bool offerSubmit);
    void showSittingMode();
    // The answer buttons show the letters chosen so far.
    void showChosenLetters();
    // Refused, with a notice, while the sitting is paused.
    bool refusedWhilePaused();
    // Asks before a sitting with answers is given up; true to go on.
    bool confirmDiscard();
    bool askWithClockStopped(const std::function<bool()>& ask);
    void setCurrentPageText(const QString& title);
    // The save state beside the clock: 作答未保存 while saves fail, 已恢复保存 after.
    void showSaveState();
    // The close's save; when it fails with answers unsaved, asks whether to try
    // again, close losing them, or go back. False to stay open.
    bool keepSittingOnClose();
    // ---- the note (MainNote.cpp) ----
    void buildNote(QGridLayout* layout);
    // The note of the question shown; the one being edited is saved first.
    void showNote(const PaperQuestion& q);
    // No question shown: the note is saved and the editor emptied.
    void clearNote();
    // Saves what was typed and not yet saved.
    void saveNote();

    PracticeSession m_session;
    int m_acting = 0;
    std::exception_ptr m_drawFailure;
    bool m_shown = false;
    bool m_syncing = false;
    bool m_fromSheet = false;     // a cell chosen on the sheet itself
    bool m_answerShown = false;   // 显示答案 / 隐藏答案
    bool m_analysisShown = false; // 显示分析 / 隐藏分析
    bool m_markedWrong = false;   // the question on display carries the error-prone mark
    bool m_sheetLetters = true;   // the sheet shows the letters given under each number
    int m_displayed = -1;         // the question whose text is on display
    QTimer* m_noteTimer = nullptr; // a pause in typing saves the note
    QString m_noteTable, m_noteId; // whose note is in the editor; empty for none
    bool m_noteLoading = false;
    bool m_noteDirty = false; // typed since the last save
};

#pragma once
// The main window: navigator on the left, question area with the answer sheet on
// the right. Behaviour is split over several files by subject:
//   MainFrm.cpp       creation, first show, layout, page bar
//   MainSheet.cpp     loading a paper into the answer sheet, selection, painting
//   MainQuestion.cpp  decoding a slot and showing its question
//   MainAnswer.cpp    answering and moving
//   MainExam.cpp      countdown, submission and scoring
//   MainWrong.cpp     error-prone marks
//   MainOptions.cpp   font size, automatic advance, picture viewer, skin

#include <QIcon>
#include <QImage>
#include <QVector>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTimer;
class QToolButton;
class TFrameBar;
class TSkinManager;
class TStringGrid;
class TImage;
class TSqliteTable;

// The standard window frame: system menu, minimize and maximize boxes, sizeable
// border, centred on the desktop.
void InitFormFrame(QWidget* window);

enum class PaperSelector { Normal, WrongBank };
// The question kind a source table names: tested in this order, as substrings.
enum class QuestionKind { None = -1, Single = 0, Multi = 1, Case = 2 };
QuestionKind KindOfTable(const QString& table);
enum class MoveDirection { Previous, Next };

class TFrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TFrmMain(QWidget* parent = nullptr);
    ~TFrmMain() override;

    static QString MainCaption();
    static constexpr int kSheetColumns = 18;

    // ---- state fields ----
    QString FCurrentKm;  // current subject name
    int FTopicCount = 0; // question count of the loaded paper
    int FExamMode = 0;   // 1 after submission
    QString FCurrentSlot;
    QString FSlotNo, FSlotId, FSlotAnswer, FSlotScore, FSlotUserAnswer, FSlotEarned, FSlotTable, FSlotTopicId;

    // ---- controls ----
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
    TStringGrid* sgHide;
    QPushButton* btnCollectTest;
    QWidget* pngImg;
    TImage* imgTest;
    TSkinManager* sSkinManager1;
    QTimer* Timer1;
    QVector<QIcon> ImgList; // 22 icons of 20 × 20

    // ---- start-up and layout (MainFrm.cpp) ----
    void FormShow();
    void LayoutAnswerSheet();
    void btnCollectTestClick();
    QWidget* sFrameBar1ItemsCreateFrame(int index);
    bool FormShown() const { return m_shown; }

    // ---- answer sheet (MainSheet.cpp) ----
    void LoadPaper(int km, PaperSelector selector, const QString& title);
    static QString PaperQuery(int km, PaperSelector selector, const QString& title);
    void SelectNumber(int n);
    QColor SheetCellColor(int col, int row) const;
    void sgShowDrawCell(int col, int row, const QRect& rect, QPainter& painter);
    void sgShowSelectCell(int col, int row, bool& canSelect);
    void sgHideSelectCell(int col, int row, bool& canSelect);

    // ---- question display (MainQuestion.cpp) ----
    void DecodeSlot(int col, int row);
    void ShowQuestion();
    void ShowChoiceQuestion();
    void ShowCaseQuestion();

    // ---- answering and moving (MainAnswer.cpp) ----
    void RecordAnswer(const QString& choice);
    void MoveQuestion(MoveDirection direction);
    void btnShowAnswerClick();
    void btnShowAnalysisClick();

    // ---- countdown and submission (MainExam.cpp) ----
    void Timer1Timer();
    void sbtnSubmitClick();
    void SubmitPaper();
    void SaveExamResult(const QString& km, const QString& kind, int count, int right, int wrong,
                        double accuracy);

    // ---- error-prone marks (MainWrong.cpp) ----
    void SetWrongFlag(const QString& id, const QString& table);
    void ClearWrongFlag(const QString& id, const QString& table);
    void AddWrongTime(const QString& id, const QString& table);
    void btnSetWrongClick();

    // ---- display options, picture, skin (MainOptions.cpp) ----
    void cbFontSizeChange();
    void ApplyFontSize();
    void ckbAutoNextClick();
    void LoadAutoNext();
    void imgTestClick();
    void ApplySkin();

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
    void showQuestionLines(const TSqliteTable& row);
    void showWrongMark(const TSqliteTable& row);
    bool m_shown = false;
};

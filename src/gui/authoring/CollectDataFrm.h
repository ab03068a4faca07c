#pragma once
// The authoring window that fills the question bank: the pasted HTML source of
// an online test page becomes rows of the collection grid, which are corrected
// by hand and stored as questions of a paper; picture files are loaded too.
// The window keeps its whole state in its controls. Behaviour by file:
//   CollectDataFrm.cpp   creation, layout, cell drawing, resize, context menu
//   CollectExtract.cpp   analysis of the pasted page
//   CollectGrid.cpp      grid commands, row view, moving to a row, spreadsheets
//   CollectSave.cpp      creating papers, the paper list, saving rows
//   CollectPictures.cpp  picture folder and import

#include "authoring/PageMemo.h"

#include <QElapsedTimer>
#include <QHash>
#include <QStaticText>
#include <QVector>
#include <QWidget>

class BankTransaction;

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TStringGrid;

class TFrmCollectData : public QWidget {
    Q_OBJECT
public:
    explicit TFrmCollectData(QWidget* parent = nullptr);
    ~TFrmCollectData() override;

    // ---- creation and layout (CollectDataFrm.cpp) ----
    void FormCreate();
    void FormResize();

    // ---- analysis (CollectExtract.cpp) ----
    void btnHTMLClick();
    void ExtractColumn(const QString& pattern, int column);
    // The analysis of a given page text (btnHTMLClick takes it from memHtml).
    void AnalysePage(const QString& html);
    // Match counts of the last analysis, one per pass in pass order.
    const QVector<int>& PassCounts() const { return m_passCounts; }
    // Fills rows 1.. of the grid from the given rows of 12 cells each (shorter
    // rows leave their remaining cells empty) and makes row 0 the header row.
    void FillGridRows(const QVector<QStringList>& rows);
    // True while a long command (analysis) runs; the controls that could change
    // its grid are then disabled and "1.重置所有组件" cancels it.
    bool Busy() const { return m_busy; }
    // How often a long command lets the window repaint and take input (ms);
    // tests use 0 to let input in at every step.
    void SetPumpInterval(int ms) { m_pumpIntervalMs = ms; }

    // ---- grid commands (CollectGrid.cpp) ----
    void btnCleanMemHtmlClick();
    void btnExamIDClick();
    void btnSgAddRowClick();
    void btnClearEClick();
    void sgClick();
    void sgDrawCell(int col, int row, const QRect& rect, QPainter& painter);
    void menuFirstLineClick();
    void menuLastLineClick();
    void menuNLineClick();
    // Reads a spreadsheet (.csv, .xlsx) of the grid's columns into the grid,
    // after showing what it holds; nothing is stored in the bank.
    void btnImportSheetClick();

    // ---- papers and saving (CollectSave.cpp) ----
    void btnCreatePaperClick();
    void FillPaperList();
    void cbKmSaveChange();
    void btnSingleClick();
    void btnMultiClick();
    void btnCaseClick();
    void SaveRange(int kind);
    // Stores the case text (when there is one) and gives the newest case topic id.
    QString SaveCaseTopic(BankTransaction& t, const QString& subject, const QString& caseText,
                          const QString& picName);

    // ---- pictures (CollectPictures.cpp) ----
    void btnPicFolderClick();
    void btnImportPicClick();

    // Puts rows read elsewhere (a paper file) into the grid with the save ranges of
    // their kinds filled in, and brings the window to the front.
    void TakeRows(const QVector<QStringList>& rows, int singles, int multis, int cases);

signals:
    // After papers were created or questions stored here.
    void bankChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildGetDataBox();
    void buildCreateListBox();
    void buildSaveDataBox();
    void buildGrid();
    void connectHandlers();
    // Sets the grid's row count; a count that leaves no room for the header row
    // turns that row back into an ordinary one, the way string grids behave.
    void SetGridRows(int rows);
    void CleanUpGrid();
    void ResetAll();
    // Erases every data cell, also those beyond the row count; the header stays.
    void ClearDataCells();
    // Lets the window repaint and take input at most about every 16 ms.
    // False when the running command was cancelled or the window is going away.
    bool Pump();
    void SetBusy(bool on);
    void MarkShortColumns();

    bool m_busy = false;
    bool m_cancelled = false;
    bool m_resetPending = false;
    QElapsedTimer m_pumpClock;
    int m_pumpIntervalMs = 16;
    QVector<int> m_passCounts;
    QVector<int> m_shortColumns;

    // Laid-out cell texts, so that repainting the grid does not lay them out again.
    struct CellText {
        QString source;
        int width;
        QStaticText layout;
    };
    QHash<quint64, CellText> m_cellTexts;

private:
    // ---- controls (reached from outside by their object names) ----
    QGroupBox* gbGetData;
    PageMemo* memHtml;
    QLabel* lblMsgCaption;
    QLabel* lblMsg;
    // Progress of a running analysis; hidden otherwise.
    QProgressBar* pbAnalyse;
    // Match count of each column after an analysis; short columns are named.
    QLabel* lblPassCounts;
    QLabel* lblPicFolder;
    QPushButton* btnPicFolder;
    QPushButton* btnImportPic;
    QPushButton* btnSgAddRow;
    QPushButton* btnClearE;
    QPushButton* btnImportSheet;
    QPushButton* btnCleanMemHtml;
    QPushButton* btnHTML;
    QGroupBox* gbCreateList;
    QComboBox* cbKm;
    QLineEdit* edBegin;
    QLineEdit* edEnd;
    QPushButton* btnCreatePaper;
    QPushButton* btnExamID;
    QGroupBox* gbSaveData;
    QComboBox* cbKmSave;
    QComboBox* cbPaper;
    QComboBox* cbSingleBegin;
    QComboBox* cbSingleEnd;
    QComboBox* cbMultiBegin;
    QComboBox* cbMultiEnd;
    QComboBox* cbCaseBegin;
    QComboBox* cbCaseEnd;
    QPushButton* btnSingle;
    QPushButton* btnMulti;
    QPushButton* btnCase;
    QLabel* lblCaption;
    QLabel* lblSave;
    QPlainTextEdit* memLine;
    TStringGrid* sg;
    QMenu* popGo;
    QAction* menuNLine;
    QAction* menuFirstLine;
    QAction* menuLastLine;
};

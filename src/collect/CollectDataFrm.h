#pragma once
// The authoring window that fills the question bank: the pasted HTML source of
// an online test page becomes rows of the collection grid, which are corrected
// by hand and stored as questions of a paper; picture files are loaded too.
// The window keeps its whole state in its controls. Behaviour by file:
//   CollectDataFrm.cpp   creation, layout, cell drawing, resize, context menu
//   CollectExtract.cpp   analysis of the pasted page
//   CollectGrid.cpp      grid commands, row view, moving to a row
//   CollectSave.cpp      creating papers, the paper list, saving rows
//   CollectPictures.cpp  picture folder and import

#include <QHash>
#include <QStaticText>
#include <QWidget>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class TStringGrid;

class TFrmCollectData : public QWidget {
    Q_OBJECT
public:
    explicit TFrmCollectData(QWidget* parent = nullptr);
    ~TFrmCollectData() override;

    // ---- controls ----
    QGroupBox* gbGetData;
    QPlainTextEdit* memHtml;
    QLabel* lblMsgCaption;
    QLabel* lblMsg;
    QLabel* lblPicFolder;
    QPushButton* btnPicFolder;
    QPushButton* btnImportPic;
    QPushButton* btnSgAddRow;
    QPushButton* btnClearE;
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

    // ---- creation and layout (CollectDataFrm.cpp) ----
    void FormCreate();
    void FormResize();

    // ---- analysis (CollectExtract.cpp) ----
    void btnHTMLClick();
    void ExtractColumn(const QString& pattern, int column);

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

    // ---- papers and saving (CollectSave.cpp) ----
    void btnCreatePaperClick();
    void FillPaperList();
    void cbKmSaveChange();
    void btnSingleClick();
    void btnMultiClick();
    void btnCaseClick();
    void SaveRange(int kind);
    QString SaveCaseTopic(const QString& subject, const QString& quotedCase, const QString& quotedPicName);

    // ---- pictures (CollectPictures.cpp) ----
    void btnPicFolderClick();
    void btnImportPicClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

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

    // Laid-out cell texts, so that repainting the grid does not lay them out again.
    struct CellText {
        QString source;
        int width;
        QStaticText layout;
    };
    QHash<quint64, CellText> m_cellTexts;
};

#pragma once
// 题库管理: the author's view of the papers already in the bank. Every change
// goes through BankEditor as one transaction; this window only shows and asks.

#include "authoring/BankEditor.h"
#include "authoring/PaperFile.h"

#include <QVector>
#include <QWidget>

#include <atomic>
#include <functional>

class QBoxLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QThread;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

class TFrmBankManager : public QWidget {
    Q_OBJECT
public:
    explicit TFrmBankManager(QWidget* parent = nullptr);
    // Stops a running import and waits for it: nothing of it is stored.
    ~TFrmBankManager() override;

    // The "题库管理" button beside the authoring button: shown and hidden with it;
    // its owner opens the manager.
    static QPushButton* AddButtonBeside(QBoxLayout* layout, QPushButton* authoring);
    // Reads the bank again and brings the window to the front.
    void Open();

private:
    // ---- controls (reached from outside by their object names) ----
    QTreeWidget* tvBank;
    QPushButton* btnRename;
    QPushButton* btnToggleShow;
    QPushButton* btnToggleReal;
    QPushButton* btnDeletePaper;
    QPushButton* btnRemovePictures;
    QPushButton* btnExport;
    QPushButton* btnImport;
    QPushButton* btnToGrid;
    QPushButton* btnPrintPdf; // the paper or the wrong bank as a PDF

    QTabWidget* tabQuestions; // 试题 and 作答统计
    QTableWidget* twQuestions;
    QTableWidget* twItemStats; // the paper's questions as answered, worst first
    QGroupBox* gbQuestion;
    QPlainTextEdit* edTopic;
    QPlainTextEdit* edOption[5];
    QLineEdit* edAnswer;
    QLineEdit* edScore;
    QPlainTextEdit* edAnalysis;
    QLineEdit* edPicName;
    QGroupBox* gbCase;
    QLabel* lblCaseShared;
    QPlainTextEdit* edCaseArticle;
    QLineEdit* edCasePicName;
    QPushButton* btnSaveQuestion;
    QPushButton* btnDeleteQuestion;
    QPushButton* btnShowPicture;
    QPushButton* btnReplacePicture;
    QListWidget* lstBackups;
    QPushButton* btnRestore;
    QLabel* lblPicture;
    QLabel* lblStatus;
    QProgressBar* pbImport;       // how far a running import has come
    QPushButton* btnCancelImport; // stops it, nothing stored

public:
    // ---- what the buttons do ----
    void RefreshTree();
    void SelectPaper(int subject, qint64 paperId);
    void SelectQuestion(int row);
    void RenamePaper();
    void TogglePaperShown();
    void TogglePaperReal();
    void DeletePaper();
    void RemovePaperPictures();
    void ExportPaper();
    void ImportPaper();
    // Reads a paper file into the collection grid, to be corrected there and
    // stored with that window's save commands.
    void SendToCollectGrid();
    void SaveQuestion();
    void DeleteQuestion();
    void ShowPicture();
    void ReplacePicture();
    // The backups taken before imports, deletions and pictures removed, newest first.
    void RefreshBackups();
    // Asks, backs up the bank as it is, then puts the chosen backup in its place.
    void RestoreBackup();
    // 作答统计 of the chosen paper from the answer log, worst share right first.
    void ShowItemStats();

    // Stops the running import; nothing of it is stored.
    void CancelImport();
    // While a paper file is read or stored in the background.
    bool isImporting() const { return m_job != nullptr; }

    int CurrentSubject() const;  // 0 when nothing is chosen
    qint64 CurrentPaper() const; // 0 when no paper is chosen

signals:
    // After every write to the bank made here.
    void bankChanged();
    // A paper file's questions for the collection grid, rows in the grid's columns
    // and the number of questions of each kind (single, multiple, case).
    void rowsSent(const QVector<QStringList>& rows, int singles, int multis, int cases);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void connectHandlers();
    void loadQuestions();
    void showQuestion();
    void clearEditor();
    void updatePaperButtons();
    void buildBackups(QWidget* parent, QBoxLayout* layout);
    void buildItemStats(QTabWidget* tabs);
    // A copy of the bank before what is about to happen; refused (and so not
    // done) when the copy cannot be made.
    void backUpBefore(const QString& what);
    QString currentPictureName() const;
    // True when the editor may show another question: nothing unsaved, or the
    // author agrees to drop it.
    bool leaveQuestion();
    // Asks for a paper file (text or Word) and reads it in the background; then
    // hands it to next. Nothing happens when the author cancels the file dialog.
    void readPaperFile(const QString& caption, std::function<void(const PaperFile::Read&)> next);
    // The second half of ImportPaper: the title, the confirmation, the backup and
    // the writing, with the file read into subject.
    void importRead(int subject, const PaperFile::Read& file);
    void sendRead(const PaperFile::Read& file);
    // Runs work on a thread of its own while the window shows its progress and
    // keeps its writing buttons disabled; then runs next here, unless the work
    // failed (the failure is shown) or was stopped. Work that was stopped after it
    // had finished still counts as stopped unless it stores: what is stored stays.
    using Work = std::function<void(const ImportProgress::Report&)>;
    void runInBackground(const QString& stage, bool stores, Work work, std::function<void()> next);
    void setBusy(bool busy);
    void showProgress();
    void report(const QString& text);
    // 单选 / 多选 / 案例, as both question lists name a kind.
    static QString kindName(QuestionKind kind);
    void refuse(const QString& text);
    template <typename F> void act(F&& action);

    QVector<BankEditor::QuestionInfo> m_questions; // of the chosen paper, in sheet order
    int m_row = -1;                                // the question in the editor
    bool m_loading = false;                        // the editor is being filled from the bank
    bool m_dirty = false;                          // the author changed the editor since
    bool m_refreshing = false;                     // the tree is being rebuilt
    QThread* m_job = nullptr;                      // reading or storing a paper file
    QTimer* m_progressTimer = nullptr;
    QString m_stage;                               // what the job is doing, for the bar
    std::atomic<bool> m_stop{false};               // the author asked the job to stop
    std::atomic<qint64> m_done{0};                 // the job's progress, from its thread
    std::atomic<qint64> m_total{0};
};

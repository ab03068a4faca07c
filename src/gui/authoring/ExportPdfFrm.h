#pragma once
// A small window to print a paper or a subject's wrong bank to PDF: the subject,
// its papers and its wrong bank in one list, whether answers and analyses follow.
#include <QDialog>

#include <memory>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QThread;
class QToolButton;

namespace PaperPdf {
struct Content;
struct Progress;
} // namespace PaperPdf

class TFrmExportPdf : public QDialog {
    Q_OBJECT
public:
    explicit TFrmExportPdf(QWidget* parent = nullptr);
    ~TFrmExportPdf() override;
    // A "导出PDF" button at the end of layout that opens the window over its own.
    // While the authoring buttons show, it hides (the bank manager has its own),
    // so the paper title beside them keeps its room.
    static QToolButton* AddButtonTo(QBoxLayout* layout, QWidget* authoring);
    // Opens the window over owner with the subject (1..4) chosen.
    static void Open(QWidget* owner, int subject);

private:
    // ---- controls (reached from outside by their object names) ----
    QComboBox* cbSubject;
    QListWidget* lstPapers; // the wrong bank first, then the papers; item data: paper id, 0 = wrong bank
    QCheckBox* cbAnswers;
    QPushButton* btnExport;

public:

    void RefreshPapers();
    // Asks where to save the chosen item and starts writing it on a worker thread,
    // with a progress box that can cancel; exportFinished tells the outcome. False
    // when nothing was started (cancelled, nothing chosen, an export running).
    bool ExportSelected();
    bool Exporting() const { return m_worker != nullptr; }

signals:
    // An export ended: the file written whole, or not (failed or cancelled; said already).
    void exportFinished(bool written);

public slots:
    // While an export runs, Esc and the close button cancel it first.
    void reject() override;

private:
    void startExport(const QString& path, const QString& title, const PaperPdf::Content& content, int count);

    QThread* m_worker = nullptr;
    std::shared_ptr<PaperPdf::Progress> m_progress;
};

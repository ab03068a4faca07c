/*
 * Lets the user pick a subject, then one of its papers or its wrong bank, and writes those
 * questions to a PDF on a worker thread. AddButtonTo adds a button that opens the dialog and shows
 * only while the authoring widget is hidden. RefreshPapers fills the list. ExportSelected gathers
 * the questions, prepares the content on the GUI thread and asks for a path. startExport then runs
 * the write in a QThread, polls a shared progress record every 100 ms and re-enables the controls
 * when the thread finishes. reject and the destructor both set the shared cancel flag, so a
 * running export is stopped first.
 */
#include "authoring/ExportPdfFrm.h"

#include "authoring/BankEditor.h"
#include "authoring/PaperPdf.h"
#include "widgets/Dialogs.h"
#include "bank/BankSchema.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>

namespace {
const QString kCaption = QStringLiteral("导出PDF");

// Characters a file name cannot hold on common systems become "_".
QString fileNameOf(const QString& title) {
    QString s = title;
    // Reserved characters and control codes become "_" one for one, so "a/b:c" becomes "a_b_c" and
    // the length is kept.
    for (QChar& c : s)
        if (QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 32 || c.unicode() == 127)
            c = QLatin1Char('_');
    // Direction overrides and other invisible format characters would make the
    // suggested name read differently from what it is.
    s.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    // Trimming comes after the replacements, so a title that is empty or only spaces gets the
    // fixed default name.
    return s.trimmed().isEmpty() ? QStringLiteral("试卷") : s.trimmed();
}

// Shown exactly while the leader is hidden.
class OppositeVisibility : public QObject {
public:
    // Parented to the follower, so the filter is deleted with the button; the initial visibility
    // is copied from the leader's current state.
    OppositeVisibility(QWidget* leader, QWidget* follower) : QObject(follower), m_follower(follower) {
        leader->installEventFilter(this);
        follower->setVisible(leader->isHidden());
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // ShowToParent and HideToParent follow the leader's own show and hide calls, not those of
        // its ancestors.
        if (event->type() == QEvent::ShowToParent)
            m_follower->setVisible(false);
        else if (event->type() == QEvent::HideToParent)
            m_follower->setVisible(true);
        // Returns the base result, so the event is never consumed and the leader still handles it.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_follower;
};
} // namespace

QToolButton* TFrmExportPdf::AddButtonTo(QBoxLayout* layout, QWidget* authoring) {
    QWidget* parent = authoring->parentWidget();
    // The button is parented to the authoring widget's parent rather than the widget itself;
    // inside it, the button would be hidden whenever the widget is.
    auto* b = new QToolButton(parent);
    b->setText(kCaption);
    b->setObjectName(QStringLiteral("btnExportPdf"));
    b->setToolTip(QStringLiteral("把一套试卷或错题库导出为PDF，便于打印"));
    layout->addWidget(b);
    new OppositeVisibility(authoring, b);
    // Opens the dialog over the parent's top-level window with the first subject preselected.
    QObject::connect(b, &QToolButton::clicked, b, [parent] { Guarded([parent] { Open(parent->window(), 1); }); });
    return b;
}

void TFrmExportPdf::Open(QWidget* owner, int subject) {
    // A stack dialog: exec blocks until it closes, then the destructor waits for any export still
    // running.
    TFrmExportPdf w(owner);
    const int index = w.cbSubject->findData(subject);
    // findData gives -1 for a subject not in the combo, which leaves the first subject chosen.
    if (index >= 0)
        w.cbSubject->setCurrentIndex(index);
    w.exec();
}

TFrmExportPdf::TFrmExportPdf(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmExportPdf"));
    setWindowTitle(kCaption);
    resize(460, 420);
    auto* l = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("考试科目"), this));
    cbSubject = new QComboBox(this);
    cbSubject->setObjectName(QStringLiteral("cbSubject"));
    // The item data is the subject number, read back by RefreshPapers and ExportSelected.
    for (int subject = 1; subject <= 4; ++subject)
        cbSubject->addItem(BankSchema::SubjectName(subject), subject);
    row->addWidget(cbSubject, 1);
    l->addLayout(row);
    lstPapers = new QListWidget(this);
    lstPapers->setObjectName(QStringLiteral("lstPapers"));
    l->addWidget(lstPapers, 1);
    cbAnswers = new QCheckBox(QStringLiteral("附参考答案与解析"), this);
    cbAnswers->setObjectName(QStringLiteral("cbAnswers"));
    cbAnswers->setChecked(true);
    l->addWidget(cbAnswers);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnExport = new QPushButton(kCaption, this);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    buttons->addWidget(btnExport);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    buttons->addWidget(close);
    l->addLayout(buttons);

    connect(cbSubject, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { RefreshPapers(); }); });
    connect(btnExport, &QPushButton::clicked, this, [this] { Guarded([this] { ExportSelected(); }); });
    connect(lstPapers, &QListWidget::itemDoubleClicked, this, [this] { Guarded([this] { ExportSelected(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The connection is made after the items are added, so the first fill has to be done here
    // explicitly.
    Guarded([this] { RefreshPapers(); });
}

void TFrmExportPdf::RefreshPapers() {
    lstPapers->clear();
    const int subject = cbSubject->currentData().toInt();
    // The wrong-bank item always comes first with id 0, so row 0 always exists for
    // setCurrentRow(0).
    auto* wrong = new QListWidgetItem(QStringLiteral("错题库"), lstPapers);
    wrong->setData(Qt::UserRole, qint64(0));
    for (const BankEditor::PaperInfo& p : BankEditor::Papers(subject)) {
        // Titles are bank text: a list item shows them as typed.
        auto* item = new QListWidgetItem(p.title, lstPapers);
        item->setData(Qt::UserRole, p.id);
        // Role UserRole+1 holds the title used for the export; the wrong-bank item has none and
        // builds its title from the subject.
        item->setData(Qt::UserRole + 1, p.title);
    }
    lstPapers->setCurrentRow(0);
}

bool TFrmExportPdf::ExportSelected() {
    QListWidgetItem* item = lstPapers->currentItem();
    if (!item)
        return false;
    const int subject = cbSubject->currentData().toInt();
    const qint64 paperId = item->data(Qt::UserRole).toLongLong();
    const QString title = paperId == 0 ? BankSchema::SubjectName(subject) + QStringLiteral(" 错题库")
                                       : item->data(Qt::UserRole + 1).toString();
    const QVector<BankEditor::QuestionInfo> qs =
        paperId == 0 ? BankEditor::WrongQuestions(subject) : BankEditor::Questions(subject, paperId);
    // With no questions, only a message is shown and no file dialog opens.
    if (qs.isEmpty()) {
        Dialogs::ShowMessage(QStringLiteral("没有可导出的试题。"));
        return false;
    }
    const QString path =
        Dialogs::SaveFileName(QStringLiteral("导出PDF"), QStringLiteral("PDF 文件 (*.pdf)"), fileNameOf(title) + ".pdf");
    // An empty path starts nothing.
    if (path.isEmpty())
        return false;
    // Prepare reads the bank, notes and pictures here on the GUI thread; the worker gets only the
    // finished content. count is the number of questions and is used in the final message.
    startExport(path, title, PaperPdf::Prepare(qs, cbAnswers->isChecked()), int(qs.size()));
    return true;
}

namespace {
// What the worker found, read by the window once the worker has finished.
struct Outcome {
    // If neither flag is set when the worker ends, text and details describe the failure.
    bool written = false;
    bool cancelled = false;
    QString text;
    QString details;
};
} // namespace

void TFrmExportPdf::startExport(const QString& path, const QString& title, const PaperPdf::Content& content,
                                int count) {
    // Progress is shared by the worker, the poll timer and the cancel handlers; the shared pointer
    // keeps it alive for whichever finishes last.
    auto progress = std::make_shared<PaperPdf::Progress>();
    auto outcome = std::make_shared<Outcome>();
    // m_progress gives reject and the destructor access to the cancel flag.
    m_progress = progress;
    // The worker has its own copy of everything it writes; nothing it reads changes meanwhile.
    m_worker = QThread::create([path, title, content, progress, outcome] {
        try {
            PaperPdf::Write(path, title, content, progress.get());
            outcome->written = true;
        } catch (const PaperPdf::Cancelled&) {
            outcome->cancelled = true;
        } catch (const PaperPdf::WriteError& e) {
            outcome->text = e.text();
            outcome->details = e.details();
        } catch (const std::exception& e) {
            outcome->text = QStringLiteral("未能导出到：") + path;
            outcome->details = QString::fromUtf8(e.what());
        }
    });
    // The inputs stay disabled until the worker finishes, so the selection cannot change and no
    // second export can start.
    const QList<QWidget*> controls{cbSubject, lstPapers, cbAnswers, btnExport};
    for (QWidget* c : controls)
        c->setEnabled(false);

    // A range of 0..0 shows a busy indicator until the worker has counted the pages.
    auto* box = new QProgressDialog(QStringLiteral("正在导出PDF…"), QStringLiteral("取消"), 0, 0, this);
    box->setObjectName(QStringLiteral("dlgExportProgress"));
    box->setWindowTitle(kCaption);
    box->setWindowModality(Qt::WindowModal);
    // With autoClose and autoReset off, reaching the maximum neither hides nor resets the box;
    // only the finished handler removes it.
    box->setAutoClose(false);
    box->setAutoReset(false);
    box->setMinimumDuration(400); // a short export shows no box at all
    // Cancelling only raises the flag; the worker checks it before each page and throws Cancelled.
    connect(box, &QProgressDialog::canceled, this, [progress] { progress->cancel = true; });
    auto* poll = new QTimer(box);
    connect(poll, &QTimer::timeout, box, [box, progress] {
        const int total = progress->total;
        // total stays 0 until the layout is done; after a cancel the box stops updating. Example:
        // total 12 and pages 5 show page 5 of 12.
        if (total <= 0 || progress->cancel)
            return;
        box->setMaximum(total);
        box->setValue(progress->pages);
        box->setLabelText(QStringLiteral("正在导出PDF：第 %1 页 / 共 %2 页").arg(progress->pages.load()).arg(total));
    });
    poll->start(100);

    // finished is emitted from the worker thread; with this as context, the handler runs on the
    // GUI thread.
    connect(m_worker, &QThread::finished, this, [this, box, controls, outcome, path, count] {
        box->deleteLater();
        m_worker->deleteLater();
        // Clearing m_worker makes Exporting() false and lets reject close the dialog again.
        m_worker = nullptr;
        m_progress.reset();
        for (QWidget* c : controls)
            c->setEnabled(true);
        // Checks written first, then cancelled; anything else is reported as an error with its
        // details.
        if (outcome->written)
            Dialogs::ShowMessage(QStringLiteral("已导出 %1 道试题到：%2").arg(QString::number(count), path));
        else if (outcome->cancelled)
            Dialogs::MessageBox(kCaption, QStringLiteral("已取消导出，没有写入任何文件。"), Dialogs::Icon::Information);
        else
            Dialogs::MessageBoxWithDetails(kCaption, outcome->text, outcome->details, Dialogs::Icon::Error);
        // Emitted after the message has been shown.
        emit exportFinished(outcome->written);
    });
    m_worker->start();
}

void TFrmExportPdf::reject() {
    // While an export runs, Esc or Close only requests cancellation; the dialog stays open until
    // the user closes it again.
    if (m_worker) {
        m_progress->cancel = true;
        return;
    }
    QDialog::reject();
}

TFrmExportPdf::~TFrmExportPdf() {
    // Cancels and waits, so the worker never outlives the dialog. It is deleted directly because
    // the finished handler no longer runs once the dialog is destroyed.
    if (m_worker) {
        m_progress->cancel = true;
        m_worker->wait();
        delete m_worker;
    }
}

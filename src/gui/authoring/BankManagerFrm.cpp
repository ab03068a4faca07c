/*
 * Manages the question bank in one window: a tree of subjects and papers, the chosen paper's
 * questions in a table, and an editor for one question. Every button runs through act, which turns
 * refusals, parse errors, cancelled imports and database errors into a status line or a message
 * box. Choosing a paper reloads m_questions and the table; choosing a row copies one question into
 * the editor, and typing sets m_dirty, which leaveQuestion asks about before the choice may move.
 * Reading and importing files run on one background thread at a time, and a 100 ms timer shows
 * their reported counts while the buttons that change the bank are disabled.
 */
#include "authoring/BankManagerFrm.h"
#include "widgets/EscapeCloses.h"

#include "widgets/FormFrame.h"

#include "authoring/ExportPdfFrm.h"

#include "authoring/CollectRules.h"
#include "bank/BankSchema.h"
#include "bank/BankTransaction.h"
#include "text/TextFile.h"
#include "widgets/Dialogs.h"
#include "widgets/StringGrid.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <exception>
#include <memory>

namespace {
// Every tree item carries its subject under this role; only paper rows carry kPaperRole, so a
// subject row reads as paper 0 in CurrentPaper.
constexpr int kSubjectRole = Qt::UserRole;
constexpr int kPaperRole = Qt::UserRole + 1;
const QString kCaption = QStringLiteral("题库管理");

// Plain text, so titles, reasons and messages from the bank are shown as written and never read as
// markup.
QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// The height is the font's line spacing times lines, plus 12 pixels: a spacing of 17 with 4 lines
// gives 80. Boxes of one or two lines are fixed at that height, taller ones may grow, and Tab
// moves focus instead of typing a tab.
QPlainTextEdit* textBox(QWidget* parent, int lines) {
    auto* e = new QPlainTextEdit(parent);
    e->setTabChangesFocus(true);
    const int h = e->fontMetrics().lineSpacing() * lines + 12;
    e->setMinimumHeight(h);
    if (lines <= 2)
        e->setMaximumHeight(h);
    return e;
}

// Text for one table cell or status line: "a\r\nb" becomes "a  b", and anything past 120
// characters is dropped.
QString oneLine(const QString& text) {
    // Cut first: the breaks become blanks one for one, and a long text is not copied whole.
    QString s = text.left(120);
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

// Keeps the manager's button as visible as the authoring button it stands beside.
class VisibilityFollower : public QObject {
public:
    // Parented to the follower, so the filter is deleted with the button; the follower starts in
    // the leader's own shown or hidden state, which isHidden reads whether or not the window is
    // shown yet.
    VisibilityFollower(QWidget* leader, QWidget* follower) : QObject(follower), m_follower(follower) {
        leader->installEventFilter(this);
        follower->setVisible(!leader->isHidden());
    }
    // ShowToParent and HideToParent arrive when the leader itself is shown or hidden, not when an
    // ancestor is; the event is passed on unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShowToParent)
            m_follower->setVisible(true);
        else if (event->type() == QEvent::HideToParent)
            m_follower->setVisible(false);
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_follower;
};

} // namespace

// Any kind other than single and multiple choice is named as a case question.
QString TFrmBankManager::kindName(QuestionKind kind) {
    switch (kind) {
    case QuestionKind::Single:
        return QStringLiteral("单选");
    case QuestionKind::Multi:
        return QStringLiteral("多选");
    default:
        return QStringLiteral("案例");
    }
}

// The new button shares the authoring button's parent and goes straight after it in the layout,
// and the follower keeps its visibility in step with that button.
QPushButton* TFrmBankManager::AddButtonBeside(QBoxLayout* layout, QPushButton* authoring) {
    auto* b = new QPushButton(kCaption, authoring->parentWidget());
    b->setObjectName(QStringLiteral("btnBankManager"));
    layout->insertWidget(layout->indexOf(authoring) + 1, b);
    new VisibilityFollower(authoring, b);
    return b;
}

void TFrmBankManager::Open() {
    // The tree is rebuilt before the window shows, so it holds what the bank holds now; the window
    // is then raised and given focus.
    RefreshTree();
    Guarded([this] { RefreshBackups(); });
    show();
    raise();
    activateWindow();
}

TFrmBankManager::TFrmBankManager(QWidget* parent) : QWidget(parent, Qt::Window) {
    EscapeCloses::Install(this);
    setObjectName(QStringLiteral("FrmBankManager"));
    setWindowTitle(kCaption);
    resize(1180, 720);
    buildControls();
    NameControls({{tvBank, "tvBank"},
                  {btnRename, "btnRename"},
                  {btnToggleShow, "btnToggleShow"},
                  {btnToggleReal, "btnToggleReal"},
                  {btnDeletePaper, "btnDeletePaper"},
                  {btnRemovePictures, "btnRemovePictures"},
                  {btnExport, "btnExport"},
                  {btnImport, "btnImport"},
                  {btnToGrid, "btnToGrid"},
                  {btnPrintPdf, "btnPrintPdf"},
                  {twQuestions, "twQuestions"},
                  {gbQuestion, "gbQuestion"},
                  {edTopic, "edTopic"},
                  {edAnswer, "edAnswer"},
                  {edScore, "edScore"},
                  {edAnalysis, "edAnalysis"},
                  {edPicName, "edPicName"},
                  {gbCase, "gbCase"},
                  {lblCaseShared, "lblCaseShared"},
                  {edCaseArticle, "edCaseArticle"},
                  {edCasePicName, "edCasePicName"},
                  {btnSaveQuestion, "btnSaveQuestion"},
                  {btnDeleteQuestion, "btnDeleteQuestion"},
                  {btnShowPicture, "btnShowPicture"},
                  {btnReplacePicture, "btnReplacePicture"},
                  {lblPicture, "lblPicture"},
                  {lblStatus, "lblStatus"},
                  {pbImport, "pbImport"},
                  {btnCancelImport, "btnCancelImport"}});
    // setBusy starts this timer when a job begins and stops it when the job ends; each tick shows
    // the counts the job last reported.
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, &TFrmBankManager::showProgress);
    // Names edOptionA to edOptionE, matching the option letters built in buildControls.
    for (int i = 0; i < 5; ++i)
        edOption[i]->setObjectName(QStringLiteral("edOption") + QChar(u'A' + i));
    connectHandlers();
    // clearEditor leaves the editor disabled, with no question chosen and m_dirty false;
    // updatePaperButtons then disables what needs a paper, since no tree item is current yet.
    clearEditor();
    updatePaperButtons();
}

void TFrmBankManager::buildControls() {
    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->addWidget(split, 1);
    lblStatus = plainLabel(QString(), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    auto* status = new QHBoxLayout;
    status->addWidget(lblStatus, 1);
    pbImport = new QProgressBar(this);
    pbImport->setMinimumWidth(320);
    pbImport->setVisible(false);
    btnCancelImport = new QPushButton(QStringLiteral("取消"), this);
    btnCancelImport->setVisible(false);
    status->addWidget(pbImport);
    status->addWidget(btnCancelImport);
    root->addLayout(status);
    // The row keeps its height when the bar and its button come and go.
    lblStatus->setMinimumHeight(btnCancelImport->sizeHint().height());

    // Papers.
    auto* left = new QWidget(split);
    auto* l = new QVBoxLayout(left);
    l->setContentsMargins(0, 0, 0, 0);
    tvBank = new QTreeWidget(left);
    tvBank->setObjectName(QStringLiteral("tvBank"));
    tvBank->setColumnCount(2);
    tvBank->setHeaderLabels({QStringLiteral("科目 / 试卷"), QStringLiteral("类别")});
    tvBank->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tvBank->header()->setStretchLastSection(false);
    l->addWidget(tvBank, 1);
    auto* paperButtons = new QGridLayout;
    auto button = [this](const char* caption, QWidget* parent) {
        return new QPushButton(QString::fromUtf8(caption), parent);
    };
    btnRename = button("重命名…", left);
    btnToggleShow = button("隐藏", left);
    btnToggleReal = button("设为模拟", left);
    btnDeletePaper = button("删除试卷…", left);
    btnRemovePictures = button("移除本卷图片…", left);
    btnExport = button("导出文本…", left);
    btnImport = button("导入文本…", left);
    btnImport->setToolTip(QStringLiteral("文本文件（.txt）或 Word 文档（.docx）"));
    btnToGrid = button("送到采集窗口…", left);
    btnPrintPdf = button("导出PDF…", left);
    btnPrintPdf->setObjectName(QStringLiteral("btnPrintPdf"));
    QPushButton* all[] = {btnRename, btnToggleShow, btnToggleReal, btnDeletePaper, btnRemovePictures,
                          btnExport, btnImport,     btnToGrid,     btnPrintPdf};
    // Nine buttons in two columns: button i goes to row i/2 and column i%2, so btnPrintPdf (i 8)
    // sits alone in row 4, column 0.
    for (int i = 0; i < 9; ++i)
        paperButtons->addWidget(all[i], i / 2, i % 2);
    l->addLayout(paperButtons);
    buildBackups(left, l);

    // Questions of the chosen paper, and beside them how they were answered.
    tabQuestions = new QTabWidget(split);
    tabQuestions->setObjectName(QStringLiteral("tabQuestions"));
    twQuestions = new QTableWidget(0, 5, tabQuestions);
    twQuestions->setObjectName(QStringLiteral("twQuestions"));
    twQuestions->setHorizontalHeaderLabels({QStringLiteral("题型"), QStringLiteral("题干"),
                                            QStringLiteral("答案"), QStringLiteral("分值"),
                                            QStringLiteral("图片")});
    twQuestions->setSelectionBehavior(QAbstractItemView::SelectRows);
    twQuestions->setSelectionMode(QAbstractItemView::SingleSelection);
    twQuestions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The text takes what the short columns leave.
    QHeaderView* h = twQuestions->horizontalHeader();
    for (int c : {0, 2, 3})
        h->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    h->setSectionResizeMode(1, QHeaderView::Stretch);
    h->setSectionResizeMode(4, QHeaderView::Interactive);
    h->setStretchLastSection(false);
    h->resizeSection(4, 90);
    twQuestions->setWordWrap(false);
    tabQuestions->addTab(twQuestions, QStringLiteral("试题"));
    buildItemStats(tabQuestions);

    // The chosen question.
    gbQuestion = new QGroupBox(QStringLiteral("题目"), split);
    auto* f = new QFormLayout(gbQuestion);
    edTopic = textBox(gbQuestion, 4);
    f->addRow(QStringLiteral("题干"), edTopic);
    // Option editors A to E; showQuestion fills each one from the question's options, and
    // SaveQuestion writes all five back.
    for (int i = 0; i < 5; ++i) {
        edOption[i] = textBox(gbQuestion, 2);
        f->addRow(QString(QChar('A' + i)) + QLatin1Char('.'), edOption[i]);
    }
    edAnswer = new QLineEdit(gbQuestion);
    edAnswer->setPlaceholderText(QStringLiteral("字母 A–E，单选一个"));
    edScore = new QLineEdit(gbQuestion);
    auto* row = new QHBoxLayout;
    row->addWidget(edAnswer);
    row->addWidget(plainLabel(QStringLiteral("分值"), gbQuestion));
    row->addWidget(edScore);
    f->addRow(QStringLiteral("答案"), row);
    edAnalysis = textBox(gbQuestion, 3);
    f->addRow(QStringLiteral("解析"), edAnalysis);
    edPicName = new QLineEdit(gbQuestion);
    f->addRow(QStringLiteral("图片名称"), edPicName);
    // Shown only for case questions: showQuestion sets its visibility from the kind, and
    // clearEditor hides it.
    gbCase = new QGroupBox(QStringLiteral("案例材料"), gbQuestion);
    auto* c = new QVBoxLayout(gbCase);
    lblCaseShared = plainLabel(QString(), gbCase);
    lblCaseShared->setWordWrap(true);
    edCaseArticle = textBox(gbCase, 4);
    edCasePicName = new QLineEdit(gbCase);
    auto* casePic = new QHBoxLayout;
    casePic->addWidget(plainLabel(QStringLiteral("材料图片名称"), gbCase));
    casePic->addWidget(edCasePicName, 1);
    c->addWidget(lblCaseShared);
    c->addWidget(edCaseArticle, 1);
    c->addLayout(casePic);
    f->addRow(gbCase);
    auto* qb = new QHBoxLayout;
    btnSaveQuestion = button("保存本题", gbQuestion);
    btnDeleteQuestion = button("删除本题…", gbQuestion);
    btnShowPicture = button("查看图片", gbQuestion);
    btnReplacePicture = button("替换图片…", gbQuestion);
    for (QPushButton* b : {btnSaveQuestion, btnDeleteQuestion, btnShowPicture, btnReplacePicture})
        qb->addWidget(b);
    f->addRow(qb);
    lblPicture = plainLabel(QString(), gbQuestion);
    lblPicture->setObjectName(QStringLiteral("lblPicture"));
    lblPicture->setAlignment(Qt::AlignCenter);
    lblPicture->setMinimumHeight(120);
    // With the horizontal policy Ignored, a wide pixmap does not push the pane wider; ShowPicture
    // scales pictures to this label's size.
    lblPicture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    f->addRow(lblPicture);

    split->addWidget(left);
    split->addWidget(tabQuestions);
    split->addWidget(gbQuestion);
    // Starting widths of the three panes: papers, questions, editor.
    split->setSizes({250, 470, 460});
}

// Runs a handler and turns the errors of the bank and the file readers into messages: a refusal or
// parse error in a box, a cancelled import in the status line, and a database error in a box
// followed by a tree rebuild, so the tree shows what was really stored. Other exceptions go on to
// Guarded.
template <typename F> void TFrmBankManager::act(F&& action) {
    Guarded([&] {
        try {
            action();
        } catch (const BankEditor::Refused& e) {
            refuse(e.message());
        } catch (const PaperText::ParseError& e) {
            refuse(QStringLiteral("文件格式有误，未导入。\n") + QString::fromStdString(e.what()));
        } catch (const ImportProgress::Stopped&) {
            report(QStringLiteral("已取消导入，题库保持原样"));
        } catch (const ESqliteException& e) {
            refuse(QStringLiteral("操作未完成，题库保持原样。\n原因：") + BankErrors::Reason(e));
            RefreshTree();
        }
    });
}

void TFrmBankManager::connectHandlers() {
    // Each button's handler runs through act, so a refusal it throws ends as a message.
    auto on = [this](QPushButton* b, void (TFrmBankManager::*handler)()) {
        connect(b, &QPushButton::clicked, this,
                [this, handler] { act([this, handler] { (this->*handler)(); }); });
    };
    on(btnRename, &TFrmBankManager::RenamePaper);
    on(btnToggleShow, &TFrmBankManager::TogglePaperShown);
    on(btnToggleReal, &TFrmBankManager::TogglePaperReal);
    on(btnDeletePaper, &TFrmBankManager::DeletePaper);
    on(btnRemovePictures, &TFrmBankManager::RemovePaperPictures);
    on(btnExport, &TFrmBankManager::ExportPaper);
    on(btnImport, &TFrmBankManager::ImportPaper);
    connect(btnPrintPdf, &QPushButton::clicked, this,
            [this] { Guarded([this] { TFrmExportPdf::Open(this, qMax(1, CurrentSubject())); }); });
    on(btnToGrid, &TFrmBankManager::SendToCollectGrid);
    on(btnSaveQuestion, &TFrmBankManager::SaveQuestion);
    on(btnDeleteQuestion, &TFrmBankManager::DeleteQuestion);
    on(btnShowPicture, &TFrmBankManager::ShowPicture);
    on(btnReplacePicture, &TFrmBankManager::ReplacePicture);
    on(btnRestore, &TFrmBankManager::RestoreBackup);
    connect(btnCancelImport, &QPushButton::clicked, this, &TFrmBankManager::CancelImport);
    connect(tvBank, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem*, QTreeWidgetItem* previous) {
                act([this, previous] {
                    // When the author keeps unsaved edits, the previous item is put back with the
                    // tree's signals blocked, so this handler does not run again. During
                    // RefreshTree, m_refreshing skips the question, since the rebuild follows a
                    // stored change.
                    if (!m_refreshing && previous && !leaveQuestion()) {
                        const QSignalBlocker block(tvBank);
                        tvBank->setCurrentItem(previous);
                        return;
                    }
                    updatePaperButtons();
                    loadQuestions();
                });
            });
    connect(twQuestions, &QTableWidget::currentCellChanged, this, [this](int row) {
        act([this, row] {
            // Only the new row of currentCellChanged is taken, so a move to another column of the
            // same row asks nothing; a refused move puts the cursor back on m_row, column 0.
            if (row != m_row && !leaveQuestion()) {
                const QSignalBlocker block(twQuestions);
                twQuestions->setCurrentCell(m_row, 0);
                return;
            }
            SelectQuestion(row);
        });
    });
    // Only the author's typing makes the editor differ from the bank.
    auto edited = [this] {
        // m_loading is set while showQuestion and clearEditor fill the editors, so their own
        // setText calls are no edits; with no question chosen (m_row -1), nothing becomes dirty.
        if (!m_loading && m_row >= 0)
            m_dirty = true;
    };
    for (QPlainTextEdit* e : {edTopic, edAnalysis, edCaseArticle})
        connect(e, &QPlainTextEdit::textChanged, this, edited);
    for (QPlainTextEdit* e : edOption)
        connect(e, &QPlainTextEdit::textChanged, this, edited);
    for (QLineEdit* e : {edAnswer, edScore, edPicName, edCasePicName})
        connect(e, &QLineEdit::textChanged, this, edited);
}

void TFrmBankManager::closeEvent(QCloseEvent* event) {
    bool leave = true;
    Guarded([&] { leave = leaveQuestion(); });
    // An author who keeps unsaved edits keeps the window open; otherwise a running job is asked to
    // stop, and the destructor waits for it.
    if (leave) {
        // What goes on in a window nobody sees would surprise its author later.
        CancelImport();
        event->accept();
    } else {
        event->ignore();
    }
}

// True when nothing is unsaved or the author agrees to drop it; m_dirty is cleared then, so the
// next change of row does not ask again. m_row + 1 is the number the table shows.
bool TFrmBankManager::leaveQuestion() {
    if (!m_dirty)
        return true;
    if (!Dialogs::ConfirmYesNo(QStringLiteral("未保存的修改"),
                               QStringLiteral("第 %1 题的修改还没有保存。放弃这些修改？").arg(m_row + 1)))
        return false;
    m_dirty = false;
    return true;
}

int TFrmBankManager::CurrentSubject() const {
    const QTreeWidgetItem* it = tvBank->currentItem();
    // 0 with nothing chosen; subject and paper rows both give their subject.
    return it ? it->data(0, kSubjectRole).toInt() : 0;
}

qint64 TFrmBankManager::CurrentPaper() const {
    const QTreeWidgetItem* it = tvBank->currentItem();
    // 0 with nothing chosen or with a subject row chosen.
    return it ? it->data(0, kPaperRole).toLongLong() : 0;
}

void TFrmBankManager::RefreshTree() {
    // The choice is read before the tree is cleared, so it can be found again in the new tree.
    const int subject = CurrentSubject();
    const qint64 paper = CurrentPaper();
    // A refresh follows a stored change: the tree is rebuilt whatever the editor holds.
    m_refreshing = true;
    const auto done = qScopeGuard([this] { m_refreshing = false; });
    {
        const QSignalBlocker block(tvBank);
        tvBank->clear();
        // Subjects 1 to 4, each a top row with its papers as children.
        for (int s = 1; s <= 4; ++s) {
            auto* top = new QTreeWidgetItem(tvBank, {BankSchema::SubjectName(s)});
            top->setData(0, kSubjectRole, s);
            for (const BankEditor::PaperInfo& p : BankEditor::Papers(s)) {
                // This text is read back: updatePaperButtons and the two toggles test whether it
                // starts with "真题" and contains "隐藏", so the wording here and there must agree.
                QString kind = p.isReal ? QStringLiteral("真题") : QStringLiteral("模拟");
                if (!p.isShow)
                    kind += QStringLiteral(" · 隐藏");
                auto* it = new QTreeWidgetItem(top, {p.title, kind});
                it->setData(0, kSubjectRole, s);
                it->setData(0, kPaperRole, p.id);
                // Hidden papers are drawn in the palette's disabled text colour in both columns.
                if (!p.isShow)
                    for (int c = 0; c < 2; ++c)
                        it->setForeground(c, palette().brush(QPalette::Disabled, QPalette::Text));
            }
        }
        tvBank->expandAll();
    }
    tvBank->resizeColumnToContents(1);
    // SelectPaper falls back to the subject row when the paper is gone; with no subject chosen
    // before, loadQuestions empties the table, since no paper is current.
    if (subject)
        SelectPaper(subject, paper);
    else
        loadQuestions();
    updatePaperButtons();
}

void TFrmBankManager::SelectPaper(int subject, qint64 paperId) {
    for (int i = 0; i < tvBank->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tvBank->topLevelItem(i);
        if (top->data(0, kSubjectRole).toInt() != subject)
            continue;
        // With no child of that id (paper 0, or a paper just deleted), the subject row itself is
        // chosen.
        QTreeWidgetItem* target = top;
        for (int c = 0; c < top->childCount(); ++c)
            if (top->child(c)->data(0, kPaperRole).toLongLong() == paperId)
                target = top->child(c);
        // When the target is already current, no currentItemChanged arrives, so the questions are
        // read here directly.
        if (tvBank->currentItem() == target)
            loadQuestions();
        else
            tvBank->setCurrentItem(target);
        return;
    }
}

void TFrmBankManager::updatePaperButtons() {
    const bool paper = CurrentPaper() != 0;
    const bool free = !isImporting(); // an import holds the bank until it is stored or stopped
    for (QPushButton* b : {btnRename, btnToggleShow, btnToggleReal, btnDeletePaper, btnRemovePictures})
        b->setEnabled(paper && free);
    // Export only reads the bank, so it stays enabled during an import; the buttons that change
    // the bank wait until it ends.
    btnExport->setEnabled(paper);
    btnImport->setEnabled(CurrentSubject() != 0 && free);
    btnToGrid->setEnabled(free);
    // The captions follow the kind column: a hidden paper offers 显示, and a real paper offers 设为模拟.
    if (const QTreeWidgetItem* it = tvBank->currentItem(); paper && it) {
        const QString kind = it->text(1);
        btnToggleShow->setText(kind.contains(QStringLiteral("隐藏")) ? QStringLiteral("显示")
                                                                     : QStringLiteral("隐藏"));
        btnToggleReal->setText(kind.startsWith(QStringLiteral("真题")) ? QStringLiteral("设为模拟")
                                                                       : QStringLiteral("设为真题"));
    }
}

void TFrmBankManager::loadQuestions() {
    // The shown question is remembered by table and id, not by row, so it is found again after
    // rows move: id 42 at row 3 is row 2 once an earlier question is deleted.
    const int keepRow = m_row;
    const qint64 keepId = keepRow >= 0 && keepRow < m_questions.size() ? m_questions[keepRow].id : 0;
    const QString keepTable = keepId ? m_questions[keepRow].table : QString();
    m_questions.clear();
    if (CurrentPaper())
        m_questions = BankEditor::Questions(CurrentSubject(), CurrentPaper());
    const QSignalBlocker block(twQuestions);
    // A paper of tens of thousands of questions: the old rows go at once, the
    // new ones are drawn once when all are in, and the row numbers are the
    // table's own (the header counts from 1).
    twQuestions->setUpdatesEnabled(false);
    twQuestions->setRowCount(0);
    twQuestions->setRowCount(int(m_questions.size()));
    int select = -1;
    for (int r = 0; r < m_questions.size(); ++r) {
        const BankEditor::QuestionInfo& q = m_questions[r];
        const QString& pic = q.kind == QuestionKind::Case ? q.casePicName : q.picName;
        twQuestions->setItem(r, 0, new QTableWidgetItem(kindName(q.kind)));
        twQuestions->setItem(r, 1, new QTableWidgetItem(oneLine(q.topic)));
        twQuestions->setItem(r, 2, new QTableWidgetItem(q.answer));
        twQuestions->setItem(r, 3, new QTableWidgetItem(q.score));
        twQuestions->setItem(r, 4, new QTableWidgetItem(pic));
        if (q.id == keepId && q.table == keepTable)
            select = r;
    }
    twQuestions->setUpdatesEnabled(true);
    // A row of -1 clears the table's current cell; the table's signals are blocked, so no
    // leaveQuestion check runs here.
    twQuestions->setCurrentCell(select, 0);
    // Reset so that m_row is set only by SelectQuestion, from a row of the new list.
    m_row = -1;
    if (select >= 0)
        SelectQuestion(select);
    else
        clearEditor();
    // The paper's title and question count, or nothing when a subject row or no row is chosen.
    lblStatus->setText(
        CurrentPaper()
            ? QStringLiteral("%1：%2 道题").arg(tvBank->currentItem()->text(0)).arg(m_questions.size())
            : QString());
    // Read from the log only while shown: choosing a paper stays as quick as before.
    if (tabQuestions->currentIndex() == 1)
        ShowItemStats();
    else
        twItemStats->setRowCount(0);
}

void TFrmBankManager::clearEditor() {
    m_loading = true;
    // The guard clears m_loading and m_dirty as the function returns, so the clears below never
    // count as edits.
    const auto done = qScopeGuard([this] {
        m_loading = false;
        m_dirty = false;
    });
    m_row = -1;
    // A disabled group means no question is chosen; showQuestion enables it again.
    gbQuestion->setEnabled(false);
    for (QPlainTextEdit* e : {edTopic, edAnalysis, edCaseArticle})
        e->clear();
    for (QPlainTextEdit* e : edOption)
        e->clear();
    for (QLineEdit* e : {edAnswer, edScore, edPicName, edCasePicName})
        e->clear();
    lblCaseShared->clear();
    gbCase->setVisible(false);
    lblPicture->clear();
}

void TFrmBankManager::SelectQuestion(int row) {
    // Any row outside the list, -1 included, empties the editor.
    if (row < 0 || row >= m_questions.size()) {
        clearEditor();
        return;
    }
    // The cursor is moved with signals blocked, so the currentCellChanged handler and its
    // leaveQuestion check do not run for a move the code makes.
    if (twQuestions->currentRow() != row) {
        const QSignalBlocker block(twQuestions);
        twQuestions->setCurrentCell(row, 0);
    }
    m_row = row;
    showQuestion();
}

void TFrmBankManager::showQuestion() {
    m_loading = true;
    const auto done = qScopeGuard([this] {
        m_loading = false;
        m_dirty = false;
    });
    // SelectQuestion sets m_row to a row inside m_questions before calling this.
    const BankEditor::QuestionInfo& q = m_questions[m_row];
    gbQuestion->setEnabled(true);
    gbQuestion->setTitle(QStringLiteral("第 %1 题（%2）").arg(m_row + 1).arg(kindName(q.kind)));
    edTopic->setPlainText(q.topic);
    // value(i) gives an empty text for a question with fewer than five options.
    for (int i = 0; i < 5; ++i)
        edOption[i]->setPlainText(q.options.value(i));
    edAnswer->setText(q.answer);
    edScore->setText(q.score);
    edAnalysis->setPlainText(q.analysis);
    edPicName->setText(q.picName);
    // A case question's picture belongs to the material and is edited in edCasePicName, so its own
    // picture name is locked.
    edPicName->setEnabled(q.kind != QuestionKind::Case);
    gbCase->setVisible(q.kind == QuestionKind::Case);
    if (q.kind == QuestionKind::Case) {
        edCaseArticle->setPlainText(q.caseArticle);
        edCasePicName->setText(q.casePicName);
        // With more than one sub-question on the material, the label warns that an edit shows in
        // all of them.
        lblCaseShared->setText(
            q.caseItems > 1
                ? QStringLiteral("这段材料由本案例的 %1 道小题共用：修改后每道小题都显示新的材料。")
                      .arg(q.caseItems)
                : QStringLiteral("这段材料只属于这一道小题。"));
    }
    lblPicture->clear();
}

QString TFrmBankManager::currentPictureName() const {
    if (m_row < 0)
        return QString();
    // Case questions take the material's picture name, others their own, both read from the editor
    // as typed rather than as stored.
    return (m_questions[m_row].kind == QuestionKind::Case ? edCasePicName : edPicName)->text().trimmed();
}

void TFrmBankManager::report(const QString& text) {
    lblStatus->setText(text);
}

// The status line gets a one-line cut of the text, and the box shows the text whole.
void TFrmBankManager::refuse(const QString& text) {
    lblStatus->setText(oneLine(text));
    Dialogs::MessageBox(kCaption, text, Dialogs::Icon::Warning);
}

void TFrmBankManager::RenamePaper() {
    const QString old = tvBank->currentItem()->text(0);
    const QString title =
        Dialogs::InputBox(QStringLiteral("重命名试卷"), QStringLiteral("新的试卷名称："), old);
    // A title equal to the old one after trimming stores nothing.
    if (title.trimmed() == old)
        return;
    BankEditor::RenamePaper(CurrentSubject(), CurrentPaper(), title);
    emit bankChanged();
    RefreshTree();
    report(QStringLiteral("已改名为：") + title.trimmed());
}

void TFrmBankManager::TogglePaperShown() {
    const bool hidden = tvBank->currentItem()->text(1).contains(QStringLiteral("隐藏"));
    // The third argument is the new shown state: a paper marked 隐藏 becomes shown, and any other
    // becomes hidden.
    BankEditor::SetPaperShown(CurrentSubject(), CurrentPaper(), hidden);
    emit bankChanged();
    RefreshTree();
    report(hidden ? QStringLiteral("试卷已显示在试卷列表中")
                  : QStringLiteral("试卷已隐藏，不再显示在试卷列表中"));
}

void TFrmBankManager::TogglePaperReal() {
    // A paper whose kind starts with 真题 becomes a mock paper; any other becomes real.
    const bool real = !tvBank->currentItem()->text(1).startsWith(QStringLiteral("真题"));
    BankEditor::SetPaperReal(CurrentSubject(), CurrentPaper(), real);
    emit bankChanged();
    RefreshTree();
    report(real ? QStringLiteral("试卷已设为真题") : QStringLiteral("试卷已设为模拟"));
}

void TFrmBankManager::DeletePaper() {
    const int subject = CurrentSubject();
    const qint64 paper = CurrentPaper();
    const QString title = tvBank->currentItem()->text(0);
    // Counted before the confirmation, so the question can say how many questions go.
    const int n = BankEditor::QuestionCount(subject, paper);
    if (!Dialogs::ConfirmYesNo(
            QStringLiteral("删除试卷"),
            QStringLiteral("删除试卷“%1”和它的 %2 道题目（以及不再使用的案例材料）？\n删除前会自动备份题库，"
                           "可在下方“备份”中恢复。")
                .arg(title, QString::number(n))))
        return;
    // If the backup fails, it throws, and the paper is not deleted.
    backUpBefore(QStringLiteral("删除试卷“%1”").arg(title));
    const int removed = BankEditor::DeletePaper(subject, paper);
    emit bankChanged();
    // The subject row is made current before the rebuild, so the refresh does not look for the
    // paper that is gone.
    SelectPaper(subject, 0);
    RefreshTree();
    report(QStringLiteral("已删除试卷“%1”和 %2 道题目").arg(title, QString::number(removed)));
}

void TFrmBankManager::RemovePaperPictures() {
    if (!Dialogs::ConfirmYesNo(
            QStringLiteral("移除图片"),
            QStringLiteral("去掉本卷所有题目和案例材料的图片，并删除题库中不再使用的这些图片？")))
        return;
    backUpBefore(QStringLiteral("移除试卷“%1”的图片").arg(tvBank->currentItem()->text(0)));
    const int n = BankEditor::RemovePaperPictures(CurrentSubject(), CurrentPaper());
    emit bankChanged();
    loadQuestions();
    report(QStringLiteral("已去掉 %1 处图片").arg(n));
}

void TFrmBankManager::ExportPaper() {
    const PaperText::Paper paper = BankEditor::LoadPaper(CurrentSubject(), CurrentPaper());
    QString suggested = paper.title;
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    // Characters no file name may hold become "_": "2020/卷一" is suggested as "2020_卷一".
    suggested.replace(unsafe, QStringLiteral("_"));
    // Direction overrides would make the name read differently from what it is.
    suggested.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    const QString path = Dialogs::SaveFileName(QStringLiteral("导出试卷"), QStringLiteral("文本文件 (*.txt)"),
                                               suggested + QStringLiteral(".txt"));
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    // The count written and the flush are checked before the commit: a write the
    // disk cuts short is no error to the file, and a failure of the last buffered
    // write would not stop the commit from putting a cut file in the target's place.
    const QByteArray bytes = PaperText::Write(paper).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        file.error() != QFileDevice::NoError || !file.commit()) {
        // The reason is read before cancelWriting, which discards the unfinished file.
        const QString why = file.errorString();
        file.cancelWriting();
        throw BankEditor::Refused(QStringLiteral("无法写入文件“%1”：%2").arg(path, why));
    }
    report(QStringLiteral("已导出 %1 道题到：%2").arg(paper.questions.size()).arg(path));
}

void TFrmBankManager::readPaperFile(const QString& caption,
                                    std::function<void(const PaperFile::Read&)> next) {
    const QString path = Dialogs::OpenFileName(caption, PaperFile::filter());
    if (path.isEmpty())
        return;
    // Filled on the worker thread and handed on by the finished handler; false marks a reading
    // job, so a cancel while reading drops what was read.
    auto file = std::make_shared<PaperFile::Read>();
    runInBackground(
        QStringLiteral("正在读取：%1").arg(QFileInfo(path).fileName()), false,
        [path, file](const ImportProgress::Report& report) { *file = PaperFile::read(path, report); },
        [file, next] { next(*file); });
}

void TFrmBankManager::runInBackground(const QString& stage, bool stores, Work work, std::function<void()> next) {
    // One job at a time: a second read or import is refused until the first is stored or stopped.
    if (isImporting())
        throw BankEditor::Refused(QStringLiteral("上一个导入还没有结束"));
    m_stage = stage;
    m_stop = false;
    m_done = 0;
    m_total = 0;
    auto failure = std::make_shared<std::exception_ptr>();
    // Called by the work on its thread: it records the counts for showProgress and returns false
    // once a stop is asked for, so the work stops at its next report.
    const ImportProgress::Report report = [this](qint64 done, qint64 total) {
        m_total = total;
        m_done = done;
        return !m_stop;
    };
    // Nothing the work throws may leave its thread: it is carried back here.
    m_job = QThread::create([work, report, failure] {
        try {
            work(report);
        } catch (...) {
            *failure = std::current_exception();
        }
    });
    // With this window as the context, the handler runs on the window's thread. m_job is cleared
    // and the buttons released before next runs, since next may start another job.
    connect(m_job, &QThread::finished, this, [this, stores, failure, next] {
        m_job->deleteLater();
        m_job = nullptr;
        // exchange reads the stop request and resets it in one step, ready for the next job.
        const bool stopped = m_stop.exchange(false);
        setBusy(false);
        act([&] {
            // A failure from the work is thrown again here inside act, so it gets the same
            // messages as a handler's own errors.
            if (*failure)
                std::rethrow_exception(*failure);
            // A reading job asked to stop is reported as cancelled even if it finished. A storing
            // job's stop is reported only through what the work throws, and a store that completed
            // is shown as done.
            if (stopped && !stores)
                throw ImportProgress::Stopped();
            next();
        });
    });
    setBusy(true);
    m_job->start();
}

void TFrmBankManager::CancelImport() {
    // Only asks: the work stops at its next report, and the finished handler reports the result.
    if (!isImporting())
        return;
    m_stop = true;
    btnCancelImport->setEnabled(false);
    m_stage = QStringLiteral("正在取消");
    showProgress();
}

void TFrmBankManager::setBusy(bool busy) {
    pbImport->setVisible(busy);
    btnCancelImport->setVisible(busy);
    btnCancelImport->setEnabled(busy);
    for (QPushButton* b : {btnSaveQuestion, btnDeleteQuestion, btnReplacePicture})
        b->setEnabled(!busy);
    // Restore follows the rule of buildBackups and RefreshBackups: a chosen backup and no job.
    btnRestore->setEnabled(!busy && lstBackups->currentRow() >= 0);
    updatePaperButtons();
    if (busy) {
        showProgress();
        m_progressTimer->start();
    } else {
        m_progressTimer->stop();
        lblStatus->clear(); // what the job did is said by what comes next
    }
}

void TFrmBankManager::showProgress() {
    // The counts are copied once, so the bar's range and value agree within one tick.
    const qint64 total = m_total, done = m_done;
    // Before the first report (the file is being read whole) the bar only says it is busy.
    pbImport->setRange(0, total > 0 ? 1000 : 0);
    // Shown per thousand: 3 done of 7 gives 3 * 1000 / 7 = 428, computed in 64 bits.
    if (total > 0)
        pbImport->setValue(int(done * 1000 / total));
    pbImport->setFormat(m_stage + QStringLiteral("  %p%"));
    lblStatus->setText(m_stage + QStringLiteral("…"));
}

TFrmBankManager::~TFrmBankManager() {
    // The finished handler is cut off first, so it never runs on a window being destroyed; the
    // thread is waited for and deleted here, since its deleteLater is never reached.
    if (m_job) {
        m_stop = true;
        m_job->disconnect(this);
        m_job->wait();
        delete m_job;
    }
}

void TFrmBankManager::SendToCollectGrid() {
    // With no receiver connected to rowsSent, no window would take the rows read from the file.
    if (!isSignalConnected(QMetaMethod::fromSignal(&TFrmBankManager::rowsSent)))
        throw BankEditor::Refused(QStringLiteral("采集窗口不可用"));
    readPaperFile(QStringLiteral("送到采集窗口"), [this](const PaperFile::Read& file) { sendRead(file); });
}

void TFrmBankManager::sendRead(const PaperFile::Read& file) {
    const PaperText::Paper& paper = file.paper;
    const QVector<QStringList> rows = PaperText::GridRows(paper);
    int count[4] = {0, 0, 0, 0}; // by kind, from 1
    for (const PaperText::Question& q : paper.questions)
        ++count[int(q.kind) + 1];
    emit rowsSent(rows, count[1], count[2], count[3]);
    // 10 single, 5 multiple and 3 case questions give multiBegin 11 and caseBegin 16, so the
    // ranges are 1-10, 11-15 and 16-18.
    const int multiBegin = count[1] + 1, caseBegin = multiBegin + count[2];
    QString done =
        QStringLiteral(
            "已把 %1 道题放入采集窗口的表格：单选 1-%2，多选 %3-%4，案例 %5-%6（保存范围已填好）。\n"
            "在采集窗口选择科目和试卷后，用“单选”“多选”“案例”按钮保存。\n"
            "注意：这样保存时分值按单选 1 分、其他 2 分，单选和多选题的图片名称不会保存；"
            "要保留它们请用“导入文本…”。（%7）")
            .arg(rows.size())
            .arg(count[1])
            .arg(multiBegin)
            .arg(caseBegin - 1)
            .arg(caseBegin)
            .arg(caseBegin + count[3] - 1)
            .arg(file.source);
    // Pictures from a Word document are read with the paper but are not part of the grid rows.
    if (!file.pictures.isEmpty())
        done += QStringLiteral("\nWord 文档中的 %1 张图片不会送到采集窗口。").arg(file.pictures.size());
    report(oneLine(done));
    Dialogs::MessageBox(kCaption, done, Dialogs::Icon::Information);
}

void TFrmBankManager::ImportPaper() {
    // The paper goes to the subject chosen now, whatever is chosen while the file is read.
    const int subject = CurrentSubject();
    readPaperFile(QStringLiteral("导入试卷"),
                  [this, subject](const PaperFile::Read& file) { importRead(subject, file); });
}

void TFrmBankManager::importRead(int subject, const PaperFile::Read& file) {
    const PaperText::Paper& paper = file.paper;
    const QString subjectName = BankSchema::SubjectName(subject);
    const QString title =
        Dialogs::InputBox(QStringLiteral("导入试卷"),
                          QStringLiteral("导入为“%1”的新试卷，试卷名称：").arg(subjectName), paper.title)
            .trimmed();
    // A title in use is said now, not after the author has confirmed the import.
    const QString stored = title.isEmpty() ? paper.title : title;
    for (const BankEditor::PaperInfo& p : BankEditor::Papers(subject))
        if (p.title == stored)
            throw BankEditor::Refused(QStringLiteral("本科目已有名为“%1”的试卷").arg(stored));
    if (!Dialogs::ConfirmYesNo(QStringLiteral("导入试卷"),
                               file.source + QLatin1Char('\n') + BankEditor::Summary(paper) +
                                   QStringLiteral("\n\n导入为“%1”的新试卷“%2”？").arg(subjectName, stored)))
        return;
    // The backup comes before the job; if it fails, nothing is written to the bank.
    backUpBefore(QStringLiteral("导入试卷“%1”").arg(stored));
    auto result = std::make_shared<BankEditor::ImportResult>();
    runInBackground(
        QStringLiteral("正在写入题库：%1").arg(stored), true,
        [subject, file, title, result](const ImportProgress::Report& report) {
            *result = BankEditor::ImportPaper(subject, file.paper, title, file.pictures, report);
        },
        [this, subject, title, result] {
            const BankEditor::ImportResult& r = *result;
            emit bankChanged();
            RefreshTree();
            // The new paper is chosen by the id the import returns, so its questions show at once.
            SelectPaper(subject, r.paperId);
            QString done = QStringLiteral("已导入试卷“%1”：%2 道题").arg(title, QString::number(r.questions));
            if (r.picturesStored > 0)
                done += QStringLiteral("，文档中的图片 %1 张").arg(r.picturesStored);
            if (!r.picturesMissing.isEmpty())
                done += QStringLiteral("；题库中还没有这些图片：%1（可用“替换图片”或采集窗口的“保存图片”导入）")
                            .arg(r.picturesMissing.join(QStringLiteral("、")));
            report(done);
            // Only missing pictures bring a box; otherwise the status line alone reports the
            // import.
            if (!r.picturesMissing.isEmpty())
                Dialogs::MessageBox(kCaption, done, Dialogs::Icon::Information);
        });
}

void TFrmBankManager::SaveQuestion() {
    if (m_row < 0)
        return;
    // Starts from the stored question, so its id, table, kind and counts stay, and only the
    // editor's fields are laid over it.
    BankEditor::QuestionInfo q = m_questions[m_row];
    q.topic = edTopic->toPlainText();
    for (int i = 0; i < 5; ++i)
        q.options[i] = edOption[i]->toPlainText();
    q.answer = edAnswer->text();
    q.score = edScore->text();
    q.analysis = edAnalysis->toPlainText();
    q.picName = edPicName->text();
    q.caseArticle = edCaseArticle->toPlainText();
    q.casePicName = edCasePicName->text();
    // The doubts do not stop the save; they are listed after it.
    const QStringList doubts = BankEditor::SaveQuestion(CurrentSubject(), q);
    emit bankChanged();
    const int row = m_row;
    // The reload finds the row again by table and id, and SelectQuestion then shows the stored
    // text, which clears m_dirty.
    loadQuestions();
    SelectQuestion(row);
    report(QStringLiteral("第 %1 题已保存").arg(row + 1));
    if (!doubts.isEmpty())
        Dialogs::MessageBox(kCaption,
                            QStringLiteral("第 %1 题已保存，以下各处可能有误：\n").arg(row + 1) +
                                doubts.join(QLatin1Char('\n')),
                            Dialogs::Icon::Warning);
}

void TFrmBankManager::DeleteQuestion() {
    if (m_row < 0)
        return;
    const BankEditor::QuestionInfo q = m_questions[m_row];
    QString text =
        QStringLiteral("删除第 %1 题（%2）？删除后无法恢复。").arg(m_row + 1).arg(kindName(q.kind));
    // caseItems 1 means this is the material's only sub-question.
    if (q.kind == QuestionKind::Case && q.caseItems == 1)
        text += QStringLiteral("\n这是本案例的最后一道小题，案例材料也会删除。");
    if (!Dialogs::ConfirmYesNo(QStringLiteral("删除题目"), text))
        return;
    BankEditor::DeleteQuestion(CurrentSubject(), q.table, q.id);
    emit bankChanged();
    const int row = m_row;
    // Cleared so that loadQuestions does not look for the deleted question as the row to keep.
    m_row = -1;
    loadQuestions();
    // Deleting row 9 of 10 moves to the new last row, 8; deleting the only question gives -1,
    // which empties the editor.
    SelectQuestion(qMin(row, int(m_questions.size()) - 1));
    report(QStringLiteral("已删除一道题，本卷还有 %1 道题").arg(m_questions.size()));
}

void TFrmBankManager::ShowPicture() {
    const QString name = currentPictureName();
    if (name.isEmpty())
        throw BankEditor::Refused(QStringLiteral("这道题没有图片名称"));
    // A name with no picture in the bank, or bytes that are no image, give a null image and a note
    // in the label rather than a refusal.
    const QImage image = QImage::fromData(BankEditor::Picture(name));
    if (image.isNull()) {
        lblPicture->setText(QStringLiteral("题库中没有图片“%1”").arg(name));
        return;
    }
    // Scaled to the label's current inner size, keeping the picture's proportions.
    lblPicture->setPixmap(QPixmap::fromImage(image).scaled(lblPicture->contentsRect().size(),
                                                           Qt::KeepAspectRatio, Qt::SmoothTransformation));
    report(QStringLiteral("图片“%1”：%2×%3").arg(name, QString::number(image.width()), QString::number(image.height())));
}

void TFrmBankManager::ReplacePicture() {
    if (m_row < 0)
        return;
    const QString path = Dialogs::OpenFileName(QStringLiteral("选择图片"),
                                               QStringLiteral("JPEG 图片 (*.jpg *.jpeg);;所有文件 (*)"));
    if (path.isEmpty())
        return;
    // A file that cannot be opened changes nothing; the bytes are read whole only after a name is
    // settled.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BankEditor::Refused(QStringLiteral("无法读取文件“%1”：%2").arg(path, file.errorString()));
    QString name = currentPictureName();
    const bool named = !name.isEmpty();
    // Setting the name counts as the author's edit (m_loading is false), so leaving the question
    // asks about it until it is saved.
    if (!named) {
        // A question without a picture name takes the file's name; saving the question links it.
        name = QFileInfo(path).fileName();
        (m_questions[m_row].kind == QuestionKind::Case ? edCasePicName : edPicName)->setText(name);
    }
    // The bytes are stored under the name at once, taking the place of any picture of that name.
    BankEditor::ReplacePicture(name, file.readAll());
    emit bankChanged();
    ShowPicture();
    report(named ? QStringLiteral("图片“%1”已替换").arg(name)
                 : QStringLiteral("图片已存为“%1”，请“保存本题”让这道题使用它").arg(name));
}

// Creation, layout, cell drawing, resize and the context menu of the collection window.
#include "authoring/CollectDataFrm.h"
#include "widgets/EscapeCloses.h"

#include "bank/Vocabulary.h"
#include "authoring/CollectRules.h"
#include "authoring/PageMemo.h"
#include "widgets/Dialogs.h"
#include "widgets/Fonts.h"
#include "widgets/FormFrame.h"
#include "widgets/StringGrid.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {
// Bolds a copy of the button's own font, so that its other font settings stay as they are.
QPushButton* boldButton(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
}

// A range box: the numbers 1 to 100, each followed by a tab, and typed text.
QComboBox* rangeBox(const QString& value, QWidget* parent) {
    // The list entries carry a trailing tab, and NoInsert keeps typed text out of the list. Index
    // -1 followed by setEditText shows the given value with no entry selected: rangeBox("40")
    // shows "40" while the "40\t" entry stays unselected.
    auto* cb = new QComboBox(parent);
    cb->setEditable(true);
    cb->setInsertPolicy(QComboBox::NoInsert);
    for (int n = 1; n <= 100; ++n)
        cb->addItem(QString::number(n) + QLatin1Char('\t'));
    cb->setCurrentIndex(-1);
    cb->setEditText(value);
    cb->setMinimumWidth(56);
    return cb;
}

// Handlers run from signals: an error they raise ends the action in the
// program's default error box without unwinding through the toolkit's frames.
template <typename F> auto guarded(F f) {
    // The lambda holds its own copy of f. Only std::exception is caught; any other exception still
    // leaves the handler.
    return [f] {
        try {
            f();
        } catch (const std::exception& e) {
            Dialogs::ShowError(e);
        }
    };
}
} // namespace

// Controls are built first, then FormCreate fills the header row and the paper list, which need
// those controls, and the handlers are connected last. Values set while the window is being
// filled, such as cbKmSave's index, therefore do not run handlers.
TFrmCollectData::TFrmCollectData(QWidget* parent) : QWidget(parent) {
    EscapeCloses::Install(this);
    setObjectName(QStringLiteral("FrmCollectData"));
    setWindowTitle(QStringLiteral("试题采集模块"));
    setFont(TahomaFont(11));
    // The size the window takes when it is restored from maximised.
    resize(932, 556);
    setWindowState(Qt::WindowMaximized);
    buildControls();
    FormCreate();
    connectHandlers();
}

TFrmCollectData::~TFrmCollectData() {
    // The grid's click handler reaches into the memo; silence it before the children go.
    sg->OnDrawCell = nullptr;
}

void TFrmCollectData::buildControls() {
    // The vertical space goes to the page box (stretch 1) and the grid (stretch 2); the middle row
    // and memLine keep their natural heights.
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);

    buildGetDataBox();
    root->addWidget(gbGetData, 1);

    auto* middle = new QHBoxLayout;
    buildCreateListBox();
    buildSaveDataBox();
    middle->addWidget(gbCreateList);
    middle->addWidget(gbSaveData, 1);
    root->addLayout(middle);

    memLine = new QPlainTextEdit(this);
    memLine->setObjectName(QStringLiteral("memLine"));
    memLine->setFixedHeight(144);
    memLine->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    root->addWidget(memLine);

    buildGrid();
    root->addWidget(sg, 2);

    popGo = new QMenu(this);
    popGo->setObjectName(QStringLiteral("popGo"));
    menuNLine = popGo->addAction(QStringLiteral("转到第 n 行"));
    menuFirstLine = popGo->addAction(QStringLiteral("转到第一行"));
    menuLastLine = popGo->addAction(QStringLiteral("转到最后一行"));
    NameControls({{gbGetData, "gbGetData"},         {lblMsgCaption, "lblMsgCaption"}, {btnPicFolder, "btnPicFolder"},
                  {btnImportPic, "btnImportPic"},   {btnSgAddRow, "btnSgAddRow"},     {btnClearE, "btnClearE"}, {btnImportSheet, "btnImportSheet"},
                  {btnCleanMemHtml, "btnCleanMemHtml"}, {btnHTML, "btnHTML"},       {gbCreateList, "gbCreateList"},
                  {cbKm, "cbKm"},                   {edBegin, "edBegin"},             {edEnd, "edEnd"},
                  {btnCreatePaper, "btnCreatePaper"}, {btnExamID, "btnExamID"},     {gbSaveData, "gbSaveData"},
                  {cbKmSave, "cbKmSave"},           {cbPaper, "cbPaper"},             {cbSingleBegin, "cbSingleBegin"},
                  {cbSingleEnd, "cbSingleEnd"},     {cbMultiBegin, "cbMultiBegin"},   {cbMultiEnd, "cbMultiEnd"},
                  {cbCaseBegin, "cbCaseBegin"},     {cbCaseEnd, "cbCaseEnd"},         {btnSingle, "btnSingle"},
                  {btnMulti, "btnMulti"},           {btnCase, "btnCase"},             {lblCaption, "lblCaption"},
                  {menuNLine, "menuNLine"},         {menuFirstLine, "menuFirstLine"}, {menuLastLine, "menuLastLine"}});
}

void TFrmCollectData::buildGetDataBox() {
    gbGetData = new QGroupBox(QStringLiteral("二、获取数据"), this);
    gbGetData->setMinimumHeight(113);
    auto* v = new QVBoxLayout(gbGetData);
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(2);

    memHtml = new PageMemo(gbGetData);
    memHtml->setObjectName(QStringLiteral("memHtml"));
    memHtml->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Does not wrap, and shows long source lines in pieces (see PageMemo).
    memHtml->setStyleSheet(QStringLiteral("QPlainTextEdit#memHtml { background: white; color: black; }"));
    v->addWidget(memHtml, 1);

    auto* bar = new QHBoxLayout;
    lblMsgCaption = new QLabel(QStringLiteral("总行数："), gbGetData);
    lblMsg = new QLabel(QStringLiteral("0"), gbGetData);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setFont(TahomaFont(24));
    // A fixed size: the counter changes at every match, and a label that may
    // grow would lay out the whole window each time.
    lblMsg->setFixedSize(QFontMetrics(lblMsg->font()).horizontalAdvance(QStringLiteral("0000000")),
                         QFontMetrics(lblMsg->font()).height() + 4);
    pbAnalyse = new QProgressBar(gbGetData);
    pbAnalyse->setObjectName(QStringLiteral("pbAnalyse"));
    pbAnalyse->setFixedWidth(120);
    pbAnalyse->setTextVisible(false);
    // Shown only while an analysis runs.
    pbAnalyse->hide();
    lblPassCounts = new QLabel(gbGetData);
    lblPassCounts->setObjectName(QStringLiteral("lblPassCounts"));
    lblPassCounts->setTextFormat(Qt::PlainText);
    lblPassCounts->setMinimumWidth(0);
    // An ignored horizontal size hint and a minimum width of 0 let a long list of counts be cut
    // off instead of widening the bar; the label still gets stretch 2.
    lblPassCounts->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblPicFolder = new QLabel(QStringLiteral("选择图片目录"), gbGetData);
    lblPicFolder->setTextFormat(Qt::PlainText);
    lblPicFolder->setObjectName(QStringLiteral("lblPicFolder"));
    btnPicFolder = new QPushButton(QStringLiteral("···"), gbGetData);
    btnPicFolder->setFixedWidth(32);
    btnImportPic = new QPushButton(QStringLiteral("保存图片"), gbGetData);
    btnSgAddRow = new QPushButton(QStringLiteral("sg增加一行"), gbGetData);
    btnClearE = new QPushButton(QStringLiteral("清除E列选项"), gbGetData);
    btnImportSheet = new QPushButton(QStringLiteral("导入表格…"), gbGetData);
    btnImportSheet->setToolTip(QStringLiteral("把 .csv 或 .xlsx 表格（与下面表格的十二列相同）读入表格"));
    btnCleanMemHtml = boldButton(QStringLiteral("1.重置所有组件"), gbGetData);
    btnHTML = boldButton(QStringLiteral("2.分析 HTML 数据"), gbGetData);
    bar->addWidget(lblMsgCaption);
    bar->addWidget(lblMsg);
    bar->addWidget(pbAnalyse);
    bar->addSpacing(12);
    bar->addWidget(lblPassCounts, 2);
    bar->addSpacing(12);
    bar->addWidget(lblPicFolder, 1);
    for (QPushButton* b : {btnPicFolder, btnImportPic, btnSgAddRow, btnClearE, btnImportSheet, btnCleanMemHtml, btnHTML})
        bar->addWidget(b);
    v->addLayout(bar);
}

void TFrmCollectData::buildCreateListBox() {
    gbCreateList = new QGroupBox(QStringLiteral("一、创建列表"), this);
    auto* g = new QGridLayout(gbCreateList);
    g->setContentsMargins(6, 4, 6, 4);
    g->setVerticalSpacing(4);

    cbKm = new QComboBox(gbCreateList);
    // Real and mock of each subject: the item index / 2 + 1 is the subject's number.
    for (Subject subject : Vocabulary::subjects())
        cbKm->addItems({Vocabulary::subjectName(subject) + QStringLiteral("真题"),
                        Vocabulary::subjectName(subject) + QStringLiteral("模拟")});
    cbKm->setCurrentIndex(0);
    // The default year range offered for creating papers.
    edBegin = new QLineEdit(QStringLiteral("2004"), gbCreateList);
    edEnd = new QLineEdit(QStringLiteral("2013"), gbCreateList);
    edBegin->setFixedWidth(60);
    edEnd->setFixedWidth(60);
    btnCreatePaper = new QPushButton(QStringLiteral("创建"), gbCreateList);
    btnExamID = new QPushButton(QStringLiteral("手动创建题号"), gbCreateList);

    // Row 0 holds the subject box across columns 1 to 3, row 1 holds begin, "至" and end, and row 2
    // holds both buttons across the whole box.
    g->addWidget(new QLabel(QStringLiteral("科目:"), gbCreateList), 0, 0);
    g->addWidget(cbKm, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("范围:"), gbCreateList), 1, 0);
    g->addWidget(edBegin, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("至"), gbCreateList), 1, 2);
    g->addWidget(edEnd, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnCreatePaper);
    buttons->addWidget(btnExamID);
    g->addLayout(buttons, 2, 0, 1, 4);
}

void TFrmCollectData::buildSaveDataBox() {
    gbSaveData = new QGroupBox(QStringLiteral("三、保存数据"), this);
    auto* g = new QGridLayout(gbSaveData);
    g->setContentsMargins(6, 4, 6, 4);
    g->setVerticalSpacing(4);

    cbKmSave = new QComboBox(gbSaveData);
    // The item index + 1 is the subject's number.
    for (Subject subject : Vocabulary::subjects())
        cbKmSave->addItem(Vocabulary::subjectName(subject) + QStringLiteral("真题"));
    cbKmSave->setCurrentIndex(0);
    cbPaper = new QComboBox(gbSaveData);
    cbPaper->setMinimumWidth(220);
    cbPaper->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    // The default ranges 1–40, 41–70 and 71–90 match the captions of the three save buttons.
    cbSingleBegin = rangeBox(QStringLiteral("1"), gbSaveData);
    cbSingleEnd = rangeBox(QStringLiteral("40"), gbSaveData);
    cbMultiBegin = rangeBox(QStringLiteral("41"), gbSaveData);
    cbMultiEnd = rangeBox(QStringLiteral("70"), gbSaveData);
    cbCaseBegin = rangeBox(QStringLiteral("71"), gbSaveData);
    cbCaseEnd = rangeBox(QStringLiteral("90"), gbSaveData);
    btnSingle = new QPushButton(QStringLiteral("单选 1-40"), gbSaveData);
    btnMulti = new QPushButton(QStringLiteral("多选 41-70"), gbSaveData);
    btnCase = new QPushButton(QStringLiteral("案例 71-90"), gbSaveData);
    btnCase->setToolTip(QStringLiteral("【案例内容】需要手动复制粘帖修改！！！"));

    lblCaption = new QLabel(QStringLiteral("单选保存:"), gbSaveData);
    lblSave = new QLabel(QStringLiteral("0"), gbSaveData);
    lblSave->setObjectName(QStringLiteral("lblSave"));
    lblSave->setFont(TahomaFont(16, true));

    g->addWidget(new QLabel(QStringLiteral("科目:"), gbSaveData), 0, 0);
    g->addWidget(cbKmSave, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("试卷:"), gbSaveData), 1, 0);
    g->addWidget(cbPaper, 1, 1);
    auto* counter = new QHBoxLayout;
    counter->addWidget(lblCaption);
    counter->addWidget(lblSave);
    counter->addStretch(1);
    g->addLayout(counter, 2, 0, 1, 2);

    // Row i of the save box holds kind i (single, multiple, case) in columns 2 to 6, beside the
    // subject, paper and counter rows of columns 0 and 1.
    const struct {
        QComboBox* begin;
        QComboBox* end;
        QPushButton* button;
    } ranges[] = {{cbSingleBegin, cbSingleEnd, btnSingle},
                  {cbMultiBegin, cbMultiEnd, btnMulti},
                  {cbCaseBegin, cbCaseEnd, btnCase}};
    for (int i = 0; i < 3; ++i) {
        g->addWidget(new QLabel(QStringLiteral("范围:"), gbSaveData), i, 2);
        g->addWidget(ranges[i].begin, i, 3);
        g->addWidget(new QLabel(QStringLiteral("至"), gbSaveData), i, 4);
        g->addWidget(ranges[i].end, i, 5);
        g->addWidget(ranges[i].button, i, 6);
    }
    // Column 1 takes the spare width, so the paper box widens with the window.
    g->setColumnStretch(1, 1);
}

void TFrmCollectData::buildGrid() {
    sg = new TStringGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    // One row and no fixed rows: FormCreate writes the header texts into row 0 as ordinary cells,
    // and the data rows start at 1.
    sg->SetColCount(CollectRules::ColumnCount);
    sg->SetRowCount(1);
    sg->SetFixedRows(0);
    sg->SetEditable(true);
    sg->setMinimumHeight(188);
    sg->setFont(TahomaFont(16));
    sg->SetDefaultRowHeight(26);
    sg->SetGridBackground(QColor(0, 128, 128));
    sg->setShowGrid(true);
    // The skins style every table; the collection grid stays teal in all of them.
    sg->setStyleSheet(QStringLiteral(
        "QTableView#sg { background-color: #008080; color: #ffffff; gridline-color: #c0c0c0; }"
        "QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, "
        "stop:1 #c6d3e3); border: 1px solid #8a9bb0; padding: 2px; }"));
    // Columns 0 and 1 keep 64 px; FormResize spreads the remaining columns.
    sg->SetColWidth(0, 64);
    sg->SetColWidth(1, 64);
    // A right click opens the menu without moving the current cell first.
    sg->viewport()->installEventFilter(this);
}

bool TFrmCollectData::eventFilter(QObject* watched, QEvent* event) {
    // Right-button presses and double clicks on the grid are swallowed, so the current cell stays
    // where it was. Other buttons pass on to the grid.
    if (watched == sg->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
        return true;
    return QWidget::eventFilter(watched, event);
}

// The grid repaints after every match of an analysis, so its cells are drawn
// plainly: one line, only the part of the text the cell can show, laid out once
// for as long as the text and the cell's width stay the same.
void TFrmCollectData::sgDrawCell(int col, int row, const QRect& rect, QPainter& painter) {
    // The current cell is highlighted. Data rows of a column that the analysis found short are
    // shaded amber; row 0 is left out because it holds the headers.
    const bool current = col == sg->Col() && row == sg->Row();
    const QPalette& pal = sg->palette();
    if (current)
        painter.fillRect(rect, pal.brush(QPalette::Highlight));
    else if (row > 0 && m_shortColumns.contains(col))
        painter.fillRect(rect, QColor(255, 214, 140)); // a column the analysis found short
    const QString text = sg->Cell(col, row);
    // An empty cell gets only its background and no cache entry.
    if (text.isEmpty())
        return;
    // The column goes in the high 32 bits and the row in the low 32 bits, so column 2, row 5 gives
    // 0x0000000200000005.
    const quint64 key = (quint64(quint32(col)) << 32) | quint32(row);
    auto it = m_cellTexts.find(key);
    // The text is laid out again only when the cell's text or its width has changed since the
    // cached layout.
    if (it == m_cellTexts.end() || it->source != text || it->width != rect.width()) {
        // Past 20000 entries the whole cache is dropped. Entries are rebuilt as cells are painted
        // again.
        if (m_cellTexts.size() > 20000)
            m_cellTexts.clear();
        const QFontMetrics fm = painter.fontMetrics();
        QString shown;
        int used = 0;
        // The loop stops only once the width already used exceeds the cell, so the last character
        // kept is the one that crosses the edge, and the clip rectangle cuts it. For example, at
        // 12 px per character in a 100 px cell, 9 characters (108 px) are kept.
        for (int i = 0; i < text.size() && used <= rect.width(); ++i) {
            QChar ch = text.at(i);
            // Line breaks become spaces, so that the cell shows a single line.
            if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
                ch = QLatin1Char(' ');
            // The two halves of a surrogate pair are measured and kept together, so a character
            // outside the BMP is never split. A high surrogate as the very last character takes
            // the single-character path.
            if (ch.isHighSurrogate() && i + 1 < text.size()) {
                const QString pair = text.mid(i, 2);
                used += fm.horizontalAdvance(pair);
                shown += pair;
                ++i;
                continue;
            }
            used += fm.horizontalAdvance(ch);
            shown += ch;
        }
        QStaticText st(shown);
        st.setTextFormat(Qt::PlainText);
        st.setPerformanceHint(QStaticText::AggressiveCaching);
        // insert replaces any older entry under this key, and it then points at the new layout.
        it = m_cellTexts.insert(key, {text, rect.width(), st});
    }
    painter.setPen(pal.color(current ? QPalette::HighlightedText : QPalette::Text));
    // The clip stops one pixel short of the right and bottom edges, so the text never covers the
    // grid lines.
    painter.setClipRect(rect.adjusted(0, 0, -1, -1));
    // Centres the text vertically: in a 26 px row with a font 20 px high, the text starts 3 px
    // below the top.
    const int y = rect.top() + (rect.height() - painter.fontMetrics().height()) / 2;
    painter.drawStaticText(rect.left() + 3, y, it->layout);
}

void TFrmCollectData::connectHandlers() {
    // Every button click runs its member handler through guarded, so a std::exception ends in the
    // error box.
    const auto on = [this](QPushButton* b, void (TFrmCollectData::*m)()) {
        connect(b, &QPushButton::clicked, this, guarded([this, m] { (this->*m)(); }));
    };
    on(btnHTML, &TFrmCollectData::btnHTMLClick);
    on(btnCleanMemHtml, &TFrmCollectData::btnCleanMemHtmlClick);
    on(btnExamID, &TFrmCollectData::btnExamIDClick);
    on(btnSgAddRow, &TFrmCollectData::btnSgAddRowClick);
    on(btnClearE, &TFrmCollectData::btnClearEClick);
    on(btnImportSheet, &TFrmCollectData::btnImportSheetClick);
    on(btnCreatePaper, &TFrmCollectData::btnCreatePaperClick);
    on(btnSingle, &TFrmCollectData::btnSingleClick);
    on(btnMulti, &TFrmCollectData::btnMultiClick);
    on(btnCase, &TFrmCollectData::btnCaseClick);
    on(btnPicFolder, &TFrmCollectData::btnPicFolderClick);
    on(btnImportPic, &TFrmCollectData::btnImportPicClick);
    connect(cbKmSave, qOverload<int>(&QComboBox::currentIndexChanged), this,
            guarded([this] { cbKmSaveChange(); }));
    connect(menuNLine, &QAction::triggered, this, guarded([this] { menuNLineClick(); }));
    connect(menuFirstLine, &QAction::triggered, this, guarded([this] { menuFirstLineClick(); }));
    connect(menuLastLine, &QAction::triggered, this, guarded([this] { menuLastLineClick(); }));
    connect(sg, &TStringGrid::cellClicked, this, &TFrmCollectData::sgClick);
    // Cleared again in the destructor before the child widgets are destroyed.
    sg->OnDrawCell = [this](int col, int row, const QRect& rect, QPainter& painter) {
        sgDrawCell(col, row, rect, painter);
    };
}

void TFrmCollectData::FormCreate() {
    // The header texts go into row 0 before the paper list is filled.
    const QStringList headers = CollectRules::HeaderTexts();
    for (int c = 0; c < headers.size(); ++c)
        sg->SetCell(c, 0, headers[c]);
    FillPaperList();
}

void TFrmCollectData::resizeEvent(QResizeEvent* event) {
    // The base class handles the resize first; then the grid's columns are spread to the new
    // width.
    QWidget::resizeEvent(event);
    FormResize();
}

void TFrmCollectData::FormResize() {
    // Every column from 2 on gets the same width, computed from the grid's width and the widths of
    // the two fixed columns.
    const int w = CollectRules::SpreadColumnWidth(sg->width(), sg->ColWidth(0), sg->ColWidth(1));
    for (int c = 2; c < sg->ColCount(); ++c)
        sg->SetColWidth(c, w);
}

void TFrmCollectData::contextMenuEvent(QContextMenuEvent* event) {
    // Reached from the window itself and from the grid, which passes the request on.
    if (m_busy) {
        event->accept();
        return;
    }
    popGo->popup(event->globalPos());
    // Accepted, so that the request does not travel on to a parent widget.
    event->accept();
}

void TFrmCollectData::SetGridRows(int rows) {
    // Fewer than one row is raised to one, so SetGridRows(0) leaves a single row.
    if (rows < 1)
        rows = 1;
    // The fixed rows are lowered before the row count changes, so that there is always one
    // non-fixed row. For example, with one fixed row, SetGridRows(1) first makes it ordinary.
    if (rows <= sg->FixedRows())
        sg->SetFixedRows(rows - 1);
    sg->SetRowCount(rows);
}

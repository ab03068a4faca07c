#include "main/MainFrm.h"

#include "bank/Vocabulary.h"
#include "main/AppIcons.h"
#include "widgets/Image.h"
#include "main/KmFrame.h"
#include "authoring/BankManagerFrm.h"
#include "authoring/ExportPdfFrm.h"
#include "widgets/Dialogs.h"
#include "widgets/Fonts.h"
#include "widgets/FrameBar.h"
#include "widgets/ImageList.h"
#include "widgets/SkinManager.h"
#include "widgets/StringGrid.h"
#include "widgets/WrapLayout.h"
#include "review/SkinFrame.h"
#include "review/StatFrame.h"
#include "settings/IniHelper.h"

#include <QApplication>
#include <QButtonGroup>
#include <QRadioButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>
#include <utility>

namespace {
// The text elided to the label's width; a long text is shortened to what a line
// could ever hold first, so the measuring costs the same for any length.
QString elidedLine(const QLabel* label, const QString& text) {
    constexpr int kLine = 600;
    const QString line = text.size() > kLine ? text.left(kLine / 2) + QStringLiteral("…") + text.right(kLine / 2) : text;
    return label->fontMetrics().elidedText(line, Qt::ElideMiddle, qMax(40, label->width()));
}
} // namespace

namespace {
// The question text with room on its right, where the picture panel stands.
class QuestionText : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    void setRightRoom(int pixels) {
        if (viewportMargins().right() != pixels)
            setViewportMargins(0, 0, pixels, 0);
    }
};
} // namespace

namespace {
// Lets a window's keys act only on key presses typed in that window. Qt matches
// a window's shortcuts against the application's active window, and a window just
// opened from the main window reaches that state only when its activation is
// processed: keys typed into it before then would answer the sitting behind it.
// Every key press is first offered as a ShortcutOverride to the widget it goes to,
// before any shortcut is looked for, so the keys are switched there.
class OwnKeysOnly : public QObject {
public:
    OwnKeysOnly(QWidget* window, QList<QShortcut*> keys)
        : QObject(window), m_window(window), m_keys(std::move(keys)) {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            const bool here = typedHere(watched);
            if (here != m_on) {
                m_on = here;
                for (QShortcut* key : m_keys)
                    key->setEnabled(here);
            }
        }
        return false;
    }

private:
    bool typedHere(QObject* receiver) const {
        if (receiver->isWidgetType())
            return static_cast<QWidget*>(receiver)->window() == m_window;
        // The platform offers the key to the native window before its focus widget.
        return receiver == m_window->windowHandle();
    }

    QWidget* m_window;
    QList<QShortcut*> m_keys;
    bool m_on = true;
};

QLabel* boldLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

const char* kPlaceholder =
    "欢迎使用企业法律顾问执业资格考试练习系统。\n"
    "\n"
    "使用方法：\n"
    "1、在左侧导航栏中展开一个科目，单击试卷名称开始练习；\n"
    "2、单选题单击 A～E 即可作答，多选题选定后单击“选好了”；\n"
    "3、可随时单击“显示答案”“显示分析”查看正确答案和详细解答；\n"
    "4、每套试卷考试时间为 150 分钟，单击“交卷”即可评分；\n"
    "5、交卷后答题卡以红、绿两色标示答错与答对的试题；\n"
    "6、答错的试题自动进入本科目的错题库，可在“错题库练习”中反复练习；\n"
    "7、快捷键：A～E 作答，回车确认多选，左右方向键切换上一题、下一题。\n"
    "祝您考试顺利！";
} // namespace

QString TFrmMain::MainCaption() {
    return QStringLiteral("澄岭《企业法律顾问执业资格考试（含4科）》  V2.1");
}

TFrmMain::TFrmMain(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(MainCaption());
    setFont(TahomaFont(11));
    resize(1096, 692);
    InitFormFrame(this);
    ImgList = MakeImageList();
    SetSharedImageList(ImgList);
    sSkinManager1 = new TSkinManager(this);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    buildControls();
    connectSession();
    NameControls({{sFrameBar1, "sFrameBar1"},       {lblTotalTime, "lblTotalTime"},
                  {lblDJSCaption, "lblDJSCaption"}, {lblDJS, "lblDJS"},
                  {btnPre, "btnPre"},               {btnNext, "btnNext"},
                  {btnSetWrong, "btnSetWrong"},     {btnShowAnswer, "btnShowAnswer"},
                  {btnShowAnalysis, "btnShowAnalysis"}, {ckbAutoNext, "ckbAutoNext"},
                  {lblAnswerCaption, "lblAnswerCaption"}, {lblAnswer, "lblAnswer"},
                  {lblUserAnswerCaption, "lblUserAnswerCaption"}, {lblUserAnswer, "lblUserAnswer"},
                  {imgRight, "imgRight"},           {imgWrong, "imgWrong"},
                  {rgFilter, "rgFilter"},           {btnCollectTest, "btnCollectTest"},
                  {sSkinManager1, "sSkinManager1"}, {Timer1, "Timer1"}});
    connectHandlers();
    buildShortcuts();
}

TFrmMain::~TFrmMain() {
    // The grid's handlers reach into this window; silence them before the children go.
    sgShow->OnDrawCell = nullptr;
}

void TFrmMain::buildControls() {
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    sSplitter1 = new QSplitter(Qt::Horizontal, this);
    sSplitter1->setObjectName(QStringLiteral("sSplitter1"));
    sSplitter1->setHandleWidth(8);
    sSplitter1->setToolTip(QStringLiteral("拖动改变左右窗口大小"));
    sSplitter1->setChildrenCollapsible(false);
    root->addWidget(sSplitter1);

    // No narrower than its titles: the splitter gives way on the question's side.
    sFrameBar1 = new TFrameBar(sSplitter1);
    QStringList titles;
    for (Subject subject : Vocabulary::subjects())
        titles << Vocabulary::subjectName(subject);
    titles << QStringLiteral("统计分析") << QStringLiteral("界面风格");
    for (int i = 0; i < titles.size(); ++i)
        sFrameBar1->AddItem(titles[i], ImgList[i + 1], [this, i] {
            QWidget* page = sFrameBar1ItemsCreateFrame(i);
            emit pageCreated(page);
            return page;
        });

    gbQuestion = new QGroupBox(sSplitter1);
    gbQuestion->setObjectName(QStringLiteral("gbQuestion"));
    sSplitter1->addWidget(sFrameBar1);
    sSplitter1->addWidget(gbQuestion);
    sSplitter1->setStretchFactor(1, 1);
    sSplitter1->setSizes({280, 808});
    if (QSplitterHandle* h = sSplitter1->handle(1))
        h->setToolTip(QStringLiteral("拖动改变左右窗口大小"));

    auto* q = new QVBoxLayout(gbQuestion);
    q->setContentsMargins(6, 6, 6, 6);
    q->setSpacing(4);

    // Rows wrap rather than widen the window past a small or scaled screen.
    auto* top = new WrapLayout;
    lblTotalTime = new QLabel(QStringLiteral("每个科目的考试时间均为150分钟"), gbQuestion);
    lblDJSCaption = new QLabel(QStringLiteral("剩余时间:"), gbQuestion);
    lblDJS = boldLabel(QStringLiteral("02:30:00"), gbQuestion);
    // The time warnings and the last question's offer: a banner across the top of
    // the question area that stays until clicked or until it no longer holds.
    frmBanner = new QWidget(gbQuestion);
    frmBanner->setObjectName(QStringLiteral("frmBanner"));
    frmBanner->setAttribute(Qt::WA_StyledBackground);
    frmBanner->setStyleSheet(QStringLiteral("QWidget#frmBanner { background: #fff3c4; border: 1px solid #d0a000; }"));
    frmBanner->setCursor(Qt::PointingHandCursor);
    frmBanner->setToolTip(QStringLiteral("单击关闭提示"));
    auto* bannerRow = new QHBoxLayout(frmBanner);
    bannerRow->setContentsMargins(8, 2, 8, 2);
    lblTimeNotice = new QLabel(frmBanner);
    lblTimeNotice->setObjectName(QStringLiteral("lblTimeNotice"));
    lblTimeNotice->setStyleSheet(QStringLiteral("color: #d00000; font-weight: bold;"));
    lblTimeNotice->setTextFormat(Qt::PlainText);
    sbtnBannerSubmit = new QToolButton(frmBanner);
    sbtnBannerSubmit->setObjectName(QStringLiteral("sbtnBannerSubmit"));
    sbtnBannerSubmit->setText(QStringLiteral("交卷"));
    bannerRow->addWidget(lblTimeNotice, 1);
    bannerRow->addWidget(sbtnBannerSubmit);
    frmBanner->installEventFilter(this);
    lblTimeNotice->installEventFilter(this);
    frmBanner->hide();
    // Whether the sitting is being kept: said while saves fail, and once more when one succeeds.
    lblSaveState = new QLabel(gbQuestion);
    lblSaveState->setObjectName(QStringLiteral("lblSaveState"));
    lblSaveState->setTextFormat(Qt::PlainText);
    lblSaveState->hide();
    lblCurrentPage = boldLabel(QStringLiteral("当前试卷"), gbQuestion);
    lblCurrentPage->setObjectName(QStringLiteral("lblCurrentPage"));
    // Paper titles come from the bank: plain text, cut to the room there is,
    // never widening the window.
    lblCurrentPage->setTextFormat(Qt::PlainText);
    lblCurrentPage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Wide enough for a word or two of the title: a narrower row moves it to a line of its own.
    lblCurrentPage->setMinimumWidth(80);
    lblCurrentPage->installEventFilter(this);
    btnCollectTest = new QPushButton(QStringLiteral("试题采集模块"), gbQuestion);
    btnCollectTest->setVisible(false);
    top->addWidget(lblTotalTime);
    top->addSpacing(12);
    top->addWidget(lblDJSCaption);
    top->addWidget(lblDJS);
    // Pausing belongs to the countdown it stops.
    sbtnPause = new QToolButton(gbQuestion);
    sbtnPause->setObjectName(QStringLiteral("sbtnPause"));
    sbtnPause->setText(QStringLiteral("暂停"));
    sbtnPause->setToolTip(QStringLiteral("暂停计时并隐藏试题，再次单击继续"));
    sbtnPause->setEnabled(false);
    top->addWidget(sbtnPause);
    // A mock exam says so beside the countdown whose rules it changes.
    lblMode = boldLabel(QStringLiteral("【模拟考试】"), gbQuestion);
    lblMode->setObjectName(QStringLiteral("lblMode"));
    lblMode->setStyleSheet(QStringLiteral("color: #b00000;"));
    lblMode->hide();
    top->addWidget(lblMode);
    top->addWidget(lblSaveState);
    lblNotice = new QLabel(gbQuestion);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setTextFormat(Qt::PlainText);
    lblNotice->setStyleSheet(QStringLiteral("color: #0050a0;"));
    // A notice shares the room of the title: it never widens the window.
    lblNotice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblNotice->hide();
    top->addWidget(lblNotice, 1);
    top->addSpacing(24);
    top->addWidget(lblCurrentPage, 1);
    // Questions due for review today across the subjects (their pages hold 今日复习).
    lblReviewDue = new QLabel(gbQuestion);
    lblReviewDue->setObjectName(QStringLiteral("lblReviewDue"));
    lblReviewDue->setTextFormat(Qt::PlainText);
    lblReviewDue->setStyleSheet(QStringLiteral("color: #0050a0;"));
    lblReviewDue->setToolTip(QStringLiteral("在各科目下单击“今日复习”开始复习"));
    lblReviewDue->hide();
    top->addWidget(lblReviewDue);
    auto* tools = new QHBoxLayout;
    tools->addWidget(btnCollectTest);
    QPushButton* bankManager = TFrmBankManager::AddButtonBeside(tools, btnCollectTest);
    connect(bankManager, &QPushButton::clicked, this, &TFrmMain::bankManagerRequested);
    TFrmExportPdf::AddButtonTo(tools, btnCollectTest);
    top->addLayout(tools);
    q->addLayout(top);

    memQuestion = new QuestionText(gbQuestion);
    memQuestion->setObjectName(QStringLiteral("memQuestion"));
    memQuestion->setReadOnly(true);
    memQuestion->setFont(TahomaFont(21));
    memQuestion->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memQuestion->setStyleSheet(QStringLiteral("QPlainTextEdit#memQuestion { background: white; color: black; }"));
    memQuestion->setPlainText(QString::fromUtf8(kPlaceholder));
    q->addWidget(frmBanner);
    q->addWidget(memQuestion, 1);

    // Paused: the question is out of sight and the way back is in the middle.
    pnlPaused = new QWidget(gbQuestion);
    pnlPaused->setObjectName(QStringLiteral("pnlPaused"));
    auto* pp = new QVBoxLayout(pnlPaused);
    pp->addStretch(1);
    auto* pausedText = new QLabel(QStringLiteral("已暂停，计时停止"), pnlPaused);
    pausedText->setAlignment(Qt::AlignCenter);
    pausedText->setFont(TahomaFont(21, true));
    pp->addWidget(pausedText);
    btnResume = new QPushButton(QStringLiteral("继续"), pnlPaused);
    btnResume->setObjectName(QStringLiteral("btnResume"));
    btnResume->setFont(TahomaFont(16, true));
    btnResume->setMinimumSize(140, 44);
    pp->addWidget(btnResume, 0, Qt::AlignHCenter);
    pp->addStretch(1);
    pnlPaused->hide();
    q->addWidget(pnlPaused, 1);

    // The picture panel sits at the lower right of the question text, in a margin
    // kept free beside the text while a picture shows: no line runs under it.
    pngImg = new QWidget(memQuestion);
    pngImg->setObjectName(QStringLiteral("pngImg"));
    pngImg->setFixedSize(313, 177);
    pngImg->setToolTip(QStringLiteral("点击【打开】图片原图"));
    pngImg->setAutoFillBackground(true);
    auto* pl = new QVBoxLayout(pngImg);
    pl->setContentsMargins(2, 2, 2, 2);
    imgTest = new TImage(pngImg);
    imgTest->setObjectName(QStringLiteral("imgTest"));
    imgTest->SetStretch(true);
    imgTest->SetCenter(true);
    imgTest->setToolTip(QStringLiteral("点击【打开】图片原图"));
    imgTest->setCursor(Qt::PointingHandCursor);
    pl->addWidget(imgTest);
    pngImg->hide();
    memQuestion->installEventFilter(this);

    buildAnswerPanel();
    q->addWidget(gbAnswer);
    buildSheet();
    q->addWidget(gbIndex);
}

void TFrmMain::buildAnswerPanel() {
    gbAnswer = new QGroupBox(gbQuestion);
    gbAnswer->setObjectName(QStringLiteral("gbAnswer"));
    // No fixed height: as high as its rows, which wrap on a narrow window.
    auto* v = new QVBoxLayout(gbAnswer);
    v->setContentsMargins(8, 4, 8, 4);

    // Answers sit on the underline of their captions.
    auto answerPair = [this](const QString& caption, QLabel** cap, QLabel** value) {
        auto* box = new QWidget(gbAnswer);
        box->setFixedSize(190, 36);
        *cap = new QLabel(caption, box);
        (*cap)->move(0, 12);
        // Empty until a paper is loaded; answers come from the bank: plain text.
        *value = new QLabel(box);
        (*value)->setTextFormat(Qt::PlainText);
        (*value)->setFont(TahomaFont(24));
        (*value)->setStyleSheet(QStringLiteral("color: #c00000;"));
        (*value)->setGeometry(68, 0, 120, 30);
        return box;
    };
    auto* row1 = new WrapLayout;
    QWidget* answerBox = answerPair(QStringLiteral("正确答案:___________"), &lblAnswerCaption, &lblAnswer);
    QWidget* userBox = answerPair(QStringLiteral("您的答案:___________"), &lblUserAnswerCaption, &lblUserAnswer);
    lblAnswerCaption->hide();
    lblAnswer->hide();
    // Both marks share one place that keeps its size, so showing one never
    // moves the rest of the window.
    auto* markBox = new QWidget(gbAnswer);
    markBox->setFixedSize(32, 32);
    imgRight = new QLabel(markBox);
    imgRight->setFixedSize(32, 32);
    imgRight->setPixmap(QPixmap::fromImage(RightMark()));
    imgRight->hide();
    imgWrong = new QLabel(markBox);
    imgWrong->setFixedSize(32, 32);
    imgWrong->setPixmap(QPixmap::fromImage(WrongMark()));
    imgWrong->hide();
    row1->addWidget(answerBox);
    row1->addWidget(userBox);
    row1->addWidget(markBox);
    row1->addStretch(1);

    auto letter = [this](const QString& text) {
        auto* b = new QPushButton(text, gbAnswer);
        b->setFixedSize(44, 32);
        b->setFont(TahomaFont(16, true));
        b->setObjectName(QStringLiteral("btn") + text);
        return b;
    };
    btnA = letter(QStringLiteral("A"));
    btnB = letter(QStringLiteral("B"));
    btnC = letter(QStringLiteral("C"));
    btnD = letter(QStringLiteral("D"));
    btnE = letter(QStringLiteral("E"));
    // The letters wrap as one block, and the two speed buttons as another.
    auto* letters = new QHBoxLayout;
    for (QPushButton* b : {btnA, btnB, btnC, btnD, btnE}) {
        // Checked: the letter is part of the answer being given.
        b->setCheckable(true);
        letters->addWidget(b);
    }
    row1->addLayout(letters);

    auto speed = [this](const QString& text, int icon) {
        auto* b = new QToolButton(gbAnswer);
        b->setText(text);
        b->setIcon(ImgList[icon]);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setMinimumSize(86, 32);
        return b;
    };
    sbtnSelectedOK = speed(QStringLiteral("选好了"), 21);
    sbtnSelectedOK->setObjectName(QStringLiteral("sbtnSelectedOK"));
    sbtnSelectedOK->setToolTip(QStringLiteral("多选题选择完毕后点此提交答案"));
    sbtnSelectedOK->setEnabled(false);
    sbtnSubmit = speed(QStringLiteral("交卷"), 17);
    sbtnSubmit->setObjectName(QStringLiteral("sbtnSubmit"));
    sbtnSubmit->setEnabled(false);
    sbtnRedo = speed(QStringLiteral("重做错题"), 17);
    sbtnRedo->setObjectName(QStringLiteral("sbtnRedo"));
    sbtnRedo->setToolTip(QStringLiteral("以练习方式重做本卷答错和未答的试题"));
    sbtnRedo->hide();
    auto* speeds = new QHBoxLayout;
    speeds->addWidget(sbtnSelectedOK);
    speeds->addWidget(sbtnSubmit);
    speeds->addWidget(sbtnRedo);
    row1->addLayout(speeds);
    v->addLayout(row1);

    auto* row2 = new WrapLayout;
    row2->setLineAlignment(Qt::AlignRight);
    btnPre = new QPushButton(QStringLiteral("上一题"), gbAnswer);
    btnNext = new QPushButton(QStringLiteral("下一题"), gbAnswer);
    btnSetWrong = new QPushButton(QStringLiteral("设为易错题"), gbAnswer);
    btnSetWrong->setToolTip(QStringLiteral("将此题设为易错题或取消易错题"));
    btnFlag = new QPushButton(QStringLiteral("标记"), gbAnswer);
    btnFlag->setObjectName(QStringLiteral("btnFlag"));
    btnFlag->setToolTip(QStringLiteral("标记此题，稍后再看（快捷键 F）"));
    btnShowAnswer = new QPushButton(QStringLiteral("显示答案"), gbAnswer);
    btnShowAnalysis = new QPushButton(QStringLiteral("显示分析"), gbAnswer);
    // The mode of the papers opened from now on, a setting beside the other ones.
    cbMode = new QComboBox(gbAnswer);
    cbMode->setObjectName(QStringLiteral("cbMode"));
    cbMode->addItem(QStringLiteral("练习"));
    cbMode->addItem(QStringLiteral("模拟考试"));
    cbMode->setToolTip(QStringLiteral("练习：可随时查看答案和分析；模拟考试：交卷前不显示答案，交卷后答案不能修改。\n"
                                      "对打开的下一套试卷生效（尚未作答的试卷立即生效）"));
    ckbAutoNext = new QCheckBox(QStringLiteral("回答后自动转到下一题"), gbAnswer);
    ckbAutoNext->setChecked(true);
    cbFontSize = new QComboBox(gbAnswer);
    cbFontSize->setObjectName(QStringLiteral("cbFontSize"));
    cbFontSize->setToolTip(QStringLiteral("设置显示题目的字体大小"));
    cbFontSize->addItem(QStringLiteral("题目字体大小"));
    for (int px = 14; px <= 30; ++px)
        cbFontSize->addItem(QStringLiteral("%1 px").arg(px), px);
    cbFontSize->setCurrentIndex(0);
    for (QWidget* w : std::initializer_list<QWidget*>{btnPre, btnNext, btnSetWrong, btnFlag, btnShowAnswer,
                                                       btnShowAnalysis, cbMode, ckbAutoNext, cbFontSize})
        row2->addWidget(w);
    v->addLayout(row2);
}

void TFrmMain::buildSheet() {
    gbIndex = new QGroupBox(gbQuestion);
    gbIndex->setObjectName(QStringLiteral("gbIndex"));
    // Three rows of the sheet; on a low screen it gives way to two, the rest scrolls.
    gbIndex->setMinimumHeight(100);
    gbIndex->setMaximumHeight(153);
    gbIndex->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* g = new QGridLayout(gbIndex);
    g->setContentsMargins(4, 4, 4, 4);
    g->setSpacing(2);

    // After submission: which questions the sheet and the moves go through.
    gbFilter = new QWidget(gbIndex);
    gbFilter->setObjectName(QStringLiteral("gbFilter"));
    auto* fl = new QHBoxLayout(gbFilter);
    fl->setContentsMargins(0, 0, 0, 0);
    rgFilter = new QButtonGroup(gbFilter);
    const char* filters[] = {"全部", "只看错题", "只看未答", "只看标记"};
    for (int i = 0; i < 4; ++i) {
        auto* rb = new QRadioButton(QString::fromUtf8(filters[i]), gbFilter);
        rgFilter->addButton(rb, i);
        fl->addWidget(rb);
    }
    rgFilter->button(0)->setChecked(true);
    gbFilter->setEnabled(false);
    auto* sheetRow = new QHBoxLayout;
    sheetRow->setContentsMargins(0, 0, 0, 0);
    sheetRow->addWidget(gbFilter);
    lblLegend = new QLabel(QStringLiteral("绿 答对　红 答错　橙 未答　黄角 已标记"), gbIndex);
    lblLegend->setObjectName(QStringLiteral("lblLegend"));
    lblLegend->setToolTip(lblLegend->text());
    // The legend takes the room left and never widens the window.
    lblLegend->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblLegend->hide();
    sheetRow->addSpacing(12);
    sheetRow->addWidget(lblLegend, 3);
    sheetRow->addStretch(1);
    ckbSheetLetters = new QCheckBox(QStringLiteral("答题卡显示答案"), gbIndex);
    ckbSheetLetters->setObjectName(QStringLiteral("ckbSheetLetters"));
    ckbSheetLetters->setChecked(true);
    sheetRow->addWidget(ckbSheetLetters);
    g->addLayout(sheetRow, 0, 0);

    sgShow = new TStringGrid(gbIndex);
    sgShow->setObjectName(QStringLiteral("sgShow"));
    sgShow->SetColCount(kSheetColumns);
    sgShow->SetRowCount(3);
    sgShow->SetDefaultRowHeight(25);
    for (int c = 0; c < kSheetColumns; ++c)
        sgShow->SetColWidth(c, 37);
    sgShow->SetGridBackground(QColor(0, 128, 128));
    sgShow->setFont(TahomaFont(13));
    sgShow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgShow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sgShow->setStyleSheet(QStringLiteral("QTableView#sgShow { background: #008080; gridline-color: #c0c0c0; }"));
    g->addWidget(sgShow, 1, 0);

    memAnalysis = new QPlainTextEdit(gbIndex);
    memAnalysis->setObjectName(QStringLiteral("memAnalysis"));
    memAnalysis->setReadOnly(true);
    memAnalysis->setFont(TahomaFont(17));
    memAnalysis->setStyleSheet(QStringLiteral("QPlainTextEdit#memAnalysis { background: white; color: black; }"));
    memAnalysis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memAnalysis->hide();
    g->addWidget(memAnalysis, 0, 0, 2, 1); // covers the sheet when shown
    buildNote(g);

    sgShow->OnDrawCell = [this](int c, int r, const QRect& rect, QPainter& p) { sgShowDrawCell(c, r, rect, p); };
    connect(sgShow, &TStringGrid::cellSelecting, this,
            [this](int c, int r, bool* can) { sgShowSelectCell(c, r, *can); });
    connect(sgShow, &TStringGrid::cellClicked, this, [this] { sgShowClick(); });
    sgShow->installEventFilter(this);
}

QWidget* TFrmMain::sFrameBar1ItemsCreateFrame(int index) {
    switch (index) {
    case 0: return new TFrameKm1();
    case 1: return new TFrameKm2();
    case 2: return new TFrameKm3();
    case 3: return new TFrameKm4();
    case 4: return new TFrameStat();
    case 5: return new TFrameSkin();
    default: return nullptr;
    }
}

void TFrmMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        // A window made narrow for a small or scaled screen leaves its room to the question.
        if (width() < 1096) {
            const int navigator = qBound(sFrameBar1->minimumSizeHint().width(), width() * 280 / 1096, 280);
            sSplitter1->setSizes({navigator, qMax(1, width() - navigator)});
        }
        FormShow();
    }
}

void TFrmMain::FormShow() {
    ApplySkin();
    sFrameBar1->SetAllowAllClose(true);

    if (ReadIniString(QStringLiteral("Main"), QStringLiteral("Who"), QString()).toUpper() == QLatin1String("QUIX"))
        btnCollectTest->setVisible(true);

    int fontIndex = ReadIniInteger(QStringLiteral("Main"), QStringLiteral("FontSize"), 1);
    // A stored index outside the list selects no size; it is treated like a
    // value that is not a number, i.e. the default item.
    if (fontIndex < 0 || fontIndex >= cbFontSize->count())
        fontIndex = 1;
    {
        const QSignalBlocker block(cbFontSize);
        cbFontSize->setCurrentIndex(fontIndex);
    }
    if (cbFontSize->currentIndex() != 0)
        ApplyFontSize();

    LoadAutoNext();
    LoadSheetOptions();
    LayoutAnswerSheet();
    updateControls();
    showReviewDue();
    // Asked once the window is up, not from inside its show event.
    QTimer::singleShot(0, this, [this] { Guarded([this] { OfferResume(); }); });
}

void TFrmMain::setCurrentPageText(const QString& title) {
    // A title of megabytes (a damaged bank) is cut before anything measures it:
    // the label shows a line, the tip a few screens at most.
    constexpr int kMaxTitle = 10000;
    const QString text = QStringLiteral("当前试卷：《") +
                         (title.size() > kMaxTitle ? title.left(kMaxTitle) + QStringLiteral("……") : title) +
                         QStringLiteral("》");
    lblCurrentPage->setProperty("fullText", text);
    lblCurrentPage->setToolTip(QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() +
                               QStringLiteral("</p>"));
    lblCurrentPage->setText(elidedLine(lblCurrentPage, text));
}

void TFrmMain::updateControls() {
    const Attempt& a = m_session.attempt();
    const bool paper = a.hasPaper();
    const bool exam = a.examMode();
    const bool paused = m_session.paused();
    const bool answering = paper && !paused;
    // A mock exam reveals nothing before it is submitted.
    const bool hidden = paper && !exam && a.isMock();
    for (QWidget* w : std::initializer_list<QWidget*>{btnA, btnB, btnPre, btnNext})
        w->setEnabled(answering);
    for (QWidget* w : std::initializer_list<QWidget*>{btnShowAnswer, btnShowAnalysis, btnSetWrong})
        w->setEnabled(answering && !hidden);
    btnFlag->setEnabled(answering && !a.readOnly());
    if (!answering)
        for (QWidget* w : std::initializer_list<QWidget*>{btnC, btnD, btnE, sbtnSelectedOK})
            w->setEnabled(false);
    if (!paper) {
        lblAnswer->clear();
        lblUserAnswer->clear();
    }
    sbtnSubmit->setEnabled(paper && !exam);
    sbtnPause->setEnabled(paper && !exam);
    gbFilter->setEnabled(paper && exam);
    lblLegend->setVisible(paper && exam);
    // 重做错题 takes the place of the spent 交卷 after a mock exam.
    sbtnRedo->setVisible(paper && exam && a.isMock());
    sbtnSubmit->setVisible(!sbtnRedo->isVisibleTo(gbAnswer));
    // While paused the sheet takes no clicks.
    sgShow->setEnabled(!paused);
    // After submission both answers are shown for every question.
    const bool reveal = (m_answerShown && !hidden) || (paper && exam);
    lblAnswerCaption->setVisible(reveal);
    lblAnswer->setVisible(reveal);
    memAnalysis->setVisible(m_analysisShown && !hidden && !paused);
    memNote->setVisible(m_analysisShown && !hidden && !paused && paper);
    showSittingMode();
}

void TFrmMain::LayoutAnswerSheet() {
    const double w = double(sgShow->width() - 17) / sgShow->ColCount();
    const int width = int(std::nearbyint(w)); // halves go to the even neighbour
    for (int c = 0; c < sgShow->ColCount(); ++c)
        sgShow->SetColWidth(c, qMax(1, width));
}

void TFrmMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutAnswerSheet();
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == lblCurrentPage) {
        const QString full = lblCurrentPage->property("fullText").toString();
        if (!full.isEmpty())
            lblCurrentPage->setText(elidedLine(lblCurrentPage, full));
    }
    if (event->type() == QEvent::MouseButtonPress && (watched == frmBanner || watched == lblTimeNotice))
        Guarded([this] { bannerClicked(); });
    if (event->type() == QEvent::Resize) {
        if (watched == memQuestion) {
            // Anchored to the lower right corner, clear of the scroll bar.
            const QRect r = memQuestion->rect();
            pngImg->move(r.right() - pngImg->width() - 22, r.bottom() - pngImg->height() - 4);
            pngImg->raise();
        } else if (watched == sgShow) {
            LayoutAnswerSheet();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmMain::closeEvent(QCloseEvent* event) {
    saveNote();
    // Closing the main window ends the program with every other window; a window
    // that holds unsaved work and is told to stay keeps the program open.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible() && !w->testAttribute(Qt::WA_DontShowOnScreen) && !w->close()) {
            event->ignore();
            return;
        }
    }
    // An unfinished sitting is kept for resuming at the next start.
    const bool wasRunning = m_session.clockRunning();
    m_session.setClockRunning(false);
    if (!keepSittingOnClose()) {
        m_session.setClockRunning(wasRunning);
        event->ignore();
        return;
    }
    const Attempt& a = m_session.attempt();
    if (a.hasPaper() && !a.examMode() && !m_session.savingFailed())
        showNotice(QStringLiteral("进度已保存，下次启动可继续"));
    QWidget::closeEvent(event);
}

bool TFrmMain::keepSittingOnClose() {
    for (;;) {
        bool saved = false;
        Guarded([&] { saved = m_session.saveProgress(); });
        const int unsaved = m_session.unsavedAnswers();
        if (saved || unsaved == 0)
            return true;
        const int choice = Dialogs::AskChoice(
            QStringLiteral("提示"),
            QStringLiteral("本次作答无法保存到题库（") + m_session.lastSaveError() +
                QStringLiteral("）。\n如果现在关闭，上次保存之后作答的 ") + QString::number(unsaved) +
                QStringLiteral(" 道题的答案和剩余时间将丢失，下次只能从上次保存时继续。"),
            {QStringLiteral("重试"), QStringLiteral("不保存并关闭"), QStringLiteral("返回作答")}, 0);
        if (choice == 1)
            return true;
        if (choice != 0)
            return false;
    }
}

void TFrmMain::btnCollectTestClick() { emit collectionRequested(); }

void TFrmMain::act(const std::function<void()>& call) {
    ++m_acting;
    try {
        call();
    } catch (...) {
        if (--m_acting == 0)
            m_drawFailure = nullptr;
        throw;
    }
    if (--m_acting == 0 && m_drawFailure)
        std::rethrow_exception(std::exchange(m_drawFailure, nullptr));
}

void TFrmMain::draw(const std::function<void()>& show) {
    if (m_acting == 0) {
        Guarded(show);
        return;
    }
    try {
        show();
    } catch (const std::exception&) {
        if (!m_drawFailure)
            m_drawFailure = std::current_exception();
    }
}

void TFrmMain::showSaveState() {
    if (m_session.savingFailed()) {
        lblSaveState->setStyleSheet(QStringLiteral("color: #d00000;"));
        lblSaveState->setText(QStringLiteral("作答未保存"));
        lblSaveState->show();
    } else if (lblSaveState->isVisibleTo(gbQuestion) &&
               lblSaveState->text() == QStringLiteral("作答未保存")) {
        lblSaveState->setStyleSheet(QString());
        lblSaveState->setText(QStringLiteral("已恢复保存"));
        QTimer::singleShot(5000, lblSaveState, [label = lblSaveState] {
            if (label->text() == QStringLiteral("已恢复保存"))
                label->hide();
        });
    } else if (lblSaveState->text() != QStringLiteral("已恢复保存")) {
        lblSaveState->hide();
    }
}

void TFrmMain::connectSession() {
    connect(&m_session, &PracticeSession::sittingChanged, this, [this] { draw([this] { showSitting(); }); });
    connect(&m_session, &PracticeSession::questionChanged, this, [this] { draw([this] { showCurrent(); }); });
    connect(&m_session, &PracticeSession::sheetChanged, this, [this] {
        lblUserAnswer->setText(m_session.attempt().pending());
        showChosenLetters();
        sgShow->Repaint();
    });
    connect(&m_session, &PracticeSession::refused, this, [this](const QString& why) { showNotice(why); });
    connect(&m_session, &PracticeSession::lastQuestionReached, this,
            [this] { showBanner(QStringLiteral("已是最后一题。检查完毕即可交卷。"), true); });
    connect(&m_session, &PracticeSession::noticeChanged, this, [this](const QString& notice) {
        if (!notice.isEmpty())
            showBanner(notice, false);
        else if (!sbtnBannerSubmit->isVisibleTo(frmBanner))
            frmBanner->hide(); // the minute it named has passed
    });
    connect(&m_session, &PracticeSession::timeChanged, this, [this] { showRemaining(); });
    connect(&m_session, &PracticeSession::clockChanged, this, [this](bool running) {
        if (running)
            Timer1->start();
        else
            Timer1->stop();
    });
    connect(&m_session, &PracticeSession::pausedChanged, this, [this](bool paused) {
        showPaused();
        updateControls();
        if (!paused)
            draw([this] { ShowQuestion(); }); // the buttons of the question shown come back with it
    });
    connect(&m_session, &PracticeSession::submitted, this, [this](const ExamReport& report) {
        draw([this, &report] { showSubmitted(report); });
        // The answers moved their questions' review dates: today's review counts anew.
        for (TFrameKm* page : findChildren<TFrameKm*>())
            page->refill();
        showReviewDue();
    });
    connect(&m_session, &PracticeSession::submitFailed, this, [this](const QString& reason, const QString& details) {
        Dialogs::MessageBoxWithDetails(
            QStringLiteral("提示"),
            QStringLiteral("交卷失败，成绩没有保存：%1。\n试卷仍未交卷，请稍后再次交卷。").arg(reason), details,
            Dialogs::Icon::Warning);
        sbtnSubmit->setEnabled(true);
    });
    connect(&m_session, &PracticeSession::saveFailed, this, [this](const QString& reason) {
        showSaveState();
        // The clock is held behind the box: no periodic save (nor the end of the
        // time) runs inside the save that failed.
        askWithClockStopped([&] {
            Dialogs::MessageBox(QStringLiteral("提示"),
                                QStringLiteral("本次作答无法保存到题库（") + reason +
                                    QStringLiteral("）。\n作答可以继续；程序会在下次作答、每 10 秒和关闭时再次保存。"),
                                Dialogs::Icon::Warning);
            return false;
        });
    });
    connect(&m_session, &PracticeSession::saveRestored, this, [this] { showSaveState(); });
    connect(&m_session, &PracticeSession::sittingChanged, this, [this] { showSaveState(); });
}

void TFrmMain::connectHandlers() {
    // Every handler runs guarded: what it throws ends the action in the error box.
    auto on = [this](auto* sender, auto signal, auto handler) {
        connect(sender, signal, this, [handler] { Guarded(handler); });
    };
    on(btnA, &QPushButton::clicked, [this] { RecordAnswer(QStringLiteral("A")); });
    on(btnB, &QPushButton::clicked, [this] { RecordAnswer(QStringLiteral("B")); });
    on(btnC, &QPushButton::clicked, [this] { RecordAnswer(QStringLiteral("C")); });
    on(btnD, &QPushButton::clicked, [this] { RecordAnswer(QStringLiteral("D")); });
    on(btnE, &QPushButton::clicked, [this] { RecordAnswer(QStringLiteral("E")); });
    on(sbtnSelectedOK, &QToolButton::clicked, [this] { RecordAnswer(QStringLiteral("OK")); });
    on(btnPre, &QPushButton::clicked, [this] { MoveQuestion(MoveDirection::Previous); });
    on(btnNext, &QPushButton::clicked, [this] { MoveQuestion(MoveDirection::Next); });
    on(btnShowAnswer, &QPushButton::clicked, [this] { btnShowAnswerClick(); });
    on(btnShowAnalysis, &QPushButton::clicked, [this] { btnShowAnalysisClick(); });
    on(btnSetWrong, &QPushButton::clicked, [this] { btnSetWrongClick(); });
    on(sbtnSubmit, &QToolButton::clicked, [this] { sbtnSubmitClick(); });
    on(sbtnPause, &QToolButton::clicked, [this] { sbtnPauseClick(); });
    on(btnResume, &QPushButton::clicked, [this] { sbtnPauseClick(); });
    on(btnFlag, &QPushButton::clicked, [this] { btnFlagClick(); });
    on(sbtnRedo, &QToolButton::clicked, [this] { btnRedoClick(); });
    on(sbtnBannerSubmit, &QToolButton::clicked, [this] {
        frmBanner->hide();
        sbtnSubmitClick();
    });
    // Only the candidate's choice changes the setting.
    on(cbMode, qOverload<int>(&QComboBox::activated), [this] { cbModeChange(); });
    on(ckbSheetLetters, &QCheckBox::clicked, [this] { ckbSheetLettersClick(); });
    connect(rgFilter, &QButtonGroup::idClicked, this,
            [this](int id) { Guarded([this, id] { SetFilter(static_cast<SheetFilter>(id)); }); });
    on(Timer1, &QTimer::timeout, [this] { Timer1Timer(); });
    on(btnCollectTest, &QPushButton::clicked, [this] { btnCollectTestClick(); });
    on(cbFontSize, qOverload<int>(&QComboBox::currentIndexChanged), [this] { cbFontSizeChange(); });
    // Only a user's click stores the setting, not the load at start.
    on(ckbAutoNext, &QCheckBox::clicked, [this] { ckbAutoNextClick(); });
    on(imgTest, &TImage::clicked, [this] { imgTestClick(); });
}

void TFrmMain::buildShortcuts() {
    // Keys act exactly as a click on their button, and only when typed in this window.
    const struct {
        QKeySequence key;
        QAbstractButton* button;
    } keys[] = {
        {QKeySequence(Qt::Key_A), btnA},          {QKeySequence(Qt::Key_B), btnB},
        {QKeySequence(Qt::Key_C), btnC},          {QKeySequence(Qt::Key_D), btnD},
        {QKeySequence(Qt::Key_E), btnE},          {QKeySequence(Qt::Key_Return), sbtnSelectedOK},
        {QKeySequence(Qt::Key_Enter), sbtnSelectedOK}, {QKeySequence(Qt::Key_Left), btnPre},
        {QKeySequence(Qt::Key_Right), btnNext}, {QKeySequence(Qt::Key_F), btnFlag},
    };
    QList<QShortcut*> own;
    for (const auto& k : keys) {
        auto* sc = new QShortcut(k.key, this);
        sc->setContext(Qt::WindowShortcut);
        QAbstractButton* button = k.button;
        connect(sc, &QShortcut::activated, button, [button] {
            if (button->isEnabled() && button->isVisible())
                button->click();
        });
        own << sc;
    }
    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, [this] { Guarded([this] { OpenSearch(); }); });
    own << find;
    new OwnKeysOnly(this, own);
}

void TFrmMain::setPictureShown(bool shown) {
    pngImg->setVisible(shown);
    // The margin takes the panel and the gap to the scroll bar beside it.
    static_cast<QuestionText*>(memQuestion)->setRightRoom(shown ? pngImg->width() + 30 : 0);
    if (shown)
        pngImg->raise();
}

/*
 * Dialog for one subject's wrong-question bank; the subject is set with setSubject before the
 * dialog is shown. Each showing started by the program runs FormShow, which clears the message and
 * reads the count through ShowWrongCount. ShowWrongCount first falls back to ShowNoCount, so a
 * failed read leaves no figure and no enabled action. The list toggle grows the fixed window and
 * fills lvWrong from WrongBank::List; each item stores a "table#id" key. Practice leaves only
 * through signals: a start button that sends the subject or a loaded paper, or a double-clicked
 * question that sends a paper and the question's position in it.
 */
#include "review/WrongTestFrm.h"

#include "bank/ResultRows.h"
#include "search/BankSearch.h"
#include "practice/WrongBank.h"
#include "widgets/Dialogs.h"
#include "widgets/ImageList.h"
#include "bank/SqliteHelper.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Takes the font by value and returns the copy made bold.
QFont boldFont(QFont f) {
    f.setBold(true);
    return f;
}

// Item data role holding the question's table and id joined by '#'; StartAt matches it against the
// loaded paper.
constexpr int kQuestionRole = Qt::UserRole + 1; // "table#id"
constexpr int kTimesColumn = 2;

// The error count sorts as a number, the other columns as text.
class WrongItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        // An item not in a tree compares as if column 0 were sorted.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == kTimesColumn)
            return text(column).toInt() < other.text(column).toInt();
        return QTreeWidgetItem::operator<(other);
    }
};
} // namespace

QString TFrmWrongTest::ExplanationText() {
    return QStringLiteral("错题库说明：\n\n"
                          "1、错题来源于：练习中手动设置为错题的试题；\n\n"
                          "2、错题来源于：交卷后，软件自动记录答错的试题；\n\n"
                          "3、交卷后，没有回答的试题不会记录为易错题；\n\n"
                          "4、答对的试题会自动从错题库中去除；\n\n"
                          "5、试题每做错一次，软件会自动累计一次做错次数。");
}

TFrmWrongTest::TFrmWrongTest(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("FrmWrongTest"));
    setWindowTitle(QStringLiteral("错题练习"));
    // The size changes only through ShowList, between kSize and kListSize.
    setFixedSize(kSize);
    setSizeGripEnabled(false);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(10, 8, 10, 10);
    gbInfo = new QGroupBox(this);
    gbInfo->setObjectName(QStringLiteral("gbInfo"));
    auto* g = new QVBoxLayout(gbInfo);
    sLabel1 = new QLabel(ExplanationText(), gbInfo);
    sLabel1->setObjectName(QStringLiteral("sLabel1"));
    sLabel1->setWordWrap(true);
    sLabel1->setTextFormat(Qt::PlainText);
    g->addWidget(sLabel1);
    lblNum = new QLabel(QStringLiteral("错题数量"), gbInfo);
    lblNum->setObjectName(QStringLiteral("lblNum"));
    lblNum->setFont(boldFont(lblNum->font()));
    lblNum->setTextFormat(Qt::PlainText);
    btnShowList = new QToolButton(gbInfo);
    btnShowList->setObjectName(QStringLiteral("btnShowList"));
    btnShowList->setText(QStringLiteral("错题列表 ▾"));
    btnShowList->setToolTip(QStringLiteral("列出错题库中的试题"));
    // Checkable: its toggled state drives ShowList.
    btnShowList->setCheckable(true);
    btnShowList->setAutoRaise(true);
    auto* numRow = new QHBoxLayout;
    numRow->addWidget(lblNum, 1);
    numRow->addWidget(btnShowList);
    g->addLayout(numRow);
    l->addWidget(gbInfo, 1);

    // The list opens below the explanation on demand; closed, the window is as it always was.
    wList = new QWidget(this);
    wList->setObjectName(QStringLiteral("wList"));
    auto* ll = new QVBoxLayout(wList);
    ll->setContentsMargins(0, 0, 0, 0);
    lvWrong = new QTreeWidget(wList);
    lvWrong->setObjectName(QStringLiteral("lvWrong"));
    lvWrong->setHeaderLabels(
        {QStringLiteral("题型"), QStringLiteral("试题"), QStringLiteral("做错次数"), QStringLiteral("试卷")});
    lvWrong->setRootIsDecorated(false);
    lvWrong->setUniformRowHeights(true);
    lvWrong->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvWrong->setSelectionMode(QAbstractItemView::SingleSelection);
    lvWrong->setToolTip(QStringLiteral("点击列标题排序，双击试题从该题开始练习"));
    lvWrong->header()->resizeSection(0, 60);
    lvWrong->header()->resizeSection(1, 300);
    lvWrong->header()->resizeSection(2, 70);
    ll->addWidget(lvWrong, 1);
    ckbByWrongTimes = new QCheckBox(QStringLiteral("按做错次数练习（做错次数多的试题在前）"), wList);
    ckbByWrongTimes->setObjectName(QStringLiteral("ckbByWrongTimes"));
    ll->addWidget(ckbByWrongTimes);
    wList->setVisible(false);
    l->addWidget(wList, 2);

    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setFont(boldFont(lblMsg->font()));
    lblMsg->setTextFormat(Qt::PlainText);
    l->addWidget(lblMsg);

    // Makes one bottom-row button; a null hint leaves it without a tooltip.
    auto button = [this](const char* name, const char* caption, const char* hint, int icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(QString::fromUtf8(caption));
        if (hint)
            b->setToolTip(QString::fromUtf8(hint));
        b->setIcon(SharedImage(icon));
        b->setIconSize(QSize(20, 20));
        // Icons above the captions: four captions side by side fill the narrow window.
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumHeight(50);
        return b;
    };
    sbtnClearWrongTimesZero = button("sbtnClearWrongTimesZero", "清空累错次数", "清空做错累计次数！", 17);
    sbtnClear = button("sbtnClear", "清空错题库", "清空错题库！", 17);
    sSpeedButton1 = button("sSpeedButton1", "关闭", "关闭当前窗口", 0);
    sbtnStart = button("sbtnStart", "开始练习", nullptr, 21);
    auto* row = new QHBoxLayout;
    for (QToolButton* b : {sbtnClearWrongTimesZero, sbtnClear, sSpeedButton1, sbtnStart})
        row->addWidget(b);
    l->addLayout(row);

    connect(sbtnClearWrongTimesZero, &QToolButton::clicked, this,
            [this] { Guarded([this] { sbtnClearWrongTimesZeroClick(); }); });
    connect(sbtnClear, &QToolButton::clicked, this, [this] { Guarded([this] { sbtnClearClick(); }); });
    connect(sSpeedButton1, &QToolButton::clicked, this, [this] { Guarded([this] { sSpeedButton1Click(); }); });
    connect(sbtnStart, &QToolButton::clicked, this, [this] { Guarded([this] { sbtnStartClick(); }); });
    // Opening or closing the list comes from the button's own toggled signal.
    connect(btnShowList, &QToolButton::toggled, this, [this](bool on) { Guarded([this, on] { ShowList(on); }); });
    // itemActivated fires on a double-click or on Enter, depending on the platform.
    connect(lvWrong, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { Guarded([this, item] { StartAt(item); }); });
}

void TFrmWrongTest::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TFrmWrongTest::FormShow() {
    // Cleared first: a failed count must not leave an earlier message standing.
    lblMsg->clear();
    ShowWrongCount();
}

void TFrmWrongTest::ShowNoCount() {
    // The close button stays enabled; only the actions on the bank are turned off, and the list is
    // emptied.
    lblNum->setText(QStringLiteral("错题数量"));
    lvWrong->clear();
    for (QToolButton* b : {sbtnClearWrongTimesZero, sbtnClear, sbtnStart})
        b->setEnabled(false);
}

void TFrmWrongTest::ShowWrongCount() {
    // Until the count is read nothing may show another subject's figure or offer
    // to practise or clear a bank that could not be read.
    ShowNoCount();
    // If wrongCount throws, the ShowNoCount state is what remains.
    const QString total = QString::number(ResultRows::wrongCount(Subject(m_subject)));
    lblNum->setText(QStringLiteral("当前题库错题数量有：") + total + QStringLiteral(" 题"));
    sbtnClearWrongTimesZero->setEnabled(true);
    sbtnClear->setEnabled(true);
    // Start is offered only when the count text is not "0", i.e. the bank has questions.
    sbtnStart->setEnabled(total != QLatin1String("0"));
    // A closed list is not read; it is filled when it is opened.
    if (btnShowList->isChecked())
        FillWrongList();
}

void TFrmWrongTest::ShowList(bool on) {
    {
        // Blocked so setting the state does not emit toggled and run ShowList again; when called
        // from toggled, the button already holds this state.
        const QSignalBlocker block(btnShowList);
        btnShowList->setChecked(on);
    }
    btnShowList->setText(on ? QStringLiteral("错题列表 ▴") : QStringLiteral("错题列表 ▾"));
    wList->setVisible(on);
    // Opening or closing the list switches between the two fixed sizes.
    setFixedSize(on ? kListSize : kSize);
    if (on)
        FillWrongList();
    else
        lvWrong->clear();
}

void TFrmWrongTest::FillWrongList() {
    // Sorting stays off while filling, so the items keep the order List returns.
    lvWrong->setSortingEnabled(false);
    lvWrong->clear();
    QList<QTreeWidgetItem*> items;
    for (const WrongBank::Item& w : WrongBank::List(m_subject)) {
        // Item texts are plain text: bank text is never read as markup here.
        auto* item = new WrongItem({BankSearch::KindName(w.question.kind()), WrongBank::FirstWords(w.topic),
                                    QString::number(w.wrongTimes), w.paper});
        item->setData(0, kQuestionRole, w.question.table + QLatin1Char('#') + w.question.id);
        item->setTextAlignment(kTimesColumn, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    lvWrong->addTopLevelItems(items);
    // Shown in the order a practice takes until a header is clicked.
    lvWrong->header()->setSortIndicator(-1, Qt::AscendingOrder);
    lvWrong->setSortingEnabled(true);
}

void TFrmWrongTest::StartAt(QTreeWidgetItem* item) {
    if (!item)
        return;
    // The key of the double-clicked question, stored when the list was filled.
    const QString key = item->data(0, kQuestionRole).toString();
    // Loaded in the order the checkbox chooses, so the index found below matches the paper the
    // practice will run.
    Paper paper = WrongBank::Load(m_subject, ckbByWrongTimes->isChecked());
    int at = 0;
    // If the key is no longer in the bank, at stays 0 and practice starts at the first question;
    // if a key appears twice, the last match wins.
    for (int i = 0; i < paper.count(); ++i)
        if (paper.questions[i].table + QLatin1Char('#') + paper.questions[i].id == key)
            at = i;
    emit practiceRequested(paper, at);
}

void TFrmWrongTest::sbtnClearWrongTimesZeroClick() {
    // The counts are the candidate's record of what went wrong how often: asked first, as emptying is.
    if (!Dialogs::ConfirmYesNo(QStringLiteral("确认"), QStringLiteral("累错次数清零后无法恢复，真的要清空吗？")))
        return;
    ResultRows::clearWrongTimes(Subject(m_subject));
    lblMsg->setText(QStringLiteral("清空累错次数成功！"));
    // Every count of the subject is now 0; the list follows without reading the bank again.
    for (int i = 0; i < lvWrong->topLevelItemCount(); ++i)
        lvWrong->topLevelItem(i)->setText(kTimesColumn, QStringLiteral("0"));
}

void TFrmWrongTest::sbtnClearClick() {
    // Emptying the bank cannot be undone, unlike resetting the error counts beside it.
    if (!Dialogs::ConfirmYesNo(QStringLiteral("确认"), QStringLiteral("错题库清空后无法恢复，真的要清空吗？")))
        return;
    // Marks of this subject are cleared; ShowWrongCount then recounts and refills the list if it
    // is open.
    ResultRows::clearWrongMarks(Subject(m_subject));
    lblMsg->setText(QStringLiteral("清空错题库成功！"));
    ShowWrongCount();
}

void TFrmWrongTest::sSpeedButton1Click() {
    close();
}

void TFrmWrongTest::sbtnStartClick() {
    // Checked: the most-missed-first paper is built here and sent with first -1. Unchecked: only
    // the subject is sent, and the receiver loads the usual order.
    if (ckbByWrongTimes->isChecked())
        emit practiceRequested(WrongBank::Load(m_subject, true), -1);
    else
        emit wrongBankPracticeRequested(m_subject);
}

QString TFrmWrongTest::PracticeCaption() { return QStringLiteral("错题库练习"); }

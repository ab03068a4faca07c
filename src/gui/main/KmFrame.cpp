/*
 * A subject page of the navigator, built on a QTreeWidget. It has two fixed top-level items, the
 * wrong bank and the random paper, and a review item that is inserted between them while questions
 * are due. After these come the subject's shown papers, either flat or grouped by kind and year.
 * refill rebuilds everything after the fixed items from the bank's due count, paper list and
 * sitting progress, and a custom delegate draws each sat paper's progress as a second line. Clicks
 * are turned into signals or dialogs, and expansion state is kept in two sets across refills.
 */
#include "main/KmFrame.h"

#include "widgets/Dialogs.h"
#include "widgets/Fonts.h"
#include "widgets/ImageList.h"
#include "main/RandomPaperDlg.h"
#include "practice/PaperGroups.h"
#include "practice/ReviewPaper.h"
#include "bank/SqliteHelper.h"
#include "bank/BankSchema.h"
#include "bank/Questions.h"
#include "widgets/SqliteWidgets.h"

#include <QApplication>
#include <QDate>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QLabel>
#include <QRandomGenerator>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// A paper item's title as sat, and what is said beside it.
constexpr int kTitleRole = Qt::UserRole + 10;
// Only paper items get kTitleRole, and tvClick uses that to tell them from group headers.
// kProgressRole holds the second line's text; an empty string means the item is drawn as a plain
// single line.
constexpr int kProgressRole = Qt::UserRole + 11;

// A paper that was sat shows its progress on a second, smaller grey line under
// its title, so the title itself stays whole and the page no wider.
class PaperItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Only items with progress text grow taller, by the small font's line height plus 2 pixels,
    // which is the same extra that paint reserves.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (!index.data(kProgressRole).toString().isEmpty())
            size.rheight() += QFontMetrics(smallFont(option.font)).height() + 2;
        return size;
    }

    // Painting happens in three steps. The selection or hover panel is drawn over the full height,
    // the ordinary item is painted into the rectangle shortened by extra, and the progress text is
    // drawn in the strip below.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QString progress = index.data(kProgressRole).toString();
        if (progress.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QFont small = smallFont(option.font);
        const int extra = QFontMetrics(small).height() + 2;
        // The selection covers both lines; the title is drawn in the upper part.
        QStyleOptionViewItem whole = option;
        initStyleOption(&whole, index);
        whole.text.clear();
        whole.icon = QIcon();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &whole, painter, widget);
        QStyleOptionViewItem top = option;
        top.rect.setHeight(option.rect.height() - extra);
        QStyledItemDelegate::paint(painter, top, index);
        // Under the title's text, not under the icon.
        QStyleOptionViewItem titled = option;
        initStyleOption(&titled, index);
        titled.rect = top.rect;
        // The text rectangle is taken from the upper rectangle with the icon in place, so the
        // second line starts where the title's text starts.
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &titled, widget);
        painter->save();
        painter->setFont(small);
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                                 : option.palette.color(QPalette::PlaceholderText));
        // The strip begins one pixel below the upper part and runs to the item's right edge; its
        // height is the small font's line height.
        const QRect line(text.left(), top.rect.bottom() + 1, option.rect.right() - text.left(), extra - 2);
        painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter, progress);
        painter->restore();
    }

private:
    static QFont smallFont(const QFont& font) {
        QFont small = font;
        // The font is 80% of the item's size but never below 8 points. A font sized in pixels
        // reports a point size of -1 and so gets 8.
        small.setPointSizeF(qMax(8.0, font.pointSizeF() * 0.8));
        return small;
    }
};
} // namespace

// The object name carries the subject number, so each subject page has its own name. The wrong
// bank item is created at index 0 and the random item at 1, and refill treats both as fixed, so it
// must run after they exist.
TFrameKm::TFrameKm(int subject, QWidget* parent) : QWidget(parent), m_subject(subject) {
    setObjectName(QStringLiteral("TFrameKm%1").arg(subject));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    tv = new QTreeWidget(this);
    tv->setObjectName(QStringLiteral("tv"));
    tv->setHeaderHidden(true);
    tv->setRootIsDecorated(false);
    tv->setIndentation(23);
    tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv->setSelectionMode(QAbstractItemView::SingleSelection);
    tv->setIconSize(QSize(20, 20));
    tv->setFont(TahomaFont(15));
    tv->setItemDelegate(new PaperItemDelegate(tv));
    l->addWidget(tv);

    auto* wrongItem = new QTreeWidgetItem(tv);
    wrongItem->setText(0, QStringLiteral("错题库练习"));
    wrongItem->setIcon(0, SharedImagePair(10, 11));
    m_randomItem = new QTreeWidgetItem(tv);
    m_randomItem->setText(0, RandomPaper::kTitle);
    m_randomItem->setIcon(0, SharedImagePair(10, 11));

    refill();

    // Expanding or collapsing any group records the new state at once, so a later refill reopens
    // the groups as the candidate left them.
    connect(tv, &QTreeWidget::clicked, this, [this] { Guarded([this] { tvClick(); }); });
    connect(tv, &QTreeWidget::itemExpanded, this, [this] { rememberExpansion(); });
    connect(tv, &QTreeWidget::itemCollapsed, this, [this] { rememberExpansion(); });
}

void TFrameKm::refill() {
    // The two items of the subject stay; the papers are read again, so a renamed,
    // hidden or deleted paper is never offered under its old title.
    // Taking the current paper's item away would make the item above it current,
    // highlighting 随机组卷 as if it had been chosen: nothing is current instead.
    const int fixed = m_reviewItem ? 3 : 2;
    QTreeWidgetItem* current = tv->currentItem();
    // A paper is current if it sits inside a group (it has a parent) or lies at or after the fixed
    // items. The review item is also made not current, because it may be deleted below.
    const bool paperCurrent = current && (current->parent() || tv->indexOfTopLevelItem(current) >= fixed);
    if (paperCurrent || (m_reviewItem && tv->currentItem() == m_reviewItem))
        tv->setCurrentItem(nullptr);
    // Deleting a top-level group item also deletes its year and paper children.
    while (tv->topLevelItemCount() > fixed)
        delete tv->takeTopLevelItem(fixed);
    // Today's review sits after the wrong bank while anything is due; a bank
    // that cannot be read leaves it out rather than stop the page.
    int due = 0;
    try {
        due = ReviewPaper::DueCount(m_subject, QDate::currentDate());
    } catch (const ESqliteException&) {
        due = 0;
    }
    // The review item goes in at index 1, after the wrong bank and before the random paper, and is
    // removed again once nothing is due. Its text is reset on every refill; 5 due questions give
    // the title followed by "（5 题）".
    if (due > 0 && !m_reviewItem) {
        m_reviewItem = new QTreeWidgetItem();
        tv->insertTopLevelItem(1, m_reviewItem);
        m_reviewItem->setIcon(0, SharedImagePair(10, 11));
    } else if (due == 0 && m_reviewItem) {
        delete m_reviewItem;
        m_reviewItem = nullptr;
    }
    if (m_reviewItem)
        m_reviewItem->setText(0, QStringLiteral("%1（%2 题）").arg(ReviewPaper::kTitle).arg(due));
    const int subject = m_subject;
    QVector<PaperRow> shown;
    // The lambda also fills shown, which the code below reads. It returns no titles when there are
    // more than kUngroupedAtMost papers, so FillTreeView then adds none and fillGroups builds the
    // grouped items instead.
    FillTreeView(tv, [subject, &shown] {
        for (const PaperRow& p : Papers::list(Subject(subject)))
            if (p.shown)
                shown << p;
        if (shown.size() > PaperGroups::kUngroupedAtMost)
            return QStringList();
        QStringList titles;
        for (const PaperRow& p : shown)
            titles << p.title;
        return titles;
    }, 10, 11);
    QVector<QTreeWidgetItem*> papers;
    if (shown.size() > PaperGroups::kUngroupedAtMost) {
        // Building the groups opens and closes items; m_filling keeps rememberExpansion from
        // recording that half-built tree, and the call after it records the finished state.
        m_filling = true;
        fillGroups(PaperGroups::Group(shown), &papers);
        m_filling = false;
        rememberExpansion();
    } else {
        for (int i = fixed; i < tv->topLevelItemCount(); ++i)
            papers << tv->topLevelItem(i);
    }
    const bool grouped = shown.size() > PaperGroups::kUngroupedAtMost;
    // Expand arrows and the smaller indentation are used only for the grouped tree.
    tv->setRootIsDecorated(grouped);
    // Papers two levels down keep room for their titles.
    tv->setIndentation(grouped ? 14 : 23);
    // The progress is keyed by paper title. A paper missing from the map gets a default Progress,
    // and a failed read leaves every paper without a second line.
    QHash<QString, Sittings::Progress> progress;
    try {
        progress = Sittings::ProgressByTitle(subjectName());
    } catch (const ESqliteException&) {
        progress.clear(); // the papers are listed all the same
    }
    for (QTreeWidgetItem* item : papers) {
        // tvClick emits this stored title, so the click does not depend on the item's displayed
        // text.
        item->setData(0, kTitleRole, item->text(0));
        const QString said = PaperGroups::ProgressText(progress.value(item->text(0)));
        item->setData(0, kProgressRole, said);
        // The whole title, also where the page is too narrow for it; as text, never markup.
        const QString tip = said.isEmpty() ? item->text(0) : item->text(0) + QLatin1Char('\n') + said;
        // A pre-wrap paragraph keeps the newline between title and progress as a line break inside
        // the rich-text tooltip, and escaping shows a title containing < or & literally.
        item->setToolTip(0, QStringLiteral("<p style='white-space:pre-wrap'>") + tip.toHtmlEscaped() +
                                QStringLiteral("</p>"));
    }
}

// Builds kind → year → paper items. Kind and year items are enabled but not selectable, so
// tvClick, which needs a selected item, ignores clicks on them.
void TFrameKm::fillGroups(const QVector<PaperGroups::Kind>& kinds, QVector<QTreeWidgetItem*>* papers) {
    const QIcon icon = SharedImagePair(10, 11);
    bool firstYear = true;
    for (const PaperGroups::Kind& kind : kinds) {
        auto* kindItem = new QTreeWidgetItem(tv);
        kindItem->setText(0, kind.name);
        kindItem->setFlags(Qt::ItemIsEnabled);
        const QString kindKey = kind.name;
        // A kind is open unless the candidate closed it, so a kind never seen before starts open.
        // Years work the other way round: closed unless remembered as open.
        kindItem->setExpanded(m_collapsed.contains(kindKey) ? false : true);
        for (const PaperGroups::Year& year : kind.years) {
            auto* yearItem = new QTreeWidgetItem(kindItem);
            yearItem->setText(0, year.name);
            yearItem->setFlags(Qt::ItemIsEnabled);
            const QString yearKey = kindKey + QLatin1Char('/') + year.name;
            // At first only the newest real year is open; later the page keeps what the candidate opened.
            yearItem->setExpanded(m_expanded.contains(yearKey) || (firstYear && !m_groupsSeen));
            // firstYear becomes false after the very first year of the first kind, so at most one
            // year is opened by default.
            firstYear = false;
            for (const QString& title : year.titles) {
                auto* item = new QTreeWidgetItem(yearItem);
                item->setText(0, title);
                item->setIcon(0, icon);
                item->setData(0, kImageIndexRole, 10);
                item->setData(0, kSelectedIndexRole, 11);
                *papers << item;
            }
        }
    }
    // From the second grouped fill onward, only the years in m_expanded start open.
    m_groupsSeen = true;
}

// Walks the kinds, which are the only top-level items with children. It stores closed kinds by
// name and open years under keys such as "真题/2015年". Keys for kinds that are not currently shown
// are left alone, so a group that disappears and returns keeps its state.
void TFrameKm::rememberExpansion() {
    if (m_filling)
        return; // the groups being built open as remembered
    for (int i = 0; i < tv->topLevelItemCount(); ++i) {
        QTreeWidgetItem* kind = tv->topLevelItem(i);
        if (kind->childCount() == 0)
            continue;
        if (kind->isExpanded())
            m_collapsed.remove(kind->text(0));
        else
            m_collapsed.insert(kind->text(0));
        for (int y = 0; y < kind->childCount(); ++y) {
            const QString key = kind->text(0) + QLatin1Char('/') + kind->child(y)->text(0);
            if (kind->child(y)->isExpanded())
                m_expanded.insert(key);
            else
                m_expanded.remove(key);
        }
    }
}

QString TFrameKm::subjectName() const { return BankSchema::SubjectName(m_subject); }

// The checks run in order. The random and review items are matched by pointer, papers by their
// title role, and the wrong bank by its index 0, since it has neither.
void TFrameKm::tvClick() {
    QTreeWidgetItem* item = tv->currentItem();
    if (!item || !item->isSelected())
        return;
    if (item == m_randomItem) {
        BeginRandomPaper();
    } else if (item == m_reviewItem) {
        BeginReview();
    } else if (item->data(0, kTitleRole).isValid()) {
        emit practiceRequested(m_subject, item->data(0, kTitleRole).toString());
    } else if (tv->indexOfTopLevelItem(item) == 0) {
        emit wrongBankRequested(m_subject);
    }
}

void TFrameKm::BeginReview() {
    const Paper due = ReviewPaper::Due(m_subject, QDate::currentDate(), ReviewPaper::Limit());
    // The due list may be empty although the item was shown, for example after reviewing since the
    // last refill; refill then removes or recounts the item.
    if (due.isEmpty()) {
        Dialogs::MessageBox(QStringLiteral("提示"), QStringLiteral("今天没有要复习的试题。"), Dialogs::Icon::Information);
        refill();
        return;
    }
    emit paperPracticeRequested(due, ReviewPaper::kTitle);
}

void TFrameKm::BeginRandomPaper() {
    TFrmRandomPaper dialog(subjectName(), RandomPaper::DefaultCounts(m_subject), window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const RandomPaper::Counts wanted = dialog.counts();
    // Each draw gets a fresh seed from the global generator, so repeated draws with the same
    // counts differ.
    const RandomPaper::Result drawn =
        RandomPaper::Draw(m_subject, wanted, dialog.preference(), QRandomGenerator::global()->generate());
    // No question drawn: all-zero counts give their own message, otherwise the shortage is shown
    // and no sitting starts. With a partial draw the shortage is reported and the shorter paper is
    // still practised.
    if (drawn.paper.isEmpty()) {
        Dialogs::MessageBox(QStringLiteral("提示"),
                            wanted == RandomPaper::Counts{0, 0, 0} ? QStringLiteral("没有要抽取的试题。")
                                                                   : RandomPaper::ShortageText(wanted, drawn),
                            Dialogs::Icon::Information);
        return;
    }
    const QString shortage = RandomPaper::ShortageText(wanted, drawn);
    if (!shortage.isEmpty())
        Dialogs::MessageBox(QStringLiteral("提示"), shortage, Dialogs::Icon::Information);
    emit paperPracticeRequested(drawn.paper, RandomPaper::kTitle);
}

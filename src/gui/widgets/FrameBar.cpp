/*
 * Stacks checkable title buttons top to bottom and shows at most one page frame under its title.
 * OpenItem builds the frame through the item's callback, CloseItem hides and deletes it, and
 * relayout rebuilds the layout after each change. m_open holds the open index, -1 for none, and
 * each change ends by setting every button's check to match it.
 */
#include "widgets/FrameBar.h"

#include <QToolButton>
#include <QVBoxLayout>

TFrameBar::TFrameBar(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(2);
    m_layout->addStretch(1);
    setObjectName(QStringLiteral("FrameBar"));
}

int TFrameBar::AddItem(const QString& title, const QIcon& icon, FrameCreator creator) {
    Item item;
    item.title = title;
    item.creator = std::move(creator);
    item.button = new QToolButton(this);
    item.button->setObjectName(QStringLiteral("FrameBarTitle"));
    item.button->setText(title);
    item.button->setIcon(icon);
    item.button->setIconSize(QSize(20, 20));
    item.button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    item.button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    item.button->setMinimumHeight(30);
    item.button->setCheckable(true);
    // AddItem only appends, so the captured index keeps naming this item.
    const int index = int(m_items.size());
    connect(item.button, &QToolButton::clicked, this, [this, index] { TitleClicked(index); });
    m_items.push_back(item);
    relayout();
    return index;
}

// value() gives an empty Item past the range, so a bad index yields an empty title or a null
// button.
QString TFrameBar::Title(int index) const { return m_items.value(index).title; }
QToolButton* TFrameBar::TitleButton(int index) const { return m_items.value(index).button; }
QWidget* TFrameBar::Frame(int index) const { return index >= 0 && index < m_items.size() ? m_items[index].frame.data() : nullptr; }

void TFrameBar::TitleClicked(int index) {
    if (index < 0 || index >= m_items.size())
        return;
    if (index == m_open)
        CloseItem(index);
    else
        OpenItem(index);
    // The click has already toggled the button itself; this undoes that toggle when CloseItem
    // refused to close.
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i].button->setChecked(i == m_open);
}

void TFrameBar::OpenItem(int index) {
    if (index < 0 || index >= m_items.size() || index == m_open)
        return;
    if (m_open >= 0) {
        // Switching pages must close the old page even while all-close is off, so the flag is
        // lifted for that one call and then restored.
        const bool allow = m_allowAllClose;
        m_allowAllClose = true;
        CloseItem(m_open);
        m_allowAllClose = allow;
    }
    Item& item = m_items[index];
    // With no callback or a null frame, the item still counts as open, with a stretch under its
    // title.
    QWidget* frame = item.creator ? item.creator() : nullptr;
    if (frame) {
        frame->setParent(this);
        item.frame = frame;
    }
    m_open = index;
    relayout();
    if (frame)
        frame->show();
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i].button->setChecked(i == m_open);
    emit pageOpened(index);
}

void TFrameBar::CloseItem(int index) {
    if (index != m_open || !m_allowAllClose)
        return;
    Item& item = m_items[index];
    m_open = -1;
    if (item.frame) {
        item.frame->hide();
        // Nothing of a closed page survives to its next opening; it goes once
        // control is back in the event loop, since the page may be closed from
        // inside one of its own handlers.
        item.frame->deleteLater();
        item.frame = nullptr;
    }
    relayout();
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i].button->setChecked(i == m_open);
    emit pageClosed(index);
}

void TFrameBar::relayout() {
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0); // widgets stay; only the layout items go
    for (int i = 0; i < m_items.size(); ++i) {
        m_layout->addWidget(m_items[i].button);
        // The open frame gets stretch 1 so it fills the room below its title; with no frame open,
        // a trailing stretch keeps the titles at the top.
        if (i == m_open && m_items[i].frame)
            m_layout->addWidget(m_items[i].frame, 1);
    }
    if (m_open < 0 || !m_items[m_open].frame)
        m_layout->addStretch(1);
}

/*
 * A flow layout: items are placed left to right, and a new line starts when the next item would
 * not fit the width. arrange does both measuring (for heightForWidth) and placing (for
 * setGeometry), so height estimates and the real layout come from the same line-breaking rules.
 * Each entry carries a stretch; stretched items on a line share its spare width, and spacers are
 * dropped at the start and, unless stretched, at the end of a line.
 */
#include "widgets/WrapLayout.h"

#include <QSpacerItem>
#include <QStyle>
#include <QWidget>

namespace {
int itemWidth(const QLayoutItem* item) {
    // An item is never given less than the larger of its hint and its minimum width.
    return qMax(item->sizeHint().width(), item->minimumSize().width());
}
} // namespace

WrapLayout::WrapLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
}

WrapLayout::~WrapLayout() {
    // The layout owns its QLayoutItems, nested layouts included, and deletes them; widgets stay
    // children of the parent widget.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void WrapLayout::addWidget(QWidget* widget, int stretch) {
    insertWidget(count(), widget, stretch);
}

void WrapLayout::insertWidget(int index, QWidget* widget, int stretch) {
    addChildWidget(widget);
    // The index is clamped. Example: with 4 entries, -3 inserts at 0 and 99 appends.
    m_entries.insert(qBound(0, index, count()), Entry{new QWidgetItem(widget), stretch});
    invalidate();
}

void WrapLayout::addLayout(QLayout* layout) {
    addChildLayout(layout);
    // Nested layouts never stretch.
    m_entries.append(Entry{layout, 0});
    invalidate();
}

void WrapLayout::addSpacing(int size) {
    m_entries.append(Entry{new QSpacerItem(size, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0});
    invalidate();
}

void WrapLayout::addStretch(int stretch) {
    m_entries.append(
        Entry{new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), qMax(1, stretch)});
    invalidate();
}

void WrapLayout::addItem(QLayoutItem* item) {
    m_entries.append(Entry{item, 0});
    invalidate();
}

int WrapLayout::count() const {
    return int(m_entries.size());
}

QLayoutItem* WrapLayout::itemAt(int index) const {
    return index >= 0 && index < m_entries.size() ? m_entries[index].item : nullptr;
}

// Ownership of the returned item passes to the caller.
QLayoutItem* WrapLayout::takeAt(int index) {
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    QLayoutItem* item = m_entries.takeAt(index).item;
    invalidate();
    return item;
}

// The layout is horizontally expanding only when a visible entry has a stretch.
Qt::Orientations WrapLayout::expandingDirections() const {
    for (const Entry& e : m_entries)
        if (e.stretch > 0 && !e.item->isEmpty())
            return Qt::Horizontal;
    return {};
}

int WrapLayout::heightForWidth(int width) const {
    // A measuring pass; only the width of the rect matters.
    return arrange(QRect(0, 0, width, 0), false);
}

QSize WrapLayout::minimumSize() const {
    // As narrow as the widest item; as high as one line, the rest comes from heightForWidth.
    QSize size;
    for (const Entry& e : m_entries)
        if (!e.item->isEmpty() && !e.item->spacerItem())
            size = size.expandedTo(e.item->minimumSize().expandedTo(QSize(0, e.item->sizeHint().height())));
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize WrapLayout::sizeHint() const {
    // Everything on one line.
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const Entry& e : m_entries) {
        if (e.item->isEmpty())
            continue;
        width += itemWidth(e.item);
        height = qMax(height, e.item->sizeHint().height());
        ++shown;
    }
    const QMargins m = contentsMargins();
    // Example: visible items 50, 60 and 40 wide with a gap of 6 give 50+60+40+2*6 = 162, plus
    // margins.
    return QSize(width + qMax(0, shown - 1) * gapWidth() + m.left() + m.right(),
                 height + m.top() + m.bottom());
}

void WrapLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrapLayout::gapWidth() const {
    if (spacing() >= 0)
        return spacing();
    const QWidget* owner = parentWidget();
    // An explicit spacing wins; otherwise the style's horizontal spacing for the owner is used, or
    // 6 when there is no owner.
    return owner ? owner->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, owner) : 6;
}

int WrapLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = gapWidth();
    // Kept at least 1 even for a collapsed rect.
    const int width = qMax(1, area.width());
    int y = area.y();
    int i = 0;
    const int n = int(m_entries.size());
    // Each pass gathers and places one line.
    while (i < n) {
        // One line: the items that fit, spacing dropped where a line would start with it.
        QList<int> line;
        int used = 0;
        for (; i < n; ++i) {
            QLayoutItem* item = m_entries[i].item;
            // Empty items are skipped everywhere; any spacer, fixed or stretch, is skipped when it
            // would open a line.
            if (item->isEmpty() || (line.isEmpty() && item->spacerItem()))
                continue;
            const int w = itemWidth(item);
            // The first item of a line is always taken even when it is wider than the line, so
            // each pass moves forward.
            if (!line.isEmpty() && used + gap + w > width)
                break;
            used += (line.isEmpty() ? 0 : gap) + w;
            line.append(i);
        }
        // Trailing spacing has nothing to keep apart.
        while (!line.isEmpty() && m_entries[line.last()].item->spacerItem() &&
               m_entries[line.last()].stretch == 0) {
            // Example: a line [A 50, spacer 10] with a gap of 6 has used 66; dropping the spacer
            // leaves 50.
            used -= itemWidth(m_entries[line.last()].item) + (line.size() > 1 ? gap : 0);
            line.removeLast();
        }
        // Only empty items or spacers remain, so there are no more lines.
        if (line.isEmpty())
            break;
        int lineHeight = 0;
        int stretches = 0;
        for (int k : line) {
            lineHeight = qMax(lineHeight, m_entries[k].item->sizeHint().height());
            stretches += m_entries[k].stretch;
        }
        const int spare = qMax(0, width - used);
        if (apply) {
            int x = area.x();
            // Right alignment applies only to lines with no stretched item to absorb the spare
            // room.
            if (stretches == 0 && (m_lineAlignment & Qt::AlignRight))
                x += spare;
            int before = 0; // stretch handed out so far: the shares add up to the spare room exactly
            for (int k : line) {
                QLayoutItem* item = m_entries[k].item;
                int w = itemWidth(item);
                if (stretches > 0 && m_entries[k].stretch > 0) {
                    const int after = before + m_entries[k].stretch;
                    // Cumulative rounding. Example: with spare 10 and stretches 1 and 2 (3 in
                    // all), the first item gets 10*1/3-0=3 and the second 10*3/3-3=7, which adds
                    // up to 10.
                    w += spare * after / stretches - spare * before / stretches;
                    before = after;
                }
                // Cut to the room left before the area's right edge, but never below the item's
                // minimum width.
                w = qMin(w, qMax(item->minimumSize().width(), area.right() + 1 - x));
                // Height is capped by the line height, and the item is centred vertically in its
                // line.
                const int h = qMin(lineHeight, qMax(item->sizeHint().height(), item->minimumSize().height()));
                item->setGeometry(QRect(x, y + (lineHeight - h) / 2, w, h));
                x += w + gap;
            }
        }
        // The horizontal gap is also used as the space between lines.
        y += lineHeight + gap;
    }
    // The gap after the last line is removed.
    if (y > area.y())
        y -= gap;
    const QMargins m = contentsMargins();
    return y - area.y() + m.top() + m.bottom();
}

/*
 * Builds a captioned box of radio buttons placed row by row in a grid, where each button's id in
 * the QButtonGroup equals its item index, so the checked id is the selected index, or -1 when
 * nothing is checked. A click on any button is passed on as the clicked signal.
 */
#include "review/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString& caption, int columns, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this)), m_layout(new QGridLayout(this)) {
    columns = qMax(1, columns);
    for (int c = 0; c < columns; ++c)
        m_layout->setColumnStretch(c, 1);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        m_group->addButton(b, i);
        // Item i goes to row i / columns and column i % columns: with 5 columns, item 7 sits at
        // row 1, column 2.
        m_layout->addWidget(b, i / columns, i % columns);
        m_buttons.push_back(b);
    }
    connect(m_group, &QButtonGroup::idClicked, this, [this] { emit clicked(); });
}

int TRadioGroup::ItemIndex() const {
    return m_group->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
    if (QRadioButton* b = Button(index)) {
        b->setChecked(true);
    } else if (QAbstractButton* checked = m_group->checkedButton()) {
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
}

QString TRadioGroup::ItemText() const {
    const QRadioButton* b = Button(ItemIndex());
    return b ? b->text() : QString();
}

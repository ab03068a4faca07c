/*
 * Lists the built-in skins from kNodes as rows of a flat tree view. A click on a selected row
 * looks its text up in kNodes, saves that node's value under Main/Skin through SettingsSave and
 * emits skinChosen. The displayed text is the lookup key, so two nodes with equal text would
 * resolve to the first.
 */
#include "review/SkinFrame.h"

#include "widgets/SettingsSave.h"

#include "widgets/Dialogs.h"
#include "widgets/ImageList.h"
#include "settings/IniHelper.h"

#include <QTreeWidget>
#include <QVBoxLayout>

// Texts are UTF-8 and are decoded with fromUtf8 both when filling the view and when matching a
// click, so the two agree.
const TFrameSkin::SkinNode TFrameSkin::kNodes[10] = {
    {"01.清新绿意", "1"},  {"02.石榴红", "2"}, {"03.典雅木板", "3"}, {"04.水下世界", "4"},
    {"05.雪花飞舞", "5"},  {"06.蓝宝石", "6"}, {"07.Vista", "7"},    {"08.Windows8", "8"},
    {"09.AndroidOS", "9"}, {"10.Cold", "10"},
};

TFrameSkin::TFrameSkin(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TFrameSkin"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    tv = new QTreeWidget(this);
    tv->setObjectName(QStringLiteral("tv"));
    tv->setHeaderHidden(true);
    tv->setRootIsDecorated(false);
    tv->setFrameShape(QFrame::NoFrame);
    tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv->setSelectionMode(QAbstractItemView::SingleSelection);
    tv->setIconSize(QSize(20, 20));
    tv->setUniformRowHeights(true); // Latin and Chinese node texts alike
    // Row heights are measured once; measured before the skin's style reaches the
    // view they change at the first click, and the next click misses its node.
    tv->ensurePolished();
    for (const SkinNode& node : kNodes) {
        auto* item = new QTreeWidgetItem(tv);
        item->setText(0, QString::fromUtf8(node.text));
        item->setIcon(0, SharedImagePair(10, 11));
    }
    l->addWidget(tv);
    connect(tv, &QTreeWidget::clicked, this, [this] { Guarded([this] { tvClick(); }); });
}

void TFrameSkin::tvClick() {
    const QTreeWidgetItem* item = tv->currentItem();
    // No current item, or a current item that is not selected, stores nothing.
    if (!item || !item->isSelected())
        return;
    const QString text = item->text(0);
    for (const SkinNode& node : kNodes) {
        if (text == QString::fromUtf8(node.text)) {
            // The stored setting is the node's value, not its text. A text that matches no node
            // saves nothing and emits nothing.
            SettingsSave::Save(QStringLiteral("Main"), QStringLiteral("Skin"), QLatin1String(node.value));
            emit skinChosen();
            return;
        }
    }
}

/*
 * Builds the statistics page as a flat, read-only list of five icon nodes and turns a click on one
 * into a windowRequested signal naming the matching window. The node's position among the
 * top-level items picks the window, not its text, so the text list in the constructor and the
 * Window enum must keep the same order. Opening the window is left to whoever receives the signal.
 */
#include "review/StatFrame.h"

#include "widgets/Dialogs.h"
#include "widgets/ImageList.h"

#include <QTreeWidget>
#include <QVBoxLayout>

TFrameStat::TFrameStat(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TFrameStat"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    sTreeView1 = new QTreeWidget(this);
    sTreeView1->setObjectName(QStringLiteral("sTreeView1"));
    sTreeView1->setHeaderHidden(true);
    sTreeView1->setRootIsDecorated(false);
    sTreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sTreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    sTreeView1->setIconSize(QSize(20, 20));
    sTreeView1->setUniformRowHeights(true);
    // The order of these texts is the order of TFrameStat::Window; sTreeView1Click maps a node to
    // a window by its index alone.
    for (const char* text : {"01.成绩分析", "02.套题统计", "03.试题统计", "04.备考评估", "05.薄弱法律"}) {
        auto* item = new QTreeWidgetItem(sTreeView1);
        item->setText(0, QString::fromUtf8(text));
        item->setIcon(0, SharedImagePair(10, 11));
    }
    l->addWidget(sTreeView1);
    // The click is routed through Guarded, so the handler runs as a call of its own rather than
    // inline in the signal.
    connect(sTreeView1, &QTreeWidget::clicked, this, [this] { Guarded([this] { sTreeView1Click(); }); });
}

void TFrameStat::sTreeView1Click() {
    QTreeWidgetItem* item = sTreeView1->currentItem();
    // A click can leave no current item, or a current item that is not selected; neither asks for
    // a window.
    if (!item || !item->isSelected())
        return;
    // Top-level index to enum value, e.g. the third node (index 2) emits Window::Questions; any
    // other index emits nothing.
    switch (sTreeView1->indexOfTopLevelItem(item)) {
    case 0:
        emit windowRequested(Window::ExamResults);
        break;
    case 1:
        emit windowRequested(Window::Papers);
        break;
    case 2:
        emit windowRequested(Window::Questions);
        break;
    case 3:
        emit windowRequested(Window::Readiness);
        break;
    case 4:
        emit windowRequested(Window::WeakLaws);
        break;
    default:
        break;
    }
}

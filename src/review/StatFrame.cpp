/*
 * Builds a page whose whole area, without margins, is one header-less tree widget.
 */
#include "StatFrame.h"

#include <QTreeWidget>
#include <QVBoxLayout>

TFrameStat::TFrameStat(QWidget* parent) : QWidget(parent) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    sTreeView1 = new QTreeWidget(this);
    sTreeView1->setHeaderHidden(true);
    l->addWidget(sTreeView1);
}

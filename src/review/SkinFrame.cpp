/*
 * Builds a page holding only a header-less tree widget that fills it edge to edge.
 */
#include "SkinFrame.h"

#include <QTreeWidget>
#include <QVBoxLayout>

TFrameSkin::TFrameSkin(QWidget* parent) : QWidget(parent) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    tv = new QTreeWidget(this);
    tv->setHeaderHidden(true);
    l->addWidget(tv);
}

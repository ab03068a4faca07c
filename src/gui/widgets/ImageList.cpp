/*
 * Keeps one process-wide icon vector, replaced whole by SetSharedImageList; a lookup out of range
 * gives a null icon.
 */
#include "widgets/ImageList.h"

namespace {
QVector<QIcon>& list() {
    static QVector<QIcon> icons;
    return icons;
}
} // namespace

void SetSharedImageList(const QVector<QIcon>& icons) { list() = icons; }

QIcon SharedImage(int index) { return list().value(index); }

QIcon SharedImagePair(int normal, int selected) {
    QIcon icon;
    const QIcon n = SharedImage(normal);
    const QIcon s = SharedImage(selected);
    // Both states are rendered at 20 by 20 pixels only.
    for (const QSize& size : {QSize(20, 20)}) {
        icon.addPixmap(n.pixmap(size), QIcon::Normal);
        icon.addPixmap(s.pixmap(size), QIcon::Selected);
    }
    return icon;
}

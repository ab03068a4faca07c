#pragma once
// What a test does as the user, and what it reads back from the dialog seam.
#include "platform/Dialogs.h"

#include <QStringList>
#include <QTest>
#include <QTreeWidget>

// A left click on a top-level item of a tree, as the user makes it.
inline void ClickTreeItem(QTreeWidget* tv, int index) {
    const QRect r = tv->visualItemRect(tv->topLevelItem(index));
    QTest::mouseClick(tv->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

// The texts of the dialogs of one kind ("message", "box", "exception", …), in order.
inline QStringList ShownTexts(const QString& kind) {
    QStringList out;
    for (const Dialogs::Shown& s : Dialogs::ShownLog())
        if (s.kind == kind)
            out << s.text;
    return out;
}

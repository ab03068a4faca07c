#pragma once
// What a test does as the user, and what it reads back from the dialog seam.
#include "widgets/Dialogs.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QTreeWidget>

// Waits until a window has finished the paper file it reads or stores in the
// background (the bank manager's imports); false when it has not after 30 s.
template <typename W> bool FinishImport(W* window) {
    return QTest::qWaitFor([window] { return !window->isImporting(); }, 30000);
}

// A left click on a top-level item of a tree, as the user makes it.
inline void ClickTreeItem(QTreeWidget* tv, int index) {
    const QRect r = tv->visualItemRect(tv->topLevelItem(index));
    QTest::mouseClick(tv->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

// Makes w the active window before the test types into it. The window system may
// not honour the request at once, or at all, under an X server without a window
// manager after a dialog has closed; Qt is told directly as well, and the keys a
// test sends go to w's widgets either way.
inline bool MakeActive(QWidget* w) {
    w->raise();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w, 1000) || QApplication::activeWindow() == w->window();
}

// The texts of the dialogs of one kind ("message", "box", "exception", …), in order.
// The details behind the boxes of one kind (the engine's words of a bank failure).
inline QStringList ShownDetails(const QString& kind) {
    QStringList out;
    for (const Dialogs::Shown& s : Dialogs::ShownLog())
        if (s.kind == kind)
            out << s.details;
    return out;
}

inline QStringList ShownTexts(const QString& kind) {
    QStringList out;
    for (const Dialogs::Shown& s : Dialogs::ShownLog())
        if (s.kind == kind)
            out << s.text;
    return out;
}

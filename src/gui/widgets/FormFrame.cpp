/*
 * Sets up top-level windows. InitFormFrame gives the standard title-bar buttons and centres the
 * window on the primary screen's free area, FitToScreen later shrinks and re-centres a window too
 * big for its screen, and NameControls assigns object names.
 */
#include "widgets/FormFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

void InitFormFrame(QWidget* window) {
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowCloseButtonHint);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        // The window's own centre is subtracted from the free area's centre: a 1000-wide window on
        // an area from x 0 to 1919 gets x 959 - 499 = 460.
        QPoint at = avail.center() - window->rect().center();
        // A window larger than the screen starts at its top left, not off screen.
        at.setX(qMax(avail.left(), at.x()));
        at.setY(qMax(avail.top(), at.y()));
        window->move(at);
    }
}

void FitToScreen(QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect avail = screen->availableGeometry();
    // Room for a typical title bar and border around the window.
    const QSize room = avail.size() - QSize(16, 40);
    if (window->width() <= room.width() && window->height() <= room.height())
        return;
    // The window shrinks to the room but never below its controls' minimum size hint, which wins
    // when it is larger.
    window->resize(window->size().boundedTo(room).expandedTo(window->minimumSizeHint()));
    const QRect frame(QPoint(), window->size() + QSize(16, 40));
    window->move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frame.size(), avail).topLeft());
}

void NameControls(std::initializer_list<std::pair<QObject*, const char*>> controls) {
    for (const auto& control : controls)
        control.first->setObjectName(QLatin1String(control.second));
}

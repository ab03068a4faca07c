#include "widgets/FormFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void InitFormFrame(QWidget* window) {
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowCloseButtonHint);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        QPoint at = avail.center() - window->rect().center();
        // A window larger than the screen starts at its top left, not off screen.
        at.setX(qMax(avail.left(), at.x()));
        at.setY(qMax(avail.top(), at.y()));
        window->move(at);
    }
}

void NameControls(std::initializer_list<std::pair<QObject*, const char*>> controls) {
    for (const auto& control : controls)
        control.first->setObjectName(QLatin1String(control.second));
}

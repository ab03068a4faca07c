#pragma once
// Real-window checks leave screenshots in LAW_SCREENSHOT_DIR, when it is set, for
// a person to look at.
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QWidget>

inline void TakeScreenshot(const QWidget* window, const QString& name) {
    const QString dir = qEnvironmentVariable("LAW_SCREENSHOT_DIR");
    if (dir.isEmpty() || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    QDir().mkpath(dir);
    QApplication::processEvents();
    window->screen()->grabWindow(0).save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

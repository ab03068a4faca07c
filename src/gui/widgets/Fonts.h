#pragma once
// The program's fonts are given in pixels, as the windows were designed.
#include <QFont>

inline QFont TahomaFont(int pixels, bool bold = false) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

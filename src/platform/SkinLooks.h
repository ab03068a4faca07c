#pragma once
// The look of each built-in skin: a palette and a style sheet for every kind of
// control the program uses.

#include <QPalette>
#include <QString>

struct SkinLook {
    QPalette palette;
    QString styleSheet;
};

// The look of a skin by name; an unknown name gives the first skin's look.
SkinLook LookOfSkin(const QString& name);

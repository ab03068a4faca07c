/*
 * Turns a skin name into an application look. The name's position in TSkinManager::SkinNames
 * selects one row of five colours, and LookOfSkin spreads those colours over the palette roles.
 * Because only the position links the two, the table rows must stay in the same order as the name
 * list. Every look has an empty style sheet, so only the palette differs from skin to skin.
 */
#include "SkinLooks.h"

#include "SkinManager.h"

namespace {
struct Colors {
    const char* window;
    const char* base;
    const char* text;
    const char* button;
    const char* highlight;
};

// An index outside 0..9 is clamped to the nearest row, so it gives the first or last skin instead
// of reading past the table.
Colors colorsOf(int index) {
    static const Colors table[] = {
        {"#e8f3e2", "#ffffff", "#1d2b1a", "#cfe6c2", "#4c9a2a"}, // TheFrog
        {"#f4e6e7", "#ffffff", "#2b1214", "#e2bcc0", "#8e1b2b"}, // Garnet
        {"#efe1cc", "#fffaf2", "#2e1f10", "#d9bf98", "#8a5a2b"}, // Wood
        {"#d6ebec", "#ffffff", "#0c2a30", "#a9d2d6", "#0e6470"}, // UnderWater
        {"#f3f7fb", "#ffffff", "#1b2633", "#dde7f1", "#6f8fb3"}, // Winter2003
        {"#e3ebf7", "#ffffff", "#0f1f3a", "#b9cbea", "#1f4fa0"}, // Sapphire
        {"#eaf3fb", "#ffffff", "#14202c", "#d2e6f7", "#3b8ed6"}, // Vista
        {"#f2f2f2", "#ffffff", "#1e1e1e", "#e1e1e1", "#0078d7"}, // Windows8
        {"#2b2b2b", "#1e1e1e", "#e8e8e8", "#3a3a3a", "#7cb342"}, // AndroidOS
        {"#e6e9ec", "#fbfcfd", "#1f262d", "#cdd3d9", "#5a6a7a"}, // Cold
    };
    return table[qBound(0, index, 9)];
}
} // namespace

SkinLook LookOfSkin(const QString& name) {
    // indexOf gives -1 for an unknown name, and qMax turns that into row 0.
    const int index = qMax(0, int(TSkinManager::SkinNames().indexOf(name)));
    const Colors c = colorsOf(index);
    SkinLook look;
    QPalette p;
    p.setColor(QPalette::Window, QColor(c.window));
    p.setColor(QPalette::WindowText, QColor(c.text));
    p.setColor(QPalette::Base, QColor(c.base));
    p.setColor(QPalette::AlternateBase, QColor(c.window));
    p.setColor(QPalette::Text, QColor(c.text));
    p.setColor(QPalette::Button, QColor(c.button));
    p.setColor(QPalette::ButtonText, QColor(c.text));
    p.setColor(QPalette::Highlight, QColor(c.highlight));
    // Highlighted text is white in every skin, whatever the highlight colour behind it.
    p.setColor(QPalette::HighlightedText, QColor(Qt::white));
    p.setColor(QPalette::ToolTipBase, QColor(c.base));
    p.setColor(QPalette::ToolTipText, QColor(c.text));
    look.palette = p;
    look.styleSheet = QString();
    return look;
}

#pragma once
// The look of each built-in skin: a palette and a style sheet for every kind of
// control the program uses.
//
// Left alone on purpose: the answer sheet `sgShow` and the two question memos
// carry style sheets of their own (a widget's own sheet wins over the
// application's), so their colours never depend on the skin.

#include <QColor>
#include <QPalette>
#include <QString>
#include <QVector>

struct SkinLook {
    QPalette palette;
    QString styleSheet;
};

// The colours a skin is made of. Every colour that carries text comes with the
// background it is painted on.
struct SkinColors {
    QColor window, windowText;        // windows, labels, check and radio boxes
    QColor base, alternateBase, text; // lists, grids, edit fields, menus
    QColor buttonTop, buttonBottom, buttonText;
    QColor hoverTop, hoverBottom, pressed;
    QColor highlight, highlightedText;       // selected rows and items
    QColor header, headerText;               // grid column headers
    QColor titleTop, titleBottom, titleText; // page bar titles
    QColor titleHoverTop, titleHoverBottom;
    QColor checkedTop, checkedBottom, checkedText; // the open page's title
    QColor groupTitle;                             // group box captions, on the window colour
    QColor toolTipBase, toolTipText;
    QColor card, cardText; // the answer panel of the main window
    QColor accent;         // focus and hover frames
    QColor border, grid, groove, handle, splitter;
    QColor disabledText, disabledButton;
    int radius = 0;     // corner radius of buttons, fields and frames
    bool glass = false; // buttons and titles with a glossy upper half
};

// Unknown names give the first skin.
SkinColors ColorsOfSkin(const QString& name);
SkinLook LookOfSkin(const QString& name);

// Every pair of text colour and background colour the look paints, for
// readability checks.
struct SkinTextPair {
    QString what;
    QColor text;
    QColor background;
};
QVector<SkinTextPair> TextPairsOfSkin(const QString& name);

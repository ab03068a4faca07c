#pragma once
class QWidget;

// The standard window frame: system menu, minimize and maximize boxes, sizeable
// border, centred on the desktop.
void InitFormFrame(QWidget* window);

// A window larger than the room its screen leaves (a small or scaled screen) is
// made smaller, as far as its controls let it, and centred again: a maximized
// window comes back to this size, and without a window manager it is all there is.
void FitToScreen(QWidget* window);

#include <initializer_list>
#include <utility>

class QObject;

// Gives each control the name of the member that holds it: controls are private
// to their window, and whoever looks one up from outside (a test, a style sheet)
// finds it by that name.
void NameControls(std::initializer_list<std::pair<QObject*, const char*>> controls);

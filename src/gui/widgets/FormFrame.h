#pragma once
class QWidget;

// The standard window frame: system menu, minimize and maximize boxes, sizeable
// border, centred on the desktop.
void InitFormFrame(QWidget* window);

#include <initializer_list>
#include <utility>

class QObject;

// Gives each control the name of the member that holds it: controls are private
// to their window, and whoever looks one up from outside (a test, a style sheet)
// finds it by that name.
void NameControls(std::initializer_list<std::pair<QObject*, const char*>> controls);

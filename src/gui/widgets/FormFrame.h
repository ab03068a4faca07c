#pragma once
class QWidget;

// The standard window frame: system menu, minimize and maximize boxes, sizeable
// border, centred on the desktop.
void InitFormFrame(QWidget* window);

#pragma once
// Esc closes a secondary window, as it does a dialog. Only an Esc that nothing in
// the window took (an open cell editor, a list's popup) reaches the window, so
// those keep their own meaning; closing goes through the window's close event,
// which may still ask about unsaved work.

class QWidget;

namespace EscapeCloses {
void Install(QWidget* window);
} // namespace EscapeCloses

/*
 * Installs a key filter that closes the watched window on a bare Esc press and consumes that
 * press; every other event passes on.
 */
#include "widgets/EscapeCloses.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {
class Filter : public QObject {
public:
    explicit Filter(QWidget* window) : QObject(window), m_window(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Shift+Esc or Ctrl+Esc falls through, because the modifiers must be exactly none.
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                m_window->close();
                return true;
            }
        }
        return false;
    }

private:
    QWidget* m_window;
};
} // namespace

// The filter is parented to the window, so it is deleted along with it.
void EscapeCloses::Install(QWidget* window) { window->installEventFilter(new Filter(window)); }

/*
 * Wrappers around Qt message, input and file dialogs, with a test mode. In test mode each call
 * records a Shown entry in a log and returns the next queued answer instead of opening a window.
 * All calls share one lazily created State, which holds the mode, the answer queue and the log.
 * Tests set the mode, queue answers with QueueAnswer, then read and clear the log.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QQueue>

namespace {
struct State {
    bool testMode = false;
    QQueue<QString> answers;
    QVector<Dialogs::Shown> log;
};
State& state() {
    // A function-local static, created on first use and shared by every call.
    static State s;
    return s;
}

// Can be null when no window is active, and the box then has no parent.
QWidget* parentWindow() { return QApplication::activeWindow(); }

QString appTitle() { return QStringLiteral("企业法律顾问执业资格考试"); }

void record(const QString& kind, const QString& caption, const QString& text, Dialogs::Icon icon) {
    state().log.push_back({kind, caption, text, icon});
}

// An empty queue yields an empty string.
QString nextAnswer() { return state().answers.isEmpty() ? QString() : state().answers.dequeue(); }

QMessageBox::Icon toQt(Dialogs::Icon icon) {
    switch (icon) {
    case Dialogs::Icon::Information: return QMessageBox::Information;
    case Dialogs::Icon::Warning: return QMessageBox::Warning;
    case Dialogs::Icon::Error: return QMessageBox::Critical;
    case Dialogs::Icon::Question: return QMessageBox::Question;
    // Icon::None and any other value map to NoIcon.
    default: return QMessageBox::NoIcon;
    }
}

// Message texts use "\r" as their line separator, as the statements do.
QString displayText(const QString& text) {
    QString t = text;
    // CRLF is replaced first so it becomes a single line break. Example: "a\r\nb\rc" becomes
    // "a\nb\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}
} // namespace

namespace Dialogs {

void ShowMessage(const QString& text) {
    if (state().testMode) {
        // Recorded without a caption; the answer queue is left untouched.
        record(QStringLiteral("message"), QString(), text, Icon::None);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, appTitle(), displayText(text), QMessageBox::Ok, parentWindow());
    // Plain text, so markup characters in the message are shown as written.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void MessageBox(const QString& caption, const QString& text, Icon icon) {
    if (state().testMode) {
        record(QStringLiteral("box"), caption, text, icon);
        return;
    }
    QMessageBox box(toQt(icon), caption, displayText(text), QMessageBox::Ok, parentWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool ConfirmYesNo(const QString& caption, const QString& text) {
    if (state().testMode) {
        record(QStringLiteral("confirm"), caption, text, Icon::Question);
        // Only the exact answer "yes" counts; an empty queue means No.
        return nextAnswer() == QLatin1String("yes");
    }
    // An empty caption falls back to the application title.
    QMessageBox box(QMessageBox::Question, caption.isEmpty() ? appTitle() : caption, displayText(text),
                    QMessageBox::Yes | QMessageBox::No, parentWindow());
    // No is the default button, so pressing Enter declines.
    box.setDefaultButton(QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

QString InputBox(const QString& caption, const QString& prompt, const QString& defaultAnswer) {
    if (state().testMode) {
        record(QStringLiteral("input"), caption, prompt, Icon::None);
        // Unlike the file and folder calls, an empty queue returns the default answer here.
        if (state().answers.isEmpty())
            return defaultAnswer;
        return nextAnswer();
    }
    bool ok = false;
    const QString answer =
        QInputDialog::getText(parentWindow(), caption, prompt, QLineEdit::Normal, defaultAnswer, &ok);
    // Cancelling returns the default answer.
    return ok ? answer : defaultAnswer;
}

QString SelectDirectory(const QString& title) {
    if (state().testMode) {
        record(QStringLiteral("folder"), title, QString(), Icon::None);
        // Returns an empty string when nothing is queued, as a cancelled dialog would.
        return nextAnswer();
    }
    // From the top of the folder tree, without a button for making folders.
    return QFileDialog::getExistingDirectory(parentWindow(), title, QDir::rootPath(),
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog |
                                                 QFileDialog::ReadOnly);
}

QString OpenFileName(const QString& title, const QString& filter) {
    if (state().testMode) {
        record(QStringLiteral("file"), title, filter, Icon::None);
        return nextAnswer();
    }
    return QFileDialog::getOpenFileName(parentWindow(), title, QString(), filter);
}

QString SaveFileName(const QString& title, const QString& filter, const QString& suggested) {
    if (state().testMode) {
        // A save request logs the suggested name, where an open request logs the filter.
        record(QStringLiteral("file"), title, suggested, Icon::None);
        return nextAnswer();
    }
    return QFileDialog::getSaveFileName(parentWindow(), title, suggested, filter);
}

void ShowException(const QString& message) {
    if (state().testMode) {
        // Logged under the application title with the error icon, as the real box would show.
        record(QStringLiteral("exception"), appTitle(), message, Icon::Error);
        return;
    }
    QMessageBox box(QMessageBox::Critical, appTitle(), displayText(message), QMessageBox::Ok, parentWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void SetTestMode(bool on) { state().testMode = on; }
bool TestMode() { return state().testMode; }
void QueueAnswer(const QString& answer) { state().answers.enqueue(answer); }
const QVector<Shown>& ShownLog() { return state().log; }
void ClearLog() {
    state().log.clear();
    // The answers are cleared too, so leftovers do not carry into the next check.
    state().answers.clear();
}

} // namespace Dialogs

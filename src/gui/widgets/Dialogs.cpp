/*
 * Dialog helpers that show a modal Qt box parented to the active window. In test mode each helper
 * instead appends a Shown entry to a log and takes its answer from a queue. Both modes share one
 * function-local static State, which SetTestMode, QueueAnswer, ShownLog and ClearLog reach. Box
 * texts are set as plain text and pass through displayText, which normalises line breaks and caps
 * their size. ShowError gives SQLite exceptions a sentence from BankErrors with the engine message
 * as details, and other exceptions their what() text.
 */
#include "widgets/Dialogs.h"

#include "bank/BankTransaction.h"
#include "bank/SqliteHelper.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QQueue>

namespace {
// testMode switches every helper to recording; answers feed the asking helpers in order; log
// collects every box that would have been shown.
struct State {
    bool testMode = false;
    QQueue<QString> answers;
    QVector<Dialogs::Shown> log;
};
// Created on first use and shared by all helpers.
State& state() {
    static State s;
    return s;
}

// This may be null when no window is active; the box then has no parent.
QWidget* parentWindow() { return QApplication::activeWindow(); }

QString appTitle() { return QStringLiteral("企业法律顾问执业资格考试"); }

void record(const QString& kind, const QString& caption, const QString& text, Dialogs::Icon icon,
            const QString& details = QString()) {
    state().log.push_back({kind, caption, text, icon, details});
}

// An empty queue answers with an empty string.
QString nextAnswer() { return state().answers.isEmpty() ? QString() : state().answers.dequeue(); }

// Error maps to Critical; any value without a case of its own gets NoIcon.
QMessageBox::Icon toQt(Dialogs::Icon icon) {
    switch (icon) {
    case Dialogs::Icon::Information: return QMessageBox::Information;
    case Dialogs::Icon::Warning: return QMessageBox::Warning;
    case Dialogs::Icon::Error: return QMessageBox::Critical;
    case Dialogs::Icon::Question: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

// Message texts use "\r" as their line separator, as the statements do.
// What a box shows: line breaks as typed, and no more than a screen can hold. A
// text of megabytes (a damaged bank's title) would otherwise be laid out whole
// before the box appears, and make a box taller than the screen.
QString displayText(const QString& text) {
    // Each line is cut to 500 characters, and at most 40 lines are kept.
    constexpr int kMaxLine = 500;
    constexpr int kMaxLines = 40;
    // The input cap is 500 × 40 + 40 = 20040 characters, room for 40 full lines and their breaks.
    // E.g. a single 30000-character line is cut to 20040, then to 500 plus "……", and a final "……"
    // line is added.
    const bool cut = text.size() > kMaxLine * kMaxLines + kMaxLines;
    QString t = text.left(kMaxLine * kMaxLines + kMaxLines);
    // "\r\n" is replaced first, so that it becomes one break and not two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    const bool more = lines.size() > kMaxLines || cut;
    if (lines.size() > kMaxLines)
        lines.resize(kMaxLines);
    for (QString& line : lines)
        if (line.size() > kMaxLine)
            line = line.left(kMaxLine) + QStringLiteral("……");
    if (more)
        lines << QStringLiteral("……");
    return lines.join(QLatin1Char('\n'));
}
} // namespace

namespace Dialogs {

// Yes/No boxes default to No, so pressing Enter does not confirm.
std::unique_ptr<QMessageBox> NewBox(Icon icon, const QString& caption, const QString& text, bool yesNo) {
    auto box = std::make_unique<QMessageBox>(toQt(icon), caption,
                                             displayText(text),
                                             yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                                             parentWindow());
    // Texts carry bank text and engine messages: never markup that could load a file.
    box->setTextFormat(Qt::PlainText);
    if (yesNo)
        box->setDefaultButton(QMessageBox::No);
    return box;
}

void ShowMessage(const QString& text) {
    if (state().testMode) {
        record(QStringLiteral("message"), QString(), text, Icon::None);
        return;
    }
    NewBox(Icon::None, appTitle(), text, false)->exec();
}

void MessageBox(const QString& caption, const QString& text, Icon icon) {
    if (state().testMode) {
        record(QStringLiteral("box"), caption, text, icon);
        return;
    }
    NewBox(icon, caption, text, false)->exec();
}

void MessageBoxWithDetails(const QString& caption, const QString& text, const QString& details, Icon icon) {
    if (state().testMode) {
        record(QStringLiteral("box"), caption, text, icon, details);
        return;
    }
    auto box = NewBox(icon, caption, text, false);
    box->setDetailedText(displayText(details));
    box->exec();
}

int AskChoice(const QString& caption, const QString& text, const QStringList& buttons, int defaultButton) {
    if (state().testMode) {
        record(QStringLiteral("choice"), caption, text, Icon::Question);
        // The queued answer is matched against the button captions; no match, or an empty queue,
        // returns defaultButton.
        const int i = int(buttons.indexOf(nextAnswer()));
        return i >= 0 ? i : defaultButton;
    }
    auto box = NewBox(Icon::Question, caption.isEmpty() ? appTitle() : caption, text, false);
    // The standard buttons are replaced by the captions given: the first gets AcceptRole, the rest
    // RejectRole.
    box->setStandardButtons(QMessageBox::NoButton);
    QVector<QAbstractButton*> made;
    for (int i = 0; i < buttons.size(); ++i)
        made << box->addButton(buttons[i], i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
    if (defaultButton >= 0 && defaultButton < made.size())
        box->setDefaultButton(qobject_cast<QPushButton*>(made[defaultButton]));
    box->exec();
    // A box closed without one of the added buttons gives -1 here, which is turned into
    // defaultButton.
    const int chosen = int(made.indexOf(box->clickedButton()));
    return chosen >= 0 ? chosen : defaultButton;
}

bool ConfirmYesNo(const QString& caption, const QString& text) {
    if (state().testMode) {
        record(QStringLiteral("confirm"), caption, text, Icon::Question);
        // Only an exact "yes" confirms; an empty queue counts as No.
        return nextAnswer() == QLatin1String("yes");
    }
    return NewBox(Icon::Question, caption.isEmpty() ? appTitle() : caption, text, true)->exec() ==
           QMessageBox::Yes;
}

QString InputBox(const QString& caption, const QString& prompt, const QString& defaultAnswer) {
    if (state().testMode) {
        record(QStringLiteral("input"), caption, prompt, Icon::None);
        // Unlike the other helpers, an empty queue returns the default rather than an empty
        // string.
        if (state().answers.isEmpty())
            return defaultAnswer;
        return nextAnswer();
    }
    bool ok = false;
    const QString answer =
        QInputDialog::getText(parentWindow(), caption, prompt, QLineEdit::Normal, defaultAnswer, &ok);
    // Cancel also returns the default answer.
    return ok ? answer : defaultAnswer;
}

QString SelectDirectory(const QString& title) {
    if (state().testMode) {
        record(QStringLiteral("folder"), title, QString(), Icon::None);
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
        // The suggested name, not the filter, is logged in the text slot.
        record(QStringLiteral("file"), title, suggested, Icon::None);
        return nextAnswer();
    }
    return QFileDialog::getSaveFileName(parentWindow(), title, suggested, filter);
}

void ShowException(const QString& message, const QString& details) {
    if (state().testMode) {
        record(QStringLiteral("exception"), appTitle(), message, Icon::Error, details);
        return;
    }
    auto box = NewBox(Icon::Error, appTitle(), message, false);
    if (!details.isEmpty())
        box->setDetailedText(displayText(details));
    box->exec();
}

void ReportBankError(const QString& engineMessage) {
    const QString text = BankErrors::Sentence(engineMessage);
    if (state().testMode) {
        record(QStringLiteral("message"), QString(), text, Icon::None, engineMessage);
        return;
    }
    auto box = NewBox(Icon::None, appTitle(), text, false);
    box->setDetailedText(displayText(engineMessage));
    box->exec();
}

void ShowError(const std::exception& e) {
    // A bank exception shows the sentence built from it, with its engine message as details; any
    // other exception shows its what() text, read as UTF-8, with no details.
    if (const auto* bank = dynamic_cast<const ESqliteException*>(&e))
        ShowException(BankErrors::Sentence(*bank), bank->message());
    else
        ShowException(QString::fromUtf8(e.what()));
}

void SetTestMode(bool on) { state().testMode = on; }
bool TestMode() { return state().testMode; }
void QueueAnswer(const QString& answer) { state().answers.enqueue(answer); }
const QVector<Shown>& ShownLog() { return state().log; }
// The answer queue is emptied too, so answers left unused do not reach the next test.
void ClearLog() {
    state().log.clear();
    state().answers.clear();
}

} // namespace Dialogs

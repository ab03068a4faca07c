#pragma once
// Every modal question the program asks goes through here, so tests can answer
// without a dialog ever blocking.

#include <QString>
#include <QStringList>
#include <QVector>

#include <exception>
#include <memory>

class QMessageBox;
class QWidget;

namespace Dialogs {
enum class Icon { None, Information, Warning, Error, Question };

// A plain message box with one OK button and no icon.
void ShowMessage(const QString& text);
// A message box with caption and icon, OK button.
void MessageBox(const QString& caption, const QString& text, Icon icon);
// The same with the engine's own words behind a details button.
void MessageBoxWithDetails(const QString& caption, const QString& text, const QString& details, Icon icon);
// A question answered by one of the given buttons; returns its index (the
// default one when the box is closed otherwise).
int AskChoice(const QString& caption, const QString& text, const QStringList& buttons, int defaultButton);
// Yes/No confirmation; true only for Yes.
bool ConfirmYesNo(const QString& caption, const QString& text);
// Input box; cancelling yields the default answer.
QString InputBox(const QString& caption, const QString& prompt, const QString& defaultAnswer);
// Folder choice; empty when cancelled.
QString SelectDirectory(const QString& title);
// File choice for reading, or for writing (asks before replacing); empty when cancelled.
QString OpenFileName(const QString& title, const QString& filter);
QString SaveFileName(const QString& title, const QString& filter, const QString& suggested);
// The program's default error box for errors that no handler caught; details,
// when given, sit behind a details button.
void ShowException(const QString& message, const QString& details = QString());
// The same for a caught error: a failure of the bank is said in one Chinese
// sentence with the engine's words in the details; others show their message.
void ShowError(const std::exception& e);
// A failed statement's report: a plain message box with one Chinese sentence,
// the engine's words in the details.
void ReportBankError(const QString& engineMessage);
// The box each of the above shows (OK, or Yes/No with No as default); its text is
// plain text.
std::unique_ptr<QMessageBox> NewBox(Icon icon, const QString& caption, const QString& text, bool yesNo);

// ---- test seam ------------------------------------------------------------
struct Shown {
    QString kind; // "message", "box", "confirm", "choice", "input", "folder", "file", "exception"
    QString caption;
    QString text;
    Icon icon = Icon::None;
    QString details;
};
// In test mode nothing is shown: every call is recorded and answered from the
// queued answers (Yes/No as "yes"/"no", input, folder and file texts as given); with an
// empty queue a confirmation answers No, an input box its default, a folder or file choice cancels.
void SetTestMode(bool on);
bool TestMode();
void QueueAnswer(const QString& answer);
const QVector<Shown>& ShownLog();
void ClearLog();
} // namespace Dialogs

// Runs a handler and shows what it throws in the default error box, so that an
// exception ends the user's action there instead of unwinding through Qt.
template <typename F>
void Guarded(F&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        Dialogs::ShowError(e);
    }
}

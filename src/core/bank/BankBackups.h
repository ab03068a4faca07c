#pragma once
// Copies of the bank taken before a change that cannot be undone (an import, a
// paper deleted, a paper's pictures taken off): made with the engine's online
// backup into a file opened with the bank's own key, so the copy is encrypted
// like the bank and consistent even while another program writes; checked to
// open and to hold the bank's rows; the newest ten kept. A copy is put back the
// same way, into the bank file, under the engine's lock.

#include <QDateTime>
#include <QString>
#include <QVector>

#include <stdexcept>

namespace BankBackups {

// A backup that could not be made or put back; the message says why, in the
// author's words.
class Failed : public std::runtime_error {
public:
    explicit Failed(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

struct Backup {
    QString path;
    QDateTime at;
    QString reason; // what was about to happen
};

// Where backups go: "backups" beside the user's data (the bank's folder in the
// user's data location); SetFolder moves it (tests, a portable setup).
QString Folder();
void SetFolder(const QString& folder);

constexpr int kKept = 10;

// Copies the bank the program uses into Folder(), names what is about to happen,
// checks the copy and removes the oldest beyond kept. Throws Failed, and then no
// half-made copy is left.
Backup Make(const QString& reason, int kept = kKept);
// The same for the bank at bankPath.
Backup MakeOf(const QString& bankPath, const QString& reason, int kept = kKept);

// The backups in Folder(), newest first.
QVector<Backup> List();

// Puts the backup in the place of the bank at bankPath (the program's bank when
// empty). Throws Failed and then leaves the bank as it was.
void Restore(const Backup& backup, const QString& bankPath = QString());

} // namespace BankBackups

#pragma once
// One running program per bank. The first start on a bank holds a lock file
// beside it and listens on a local socket named after the bank's path; a later
// start asks that one to come forward, and ends. Widget-free: what comes
// forward is the caller's business (raiseRequested).

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

class BankInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        First,  // the bank is this process's: go on starting
        Raised, // the program holding it was asked to come forward: end quietly
        Busy,   // held, but nothing answered: say so and end
    };

    explicit BankInstance(const QString& bankPath, QObject* parent = nullptr);
    ~BankInstance() override;
    BankInstance(const BankInstance&) = delete;
    BankInstance& operator=(const BankInstance&) = delete;

    // Takes the bank for this process, or asks the process holding it to come
    // forward, giving it waitMs to answer. A lock left by a process that has
    // ended is taken over. Where no lock file can be made (a folder this user
    // cannot write), the socket alone decides.
    Claim claim(int waitMs = 3000);

    // The lock file beside the bank, and the socket's name: both follow the
    // bank's real path, so every way of naming one file meets the same program.
    static QString lockPath(const QString& bankPath);
    static QString serverName(const QString& bankPath);

signals:
    // Another start on this bank asked for this program's window.
    void raiseRequested();

private:
    bool askToRaise(int waitMs) const;
    void listen();

    QString m_bank;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

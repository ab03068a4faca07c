#include "settings/BankInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

namespace {
const QByteArray kRaise = QByteArrayLiteral("raise\n");
const QByteArray kDone = QByteArrayLiteral("ok\n");

QString realPath(const QString& bankPath) {
    const QFileInfo info(bankPath);
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : real;
}
} // namespace

BankInstance::BankInstance(const QString& bankPath, QObject* parent) : QObject(parent), m_bank(bankPath) {}

BankInstance::~BankInstance() = default;

QString BankInstance::lockPath(const QString& bankPath) {
    return realPath(bankPath) + QStringLiteral(".lock");
}

QString BankInstance::serverName(const QString& bankPath) {
    const QByteArray hash = QCryptographicHash::hash(realPath(bankPath).toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("lawexam-") + QString::fromLatin1(hash.toHex().left(32));
}

BankInstance::Claim BankInstance::claim(int waitMs) {
    m_lock = std::make_unique<QLockFile>(lockPath(m_bank));
    // Held for as long as the program runs, so never stale by age: a lock whose
    // process has ended (on this machine) is recognised by its process id.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        listen();
        return Claim::First;
    }
    if (m_lock->error() == QLockFile::LockFailedError)
        return askToRaise(waitMs) ? Claim::Raised : Claim::Busy;
    // No lock file can be made here; a program that answers on the socket still
    // holds the bank.
    m_lock.reset();
    if (askToRaise(qMin(waitMs, 500)))
        return Claim::Raised;
    listen();
    return Claim::First;
}

bool BankInstance::askToRaise(int waitMs) const {
    const QDeadlineTimer deadline(waitMs);
    QLocalSocket socket;
    // The program holding the lock may not be listening yet: it is asked again
    // until the time is up.
    for (;;) {
        socket.connectToServer(serverName(m_bank));
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    socket.write(kRaise);
    if (!socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
        return false;
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
    }
    return socket.readLine() == kDone;
}

void BankInstance::listen() {
    const QString name = serverName(m_bank);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left behind by a program that ended without closing it: this
    // process holds the bank now (or nothing answered on it).
    QLocalServer::removeServer(name);
    if (!m_server->listen(name))
        return; // the bank is still this process's; a later start then says it is busy
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine())
                    return;
                if (socket->readLine() == kRaise) {
                    socket->write(kDone);
                    socket->flush();
                    emit raiseRequested();
                }
                socket->disconnectFromServer();
            });
        }
    });
}

/*
 * Implements TestBank. The constructor points process-wide state at the temporary folder: the
 * working directory, the settings folder, the backup folder, dialog test mode and the bank error
 * reporter. It then creates an empty bank unless told not to, and the destructor restores the
 * working directory, settings folder and backup folder. Each helper opens its own connection on
 * bankPath, so every call sees what earlier calls wrote. Because this state is process-wide, a
 * second TestBank alive at the same time would overwrite the first one's settings.
 */
#include "TestBank.h"

#include "text/StringHelper.h"
#include "widgets/Dialogs.h"
#include "bank/BankBackups.h"
#include "bank/BankSchema.h"
#include "settings/IniHelper.h"
#include "bank/SqliteHelper.h"

// Defined before the include so that sqlite3.h is read with its codec declarations enabled.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <stdexcept>

// m_oldCwd is taken in the initialiser list, before the body changes the working directory.
TestBank::TestBank(bool createBank) : m_oldCwd(QDir::currentPath()) {
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    QDir::setCurrent(m_dir.path());
    IniHelper::SetConfigDirForTesting(m_dir.path());
    // Backups before an author's changes stay in the test's folder.
    BankBackups::SetFolder(QDir(m_dir.path()).filePath(QStringLiteral("backups")));
    Dialogs::SetTestMode(true);
    // Clearing the log means a test reads only the dialog messages of its own run.
    Dialogs::ClearLog();
    SqliteHelper::SetErrorReporter(Dialogs::ReportBankError);
    if (createBank) {
        QString error;
        // false means an existing file is not overwritten; on failure, the bank's own message is
        // thrown.
        if (!BankSchema::CreateEmptyBank(bankPath(), false, &error))
            throw std::runtime_error(error.toStdString());
    }
}

// The working directory is restored first, so the temporary folder is no longer current when
// QTemporaryDir removes it after this body. Dialog test mode and the error reporter are left as
// they are.
TestBank::~TestBank() {
    QDir::setCurrent(m_oldCwd);
    IniHelper::SetConfigDirForTesting(QString());
    BankBackups::SetFolder(QString());
}

QString TestBank::bankPath() const { return QDir(m_dir.path()).filePath(QStringLiteral("law.dll")); }

// Runs SQL without bound values; the overload below binds values through SqliteHelper.
void TestBank::exec(const QString& sql) const {
    SqliteHelper::BankConnection c(bankPath());
    BankSchema::Exec(c.db, sql);
}

void TestBank::exec(const QString& sql, const QVariantList& values) const {
    SqliteHelper::BankConnection c(bankPath());
    SqliteHelper::Exec(c.db, sql, values);
}

// Only the first column of the first row is read. No row, a NULL value and a step error all give
// an empty string, while a prepare error throws with SQLite's message.
QString TestBank::text(const QString& sql) const {
    SqliteHelper::BankConnection c(bankPath());
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(c.db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(c.db));
    QString out;
    if (sqlite3_step(st) == SQLITE_ROW) {
        const auto* p = sqlite3_column_text(st, 0);
        out = p ? QString::fromUtf8(reinterpret_cast<const char*>(p)) : QString();
    }
    sqlite3_finalize(st);
    return out;
}

// An empty or non-numeric result gives 0; for example, "select count(*) ..." returning "3" gives
// 3.
qint64 TestBank::number(const QString& sql) const { return text(sql).toLongLong(); }

// The subject number is appended to the table name, so subject 2 uses tb_Paper2. The new row's id
// is read back as max(id).
int TestBank::addPaper(int subject, const QString& title, int isReal, int isShow) const {
    exec(QStringLiteral("insert into tb_Paper%1 (Title, isReal, isShow) values (?, ?, ?)").arg(subject),
         {title, isReal, isShow});
    return int(number(QStringLiteral("select max(id) from tb_Paper%1").arg(subject)));
}

int TestBank::addQuestion(const QString& table, int paperId, const QString& topic, const QStringList& options,
                          const QString& answer, const QString& score, int topicId, const QString& picName,
                          const QString& analysis) const {
    QVariantList values{paperId, topic};
    // Missing options are stored as empty strings, not NULL, and there are always five of them.
    for (int i = 0; i < 5; ++i)
        values << options.value(i, QStringLiteral(""));
    // The order must match the placeholders: PaperID, Topic, OpA..OpE, Answer, Analysis, tbName,
    // TopicID, Score, PicName. isWrong and WrongTimes are fixed at 0.
    values << answer << analysis << table << topicId << score << (picName.isNull() ? QStringLiteral("") : picName);
    exec(QStringLiteral("insert into %1 (PaperID, Topic, OpA, OpB, OpC, OpD, OpE, Answer, Analysis, tbName, "
                        "TopicID, isWrong, WrongTimes, Score, PicName) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?)")
             .arg(table),
         values);
    return int(number(QStringLiteral("select max(id) from %1").arg(table)));
}

int TestBank::addCaseTopic(int subject, const QString& article, const QString& picName) const {
    exec(QStringLiteral("insert into tb_CaseTopic%1 (Article, PicName) values (?, ?)").arg(subject),
         {article, picName.isNull() ? QStringLiteral("") : picName});
    return int(number(QStringLiteral("select max(ID) from tb_CaseTopic%1").arg(subject)));
}

// SQLITE_TRANSIENT makes SQLite copy the name and the bytes at bind time, so the local arrays need
// not outlive the bind.
void TestBank::addPicture(const QString& name, const QByteArray& bytes) const {
    SqliteHelper::BankConnection c(bankPath());
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(c.db, "insert into tb_Pic (PicName, Pic) values (?, ?)", -1, &st, nullptr);
    const QByteArray n = name.toUtf8();
    sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 2, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throw std::runtime_error("cannot insert picture");
}

void TestBank::writeConfig(const QString& content) const {
    QFile f(QDir(m_dir.path()).filePath(QStringLiteral("Config.ini")));
    // Truncate replaces any earlier content, and the text is written as UTF-8.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write Config.ini");
    f.write(content.toUtf8());
}

QString TestBank::readConfig() const {
    QFile f(QDir(m_dir.path()).filePath(QStringLiteral("Config.ini")));
    // A missing or unreadable file gives an empty string.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QByteArray TestBank::jpeg(int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(QColor(30, 120, 200));
    {
        // The yellow top-left quarter keeps the image from being one flat colour; for example,
        // 40×20 gets a 20×10 yellow block. The painter's scope ends before the save, so drawing is
        // finished by then.
        QPainter p(&img);
        p.fillRect(0, 0, width / 2, height / 2, Qt::yellow);
    }
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG");
    return bytes;
}

#pragma once
// A question bank of the test's own in a temporary folder that is also the
// working directory (where the program looks for law.dll) and the settings
// folder (Config.ini). Dialogs are answered without blocking.

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

class TestBank {
public:
    // createBank false leaves the folder without law.dll.
    explicit TestBank(bool createBank = true);
    ~TestBank();
    TestBank(const TestBank&) = delete;
    TestBank& operator=(const TestBank&) = delete;

    QString dir() const { return m_dir.path(); }
    QString bankPath() const;

    // Direct statements on the bank (not through the program's access layer).
    void exec(const QString& sql) const;
    // One statement with values bound to its "?" parameters, in order.
    void exec(const QString& sql, const QVariantList& values) const;
    QString text(const QString& sql) const; // first column of the first row, "" when none
    qint64 number(const QString& sql) const;

    int addPaper(int subject, const QString& title, int isReal = 1, int isShow = 1) const;
    // table e.g. "tb_Single1"; options A..E (missing ones empty).
    int addQuestion(const QString& table, int paperId, const QString& topic, const QStringList& options,
                    const QString& answer, const QString& score = QStringLiteral("1"), int topicId = 0,
                    const QString& picName = QString(), const QString& analysis = QStringLiteral("解析")) const;
    int addCaseTopic(int subject, const QString& article, const QString& picName = QString()) const;
    void addPicture(const QString& name, const QByteArray& bytes) const;

    void writeConfig(const QString& content) const;
    QString readConfig() const;

    // A small JPEG of the given size.
    static QByteArray jpeg(int width, int height);

private:
    QTemporaryDir m_dir;
    QString m_oldCwd;
};

// Faults around the bank: a read-only file, a file removed while the program runs,
// a process killed in the middle of writing, two writers at once, and damaged
// settings files. Nothing crashes, the user sees an error, and nothing reported as
// saved is lost.
#include "support/FormsFixture.h"
#include "support/TestBank.h"
#include "support/AttemptText.h"
#include "support/TestMain.h"

#include "practice/AttemptStore.h"

#include "main/MainFrm.h"
#include "widgets/SettingsSave.h"
#include "widgets/StringGrid.h"
#include "settings/IniHelper.h"
#include "bank/SqliteHelper.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>

#include <unistd.h>

namespace {
QString driver() { return QStringLiteral(LAW_FAULT_DRIVER); }

void addPaperOf(const TestBank& bank, int questions) {
    const int paper = bank.addPaper(1, QStringLiteral("P"));
    for (int i = 0; i < questions; ++i)
        bank.addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("q%1").arg(i), {"a", "b"},
                         QStringLiteral("A"));
}

QStringList linesStarting(const QByteArray& out, const QString& prefix) {
    QStringList found;
    for (const QByteArray& l : out.split('\n'))
        if (QString::fromUtf8(l).startsWith(prefix))
            found << QString::fromUtf8(l).mid(prefix.size());
    return found;
}

// Starts the driver, lets it write for a random moment once it has begun, and
// kills it without warning.
QByteArray runAndKill(const QString& scenario, const QString& dir, int minMs, int maxMs) {
    QProcess p;
    p.start(driver(), {scenario, dir});
    if (!p.waitForStarted())
        return {};
    p.waitForReadyRead(60000);
    QTest::qWait(int(QRandomGenerator::global()->bounded(minMs, maxMs)));
    p.kill(); // SIGKILL: no cleanup, no flush beyond what was written
    p.waitForFinished();
    return p.readAllStandardOutput();
}
} // namespace

class TestFaults : public QObject {
    Q_OBJECT
private slots:
    void killedWhileWriting_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("countSql");
        QTest::addColumn<QString>("maxSql");
        QTest::newRow("bound inserts") << "results" << "select count(*) from tb_ExamResult"
                                     << "select coalesce(max(AnswerRight), 0) from tb_ExamResult";
        QTest::newRow("paper save") << "papers" << "select count(*) from tb_Paper1"
                                    << "select coalesce(max(cast(substr(Title, 1, length(Title) - 8) as integer)), 0) "
                                       "from tb_Paper1";
    }
    void killedWhileWriting() {
        QFETCH(QString, scenario);
        QFETCH(QString, countSql);
        QFETCH(QString, maxSql);
        TestBank bank;
        for (int round = 0; round < 3; ++round) {
            const QStringList done = linesStarting(runAndKill(scenario, bank.dir(), 300, 900), QStringLiteral("done "));
            QVERIFY(!done.isEmpty());
            QCOMPARE(bank.text(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
            // Every statement reported done is in the file; at most the one in flight is more.
            const qint64 count = bank.number(countSql);
            QCOMPARE(bank.number(maxSql), count);
            QVERIFY2(count >= done.last().toLongLong() && count <= done.last().toLongLong() + 1,
                     qPrintable(QStringLiteral("%1 rows, last done %2").arg(count).arg(done.last())));
            bank.exec(QStringLiteral("delete from tb_ExamResult"));
            bank.exec(QStringLiteral("delete from tb_Paper1"));
        }
    }

    void killedDuringSubmission() {
        TestBank bank;
        addPaperOf(bank, 90);
        const QStringList rounds = linesStarting(runAndKill(QStringLiteral("submit"), bank.dir(), 1500, 3000),
                                                 QStringLiteral("submitted "));
        QCOMPARE(bank.text(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
        const qint64 whole = rounds.isEmpty() ? 0 : rounds.last().toLongLong();
        // A submission is stored all or not at all: every question counted the
        // same number of times, one result row per stored submission, and every
        // submission reported stored is there (the one in flight at most more).
        const qint64 most = bank.number(QStringLiteral("select max(WrongTimes) from tb_Single1"));
        const qint64 least = bank.number(QStringLiteral("select min(WrongTimes) from tb_Single1"));
        QCOMPARE(most, least);
        QCOMPARE(bank.number(QStringLiteral("select count(*) from tb_ExamResult")), most);
        QVERIFY2(most >= whole && most <= whole + 1, qPrintable(QStringLiteral("%1 stored, %2 reported").arg(most).arg(whole)));
    }

    // Killed while answering: every answer reported saved comes back.
    void killedWhileAnswering() {
        TestBank bank;
        addPaperOf(bank, 90);
        for (int round = 0; round < 3; ++round) {
            const QStringList saved =
                linesStarting(runAndKill(QStringLiteral("answer"), bank.dir(), 200, 1500), QStringLiteral("saved "));
            QVERIFY(!saved.isEmpty());
            QCOMPARE(bank.text(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
            QMap<int, QString> expected; // the last letter reported saved for each question
            for (const QString& line : saved)
                expected[line.section(QLatin1Char(' '), 0, 0).toInt()] = line.section(QLatin1Char(' '), 1, 1);
            auto stored = AttemptStore::Load();
            QVERIFY(stored.has_value());
            QCOMPARE(stored->questions.size(), 90);
            int inFlight = 0;
            for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
                const QString given = stored->answers.at(it.key() - 1).given;
                if (given != it.value())
                    ++inFlight; // only the answer being saved at the kill may be newer
            }
            QVERIFY2(inFlight <= 1, qPrintable(saved.last()));
            Attempt resumed;
            QString why;
            QVERIFY(AttemptStore::Rebuild(*stored, &resumed, &why));
            QCOMPARE(resumed.answeredCount(), stored->answeredCount());
            bank.exec(QStringLiteral("delete from tb_Attempt"));
        }
    }

    void readOnlyBank() {
        TestBank bank;
        addPaperOf(bank, 3);
        bank.exec(QStringLiteral("update tb_Single1 set isWrong = 1"));
        QFile::setPermissions(bank.bankPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QFile::setPermissions(bank.dir(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                              QFile::ReadOther | QFile::ExeOther);
        QProcess p;
        // Root may write anything; the program then runs as a user who may not.
        if (geteuid() == 0)
            p.start(QStringLiteral("setpriv"), {"--reuid=65534", "--regid=65534", "--clear-groups", driver(),
                                                "readonly", bank.dir()});
        else
            p.start(driver(), {"readonly", bank.dir()});
        QVERIFY(p.waitForFinished(60000));
        const QByteArray out = p.readAllStandardOutput();
        QCOMPARE(p.exitCode(), 0);
        // The flag cleared by a right answer and the mark set by hand each report;
        // the sitting that cannot be kept and the submission that cannot be stored
        // are each said once, and the paper stays open.
        QVERIFY2(linesStarting(out, QStringLiteral("error ")).size() == 2, out.constData());
        QVERIFY(linesStarting(out, QStringLiteral("error ")).first().contains(QStringLiteral("readonly")));
        const QStringList boxes = linesStarting(out, QStringLiteral("box "));
        QCOMPARE(boxes.size(), 2);
        QVERIFY(boxes.at(0).contains(QStringLiteral("只读")) && boxes.at(0).contains(QStringLiteral("无法保存")));
        QVERIFY(boxes.at(1).contains(QStringLiteral("成绩没有保存：题库文件只读或无法写入")));
        QCOMPARE(linesStarting(out, QStringLiteral("sheet ")).value(0).contains(QStringLiteral("{A}<1>")), true);
        QCOMPARE(linesStarting(out, QStringLiteral("mode ")).value(0), QStringLiteral("0"));
        QCOMPARE(linesStarting(out, QStringLiteral("shown ")).value(0), QStringLiteral("2"));
        QFile::setPermissions(bank.dir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(bank.number(QStringLiteral("select count(*) from tb_Single1 where isWrong = 1")), 3);
        QCOMPARE(bank.number(QStringLiteral("select count(*) from tb_ExamResult")), 0);
    }

    void bankRemovedWhileRunning() {
        TestBank bank;
        addPaperOf(bank, 3);
        FormsFixture forms;
        mainWindow()->show();
        mainWindow()->LoadPaper(1, PaperSelector::Normal, QStringLiteral("P"));
        QVERIFY(QFile::remove(bank.bankPath()));
        QTest::mouseClick(control<QPushButton>(mainWindow(), "btnNext"), Qt::LeftButton);
        QVERIFY(!Dialogs::ShownLog().isEmpty());
        QCOMPARE(Dialogs::ShownLog().last().kind, QStringLiteral("exception"));
        QVERIFY(Dialogs::ShownLog().last().details.contains(QStringLiteral("no such table")));
        QVERIFY2(Dialogs::ShownLog().last().text.startsWith(QStringLiteral("题库操作没有完成：")),
                 qPrintable(Dialogs::ShownLog().last().text));
        // The failed display left the sitting and the sheet's frame on the question
        // still shown (question 1); an answer is still kept, and goes to that question.
        QCOMPARE(mainWindow()->CurrentAttempt().shown(), 0);
        QCOMPARE(control<TStringGrid>(mainWindow(), "sgShow")->Col(), 0);
        QTest::mouseClick(control<QPushButton>(mainWindow(), "btnA"), Qt::LeftButton);
        QCOMPARE(mainWindow()->CurrentAttempt().answer(0).given, QStringLiteral("A"));
        QVERIFY(mainWindow()->CurrentAttempt().answer(1).given.isEmpty());
        // The submission cannot be stored: one message, and the paper stays open.
        Dialogs::ClearLog();
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        QTest::mouseClick(control<QToolButton>(mainWindow(), "sbtnSubmit"), Qt::LeftButton);
        QVERIFY(!mainWindow()->CurrentAttempt().examMode());
        QCOMPARE(Dialogs::ShownLog().size(), 2); // the question, then the one message
        QVERIFY(Dialogs::ShownLog().last().text.contains(QStringLiteral("成绩没有保存")));
    }

    void twoWritersAtOnce() {
        TestBank bank;
        addPaperOf(bank, 2);
        FormsFixture forms;
        mainWindow()->LoadPaper(1, PaperSelector::Normal, QStringLiteral("P"));
        // Another program holds the bank for writing.
        sqlite3* other = SqliteHelper::OpenBankAt(bank.bankPath());
        QCOMPARE(sqlite3_exec(other, "begin exclusive; update tb_Paper1 set isShow = 1;", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        Dialogs::ClearLog();
        mainWindow()->ClearWrongFlag(QStringLiteral("1"), QStringLiteral("tb_Single1"));
        QCOMPARE(Dialogs::ShownLog().size(), 1);
        QVERIFY(Dialogs::ShownLog().first().details.contains(QStringLiteral("Error [5]: The database file is locked")));
        QCOMPARE(Dialogs::ShownLog().first().text,
                 QStringLiteral("题库操作没有完成：题库文件正被其他程序占用，请稍后再试。"));
        QCOMPARE(sqlite3_exec(other, "commit", nullptr, nullptr, nullptr), SQLITE_OK);
        SqliteHelper::CloseBank(other);
        QCOMPARE(bank.text(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
        mainWindow()->ClearWrongFlag(QStringLiteral("1"), QStringLiteral("tb_Single1"));
        QCOMPARE(bank.number(QStringLiteral("select isWrong from tb_Single1 where id = 1")), 0);
    }

    void damagedSettingsFiles_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("fontIndex");
        QTest::addColumn<bool>("autoNext");
        QByteArray garbage(4096, '\0');
        for (int i = 0; i < garbage.size(); ++i)
            garbage[i] = char((i * 7919 + 13) % 256);
        QTest::newRow("binary garbage") << garbage << 1 << true;
        QTest::newRow("enormous") << (QByteArray("[Main]\r\nFontSize=5\r\n") + QByteArray(3 * 1024 * 1024, 'x')) << 1
                                  << true;
        QTest::newRow("duplicate keys") << QByteArray("[Main]\nFontSize=4\nFontSize=9\nAutoNext=0\nAutoNext=1\n") << 4
                                        << false;
        QTest::newRow("duplicate sections") << QByteArray("[Main]\nFontSize=6\n[Other]\n[MAIN]\nFontSize=2\n") << 6
                                            << true;
    }
    void damagedSettingsFiles() {
        QFETCH(QByteArray, contents);
        QFETCH(int, fontIndex);
        QFETCH(bool, autoNext);
        TestBank bank;
        QFile f(QDir(bank.dir()).filePath(QStringLiteral("Config.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contents);
        f.close();
        FormsFixture forms;
        mainWindow()->show();
        QCOMPARE(control<QComboBox>(mainWindow(), "cbFontSize")->currentIndex(), fontIndex);
        QCOMPARE(control<QCheckBox>(mainWindow(), "ckbAutoNext")->isChecked(), autoNext);
        QVERIFY(Dialogs::ShownLog().isEmpty());
    }

    void readOnlySettingsFile() {
        SettingsSave::ResetNotice();
        TestBank bank;
        bank.writeConfig(QStringLiteral("[Main]\r\nFontSize=3\r\n"));
        const QString path = QDir(bank.dir()).filePath(QStringLiteral("Config.ini"));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        FormsFixture forms;
        mainWindow()->show();
        QCOMPARE(control<QComboBox>(mainWindow(), "cbFontSize")->currentIndex(), 3);
        control<QComboBox>(mainWindow(), "cbFontSize")->setCurrentIndex(9); // applies on screen, cannot be kept
        QCOMPARE(control<QPlainTextEdit>(mainWindow(), "memQuestion")->font().pointSize(), 22);
        QCOMPARE(bank.readConfig(), QStringLiteral("[Main]\r\nFontSize=3\r\n"));
        // Said once, not at every change.
        control<QComboBox>(mainWindow(), "cbFontSize")->setCurrentIndex(8);
        QCOMPARE(Dialogs::ShownLog().size(), 1);
        QVERIFY2(Dialogs::ShownLog().first().text.startsWith(QStringLiteral("设置无法保存到 ")),
                 qPrintable(Dialogs::ShownLog().first().text));
    }
};

LAW_TEST_MAIN(TestFaults)
#include "tst_faults.moc"

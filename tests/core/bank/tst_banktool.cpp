// The bank tool as a person runs it: create, demo, and refusing to overwrite.
#include "support/TestBank.h"
#include "support/TestMain.h"

#include "bank/BankSchema.h"
#include "bank/SqliteHelper.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <memory>

namespace {
// exitCode keeps -1 when the tool did not finish within the wait or did not exit normally, and out
// and err then stay empty.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built tool with the given arguments and waits for it. A run that times out or crashes
// returns the default Run, so its -1 fails both the checks for 0 and the checks for a positive
// exit code.
Run lawbank(const QStringList& args) {
    QProcess p;
    // Qt's own start-up notes must not mix into the tool's messages.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No working directory is set, so the tool inherits the test's own. A relative "law.dll"
    // therefore lands where the tests then look for it through bank->bankPath().
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QDir::currentPath());
    p.setProcessEnvironment(env);
    p.setProgram(QStringLiteral(LAWBANK_PATH));
    p.setArguments(args);
    p.start();
    Run r;
    // The wait is 120000 ms. Output is read only after the tool has finished, so all of it is
    // there.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// A file that is missing or cannot be opened reads as an empty array.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Rows of every table of the bank in the working directory, through the program's layer.
int totalRows() {
    // Counts rows only for statements that begin with "create table ". Index statements and the
    // like are skipped. The table name is the third space-separated word: in "create table
    // tb_Paper1 (...)", field 0 is "create", 1 is "table" and 2 is "tb_Paper1". The name must
    // follow after single spaces.
    int rows = 0;
    for (const QString& st : BankSchema::CreateStatements())
        if (st.startsWith(QLatin1String("create table ")))
            rows += int(QueryTable(QStringLiteral("select count(*) from ") + st.section(QLatin1Char(' '), 2, 2))
                            ->FieldAsInteger(0));
    return rows;
}
} // namespace

// Each test runs the tool as a separate process and then checks the file it left at bankPath().
class TestBankTool : public QObject {
    Q_OBJECT
private slots:
    // A fresh TestBank for every test. usageErrors relies on no bank file being at bankPath() when
    // a test starts, since it checks that none exists after the tool has run.
    void init() { bank = std::make_unique<TestBank>(false); }
    void cleanup() { bank.reset(); }

    // create on a path with no file must build every table and leave each one empty.
    void createMakesAnEmptyBank() {
        const Run r = lawbank({QStringLiteral("create"), QStringLiteral("law.dll")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(QFile::exists(bank->bankPath()));
        QCOMPARE(totalRows(), 0); // every table is there, each empty
        QCOMPARE(QueryTable(QStringLiteral("select count(*) from tb_ExamResult"))->FieldAsInteger(0), 0);
    }

    // An existing file stays byte for byte unless --force is given.
    void refusesToOverwrite_data() {
        // All three commands write a whole bank, and generate also needs a count.
        QTest::addColumn<QStringList>("args");
        QTest::newRow("create") << QStringList{"create", "law.dll"};
        QTest::newRow("demo") << QStringList{"demo", "law.dll"};
        QTest::newRow("generate") << QStringList{"generate", "law.dll", "1"};
    }
    void refusesToOverwrite() {
        QFETCH(QStringList, args);
        // A bank is made first so that the file exists. A paper is then added, so a rewrite would
        // show both in the bytes and in that paper row going missing.
        QCOMPARE(lawbank({QStringLiteral("create"), QStringLiteral("law.dll")}).exitCode, 0);
        bank->addPaper(2, QStringLiteral("2010经济与民商法律知识真题"));
        const QByteArray before = fileBytes(bank->bankPath());

        const Run refused = lawbank(args);
        QVERIFY(refused.exitCode != 0);
        // A refusal is exactly one line on stderr and nothing on stdout.
        QCOMPARE(refused.err.count(QLatin1Char('\n')), 1);
        QVERIFY(refused.out.isEmpty());
        QVERIFY2(refused.err.contains(QStringLiteral("already exists")), qPrintable(refused.err));
        QVERIFY2(refused.err.contains(QStringLiteral("--force")), qPrintable(refused.err));
        // The refused run must leave every byte of the file as it was.
        QCOMPARE(fileBytes(bank->bankPath()), before);

        // With --force the same command replaces the file. The added paper is gone afterwards,
        // which shows the bank was built anew and not added to.
        const Run forced = lawbank(args + QStringList{QStringLiteral("--force")});
        QCOMPARE(forced.exitCode, 0);
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Paper2 where Title = '2010经济与民商法律知识真题'")),
                 qint64(0));
    }

    // demo must give every subject from 1 to 4 papers whose titles, flags and questions agree.
    // Eight papers are expected in all.
    void demoBank() {
        const Run r = lawbank({QStringLiteral("demo"), QStringLiteral("law.dll")});
        QCOMPARE(r.exitCode, 0);
        int papers = 0;
        // The title pattern is at least three digits, then the subject's name, then one of two
        // words captured as group 1. The \A and \z anchors require the whole title to match.
        for (int subject = 1; subject <= 4; ++subject) {
            const QRegularExpression title(QStringLiteral("\\A[0-9]{3,}") + BankSchema::SubjectName(subject) +
                                           QStringLiteral("(真题|模拟)\\z"));
            const auto t = QueryTable(QStringLiteral("select Title, isReal, isShow, id from tb_Paper") +
                                      QString::number(subject));
            QVERIFY(t->RowCount() > 0);
            for (; !t->Eof(); t->Next()) {
                const QString name = t->FieldAsString(QStringLiteral("Title"));
                const QRegularExpressionMatch m = title.match(name);
                QVERIFY2(m.hasMatch(), qPrintable(name));
                // The word in the title and the flag tell the same kind of paper.
                QCOMPARE(t->FieldAsString(QStringLiteral("isReal")),
                         m.captured(1) == QStringLiteral("真题") ? QStringLiteral("1") : QStringLiteral("0"));
                QCOMPARE(t->FieldAsString(QStringLiteral("isShow")), QStringLiteral("1"));
                // Each paper has questions, all naming their own table.
                const QString id = t->FieldAsString(QStringLiteral("id"));
                int questions = 0;
                // For each of the subject's three question tables, questions on this paper are
                // counted. Any row whose tbName differs from its own table's name fails the check.
                for (const char* kind : {"tb_Single", "tb_Multi", "tb_CaseItem"}) {
                    const QString table = QLatin1String(kind) + QString::number(subject);
                    questions += int(bank->number(QStringLiteral("select count(*) from ") + table +
                                                  QStringLiteral(" where PaperID = ") + id));
                    QCOMPARE(bank->number(QStringLiteral("select count(*) from ") + table +
                                          QStringLiteral(" where tbName <> '") + table + QStringLiteral("'")),
                             qint64(0));
                }
                QVERIFY2(questions > 0, qPrintable(name));
                ++papers;
            }
        }
        // Each subject must have at least one paper, and eight papers are expected across the four
        // subjects.
        QCOMPARE(papers, 8);
        // Every picture a question or case text names is stored.
        QStringList named;
        // Collects picture names from the single, multiple and case-text tables of all four
        // subjects. The union drops repeated names.
        for (int subject = 1; subject <= 4; ++subject)
            for (const char* table : {"tb_Single", "tb_Multi", "tb_CaseTopic"})
                named << QStringLiteral("select PicName from ") + QLatin1String(table) + QString::number(subject);
        // Counts names that are non-empty and have no tb_Pic row with a picture in it. A NULL
        // PicName fails the <> '' test and so is not counted.
        QCOMPARE(bank->number(QStringLiteral("select count(*) from (") + named.join(QStringLiteral(" union ")) +
                              QStringLiteral(") p where p.PicName <> '' and p.PicName not in "
                                             "(select PicName from tb_Pic where Pic is not null)")),
                 qint64(0));
        // tb_Pic must hold rows, so the check above cannot pass on a bank with no pictures at all.
        QVERIFY(bank->number(QStringLiteral("select count(*) from tb_Pic")) > 0);
    }

    // Months of practice on the demo bank: every sitting recorded with its
    // results and logged answers, on days within the range, the same for a seed.
    void historyOfSittings() {
        // history works on an existing bank, so demo builds one first. A fixed seed makes the run
        // repeatable.
        QCOMPARE(lawbank({QStringLiteral("demo"), QStringLiteral("law.dll")}).exitCode, 0);
        const Run r = lawbank({QStringLiteral("history"), QStringLiteral("law.dll"), QStringLiteral("30"),
                               QStringLiteral("--seed"), QStringLiteral("7")});
        QCOMPARE(r.exitCode, 0);
        const qint64 sittings = bank->number(QStringLiteral("select count(*) from tb_Sitting"));
        // The summary line's count must be the number of sittings actually stored.
        QVERIFY(r.out.contains(QStringLiteral("%1 sittings over 30 days").arg(sittings)));
        QVERIFY(sittings > 5);
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Sitting where FirstResult is null")), qint64(0));
        // On average, more than five logged answers per sitting.
        QVERIFY(bank->number(QStringLiteral("select count(*) from tb_AnswerLog")) > sittings * 5);
        // Each logged answer must belong to a stored sitting.
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_AnswerLog where SittingID not in "
                                             "(select ID from tb_Sitting)")),
                 qint64(0));
        // SatAt is compared as text with date() values in YYYY-MM-DD form. Every sitting must fall
        // in the last 30 days and before today.
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Sitting where SatAt < date('now', '-30 days') "
                                             "or SatAt >= date('now')")),
                 qint64(0));
        QVERIFY(bank->number(QStringLiteral("select count(*) from tb_Schedule")) > 0);
        // No saved sitting is left behind to be offered at the next start.
        QCOMPARE(bank->number(QStringLiteral("select count(*) from sqlite_master where name = 'tb_Attempt'")) == 0 ||
                     bank->number(QStringLiteral("select count(*) from tb_Attempt")) == 0,
                 true);
    }

    // Each row is a call that must fail before any bank is written.
    void usageErrors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no arguments") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"erase", "law.dll"};
        QTest::newRow("generate without count") << QStringList{"generate", "law.dll"};
        QTest::newRow("generate with a bad count") << QStringList{"generate", "law.dll", "0"};
        // history on a path with no bank is treated as a usage error.
        QTest::newRow("history without a bank") << QStringList{"history", "law.dll", "30"};
        QTest::newRow("history with a bad seed") << QStringList{"history", "law.dll", "30", "--seed", "x"};
    }
    void usageErrors() {
        QFETCH(QStringList, args);
        const Run r = lawbank(args);
        // Greater than 0, so the -1 from a timeout or crash does not pass as a usage error.
        QVERIFY(r.exitCode > 0);
        QVERIFY(!r.err.isEmpty());
        // Even a failed history or generate must leave no file behind.
        QVERIFY(!QFile::exists(bank->bankPath()));
    }

private:
    std::unique_ptr<TestBank> bank;
};

LAW_TEST_MAIN(TestBankTool)
#include "tst_banktool.moc"

// Banks that are damaged or built to attack the program: the practice windows show
// the described error or a sensible display, never crash, never run SQL outside
// their statements, and never change the file when they only read.
#include "support/FormsFixture.h"
#include "support/TestBank.h"
#include "support/Interaction.h"
#include "support/AttemptText.h"
#include "support/TestMain.h"

#include "main/KmFrame.h"
#include "widgets/Image.h"
#include "main/MainFrm.h"
#include "widgets/FrameBar.h"
#include "widgets/StringGrid.h"
#include "bank/BankSchema.h"
#include "bank/SqliteHelper.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {
QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Opens subject page 1 the way a click on its title does; returns its tree.
QTreeWidget* openSubjectPage() {
    control<TFrameBar>(mainWindow(), "sFrameBar1")->TitleClicked(0);
    auto* page = qobject_cast<TFrameKm*>(control<TFrameBar>(mainWindow(), "sFrameBar1")->Frame(0));
    return page ? control<QTreeWidget>(page, "tv") : nullptr;
}

// In what a box said or in the engine's words behind its details button.
bool logContains(const QString& kind, const QString& text) {
    for (const QString& shown : ShownTexts(kind) + ShownDetails(kind))
        if (shown.contains(text))
            return true;
    return false;
}
} // namespace

class TestHostileBank : public QObject {
    Q_OBJECT
private slots:
    void unreadableBanks_data() {
        // Every row's bytes reach the bank path before any window exists, so the damage is already
        // there when the collection window first reads the bank.
        QTest::addColumn<QByteArray>("contents"); // empty: a bank written with another key
        QTest::newRow("not a database") << QByteArray(4096, '\x5a');
        QTest::newRow("text file") << QByteArray("[Main]\nWho=QUIX\n");
        QTest::newRow("another key") << QByteArray();
    }
    void unreadableBanks() {
        QFETCH(QByteArray, contents);
        TestBank bank(false);
        // An empty row stands for a real bank created under a different key taken from the
        // environment; the variable is removed right after creation so later rows and tests get
        // the usual key again.
        if (contents.isEmpty()) {
            qputenv("LAW_BANK_KEY", "another-key-of-some-length-0123456789-abcdefghijklmn");
            QString error;
            QVERIFY(BankSchema::CreateEmptyBank(bank.bankPath(), false, &error));
            qunsetenv("LAW_BANK_KEY");
        } else {
            // Other rows replace the bank file with raw bytes, so the engine is handed something
            // that is not a database at all.
            QFile f(bank.bankPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contents);
        }
        // The hash is taken before the fixture is built, so the comparison at the end covers every
        // read the windows make during start-up and when the page opens.
        const QByteArray before = fileHash(bank.bankPath());
        FormsFixture forms; // the collection window already reads the bank here
        mainWindow()->show();
        QTreeWidget* tv = openSubjectPage();
        QVERIFY(tv);
        // With nothing readable the page still lists its two fixed items and no papers.
        QCOMPARE(tv->topLevelItemCount(), 2); // only the wrong bank and random paper items
        // The engine may first fail while preparing or while executing a statement, so either
        // exception text is accepted; the engine's own reason must also appear, in the box text or
        // behind its details button.
        QVERIFY(logContains(QStringLiteral("message"),
                            QStringLiteral("异常类名：ESqliteException\r异常信息：Could not prepare SQL statement") ) ||
                logContains(QStringLiteral("message"), QStringLiteral("异常类名：ESqliteException\r异常信息：Error executing SQL")));
        QVERIFY(logContains(QStringLiteral("message"), QStringLiteral("file is encrypted or is not a database")));
        // Reading alone must leave the file byte for byte as it was.
        QCOMPARE(fileHash(bank.bankPath()), before);
    }

    void missingTablesAndColumns() {
        TestBank bank;
        const int paper = bank.addPaper(1, QStringLiteral("P"));
        bank.addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("q"), {"a", "b"}, QStringLiteral("A"));
        // The question table loses its Analysis column.
        bank.exec(QStringLiteral("create table t as select id, PaperID, Topic, OpA, OpB, OpC, OpD, OpE, Answer, "
                                 "tbName, TopicID, isWrong, WrongTimes, Score, PicName from tb_Single1"));
        // The copy without Analysis takes the original's name, so the program's statements find
        // the table but not that column.
        bank.exec(QStringLiteral("drop table tb_Single1"));
        bank.exec(QStringLiteral("alter table t rename to tb_Single1"));
        // Another table is dropped as well; the page still opens below with its three items.
        bank.exec(QStringLiteral("drop table tb_CaseTopic2"));
        FormsFixture forms;
        mainWindow()->show();
        QTreeWidget* tv = openSubjectPage();
        // Three items: the two fixed ones and paper P, which sits at index 2.
        QCOMPARE(tv->topLevelItemCount(), 3);
        // Loading P reports the missing column as an exception, yet the one question row still
        // reaches the attempt.
        ClickTreeItem(tv, 2);
        QVERIFY(logContains(QStringLiteral("exception"), QStringLiteral("Field not found in dataset: Analysis")));
        QCOMPARE(mainWindow()->CurrentAttempt().count(), 1);

        // Clearing the log leaves only what the second load produces for the checks below.
        Dialogs::ClearLog();
        // The table disappears while the page is open, so the same tree item now leads to a
        // statement on a table that no longer exists.
        bank.exec(QStringLiteral("drop table tb_Multi1"));
        ClickTreeItem(tv, 2);
        // On failure the exception and box texts are printed, joined with '|' and separated by
        // '#'.
        QVERIFY2(logContains(QStringLiteral("exception"), QStringLiteral("no such table: tb_Multi1")),
                 qPrintable(ShownTexts(QStringLiteral("exception")).join(QLatin1Char('|')) + QLatin1Char('#') +
                            ShownTexts(QStringLiteral("box")).join(QLatin1Char('|'))));
        // The engine's error code and its generic text must be shown next to the missing table's
        // name.
        QVERIFY(logContains(QStringLiteral("exception"), QStringLiteral("Error [1]: SQL error or missing database")));
        // The candidate is told in Chinese which table is not as expected.
        QVERIFY2(ShownTexts(QStringLiteral("exception"))
                     .contains(QStringLiteral("题库操作没有完成：题库中的表“tb_Multi1”与本程序预期的不符。")),
                 qPrintable(ShownTexts(QStringLiteral("exception")).join(QLatin1Char('|'))));
    }

    void nullInEveryColumn() {
        TestBank bank;
        const int paper = bank.addPaper(1, QStringLiteral("P"));
        // Row 7 has NULL in every column but id and PaperID; a normal question follows it in the
        // same paper.
        bank.exec(QStringLiteral("insert into tb_Single1 (id, PaperID, Topic, OpA, OpB, OpC, OpD, OpE, Answer, "
                                 "Analysis, tbName, TopicID, isWrong, WrongTimes, Score, PicName) values (7, %1, "
                                 "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)")
                      .arg(paper));
        bank.addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("正常题"), {"a", "b"}, QStringLiteral("A"));
        // Row 7 gets its table name back while Score and Answer stay NULL, so only those fields
        // test NULL handling on submit.
        bank.exec(QStringLiteral("update tb_Single1 set tbName = 'tb_Single1', Score = NULL, Answer = NULL where id = 7"));
        FormsFixture forms;
        mainWindow()->show();
        mainWindow()->LoadPaper(1, PaperSelector::Normal, QStringLiteral("P"));
        // Both rows load, row 7 first, as slot 0 shows.
        QCOMPARE(mainWindow()->CurrentAttempt().count(), 2);
        // NULL text fields print as nothing between their brackets and the NULL score as 0.
        QCOMPARE(slotText(mainWindow()->CurrentAttempt(), 0, 0), QStringLiteral("1.[7]()【】{}<0>《tb_Single1》〖〗"));
        // The empty topic and the two options print as their labels followed by nothing.
        QCOMPARE(control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText(), QStringLiteral("1. \nA. \nB. "));
        QCOMPARE(control<QGroupBox>(mainWindow(), "gbAnswer")->title(), QStringLiteral("【本题已做错  次】"));
        // With the stored answer NULL, answering and submitting must still write exactly one
        // result row.
        mainWindow()->RecordAnswer(QStringLiteral("A"));
        mainWindow()->SubmitPaper();
        QCOMPARE(bank.number(QStringLiteral("select count(*) from tb_ExamResult")), 1);
    }

    // Text where the schema says integer must not open a way into the statements.
    void textInIdColumns() {
        TestBank bank;
        // The table is rebuilt with id and TopicID as TEXT so the rows below can hold text where
        // numbers are expected.
        bank.exec(QStringLiteral("drop table tb_CaseItem1"));
        bank.exec(QStringLiteral("create table tb_CaseItem1 (id TEXT, PaperID INTEGER, Topic TEXT, OpA TEXT, OpB TEXT, "
                                 "OpC TEXT, OpD TEXT, OpE TEXT, Answer TEXT, Analysis TEXT, tbName TEXT, TopicID TEXT, "
                                 "isWrong INTEGER, WrongTimes INTEGER, Score NUMERIC, PicName TEXT)"));
        const int paper = bank.addPaper(1, QStringLiteral("P"));
        const int topic = bank.addCaseTopic(1, QStringLiteral("材料"));
        // The first row's id and TopicID are text that would widen a WHERE clause if pasted into a
        // statement.
        bank.exec(QStringLiteral("insert into tb_CaseItem1 values ('1 or 1=1', %1, 'q', 'a', 'b', '', '', '', 'A', "
                                 "'', 'tb_CaseItem1', '%2 or 1=1', 0, 0, 2, '')")
                      .arg(paper)
                      .arg(topic));
        // The second row has a valid id 2 and a TopicID shaped to close a parenthesis and append a
        // union.
        bank.exec(QStringLiteral("insert into tb_CaseItem1 values ('2', %1, 'q', 'a', 'b', '', '', '', 'A', "
                                 "'', 'tb_CaseItem1', '0) union select 1,2,3,4 --', 0, 0, 2, '')")
                      .arg(paper));
        FormsFixture forms;
        mainWindow()->show();
        // Automatic advance is off so the selection moves only through the SelectNumber calls
        // below.
        control<QCheckBox>(mainWindow(), "ckbAutoNext")->setChecked(false);
        // Loading shows question 1, whose case text id cannot be used, so the load throws.
        QVERIFY_THROWS_EXCEPTION(std::exception, mainWindow()->LoadPaper(1, PaperSelector::Normal, QStringLiteral("P")));
        // A valid id with a hostile case text id.
        QVERIFY_THROWS_EXCEPTION(std::exception, mainWindow()->SelectNumber(2));
        // Both questions answered wrongly (their display fails, the answer is kept).
        for (int n = 1; n <= 2; ++n) {
            // Display failures are swallowed so RecordAnswer still runs for both numbers.
            try {
                mainWindow()->SelectNumber(n);
            } catch (const std::exception&) {
            }
            mainWindow()->RecordAnswer(QStringLiteral("B"));
        }
        Dialogs::ClearLog();
        mainWindow()->SubmitPaper();
        // The sheet reads ids as whole numbers, so the text never reaches a statement:
        // only the row whose id really is 2 was marked.
        QCOMPARE(slotText(mainWindow()->CurrentAttempt(), 0, 0).left(5), QStringLiteral("1.[1]"));
        // Rows in table order: the hostile row stays 0/0 and only row 2 is marked wrong once; the
        // hostile id read as 1 matches no row, and a widened WHERE would have marked the first row
        // too.
        QCOMPARE(bank.text(QStringLiteral("select group_concat(isWrong || '/' || WrongTimes) from tb_CaseItem1")),
                 QStringLiteral("0/0,1/1"));
        QCOMPARE(bank.number(QStringLiteral("select count(*) from tb_ExamResult")), 1);
    }

    void hugeTextAndPicture() {
        TestBank bank;
        const int paper = bank.addPaper(1, QStringLiteral("P"));
        // The question is created naming big.jpg as its picture.
        const int id = bank.addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("q"), {"a", "b"},
                                        QStringLiteral("A"), QStringLiteral("1"), 0, QStringLiteral("big.jpg"));
        // 10 MB of text, made inside the engine in one piece.
        bank.exec(QStringLiteral("update tb_Single1 set Topic = hex(zeroblob(5242880)) where id = %1").arg(id));
        // 50 MiB of 0x01 bytes is stored under the picture's name and is not a decodable image.
        bank.addPicture(QStringLiteral("big.jpg"), QByteArray(50 * 1024 * 1024, '\x01'));
        FormsFixture forms;
        mainWindow()->show();
        mainWindow()->LoadPaper(1, PaperSelector::Normal, QStringLiteral("P"));
        const QString shown = control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText();
        // The question number comes first, then the leading digits of the huge topic.
        QVERIFY(shown.startsWith(QStringLiteral("1. 0000")));
        // The shown text stays under 1048576 characters out of more than ten million.
        QVERIFY(shown.size() < 1024 * 1024); // a readable part, marked as cut
        QVERIFY(shown.contains(QStringLiteral("内容过长")));
        // The picture is not shown and a notice text takes its place.
        QVERIFY(!control<TImage>(mainWindow(), "imgTest")->HasImage());
        QCOMPARE(control<TImage>(mainWindow(), "imgTest")->Notice(), QStringLiteral("图片无法显示"));
    }
};

LAW_TEST_MAIN(TestHostileBank)
#include "tst_hostilebank.moc"

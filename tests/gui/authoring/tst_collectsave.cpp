// Creating papers, the paper list and storing grid rows as questions.
#include "support/RuleDrafts.h"
#include "support/TestBank.h"
#include "support/FormsFixture.h"
#include "support/Interaction.h"
#include "support/TestMain.h"

#include "authoring/CollectDataFrm.h"
#include "widgets/Dialogs.h"
#include "widgets/StringGrid.h"
#include "bank/BankTransaction.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

class TestCollectSave : public QObject {
    Q_OBJECT

    std::unique_ptr<TestBank> bank;
    // The window under test; init builds a new one for each test function and each data row, so no
    // grid text, combo choice or counter carries over between cases.
    std::unique_ptr<TFrmCollectData> w;

    // Rows 1..rows as the analysis would leave them; the grid gets a spare row.
    // Option E only where asked: single-choice questions have four options and
    // one answer letter.
    void fillRows(int rows, bool withE = false, const QString& answer = QStringLiteral("AC")) {
        // Grid layout used throughout: column 1 the number, 2 the case text, 3 the question, 4 to
        // 8 options A to E, 9 the answer, 10 the analysis, 11 the picture name. With rows = 7 the
        // grid gets 9 rows: row 0, questions 1 to 7, and an empty row 8.
        control<TStringGrid>(w, "sg")->SetRowCount(rows + 2);
        for (int r = 1; r <= rows; ++r) {
            const QString n = QString::number(r);
            control<TStringGrid>(w, "sg")->SetCell(1, r, n + QLatin1Char('.'));
            control<TStringGrid>(w, "sg")->SetCell(3, r, QStringLiteral("题目") + n);
            // The option letter comes from the column: column 5 on row 2 gives "选项B2". Column 8
            // (option E) is filled only when withE is set, so single-choice rows stay at four
            // options.
            for (int c = 4; c <= (withE ? 8 : 7); ++c)
                control<TStringGrid>(w, "sg")->SetCell(c, r, QStringLiteral("选项") + QLatin1Char(char('A' + c - 4)) + n);
            // Columns 2 and 11 are left empty, so these rows carry no case text and no picture
            // unless a test sets them.
            control<TStringGrid>(w, "sg")->SetCell(9, r, answer);
            control<TStringGrid>(w, "sg")->SetCell(10, r, QStringLiteral("解析") + n);
        }
    }
    // The edit text is set instead of a list item, so ranges that are not in the list, such as
    // "90", "3x" or "3\t", reach the save command as typed.
    void setRange(QComboBox* begin, QComboBox* end, const QString& from, const QString& to) {
        begin->setEditText(from);
        end->setEditText(to);
    }
    // Chooses the subject's paper list item of the given paper id.
    void choosePaper(int id) {
        // The list is refilled first so a paper the test just added is in it. Matching on the id
        // followed by a point keeps id 1 from matching an item of paper 12. If nothing matches,
        // the current index stays where FillPaperList left it.
        w->FillPaperList();
        for (int i = 0; i < control<QComboBox>(w, "cbPaper")->count(); ++i)
            if (control<QComboBox>(w, "cbPaper")->itemText(i).startsWith(QString::number(id) + QLatin1Char('.')))
                control<QComboBox>(w, "cbPaper")->setCurrentIndex(i);
    }
    // The table name is pasted into the statement as it stands; only test code supplies it.
    qint64 count(const QString& table) const {
        return bank->number(QStringLiteral("select count(*) from ") + table);
    }
    // The where clause is pasted as it stands, so any text literal in it must already have its
    // quotes doubled, as the case-topic test does for 案例'甲'.
    QString column(const QString& table, const QString& col, const QString& where) const {
        return bank->text(QStringLiteral("select ") + col + QStringLiteral(" from ") + table +
                          QStringLiteral(" where ") + where);
    }

private slots:
    // QtTest calls this before every test function and every data row, which is why the expected
    // row ids can start at 1.
    void init() {
        bank = std::make_unique<TestBank>();
        w = std::make_unique<TFrmCollectData>();
    }
    void cleanup() {
        // The window goes first, then the bank it was saving into.
        w.reset();
        bank.reset();
    }

    // ---- creating papers ----

    void createPapers_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("titles");
        // Expected isReal flag of every created paper. Each row is checked for its title, isReal
        // and isShow.
        QTest::addColumn<int>("isReal");
        // The cbKm indexes in these rows follow 2 × (subject − 1), plus 1 for mock papers. Mock
        // numbers are padded to three digits: 1 to 3 gives 001, 002, 003.
        QTest::newRow("mock 1-3 of subject 1")
            << 1 << "1"
            << "3"
            << "tb_Paper1" << QStringList{"001综合法律知识模拟", "002综合法律知识模拟", "003综合法律知识模拟"}
            << 0;
        // Index 4 gives subject 3, real papers: years are used unpadded with the 真题 suffix and go
        // into tb_Paper3 with isReal 1.
        QTest::newRow("real years of subject 3")
            << 4 << "2004"
            << "2005"
            << "tb_Paper3" << QStringList{"2004企业管理知识真题", "2005企业管理知识真题"} << 1;
        // A one-number range still creates a paper, and 12 is padded to 012.
        QTest::newRow("mock of subject 4") << 7 << "12"
                                           << "12"
                                           << "tb_Paper4" << QStringList{"012企业法律顾问实务模拟"} << 0;
        // When the end comes before the start, no paper is created and no message is shown.
        QTest::newRow("end before begin") << 0 << "2013"
                                          << "2004"
                                          << "tb_Paper1" << QStringList{} << 1;
    }
    void createPapers() {
        QFETCH(int, item);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, table);
        QFETCH(QStringList, titles);
        QFETCH(int, isReal);
        control<QComboBox>(w, "cbKm")->setCurrentIndex(item);
        control<QLineEdit>(w, "edBegin")->setText(from);
        control<QLineEdit>(w, "edEnd")->setText(to);
        control<QPushButton>(w, "btnCreatePaper")->click();
        QCOMPARE(count(table), qint64(titles.size()));
        for (int i = 0; i < titles.size(); ++i) {
            // Titles are checked in creation order by id, since the bank starts empty for each
            // data row.
            const QString where = QStringLiteral("id = ") + QString::number(i + 1);
            QCOMPARE(column(table, QStringLiteral("Title"), where), titles[i]);
            QCOMPARE(column(table, QStringLiteral("isReal"), where), QString::number(isReal));
            QCOMPARE(column(table, QStringLiteral("isShow"), where), QStringLiteral("1"));
        }
        // A run that creates every paper shows no dialog at all.
        QVERIFY(Dialogs::ShownLog().isEmpty());
        // After creation the paper combo is still empty, so saving into a new paper needs
        // FillPaperList or a subject change first.
        QCOMPARE(control<QComboBox>(w, "cbPaper")->count(), 0); // creating does not refill the list
    }

    // Paper 002 exists before the first click. That click adds only 001 and 003. The second click
    // finds all three and adds nothing. The distinct-title count checks that no duplicate slipped
    // in.
    void creatingTheSameRangeTwiceKeepsOnePaperPerTitle() {
        bank->addPaper(1, QStringLiteral("002综合法律知识模拟"), 0);
        control<QComboBox>(w, "cbKm")->setCurrentIndex(1);
        control<QLineEdit>(w, "edBegin")->setText(QStringLiteral("1"));
        control<QLineEdit>(w, "edEnd")->setText(QStringLiteral("3"));
        control<QPushButton>(w, "btnCreatePaper")->click();
        control<QPushButton>(w, "btnCreatePaper")->click();
        QCOMPARE(count(QStringLiteral("tb_Paper1")), qint64(3));
        QCOMPARE(bank->number(QStringLiteral("select count(distinct Title) from tb_Paper1")), qint64(3));
        // Each run names the titles it skipped.
        const QStringList said = ShownTexts(QStringLiteral("box"));
        QCOMPARE(said.size(), 2);
        // The skipped titles are joined with \r after a count in the heading: one skipped on the
        // first run, three on the second.
        QCOMPARE(said[0], QStringLiteral("以下试卷已存在，没有重复创建（1 份）：\r002综合法律知识模拟"));
        QCOMPARE(said[1], QStringLiteral("以下试卷已存在，没有重复创建（3 份）：\r001综合法律知识模拟\r"
                                         "002综合法律知识模拟\r003综合法律知识模拟"));
        // The log is cleared so the next emptiness check covers only the run in the other subject.
        Dialogs::ClearLog();
        // The same title in another subject's table is another paper.
        control<QComboBox>(w, "cbKm")->setCurrentIndex(3);
        control<QPushButton>(w, "btnCreatePaper")->click();
        QCOMPARE(count(QStringLiteral("tb_Paper2")), qint64(3));
        QVERIFY(Dialogs::ShownLog().isEmpty());
    }

    void createPapersRejectsANonNumber() {
        control<QLineEdit>(w, "edBegin")->setText(QStringLiteral("20x4"));
        control<QPushButton>(w, "btnCreatePaper")->click();
        // A begin value that is not a whole number ends the command with this exception text
        // before any paper is written.
        QCOMPARE(ShownTexts(QStringLiteral("exception")), QStringList{"'20x4' is not a valid integer value"});
        QCOMPARE(count(QStringLiteral("tb_Paper1")), qint64(0));
    }

    // ---- paper list and subject choice ----

    void paperListPerSubject() {
        // addPaper returns the new paper's id; the last argument is the isReal flag.
        const int mock = bank->addPaper(1, QStringLiteral("001综合法律知识模拟"), 0);
        const int real = bank->addPaper(1, QStringLiteral("2004综合法律知识真题"), 1);
        const int practice = bank->addPaper(4, QStringLiteral("2005企业法律顾问实务真题"), 1);
        // The default save subject is subject 1, so the subject-4 paper is left out. The real
        // paper is listed first although it was added second. Items read "id.title" and the first
        // is selected.
        w->FillPaperList();
        QCOMPARE(control<QComboBox>(w, "cbPaper")->count(), 2);
        QCOMPARE(control<QComboBox>(w, "cbPaper")->itemText(0), QString::number(real) + QStringLiteral(".2004综合法律知识真题"));
        QCOMPARE(control<QComboBox>(w, "cbPaper")->itemText(1), QString::number(mock) + QStringLiteral(".001综合法律知识模拟"));
        QCOMPARE(control<QComboBox>(w, "cbPaper")->currentIndex(), 0);

        // Index 3 of cbKmSave is subject 4. Changing it refills the paper list and renames the
        // three save buttons to that subject's question ranges.
        control<QComboBox>(w, "cbKmSave")->setCurrentIndex(3);
        QCOMPARE(control<QComboBox>(w, "cbPaper")->count(), 1);
        QCOMPARE(control<QComboBox>(w, "cbPaper")->currentText(),
                 QString::number(practice) + QStringLiteral(".2005企业法律顾问实务真题"));
        QCOMPARE(control<QPushButton>(w, "btnSingle")->text(), QStringLiteral("单选 1-30"));
        QCOMPARE(control<QPushButton>(w, "btnMulti")->text(), QStringLiteral("多选 31-60"));
        QCOMPARE(control<QPushButton>(w, "btnCase")->text(), QStringLiteral("案例 61-85"));
        // The range boxes keep their values; only the button captions follow the subject.
        QCOMPARE(control<QComboBox>(w, "cbSingleEnd")->currentText(), QStringLiteral("40")); // only the captions change

        // Subject 3 has no papers, so the list empties and nothing is selected. The captions
        // switch to 1-40 and 71-90.
        control<QComboBox>(w, "cbKmSave")->setCurrentIndex(2);
        QCOMPARE(control<QComboBox>(w, "cbPaper")->count(), 0);
        QCOMPARE(control<QComboBox>(w, "cbPaper")->currentIndex(), -1);
        QCOMPARE(control<QPushButton>(w, "btnSingle")->text(), QStringLiteral("单选 1-40"));
        QCOMPARE(control<QPushButton>(w, "btnCase")->text(), QStringLiteral("案例 71-90"));
    }

    // ---- saving ranges ----

    void saveRange_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("table");
        // rows lists grid rows in the order they should appear, so rows[i] is expected at id i +
        // 1.
        QTest::addColumn<QList<int>>("rows"); // grid rows expected in the table, in order
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("caption");
        // counter is the expected lblSave text after the click. caption is the expected lblCaption
        // text.
        QTest::addColumn<QString>("counter");
        // Single range 2 to 4 stores three rows worth 1 point each, and the counter shows 3.
        QTest::newRow("single") << 1 << "2"
                                << "4"
                                << "tb_Single1" << QList<int>{2, 3, 4} << "1"
                                << "单选保存:"
                                << "3";
        QTest::newRow("multi") << 2 << "5"
                               << "6"
                               << "tb_Multi1" << QList<int>{5, 6} << "2"
                               << "多选保存:"
                               << "2";
        // An end past the grid stops at the last filled row. Rows 4 to 7 are stored and the empty
        // spare row 8 is passed over without a question, so the counter shows 4.
        QTest::newRow("end past the last row") << 1 << "4"
                                               << "90"
                                               << "tb_Single1" << QList<int>{4, 5, 6, 7} << "1"
                                               << "单选保存:"
                                               << "4";
        // Tabs and spaces around the numbers are tolerated: "3\t" to " 4\t" stores rows 3 and 4.
        QTest::newRow("list items with their tab") << 2 << "3\t"
                                                   << " 4\t"
                                                   << "tb_Multi1" << QList<int>{3, 4} << "2"
                                                   << "多选保存:"
                                                   << "2";
        // When the end is before the start, nothing is stored and the counter keeps the 9 set
        // before the click. The caption is still set.
        QTest::newRow("end before begin: counter of the last save") << 1 << "5"
                                                                    << "4"
                                                                    << "tb_Single1" << QList<int>{} << "1"
                                                                    << "单选保存:"
                                                                    << "9";
    }
    void saveRange() {
        QFETCH(int, kind);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, table);
        QFETCH(QList<int>, rows);
        QFETCH(QString, score);
        QFETCH(QString, caption);
        QFETCH(QString, counter);
        const int paper = bank->addPaper(1, QStringLiteral("2004综合法律知识真题"));
        choosePaper(paper);
        // A single gets one letter and a multi two letters, so neither draws the answer warnings
        // that the warnings test covers.
        const QString answer = kind == 1 ? QStringLiteral("C") : QStringLiteral("AC");
        // Option E only on multi rows, because a single-choice row with option E draws a warning
        // that would stop an unanswered save.
        fillRows(7, kind == 2, answer); // rows 1-7 and a spare row 8 without a question
        // Presetting 9 makes it visible when a save leaves the counter untouched.
        control<QLabel>(w, "lblSave")->setText(QStringLiteral("9"));
        QPushButton* button = kind == 1 ? control<QPushButton>(w, "btnSingle") : control<QPushButton>(w, "btnMulti");
        if (kind == 1)
            setRange(control<QComboBox>(w, "cbSingleBegin"), control<QComboBox>(w, "cbSingleEnd"), from, to);
        else
            setRange(control<QComboBox>(w, "cbMultiBegin"), control<QComboBox>(w, "cbMultiEnd"), from, to);
        button->click();

        QCOMPARE(control<QLabel>(w, "lblCaption")->text(), caption);
        QCOMPARE(control<QLabel>(w, "lblSave")->text(), counter);
        QCOMPARE(count(table), qint64(rows.size()));
        for (int i = 0; i < rows.size(); ++i) {
            const QString r = QString::number(rows[i]);
            const QString where = QStringLiteral("id = ") + QString::number(i + 1);
            // All checked fields are joined into one string with '|' so a single compare covers
            // the row. For single row 2 it reads
            // "<paper>|题目2|选项A2选项B2选项C2选项D2|C|解析2|tb_Single1|0|0|0|1|", with TopicID, isWrong and
            // WrongTimes at 0 and PicName empty.
            const QString values = column(
                table,
                QStringLiteral(
                    "PaperID||'|'||Topic||'|'||OpA||OpB||OpC||OpD||OpE||'|'||Answer||'|'||Analysis||'|'||"
                    "tbName||'|'||TopicID||'|'||isWrong||'|'||WrongTimes||'|'||Score||'|'||PicName"),
                where);
            QCOMPARE(values, QString::number(paper) + QStringLiteral("|题目") + r + QStringLiteral("|选项A") +
                                 r + QStringLiteral("选项B") + r + QStringLiteral("选项C") + r +
                                 QStringLiteral("选项D") + r + (kind == 2 ? QStringLiteral("选项E") + r : QString()) +
                                 QLatin1Char('|') + answer + QStringLiteral("|解析") + r + QLatin1Char('|') + table +
                                 QStringLiteral("|0|0|0|") + score + QLatin1Char('|'));
        }
        QVERIFY(Dialogs::ShownLog().isEmpty());
    }

    // The window starts with no paper chosen, so this test also needs choosePaper before the save.
    void rangeThatIsNotANumber() {
        fillRows(3);
        choosePaper(bank->addPaper(1, QStringLiteral("2004综合法律知识真题")));
        control<QComboBox>(w, "cbMultiEnd")->setEditText(QStringLiteral("3x"));
        control<QPushButton>(w, "btnMulti")->click();
        // An end value that is not a whole number stops the save with this exception text, and
        // nothing reaches tb_Multi1.
        QCOMPARE(ShownTexts(QStringLiteral("exception")), QStringList{"'3x' is not a valid integer value"});
        QCOMPARE(count(QStringLiteral("tb_Multi1")), qint64(0));
    }

    // A blank question with options is named before the save; saving anyway
    // passes it over as before.
    void quotesAndBlankTopics_data() {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<bool>("stored");
        // Apostrophes, including a doubled one, must come back out of the bank exactly as typed.
        QTest::newRow("quotes kept") << QStringLiteral("甲说'不'，乙说''是'") << true;
        // Percent placeholders must be stored literally and not replaced by anything.
        QTest::newRow("percent sign kept") << QStringLiteral("%1 与 %2") << true;
        // A question made only of quotes and blanks counts as blank, like an empty one.
        QTest::newRow("only quotes and blanks") << QStringLiteral(" ' '' \t'") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void quotesAndBlankTopics() {
        QFETCH(QString, topic);
        QFETCH(bool, stored);
        choosePaper(bank->addPaper(1, QStringLiteral("2004综合法律知识真题")));
        fillRows(1, false, QStringLiteral("C"));
        control<TStringGrid>(w, "sg")->SetCell(3, 1, topic);
        // The analysis also carries apostrophes, to check that it is stored as typed too.
        control<TStringGrid>(w, "sg")->SetCell(10, 1, QStringLiteral("分析里的'引号'"));
        setRange(control<QComboBox>(w, "cbSingleBegin"), control<QComboBox>(w, "cbSingleEnd"), QStringLiteral("1"), QStringLiteral("1"));
        // Only the blank cases show the confirmation, because the row still has its four options.
        // Yes lets the save go on and the blank row is passed over.
        if (!stored)
            Dialogs::QueueAnswer(QStringLiteral("yes"));
        control<QPushButton>(w, "btnSingle")->click();
        QCOMPARE(ShownTexts(QStringLiteral("confirm")),
                 stored ? QStringList{} : QStringList{QStringLiteral("以下行可能有误：\r第 1 行：题目为空\r\r仍要保存吗？")});
        // After clearing, the final emptiness check shows that no summary box followed a save with
        // a blank row passed over.
        Dialogs::ClearLog();
        QCOMPARE(count(QStringLiteral("tb_Single1")), qint64(stored ? 1 : 0));
        // The counter counts stored rows only, so passing over the single row shows 0.
        QCOMPARE(control<QLabel>(w, "lblSave")->text(), stored ? QStringLiteral("1") : QStringLiteral("0"));
        if (stored) {
            QCOMPARE(bank->text(QStringLiteral("select Topic from tb_Single1")), topic);
            QCOMPARE(bank->text(QStringLiteral("select Analysis from tb_Single1")),
                     QStringLiteral("分析里的'引号'"));
        }
        QVERIFY(Dialogs::ShownLog().isEmpty());
    }

    void noPaperChosen() {
        fillRows(3);
        // Row 2 gets a blank question with options, which draws the confirmation answered below.
        // Row 1 gets case text.
        control<TStringGrid>(w, "sg")->SetCell(3, 2, QString());
        control<TStringGrid>(w, "sg")->SetCell(2, 1, QStringLiteral("案例"));
        // FillPaperList was never called, so no paper is selected and the paper id read from the
        // combo is empty.
        QCOMPARE(control<QComboBox>(w, "cbPaper")->count(), 0);
        setRange(control<QComboBox>(w, "cbCaseBegin"), control<QComboBox>(w, "cbCaseEnd"), QStringLiteral("1"), QStringLiteral("3"));
        Dialogs::QueueAnswer(QStringLiteral("yes")); // row 2 is named for its missing question
        control<QPushButton>(w, "btnCase")->click();
        // One summary naming each row with a question; the case text is stored all the same.
        const QVector<Dialogs::Shown>& log = Dialogs::ShownLog();
        QCOMPARE(log.size(), 2);
        QCOMPARE(log[0].kind, QStringLiteral("confirm"));
        QCOMPARE(log[1].kind, QStringLiteral("box"));
        // Rows 1 and 3 are named with the empty id. Row 2 is not named, because it was passed over
        // as blank.
        QCOMPARE(log[1].text, QStringLiteral("已保存 0 行，以下 2 行没有保存：\r第 1 行：未选择试卷（试卷编号无效：\"\"）\r"
                                             "第 3 行：未选择试卷（试卷编号无效：\"\"）"));
        QCOMPARE(count(QStringLiteral("tb_CaseItem1")), qint64(0));
        // The case text of row 1 is stored as a topic even though none of its questions could be.
        QCOMPARE(count(QStringLiteral("tb_CaseTopic1")), qint64(1));
        QCOMPARE(control<QLabel>(w, "lblSave")->text(), QStringLiteral("0"));
        QCOMPARE(control<QLabel>(w, "lblCaption")->text(), QStringLiteral("案例保存:"));
    }

    void paperIdMustBeAWholeNumber_data() {
        QTest::addColumn<QString>("item");
        // Text before the first point would otherwise go into the statement as it is.
        QTest::newRow("sub-query") << QStringLiteral("(select max(id) from tb_Paper1).2004综合法律知识真题");
        QTest::newRow("expression") << QStringLiteral("1+1.2004综合法律知识真题");
        QTest::newRow("no id") << QStringLiteral("2004综合法律知识真题");
    }
    void paperIdMustBeAWholeNumber() {
        QFETCH(QString, item);
        // The paper exists, so a sub-query such as max(id) would find a real id if it reached the
        // statement. Zero stored rows therefore shows the item was refused.
        bank->addPaper(1, QStringLiteral("2004综合法律知识真题"));
        fillRows(2, false, QStringLiteral("C"));
        // The crafted item is put straight into the combo, bypassing FillPaperList.
        control<QComboBox>(w, "cbPaper")->clear();
        control<QComboBox>(w, "cbPaper")->addItem(item);
        setRange(control<QComboBox>(w, "cbSingleBegin"), control<QComboBox>(w, "cbSingleEnd"), QStringLiteral("1"), QStringLiteral("2"));
        control<QPushButton>(w, "btnSingle")->click();
        QCOMPARE(count(QStringLiteral("tb_Single1")), qint64(0));
        const QStringList messages = ShownTexts(QStringLiteral("box"));
        QCOMPARE(messages.size(), 1);
        // Only the start of the message is fixed. The second row's line and the id shown after
        // "未选择试卷" are not checked.
        QVERIFY2(messages[0].startsWith(QStringLiteral("已保存 0 行，以下 2 行没有保存：\r第 1 行：未选择试卷")),
                 qPrintable(messages[0]));
        QCOMPARE(control<QLabel>(w, "lblSave")->text(), QStringLiteral("0"));
    }

    void caseRowsLinkToTheNewestTopic() {
        const int paper = bank->addPaper(1, QStringLiteral("2004综合法律知识真题"));
        // A case topic already in the bank from another paper. Row 1 has no case text, so it links
        // to this one as the newest topic.
        const int older = bank->addCaseTopic(1, QStringLiteral("别的试卷的案例"));
        choosePaper(paper);
        fillRows(6);
        // Row 1 has no case text: it joins the newest topic already stored.
        control<TStringGrid>(w, "sg")->SetCell(2, 2, QStringLiteral("案例'甲'"));
        // Row 2's picture goes to the new topic. Row 3's picture is not stored anywhere, as the
        // PicName count at the end shows.
        control<TStringGrid>(w, "sg")->SetCell(11, 2, QStringLiteral("a.jpg"));
        control<TStringGrid>(w, "sg")->SetCell(11, 3, QStringLiteral("ignored.jpg"));
        // Row 5's case text starts a second topic, and row 6 links to it.
        control<TStringGrid>(w, "sg")->SetCell(2, 5, QStringLiteral("案例乙"));
        control<TStringGrid>(w, "sg")->SetCell(3, 5, QString()); // a case text without a question: only the topic
        setRange(control<QComboBox>(w, "cbCaseBegin"), control<QComboBox>(w, "cbCaseEnd"), QStringLiteral("1"), QStringLiteral("6"));
        Dialogs::QueueAnswer(QStringLiteral("yes")); // row 5 has options but no question
        control<QPushButton>(w, "btnCase")->click();
        QCOMPARE(ShownTexts(QStringLiteral("confirm")),
                 QStringList{QStringLiteral("以下行可能有误：\r第 5 行：题目为空\r\r仍要保存吗？")});

        // Three topics: the older one plus the two from rows 2 and 5.
        QCOMPARE(count(QStringLiteral("tb_CaseTopic1")), qint64(3));
        // Doubled quotes in the literal match the stored 案例'甲', which keeps its apostrophes.
        const QString first = column(QStringLiteral("tb_CaseTopic1"), QStringLiteral("ID"),
                                     QStringLiteral("Article = '案例''甲'''"));
        const QString second = column(QStringLiteral("tb_CaseTopic1"), QStringLiteral("ID"),
                                      QStringLiteral("Article = '案例乙'"));
        QCOMPARE(column(QStringLiteral("tb_CaseTopic1"), QStringLiteral("PicName"),
                        QStringLiteral("ID = ") + first),
                 QStringLiteral("a.jpg"));
        QStringList topicIds;
        for (int id = 1; id <= 5; ++id)
            topicIds << column(QStringLiteral("tb_CaseItem1"), QStringLiteral("TopicID"),
                               QStringLiteral("id = ") + QString::number(id));
        // Items from rows 1, 2, 3, 4 and 6 get ids 1 to 5. Their topics are older, first, first,
        // first, second. Row 5 gave only a topic.
        QCOMPARE(topicIds, (QStringList{QString::number(older), first, first, first, second}));
        QCOMPARE(column(QStringLiteral("tb_CaseItem1"), QStringLiteral("Topic"), QStringLiteral("id = 5")),
                 QStringLiteral("题目6"));
        // Case items are stored with 2 points and name their own table.
        QCOMPARE(
            column(QStringLiteral("tb_CaseItem1"), QStringLiteral("Score||tbName"), QStringLiteral("id = 1")),
            QStringLiteral("2tb_CaseItem1"));
        // The counter counts questions only, so the row-5 topic does not count and it shows 5.
        QCOMPARE(control<QLabel>(w, "lblSave")->text(), QStringLiteral("5"));
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_CaseItem1 where PicName <> ''")),
                 qint64(0));
    }

    // A case text on a row of its own is stored with its picture name, so the
    // name is held to the same rule as on a question's row.
    void caseTextAlonePictureOutsideIsRefused() {
        choosePaper(bank->addPaper(1, QStringLiteral("2004综合法律知识真题")));
        fillRows(2);
        control<TStringGrid>(w, "sg")->SetCell(2, 1, QStringLiteral("案例材料"));
        control<TStringGrid>(w, "sg")->SetCell(11, 1, QStringLiteral("..\\x.jpg"));
        // Columns 3 to 10 are emptied so row 1 holds nothing but the case text and its picture
        // name.
        for (int c = 3; c <= 10; ++c)
            control<TStringGrid>(w, "sg")->SetCell(c, 1, QString());
        setRange(control<QComboBox>(w, "cbCaseBegin"), control<QComboBox>(w, "cbCaseEnd"), QStringLiteral("1"), QStringLiteral("2"));
        control<QPushButton>(w, "btnCase")->click();
        // A picture outside the picture folder refuses the whole command without asking, so not
        // even row 2 is stored.
        QCOMPARE(ShownTexts(QStringLiteral("box")),
                 QStringList{QStringLiteral("以下行不能保存，本次没有保存任何一行：\r第 1 行：图片名称“..\\x.jpg”"
                                            "不在图片目录之内：应为图片目录中的文件名")});
        QCOMPARE(count(QStringLiteral("tb_CaseTopic1")), qint64(0));
        QCOMPARE(count(QStringLiteral("tb_CaseItem1")), qint64(0));
    }

    void caseRowWithoutAnyTopic() {
        choosePaper(bank->addPaper(1, QStringLiteral("2004综合法律知识真题")));
        fillRows(1);
        setRange(control<QComboBox>(w, "cbCaseBegin"), control<QComboBox>(w, "cbCaseEnd"), QStringLiteral("1"), QStringLiteral("1"));
        control<QPushButton>(w, "btnCase")->click();
        // With no case text on the row and no topic in the bank, the item links to TopicID 0.
        QCOMPARE(bank->text(QStringLiteral("select TopicID from tb_CaseItem1")), QStringLiteral("0"));
        QCOMPARE(count(QStringLiteral("tb_CaseTopic1")), qint64(0));
    }

    void subjectFourSavesTheRangeBoxes() {
        const int paper = bank->addPaper(4, QStringLiteral("2005企业法律顾问实务真题"));
        // Subject 4 is chosen before choosePaper because changing the subject refills the paper
        // list.
        control<QComboBox>(w, "cbKmSave")->setCurrentIndex(3);
        choosePaper(paper);
        fillRows(3, false, QStringLiteral("C"));
        // The end of 40 goes past the subject's 1-30 caption. The typed range is used as given and
        // stops at the grid's three rows.
        setRange(control<QComboBox>(w, "cbSingleBegin"), control<QComboBox>(w, "cbSingleEnd"), QStringLiteral("1"), QStringLiteral("40"));
        control<QPushButton>(w, "btnSingle")->click();
        QCOMPARE(count(QStringLiteral("tb_Single4")), qint64(3));
        QCOMPARE(count(QStringLiteral("tb_Single1")), qint64(0));
        // Every stored row names tb_Single4 as its table.
        QCOMPARE(bank->text(QStringLiteral("select distinct tbName from tb_Single4")),
                 QStringLiteral("tb_Single4"));
    }

    // Rows that look wrong are named before anything is stored; No stores nothing.
    // The answer is stored as read: letters in order, whatever their width.
    void warningsBeforeASave_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("optionE");
        // warning is the text expected for row 2 alone. stored is the answer expected in the bank
        // once the save goes through.
        QTest::addColumn<QString>("warning"); // for row 2; empty: no question asked
        QTest::addColumn<QString>("stored");
        QTest::newRow("clean single") << 1 << "B" << "" << "" << "B";
        QTest::newRow("clean multi with E") << 2 << "BE" << "戊" << "" << "BE";
        // Separators are dropped and the letters put in order: "C、A" is stored as AC.
        QTest::newRow("separated answer") << 2 << "C、A" << "" << "" << "AC";
        // Full-width letters are read as their ordinary forms, so "ＡＣ" is stored as AC.
        QTest::newRow("full-width answer") << 2 << "ＡＣ" << "" << "" << "AC";
        QTest::newRow("multi of one letter") << 2 << "C" << "" << "多选题只有一个答案字母" << "C";
        QTest::newRow("single with option E") << 1 << "A" << "戊" << "四个选项的单选题填了选项E" << "A";
        // The space is dropped but both letters are kept, so the warning names AB and AB is
        // stored.
        QTest::newRow("single of two letters") << 1 << "A B" << "" << "单项选择题的答案只能是一个字母，却是 AB" << "AB";
        QTest::newRow("case item without answer") << 3 << "" << "" << "答案为空：应为字母 A–E" << "";
        // An answer that is not made of letters is warned about and stored unchanged.
        QTest::newRow("answer in words") << 3 << "见解析" << "" << "答案不是字母 A–E：\"见解析\"" << "见解析";
    }
    void warningsBeforeASave() {
        QFETCH(int, kind);
        QFETCH(QString, answer);
        QFETCH(QString, optionE);
        QFETCH(QString, warning);
        QFETCH(QString, stored);
        choosePaper(bank->addPaper(1, QStringLiteral("2004综合法律知识真题")));
        fillRows(3);
        // Rows 1 and 3 get an answer that fits the kind, so only row 2 can draw a warning. The
        // default "AC" from fillRows would itself warn on a single.
        const QString neighbour = kind == 1 ? QStringLiteral("B") : QStringLiteral("AB");
        control<TStringGrid>(w, "sg")->SetCell(9, 1, neighbour);
        control<TStringGrid>(w, "sg")->SetCell(9, 3, neighbour);
        control<TStringGrid>(w, "sg")->SetCell(9, 2, answer);
        // Option E is set on row 2 only; an empty value leaves that row with four options.
        control<TStringGrid>(w, "sg")->SetCell(8, 2, optionE);
        // The pairs are indexed by kind − 1: single, multi, case.
        QComboBox* boxes[][2] = {{control<QComboBox>(w, "cbSingleBegin"), control<QComboBox>(w, "cbSingleEnd")}, {control<QComboBox>(w, "cbMultiBegin"), control<QComboBox>(w, "cbMultiEnd")},
                                 {control<QComboBox>(w, "cbCaseBegin"), control<QComboBox>(w, "cbCaseEnd")}};
        setRange(boxes[kind - 1][0], boxes[kind - 1][1], QStringLiteral("1"), QStringLiteral("3"));
        QPushButton* button = kind == 1 ? control<QPushButton>(w, "btnSingle") : kind == 2 ? control<QPushButton>(w, "btnMulti") : control<QPushButton>(w, "btnCase");
        const QString table = kind == 1 ? QStringLiteral("tb_Single1") : kind == 2 ? QStringLiteral("tb_Multi1")
                                                                                   : QStringLiteral("tb_CaseItem1");
        // A warned save that is declined stores no row at all, not even the two rows without
        // warnings.
        button->click(); // no answer queued: No
        if (warning.isEmpty()) {
            QVERIFY(Dialogs::ShownLog().isEmpty());
            QCOMPARE(count(table), qint64(3));
            QCOMPARE(column(table, QStringLiteral("Answer"), QStringLiteral("id = 2")), stored);
            return;
        }
        QCOMPARE(ShownTexts(QStringLiteral("confirm")),
                 QStringList{QStringLiteral("以下行可能有误：\r第 2 行：") + warning + QStringLiteral("\r\r仍要保存吗？")});
        QCOMPARE(count(table), qint64(0));
        // Nothing was stored, so the counter shows 0.
        QCOMPARE(control<QLabel>(w, "lblSave")->text(), QStringLiteral("0"));
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        // Yes stores all three rows, including the warned one, with its answer in the read form.
        button->click();
        QCOMPARE(count(table), qint64(3));
        QCOMPARE(column(table, QStringLiteral("Answer"), QStringLiteral("id = 2")), stored);
    }

    // The drafts every route into the bank judges alike, through the window's
    // save commands: the same words; the row is refused only for a picture
    // outside the folder, the rest is asked about and stored on Yes.
    void sameVerdictAsEveryRoute_data() {
        RuleDrafts::addColumns();
        // The rows come from the shared RuleDrafts set, each a draft with the problem texts
        // expected for it.
        RuleDrafts::addRows();
    }
    void sameVerdictAsEveryRoute() {
        QFETCH(QuestionDraft, draft);
        QFETCH(QStringList, problems);
        // Drafts the grid cannot express are skipped: those with a score other than the default,
        // and case drafts with no case text.
        if (!RuleDrafts::hasDefaultScore(draft) || (draft.kind == QuestionKind::Case && draft.caseText.isEmpty()))
            QSKIP("the collection grid cannot hold this draft");
        choosePaper(bank->addPaper(1, QStringLiteral("2004综合法律知识真题")));
        // Three rows: row 0, the draft on row 1 and an empty row 2.
        control<TStringGrid>(w, "sg")->SetRowCount(3);
        control<TStringGrid>(w, "sg")->SetCell(1, 1, QStringLiteral("1."));
        control<TStringGrid>(w, "sg")->SetCell(2, 1, draft.caseText);
        control<TStringGrid>(w, "sg")->SetCell(3, 1, draft.topic);
        for (int i = 0; i < 5; ++i)
            control<TStringGrid>(w, "sg")->SetCell(4 + i, 1, draft.options.value(i));
        control<TStringGrid>(w, "sg")->SetCell(9, 1, draft.answer);
        control<TStringGrid>(w, "sg")->SetCell(10, 1, draft.analysis);
        control<TStringGrid>(w, "sg")->SetCell(11, 1, draft.picture);
        // The kind is derived from the enum's position, so QuestionKind must list single, multi
        // and case in the order of the boxes.
        const int kind = int(draft.kind) + 1;
        QComboBox* boxes[][2] = {{control<QComboBox>(w, "cbSingleBegin"), control<QComboBox>(w, "cbSingleEnd")}, {control<QComboBox>(w, "cbMultiBegin"), control<QComboBox>(w, "cbMultiEnd")},
                                 {control<QComboBox>(w, "cbCaseBegin"), control<QComboBox>(w, "cbCaseEnd")}};
        setRange(boxes[kind - 1][0], boxes[kind - 1][1], QStringLiteral("1"), QStringLiteral("1"));
        QPushButton* button = kind == 1 ? control<QPushButton>(w, "btnSingle") : kind == 2 ? control<QPushButton>(w, "btnMulti") : control<QPushButton>(w, "btnCase");
        const QString table = kind == 1 ? QStringLiteral("tb_Single1") : kind == 2 ? QStringLiteral("tb_Multi1")
                                                                                   : QStringLiteral("tb_CaseItem1");
        // A blank question is passed over even after Yes, so such drafts expect no stored row.
        const qint64 stored = draft.topic.trimmed().isEmpty() ? 0 : 1;
        button->click(); // no answer queued: No

        QStringList lines;
        for (const QString& p : problems)
            lines << QStringLiteral("第 1 行：") + p;
        if (problems.isEmpty()) {
            QVERIFY(Dialogs::ShownLog().isEmpty());
        } else if (problems.join(QString()).contains(QStringLiteral("不在图片目录之内"))) {
            QCOMPARE(ShownTexts(QStringLiteral("box")),
                     QStringList{QStringLiteral("以下行不能保存，本次没有保存任何一行：\r") + lines.join(QLatin1Char('\r'))});
            QCOMPARE(ShownTexts(QStringLiteral("confirm")), QStringList{});
            QCOMPARE(count(table), qint64(0));
            QCOMPARE(count(QStringLiteral("tb_CaseTopic1")), qint64(0));
            return;
        } else {
            // Other problems are asked about in one confirmation. No stores nothing; the log is
            // cleared and the same click is repeated with Yes.
            QCOMPARE(ShownTexts(QStringLiteral("confirm")),
                     QStringList{QStringLiteral("以下行可能有误：\r") + lines.join(QLatin1Char('\r')) +
                                 QStringLiteral("\r\r仍要保存吗？")});
            QCOMPARE(count(table), qint64(0));
            Dialogs::ClearLog();
            Dialogs::QueueAnswer(QStringLiteral("yes"));
            button->click();
        }
        QCOMPARE(count(table), stored);
        if (stored)
            QCOMPARE(bank->text(QStringLiteral("select Answer from ") + table), QuestionRules::readAnswer(draft.answer));
    }

    // A row the bank refuses is left out and named once; the others are stored.
    void refusedRowIsSkippedAndNamed() {
        choosePaper(bank->addPaper(1, QStringLiteral("2004综合法律知识真题")));
        // SQLite trigger that aborts the insert of 题目3 only, standing for a rule the bank itself
        // enforces.
        bank->exec(QStringLiteral("create trigger refuse before insert on tb_Multi1 when new.Topic = '题目3' "
                                  "begin select raise(abort, 'row refused by rule'); end"));
        fillRows(5);
        setRange(control<QComboBox>(w, "cbMultiBegin"), control<QComboBox>(w, "cbMultiEnd"), QStringLiteral("1"), QStringLiteral("5"));
        control<QPushButton>(w, "btnMulti")->click();
        // The other four rows are stored in grid order even though row 3 failed between them.
        QCOMPARE(count(QStringLiteral("tb_Multi1")), qint64(4));
        QCOMPARE(bank->text(QStringLiteral("select group_concat(Topic, ',') from (select Topic from tb_Multi1 order by id)")),
                 QStringLiteral("题目1,题目2,题目4,题目5"));
        // The counter shows stored rows, 4, not the five rows in the range.
        QCOMPARE(control<QLabel>(w, "lblSave")->text(), QStringLiteral("4"));
        const QVector<Dialogs::Shown>& log = Dialogs::ShownLog();
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].kind, QStringLiteral("box"));
        QCOMPARE(log[0].text, QStringLiteral("已保存 4 行，以下 1 行没有保存：\r第 3 行：题库拒绝保存：row refused by rule"));
        // The database error text is kept in the box's details as well as in its message.
        QVERIFY2(log[0].details.contains(QStringLiteral("row refused by rule")), qPrintable(log[0].details));
    }

    // A bank another writer holds: nothing of the command is stored, one message says why.
    void lockedBankStoresNothing() {
        choosePaper(bank->addPaper(1, QStringLiteral("2004综合法律知识真题")));
        fillRows(3);
        // The counter is preset to 7 to show that a failed command leaves it alone.
        control<QLabel>(w, "lblSave")->setText(QStringLiteral("7"));
        setRange(control<QComboBox>(w, "cbMultiBegin"), control<QComboBox>(w, "cbMultiEnd"), QStringLiteral("1"), QStringLiteral("3"));
        {
            // Another transaction holds the bank file for the length of this block, so the click
            // runs while the bank is busy.
            BankTransaction other(bank->bankPath(), 0);
            control<QPushButton>(w, "btnMulti")->click();
        }
        QCOMPARE(count(QStringLiteral("tb_Multi1")), qint64(0));
        // Nothing stored, so the counter still shows 7.
        QCOMPARE(control<QLabel>(w, "lblSave")->text(), QStringLiteral("7"));
        const QVector<Dialogs::Shown>& log = Dialogs::ShownLog();
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].text, QStringLiteral("本次没有保存任何一行：题库文件正被其他程序占用"));
        QVERIFY(!log[0].details.isEmpty());
        // Once the bank is free the same command stores the rows.
        Dialogs::ClearLog();
        // The block has ended and the other transaction with it, so the same range is saved
        // normally.
        control<QPushButton>(w, "btnMulti")->click();
        QCOMPARE(count(QStringLiteral("tb_Multi1")), qint64(3));
        QVERIFY(Dialogs::ShownLog().isEmpty());
    }

    // A range already stored for the paper is stored again only when the author says so.
    void savingTwiceAsksFirst() {
        choosePaper(bank->addPaper(1, QStringLiteral("2004综合法律知识真题")));
        fillRows(2);
        setRange(control<QComboBox>(w, "cbMultiBegin"), control<QComboBox>(w, "cbMultiEnd"), QStringLiteral("1"), QStringLiteral("2"));
        // The first save of rows 1 and 2 into this paper needs no confirmation.
        control<QPushButton>(w, "btnMulti")->click();
        QVERIFY(Dialogs::ShownLog().isEmpty());
        Dialogs::QueueAnswer(QStringLiteral("no"));
        control<QPushButton>(w, "btnMulti")->click();
        // No keeps the table at the two rows of the first save.
        QCOMPARE(count(QStringLiteral("tb_Multi1")), qint64(2));
        const QStringList asked = ShownTexts(QStringLiteral("confirm"));
        QCOMPARE(asked.size(), 1);
        // The confirmation names how many rows the paper already holds and lists them, starting
        // with row 1.
        QVERIFY2(asked[0].startsWith(QStringLiteral("所选试卷中已有以下 2 行的题目：\r第 1 行：")),
                 qPrintable(asked[0]));
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        control<QPushButton>(w, "btnMulti")->click();
        // Yes stores the two rows again, giving four.
        QCOMPARE(count(QStringLiteral("tb_Multi1")), qint64(4));
        // The counter shows the rows of the latest save, 2, not the running total.
        QCOMPARE(control<QLabel>(w, "lblSave")->text(), QStringLiteral("2"));
        // Another paper holds none of them: nothing to ask.
        Dialogs::ClearLog();
        // The new paper holds none of these questions, so the repeat check finds nothing to ask
        // about and two more rows are stored.
        choosePaper(bank->addPaper(1, QStringLiteral("2005综合法律知识真题")));
        control<QPushButton>(w, "btnMulti")->click();
        QVERIFY(Dialogs::ShownLog().isEmpty());
        QCOMPARE(count(QStringLiteral("tb_Multi1")), qint64(6));
    }
};

LAW_TEST_MAIN(TestCollectSave)
#include "tst_collectsave.moc"

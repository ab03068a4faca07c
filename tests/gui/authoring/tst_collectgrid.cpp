// The collection window: analysing a pasted page, the grid commands, the row
// view, moving to a row and the column widths.
#include "support/TestBank.h"
#include "support/FormsFixture.h"
#include "support/Interaction.h"
#include "support/TestMain.h"

#include "authoring/CollectDataFrm.h"
#include "authoring/CollectRules.h"
#include "bank/QuestionRules.h"
#include "widgets/Dialogs.h"
#include "widgets/StringGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>
#include <memory>

namespace {
// Six non-breaking spaces, placed before every option letter in the markup the helpers build, as
// the analysis expects.
const QString kSix = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;");

// One question in the page's markup; options A.. as given.
QString question(int n, const QString& topic, const QStringList& options, const QString& answer) {
    // Builds the number, topic, options, answer and analysis of one question; for example
    // question(2, "二题", five, "B") starts "<b>2.</b>&nbsp;&nbsp;二题<br>" and then has options A to
    // E.
    QString html = QStringLiteral("<b>") + QString::number(n) + QStringLiteral(".</b>&nbsp;&nbsp;") + topic +
                   QStringLiteral("<br>");
    for (int i = 0; i < options.size(); ++i) {
        // Letters come from the option's index, so five options give A to E and four give A to D.
        const QString letter = QString(QLatin1Char(char('A' + i)));
        html += kSix + letter + QStringLiteral(":<input type='radio' value='") + letter +
                QStringLiteral("'>&nbsp;&nbsp;") + options[i] + QStringLiteral("<br>\n");
    }
    // The answer line has the answer and a score of 1, so a test can set any answer letters it
    // likes.
    html += QStringLiteral("<font>参考答案:&nbsp;") + answer +
            QStringLiteral("&nbsp;&nbsp;题目分值:1</font><br>\n");
    // The analysis text carries the question number, so each row's analysis differs from the
    // others.
    html += QStringLiteral("<font>详细解答:解析") + QString::number(n) + QStringLiteral("</font><br>\n");
    return html;
}

// Returns an empty string if the file cannot be opened; only the samplePage test checks for that
// before it analyses.
QString samplePage() {
    QFile f(QStringLiteral(LAW_TESTS_DIR "/gui/authoring/data/sample_page.html"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}
} // namespace

// Each test function gets a fresh bank and a fresh window, built in init and torn down in cleanup.
class TestCollectGrid : public QObject {
    Q_OBJECT

    std::unique_ptr<TestBank> bank;
    // Declared after the bank, and cleanup resets it first, so the window goes before the bank it
    // may use.
    std::unique_ptr<TFrmCollectData> w;

    // Pastes the page and runs the analysis without clearing the grid first, so a second call
    // works on the grid the first one left.
    void analyse(const QString& html) {
        control<PageMemo>(w, "memHtml")->setPlainText(html);
        control<QPushButton>(w, "btnHTML")->click();
    }
    // Every stored cell of the first rows, visible or not.
    QStringList cells(int rows) const {
        // The cells are read row after row, CollectRules::ColumnCount per row, so cells(1) can be
        // compared with the header texts.
        QStringList out;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < CollectRules::ColumnCount; ++c)
                out << control<TStringGrid>(w, "sg")->Cell(c, r);
        return out;
    }

private slots:
    // QtTest calls init before each test function and before each data row, so no test sees
    // another's grid.
    void init() {
        bank = std::make_unique<TestBank>();
        w = std::make_unique<TFrmCollectData>();
    }
    void cleanup() {
        w.reset();
        bank.reset();
    }

    // Before any analysis the grid has one row, the header, and no fixed rows; the column texts,
    // defaults and menu order below are what a fresh window offers.
    void freshWindow() {
        QCOMPARE(w->windowTitle(), QStringLiteral("试题采集模块"));
        QVERIFY(w->windowState() & Qt::WindowMaximized);
        // Twelve columns, 0 to 11. The row view test shows their use: 1 number, 2 case, 3 topic, 4
        // to 8 options A to E, 9 answer, 10 analysis and 11 picture.
        QCOMPARE(control<TStringGrid>(w, "sg")->ColCount(), 12);
        QCOMPARE(control<TStringGrid>(w, "sg")->RowCount(), 1);
        QCOMPARE(control<TStringGrid>(w, "sg")->FixedRows(), 0);
        QCOMPARE(cells(1), CollectRules::HeaderTexts());
        QCOMPARE(control<TStringGrid>(w, "sg")->Cell(11, 0), QStringLiteral("11图片名称"));
        QCOMPARE(control<QLabel>(w, "lblMsg")->text(), QStringLiteral("0"));
        QCOMPARE(control<QLabel>(w, "lblPicFolder")->text(), QStringLiteral("选择图片目录"));
        QCOMPARE(control<QLineEdit>(w, "edBegin")->text(), QStringLiteral("2004"));
        QCOMPARE(control<QLineEdit>(w, "edEnd")->text(), QStringLiteral("2013"));
        QCOMPARE(control<QComboBox>(w, "cbKm")->count(), 8);
        QCOMPARE(control<QComboBox>(w, "cbKm")->currentText(), QStringLiteral("综合法律知识真题"));
        QCOMPARE(control<QComboBox>(w, "cbCaseEnd")->currentText(), QStringLiteral("90"));
        // The comparison pins item 99's exact text, trailing tab included.
        QCOMPARE(control<QComboBox>(w, "cbCaseEnd")->itemText(99), QStringLiteral("100\t"));
        QStringList menu;
        for (QAction* a : control<QMenu>(w, "popGo")->actions())
            menu << a->text();
        QCOMPARE(menu, (QStringList{QStringLiteral("转到第 n 行"), QStringLiteral("转到第一行"),
                                    QStringLiteral("转到最后一行")}));
    }

    // Each row names a grid row, a column and the text the sample page's analysis must leave in
    // that cell.
    void samplePage_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        // Column 0 on row 90 holds the serial number 90, the same as the count of questions.
        QTest::newRow("serial") << 90 << 0 << QStringLiteral("90");
        QTest::newRow("number") << 1 << 1 << QStringLiteral("1.");
        QTest::newRow("number 90") << 90 << 1 << QStringLiteral("90.");
        QTest::newRow("topic") << 1 << 3
                               << QStringLiteral(
                                      "根据我国有关法律的规定，下列关于要约的撤回的表述中，正确的是（ ）。");
        QTest::newRow("nbsp inside a topic")
            << 3 << 3 << QStringLiteral("甲公司与乙公司就汇票的背书发生争议，下列表述中正确的是（ ）。");
        // A decimal inside a topic must not be read as the start of a new question number.
        QTest::newRow("cited 12.5 in question 12")
            << 12 << 3
            << QStringLiteral("依照某地方条例第12.5条的规定，下列关于委托代理的终止的表述中，正确的是（ ）。");
        QTest::newRow("option A") << 1 << 4 << QStringLiteral("要约的撤回只能以书面形式进行");
        QTest::newRow("option D") << 2 << 7 << QStringLiteral("公司的设立登记不得由当事人协商变更");
        QTest::newRow("option with a further attribute")
            << 5 << 4 << QStringLiteral("诉讼时效的中断只能以书面形式进行");
        QTest::newRow("option with an id and a blank")
            << 6 << 5 << QStringLiteral("仲裁协议的效力应当经有关主管部门批准");
        QTest::newRow("entities of Chinese pages")
            << 10 << 3 << QStringLiteral("年满18周岁≥成年，关于破产申请的受理→下列表述正确的是（ ）。");
        QTest::newRow("analysis label with a spaced colon")
            << 11 << 10
            << QStringLiteral("本题考查无效的民事法律行为的规定。依照法律规定，选项B的表述正确。");
        QTest::newRow("answer") << 1 << 9 << QStringLiteral("D");
        QTest::newRow("full-width colon") << 7 << 9 << QStringLiteral("B");
        QTest::newRow("answer separated by spaces") << 41 << 9 << QStringLiteral("ACD");
        QTest::newRow("analysis over two lines")
            << 9 << 10 << QStringLiteral("本题考查商业秘密的保护。\n其他选项均与法律规定不符，故选D。");
        // Option E of the 26 five-option questions fills the first rows in order.
        QTest::newRow("first option E") << 1 << 8 << QStringLiteral("诉讼时效的中断以登记为对抗第三人的要件");
        QTest::newRow("last option E") << 26 << 8 << QStringLiteral("产品责任的承担以登记为对抗第三人的要件");
        // The sample page has only 26 five-option questions, so row 27 has no option E.
        QTest::newRow("no further option E") << 27 << 8 << QString();
        // The analysis never fills the case column; case texts are typed in by hand.
        QTest::newRow("case text is typed by hand") << 71 << 2 << QString();
        // The row after the last question is kept empty.
        QTest::newRow("empty last row") << 91 << 3 << QString();
    }
    // Each data row analyses the page again in a fresh window, so every cell is checked on its
    // own.
    void samplePage() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        const QString page = ::samplePage();
        QVERIFY(!page.isEmpty());
        analyse(page);
        QCOMPARE(control<TStringGrid>(w, "sg")->Cell(column, row), text);
    }

    void samplePageShape() {
        analyse(::samplePage());
        // 92 rows are the header, the 90 questions and one empty row at the end; the header
        // becomes fixed only once there is an analysis.
        QCOMPARE(control<TStringGrid>(w, "sg")->RowCount(), 92);
        QCOMPARE(control<TStringGrid>(w, "sg")->FixedRows(), 1);
        QCOMPARE(control<QLabel>(w, "lblMsg")->text(), QStringLiteral("90"));
        // The current row moves to the empty last row, so the row view shows the number label with
        // nothing after it.
        QCOMPARE(control<TStringGrid>(w, "sg")->Row(), 91);
        QCOMPARE(control<QPlainTextEdit>(w, "memLine")->toPlainText().split(QLatin1Char('\n')).first(), QStringLiteral("【题号】"));
        // The pattern is anchored at both ends, so an answer cell must hold nothing but the
        // letters A to E.
        static const QRegularExpression letters(QStringLiteral("\\A[A-E]+\\z"));
        for (int r = 1; r <= 90; ++r) {
            const QString topic = control<TStringGrid>(w, "sg")->Cell(3, r);
            QVERIFY2(!topic.isEmpty() && !topic.contains(QLatin1String("&nbsp;")) &&
                         !topic.contains(QLatin1Char('<')),
                     qPrintable(topic));
            QVERIFY2(letters.match(control<TStringGrid>(w, "sg")->Cell(9, r)).hasMatch(), qPrintable(control<TStringGrid>(w, "sg")->Cell(9, r)));
            QVERIFY(!control<TStringGrid>(w, "sg")->Cell(10, r).contains(QLatin1Char('<')));
            // No markup or reference left in any cell the analysis filled.
            for (int c = 3; c <= 10; ++c)
                QVERIFY2(QuestionRules::markupLeftover(control<TStringGrid>(w, "sg")->Cell(c, r)).isEmpty(),
                         qPrintable(QStringLiteral("row %1, column %2: ").arg(r).arg(c) +
                                    control<TStringGrid>(w, "sg")->Cell(c, r)));
        }
        // The analysis of the whole page must not report an exception dialog.
        QVERIFY(ShownTexts(QStringLiteral("exception")).isEmpty());
    }

    // Analysing the same page twice gives the same row count and the same cells, read up to row
    // 99, past the last row.
    void analysingTwiceGivesTheSameCells() {
        const QString page = ::samplePage();
        analyse(page);
        const QStringList first = cells(100);
        const int rows = control<TStringGrid>(w, "sg")->RowCount();
        analyse(page);
        QCOMPARE(control<TStringGrid>(w, "sg")->RowCount(), rows);
        QCOMPARE(cells(100), first);
    }

    // Three questions give 1 + 3 + 1 = 5 rows, and two give 4. Cells the second page does not
    // write keep what the first page wrote.
    void secondPageWithoutReset() {
        const QStringList five = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"),
                                  QStringLiteral("丁"), QStringLiteral("戊")};
        analyse(question(1, QStringLiteral("一题"), five, QStringLiteral("A")) +
                question(2, QStringLiteral("二题"), five, QStringLiteral("B")) +
                question(3, QStringLiteral("三题"), five, QStringLiteral("C")));
        // Header, three questions and the empty row make 5.
        QCOMPARE(control<TStringGrid>(w, "sg")->RowCount(), 5);
        const QStringList four = five.mid(0, 4);
        analyse(question(1, QStringLiteral("新一"), four, QStringLiteral("D")) +
                question(2, QStringLiteral("新二"), four, QStringLiteral("A")));
        QCOMPARE(control<TStringGrid>(w, "sg")->RowCount(), 4);
        QCOMPARE(control<TStringGrid>(w, "sg")->Cell(3, 2), QStringLiteral("新二"));
        // The second page has four options per question, so it writes nothing to column 8, and row
        // 1 keeps 戊.
        QCOMPARE(control<TStringGrid>(w, "sg")->Cell(8, 1), QStringLiteral("戊"));   // the first page's option E stays
        QCOMPARE(control<TStringGrid>(w, "sg")->Cell(3, 3), QStringLiteral("三题")); // in the row left empty by this page
        QCOMPARE(control<TStringGrid>(w, "sg")->Cell(9, 3), QStringLiteral("C"));
    }

    // Rows the second page does not reach were cleaned with the first: cleaning
    // them again would take a year for a question number.
    void secondPageLeavesEarlierRowsAsCleaned() {
        // The second topic holds a year, which the checks below show survives the first analysis.
        const QStringList two = {QStringLiteral("甲"), QStringLiteral("乙")};
        analyse(question(1, QStringLiteral("一题"), two, QStringLiteral("A")) +
                question(2, QStringLiteral("2013年修订的公司法"), two, QStringLiteral("B")));
        QCOMPARE(control<TStringGrid>(w, "sg")->Cell(3, 2), QStringLiteral("2013年修订的公司法"));
        // Row 2 is beyond this page's one question, so it is not cleaned again and keeps its
        // topic, year included.
        analyse(question(1, QStringLiteral("新一"), two, QStringLiteral("A")));
        QCOMPARE(control<TStringGrid>(w, "sg")->RowCount(), 3);
        QCOMPARE(control<TStringGrid>(w, "sg")->Cell(3, 1), QStringLiteral("新一"));
        QCOMPARE(control<TStringGrid>(w, "sg")->Cell(3, 2), QStringLiteral("2013年修订的公司法"));
    }

    // With nothing to match, the grid still gets 19 rows with a fixed header; every data cell is
    // blank and the current row is the last one.
    void emptyMemoOnAFreshGrid() {
        analyse(QString());
        QCOMPARE(control<TStringGrid>(w, "sg")->RowCount(), 19);
        QCOMPARE(control<TStringGrid>(w, "sg")->FixedRows(), 1);
        QCOMPARE(control<QLabel>(w, "lblMsg")->text(), QStringLiteral("0"));
        QCOMPARE(control<TStringGrid>(w, "sg")->Row(), 18);
        for (int r = 1; r < 19; ++r)
            for (int c = 0; c < 12; ++c)
                QVERIFY(control<TStringGrid>(w, "sg")->Cell(c, r).isEmpty());
    }

    // One question gives header, one row and the empty row: 3 rows.
    void singleMatchLeavesThreeRows() {
        analyse(question(1, QStringLiteral("唯一"), {QStringLiteral("甲")}, QStringLiteral("A")));
        QCOMPARE(control<TStringGrid>(w, "sg")->RowCount(), 3);
        QCOMPARE(control<TStringGrid>(w, "sg")->Cell(3, 1), QStringLiteral("唯一"));
        QCOMPARE(control<QLabel>(w, "lblMsg")->text(), QStringLiteral("1"));
    }

    // Both questions lose their analysis text, so the counter and row count show what the earlier
    // passes found.
    void counterKeepsTheLastPassThatMatched() {
        // No analysis on the page: pass 9 finds nothing, the counter shows pass 8.
        QString page = question(1, QStringLiteral("甲"), {QStringLiteral("a")}, QStringLiteral("A")) +
                       question(2, QStringLiteral("乙"), {QStringLiteral("b")}, QStringLiteral("A"));
        page.remove(QStringLiteral("详细解答"));
        analyse(page);
        QCOMPARE(control<QLabel>(w, "lblMsg")->text(), QStringLiteral("2"));
        QCOMPARE(control<TStringGrid>(w, "sg")->RowCount(), 6);
    }

    // The number cell keeps the character after the digit, here 、, and a full stop inside the
    // topic does not split it.
    void numberFollowedByAnotherCharacter() {
        analyse(QStringLiteral("<b>7、</b>&nbsp;&nbsp;甲说.乙说<br>") + kSix +
                QStringLiteral("A:<input value='A'>&nbsp;&nbsp;x<br>详细解答:y</font><br>"));
        QCOMPARE(control<TStringGrid>(w, "sg")->Cell(1, 1), QStringLiteral("7、"));
        QCOMPARE(control<TStringGrid>(w, "sg")->Cell(3, 1), QStringLiteral("甲说.乙说"));
    }

    void surplusMatchesAndReset() {
        // Four option-A texts but two analyses: the third lands in the last row, the
        // fourth beyond the row count, uncleaned.
        QString page = question(1, QStringLiteral("一"), {QStringLiteral("甲")}, QStringLiteral("A")) +
                       question(2, QStringLiteral("二"), {QStringLiteral("乙")}, QStringLiteral("A")) +
                       QStringLiteral("value='A'>&nbsp;&nbsp;多一<br>value='A'>&nbsp;&nbsp;多二<br>");
        // Two questions give 1 + 2 + 1 = 4 rows, so the third option-A match fills row 3, the last
        // row.
        analyse(page);
        QCOMPARE(control<TStringGrid>(w, "sg")->RowCount(), 4);
        QCOMPARE(control<TStringGrid>(w, "sg")->Cell(4, 3), QStringLiteral("多一"));
        // Adding a row shows row 4, where the fourth match sits raw, markup included, because it
        // was never cleaned.
        control<QPushButton>(w, "btnSgAddRow")->click();
        QCOMPARE(control<TStringGrid>(w, "sg")->RowCount(), 5);
        QCOMPARE(control<TStringGrid>(w, "sg")->Cell(4, 4), QStringLiteral("value='A'>&nbsp;&nbsp;多二<br>"));

        // Row 6 lies beyond the 5 rows, so clearing column E does not reach it.
        control<TStringGrid>(w, "sg")->SetCell(8, 6, QStringLiteral("beyond"));
        control<QPushButton>(w, "btnClearE")->click();
        QCOMPARE(control<TStringGrid>(w, "sg")->Cell(8, 6), QStringLiteral("beyond")); // beyond the row count: untouched

        control<QLabel>(w, "lblSave")->setText(QStringLiteral("7"));
        control<QLabel>(w, "lblCaption")->setText(QStringLiteral("多选保存:"));
        // The reset takes the grid back to its header row and empties both memos and the save
        // count, but leaves the match counter and the save caption as they were.
        control<QPushButton>(w, "btnCleanMemHtml")->click();
        QCOMPARE(control<TStringGrid>(w, "sg")->RowCount(), 1);
        QVERIFY(control<PageMemo>(w, "memHtml")->toPlainText().isEmpty());
        QVERIFY(control<QPlainTextEdit>(w, "memLine")->toPlainText().isEmpty());
        QCOMPARE(control<QLabel>(w, "lblSave")->text(), QStringLiteral("0"));
        QCOMPARE(control<QLabel>(w, "lblMsg")->text(), QStringLiteral("2"));
        QCOMPARE(control<QLabel>(w, "lblCaption")->text(), QStringLiteral("多选保存:"));
        QCOMPARE(cells(1), CollectRules::HeaderTexts());
        // Adding eight rows after the reset gives 9 rows. A stored count of 12, the header alone,
        // shows the reset dropped every other stored cell, the one written beyond the row count
        // included.
        for (int i = 0; i < 8; ++i)
            control<QPushButton>(w, "btnSgAddRow")->click();
        QCOMPARE(control<TStringGrid>(w, "sg")->RowCount(), 9);
        QCOMPARE(control<TStringGrid>(w, "sg")->StoredCellCount(), 12); // only the header row is left
    }

    // After a reset the header is no longer fixed, and analysing the same page gives the same
    // cells as before it.
    void resetThenAnalyseAgain() {
        const QString page = ::samplePage();
        analyse(page);
        const QStringList first = cells(95);
        control<QPushButton>(w, "btnCleanMemHtml")->click();
        QCOMPARE(control<TStringGrid>(w, "sg")->FixedRows(), 0);
        analyse(page);
        QCOMPARE(cells(95), first);
    }

    // Rows from elsewhere (an imported paper) replace the grid's rows, surplus included.
    void fillGridRows() {
        // The sample page is analysed first so there are surplus rows for the replacement to
        // remove.
        analyse(::samplePage());
        QVector<QStringList> rows;
        rows << QStringList{QString(), QStringLiteral("1."), QString(), QStringLiteral("题一"), QStringLiteral("甲")};
        rows << (QStringList() << QString() << QStringLiteral("2.") << QStringLiteral("案例") << QStringLiteral("题二")
                               << QStringLiteral("a") << QStringLiteral("b") << QStringLiteral("c") << QStringLiteral("d")
                               << QStringLiteral("e") << QStringLiteral("ACE") << QStringLiteral("解析")
                               << QStringLiteral("p.jpg"));
        // Two rows replace the 91 from the analysis, giving 3 rows with no empty row after them.
        w->FillGridRows(rows);
        QCOMPARE(control<TStringGrid>(w, "sg")->RowCount(), 3);
        QCOMPARE(control<TStringGrid>(w, "sg")->FixedRows(), 1);
        QCOMPARE(cells(1), CollectRules::HeaderTexts());
        QCOMPARE(control<TStringGrid>(w, "sg")->Cell(3, 1), QStringLiteral("题一"));
        // Row 1 was given only five entries, columns 0 to 4, so column 5 stays empty.
        QCOMPARE(control<TStringGrid>(w, "sg")->Cell(5, 1), QString());
        QCOMPARE(control<TStringGrid>(w, "sg")->Cell(11, 2), QStringLiteral("p.jpg"));
        // Only non-empty cells are stored: 12 in the header, 3 in row 1 (two of its five entries
        // are empty) and 11 in row 2 (one of twelve is empty), 26 in all.
        QCOMPARE(control<TStringGrid>(w, "sg")->StoredCellCount(), 12 + 3 + 11);
        QCOMPARE(control<TStringGrid>(w, "sg")->Row(), 1);
        QVERIFY(control<QPlainTextEdit>(w, "memLine")->toPlainText().startsWith(QStringLiteral("【题号】1.\n")));
    }

    // Numbering without an analysis gives 91 rows with plain numbers 1 to 90. The header stays an
    // ordinary, unfixed row and its text is kept.
    void manualNumbering() {
        control<QPushButton>(w, "btnExamID")->click();
        QCOMPARE(control<TStringGrid>(w, "sg")->RowCount(), 91);
        QCOMPARE(control<TStringGrid>(w, "sg")->FixedRows(), 0);
        for (int r = 1; r <= 90; ++r)
            QCOMPARE(control<TStringGrid>(w, "sg")->Cell(1, r), QString::number(r));
        QCOMPARE(control<TStringGrid>(w, "sg")->Cell(1, 0), QStringLiteral("1题号"));
        QCOMPARE(control<TStringGrid>(w, "sg")->Cell(3, 5), QString());
        // The header is an ordinary row here; selecting it leaves the row view alone.
        control<TStringGrid>(w, "sg")->SetRow(5);
        const QString view = control<QPlainTextEdit>(w, "memLine")->toPlainText();
        QVERIFY(view.startsWith(QStringLiteral("【题号】5\n")));
        // Row 0 can be selected because it is not fixed. The row view keeps showing row 5 instead
        // of showing the header.
        control<TStringGrid>(w, "sg")->SetRow(0);
        QCOMPARE(control<TStringGrid>(w, "sg")->Row(), 0);
        QCOMPARE(control<QPlainTextEdit>(w, "memLine")->toPlainText(), view);
    }

    // Row 41 gets a case text and a picture name by hand, so the row view shows every label
    // filled.
    void rowView() {
        analyse(::samplePage());
        control<TStringGrid>(w, "sg")->SetCell(2, 41, QStringLiteral("案例材料"));
        control<TStringGrid>(w, "sg")->SetCell(11, 41, QStringLiteral("p41.jpg"));
        control<TStringGrid>(w, "sg")->SetRow(41);
        const QStringList lines = control<QPlainTextEdit>(w, "memLine")->toPlainText().split(QLatin1Char('\n'));
        // The order is number, case, topic, options A to E, answer, picture, then analysis; the
        // picture comes before the analysis, not in column order.
        const QStringList expected = {
            QStringLiteral("【题号】41."),
            QStringLiteral("【案例】案例材料"),
            QStringLiteral("【题目】") + control<TStringGrid>(w, "sg")->Cell(3, 41),
            QStringLiteral("【选项A】") + control<TStringGrid>(w, "sg")->Cell(4, 41),
            QStringLiteral("【选项B】") + control<TStringGrid>(w, "sg")->Cell(5, 41),
            QStringLiteral("【选项C】") + control<TStringGrid>(w, "sg")->Cell(6, 41),
            QStringLiteral("【选项D】") + control<TStringGrid>(w, "sg")->Cell(7, 41),
            QStringLiteral("【选项E】") + control<TStringGrid>(w, "sg")->Cell(8, 41),
            QStringLiteral("【答案】ACD"),
            QStringLiteral("【图片】p41.jpg"),
            QStringLiteral("【详解】") + control<TStringGrid>(w, "sg")->Cell(10, 41),
        };
        QCOMPARE(lines, expected);
        QVERIFY(control<TStringGrid>(w, "sg")->Cell(10, 41).startsWith(QStringLiteral("本题考查")));
        // Typing into the row view does not reach the grid.
        control<QPlainTextEdit>(w, "memLine")->setPlainText(QStringLiteral("改动"));
        // mid(4) removes the four-character label 【题目】, giving back the topic, which the grid
        // still holds.
        QCOMPARE(control<TStringGrid>(w, "sg")->Cell(3, 41), expected[2].mid(4));
    }

    // Answers are queued for the input box; the row is where the current row must end up, starting
    // from row 40.
    void moveToRow_data() {
        QTest::addColumn<QStringList>("answers"); // empty: the box is cancelled
        QTest::addColumn<int>("row");
        QTest::newRow("number") << QStringList{QStringLiteral("5")} << 5;
        QTest::newRow("last row") << QStringList{QStringLiteral("91")} << 91;
        // 0, 92, 00 and abc are outside 1 to 91 or not numbers, so the row stays at 40.
        QTest::newRow("zero") << QStringList{QStringLiteral("0")} << 40;
        QTest::newRow("past the last row") << QStringList{QStringLiteral("92")} << 40;
        QTest::newRow("header row") << QStringList{QStringLiteral("00")} << 40;
        QTest::newRow("not a number") << QStringList{QStringLiteral("abc")} << 40;
        // With no answer queued the box is cancelled, and the table expects row 1.
        QTest::newRow("cancelled") << QStringList{} << 1;
    }
    void moveToRow() {
        QFETCH(QStringList, answers);
        QFETCH(int, row);
        analyse(::samplePage());
        control<TStringGrid>(w, "sg")->SetRow(40);
        Dialogs::ClearLog();
        for (const QString& a : answers)
            Dialogs::QueueAnswer(a);
        control<QAction>(w, "menuNLine")->trigger();
        QCOMPARE(control<TStringGrid>(w, "sg")->Row(), row);
        // A rejected answer shows no error, only the input box.
        QCOMPARE(Dialogs::ShownLog().size(), 1); // the input box only, no error
        QCOMPARE(Dialogs::ShownLog()[0].caption, QStringLiteral("前往第 n 条记录"));
        QCOMPARE(Dialogs::ShownLog()[0].text, QStringLiteral("输入 1-91 范围的数字："));
        // The row view follows the new current row, starting with that row's number.
        QVERIFY(control<QPlainTextEdit>(w, "memLine")->toPlainText().startsWith(QStringLiteral("【题号】") + control<TStringGrid>(w, "sg")->Cell(1, row)));
    }

    void firstAndLastRow() {
        analyse(::samplePage());
        control<QAction>(w, "menuFirstLine")->trigger();
        QCOMPARE(control<TStringGrid>(w, "sg")->Row(), 1);
        QVERIFY(control<QPlainTextEdit>(w, "memLine")->toPlainText().startsWith(QStringLiteral("【题号】1.\n")));
        control<QAction>(w, "menuLastLine")->trigger();
        QCOMPARE(control<TStringGrid>(w, "sg")->Row(), 91);
        QVERIFY(ShownTexts(QStringLiteral("exception")).isEmpty());
    }

    // With no data rows, the menu action shows one exception dialog and the current row stays at
    // 0; calling the slot directly throws std::out_of_range.
    void firstRowWithoutDataRows() {
        control<QAction>(w, "menuFirstLine")->trigger();
        QCOMPARE(ShownTexts(QStringLiteral("exception")).size(), 1);
        QCOMPARE(control<TStringGrid>(w, "sg")->Row(), 0);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, w->menuFirstLineClick());
    }

    void contextMenuOnWindowAndGrid_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("grid") << QStringLiteral("grid");
        QTest::newRow("grid header") << QStringLiteral("header");
        QTest::newRow("window") << QStringLiteral("window");
    }
    // A right-click on the grid's cells, on its column header or on the window itself must open
    // the same go-to menu.
    void contextMenuOnWindowAndGrid() {
        QFETCH(QString, target);
        analyse(::samplePage());
        w->show();
        QWidget* receiver = target == QLatin1String("grid") ? control<TStringGrid>(w, "sg")->viewport()
                            : target == QLatin1String("header")
                                ? static_cast<QWidget*>(control<TStringGrid>(w, "sg")->horizontalHeader())
                                : static_cast<QWidget*>(w.get());
        // The event is sent at (5, 5) in the receiver, with the matching global point.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), receiver->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(receiver, &event);
        QVERIFY(control<QMenu>(w, "popGo")->isVisible());
        control<QMenu>(w, "popGo")->hide();
    }

    // After an analysis the count of every column is shown, the short ones named.
    void passCounts_data() {
        // Each row gives a page, the expected count text and whether the label should be coloured
        // as a warning.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<bool>("warned");
        const QStringList four = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")};
        // The sample page has 26 option-E texts against 90 of everything else, so only E is named
        // as short.
        QTest::newRow("sample page: option E short")
            << ::samplePage() << QStringLiteral("不足：E；匹配：题号 90，题目 90，A 90，B 90，C 90，D 90，E 26，答案 90，详解 90")
            << true;
        // One question with five options gives a count of 1 in every column, so nothing is named
        // short and the label is not coloured.
        QTest::newRow("all columns even")
            << question(1, QStringLiteral("一"), four + QStringList{QStringLiteral("戊")}, QStringLiteral("A"))
            << QStringLiteral("匹配：题号 1，题目 1，A 1，B 1，C 1，D 1，E 1，答案 1，详解 1") << false;
        // A line break inside the run before "A:" loses the question text of row 2.
        QString broken = question(1, QStringLiteral("一"), four, QStringLiteral("A")) +
                         question(2, QStringLiteral("二"), four, QStringLiteral("B"));
        broken.replace(QStringLiteral("二<br>&nbsp;&nbsp;&nbsp;"), QStringLiteral("二<br>&nbsp;\n&nbsp;&nbsp;"));
        QTest::newRow("question text lost")
            << broken << QStringLiteral("不足：题目、E；匹配：题号 2，题目 1，A 2，B 2，C 2，D 2，E 0，答案 2，详解 2")
            << true;
    }
    void passCounts() {
        QFETCH(QString, page);
        QFETCH(QString, counts);
        QFETCH(bool, warned);
        analyse(page);
        QCOMPARE(control<QLabel>(w, "lblPassCounts")->text(), counts);
        // Plain text, so the label shows the counts as written and never reads them as markup.
        QCOMPARE(control<QLabel>(w, "lblPassCounts")->textFormat(), Qt::PlainText);
        QCOMPARE(control<QLabel>(w, "lblPassCounts")->styleSheet().contains(QLatin1String("color")), warned);
        control<QPushButton>(w, "btnCleanMemHtml")->click();
        // The reset also empties the count label.
        QVERIFY(control<QLabel>(w, "lblPassCounts")->text().isEmpty());
    }

    // The grid is teal in every skin, and a short column stands out on it.
    void tealGridAndShortColumns() {
        // An application style sheet paints tables white, as a skin would, to prove the grid keeps
        // its teal.
        qApp->setStyleSheet(QStringLiteral("QTableView { background-color: white; }")); // as a skin does
        analyse(::samplePage());
        w->setWindowState(Qt::WindowNoState);
        w->resize(1200, 800);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        control<TStringGrid>(w, "sg")->SetRow(1);
        control<TStringGrid>(w, "sg")->SetCol(0);
        const QImage image = control<TStringGrid>(w, "sg")->viewport()->grab().toImage();
        // The style sheet is cleared once the grab is taken, so later tests run without it.
        qApp->setStyleSheet(QString());
        // Each colour is read 3 pixels inside the cell's bottom-right corner, away from the grid
        // lines.
        auto colourAt = [&](int col, int row) {
            const QRect r = control<TStringGrid>(w, "sg")->CellRect(col, row);
            return image.pixelColor(r.right() - 3, r.bottom() - 3);
        };
        // Row 2 is visible, has text in neither spot checked, and is not current.
        QCOMPARE(colourAt(7, 2).name(), QStringLiteral("#008080"));
        // Column 8, option E, is the short column on the sample page, so it is drawn in the
        // warning colour, while columns 7 and 9 stay teal.
        QCOMPARE(colourAt(8, 2).name(), QColor(255, 214, 140).name());
        QCOMPARE(colourAt(9, 2).name(), QStringLiteral("#008080"));
    }

    // A right click opens the menu where the current cell is, without moving it.
    void rightClickKeepsTheCurrentCell() {
        analyse(::samplePage());
        w->setWindowState(Qt::WindowNoState);
        w->resize(1200, 800);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        control<TStringGrid>(w, "sg")->SetRow(2);
        control<TStringGrid>(w, "sg")->SetCol(3);
        const QString view = control<QPlainTextEdit>(w, "memLine")->toPlainText();
        // Through the window, as the platform delivers it: press, then the menu request.
        const QPoint at = control<TStringGrid>(w, "sg")->viewport()->mapTo(w.get(), control<TStringGrid>(w, "sg")->CellRect(5, 4).center());
        // The press goes through the window's handle, so the grid gets it as a real right-click,
        // before the menu request.
        QTest::mouseClick(w->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
        QTRY_VERIFY(control<QMenu>(w, "popGo")->isVisible());
        QCOMPARE(control<TStringGrid>(w, "sg")->Row(), 2);
        QCOMPARE(control<TStringGrid>(w, "sg")->Col(), 3);
        // The row view is unchanged, so the right-click did not select another row even for a
        // moment.
        QCOMPARE(control<QPlainTextEdit>(w, "memLine")->toPlainText(), view);
        control<QMenu>(w, "popGo")->hide();
        // The left button still moves it.
        QTest::mouseClick(control<TStringGrid>(w, "sg")->viewport(), Qt::LeftButton, Qt::NoModifier, control<TStringGrid>(w, "sg")->CellRect(5, 4).center());
        QCOMPARE(control<TStringGrid>(w, "sg")->Row(), 4);
    }

    void cellsAreDrawn() {
        analyse(question(1,
                         QStringLiteral("题干文字很长很长很长很长很长很长很长很长很长很长很长很长很长很长"),
                         {QStringLiteral("甲")}, QStringLiteral("A")));
        w->setWindowState(Qt::WindowNoState);
        w->resize(1000, 700);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QImage image = control<TStringGrid>(w, "sg")->viewport()->grab().toImage();
        const QColor base = control<TStringGrid>(w, "sg")->palette().color(QPalette::Base);
        // Counts pixels that differ from the palette's base colour, skipping a one-pixel border so
        // grid lines are not counted.
        auto inkIn = [&](const QRect& r) {
            int ink = 0;
            for (int y = r.top() + 1; y < r.bottom(); ++y)
                for (int x = r.left() + 1; x < r.right() - 1; ++x)
                    if (image.pixelColor(x, y) != base)
                        ++ink;
            return ink;
        };
        const QRect topic = control<TStringGrid>(w, "sg")->CellRect(3, 1);
        const QRect empty = control<TStringGrid>(w, "sg")->CellRect(3, 2);
        QVERIFY(topic.isValid() && empty.isValid());
        // More than 20 differing pixels shows the topic was drawn; the empty row below it must
        // have none.
        QVERIFY(inkIn(topic) > 20);
        QCOMPARE(inkIn(empty), 0);
        // A long text stays inside its cell.
        QCOMPARE(inkIn(QRect(topic.right() + 2, topic.top(), 4, topic.height())), 0);
    }

    void columnWidthsFollowTheWindow_data() {
        QTest::addColumn<int>("width");
        // Window widths to try, each resized from an unmaximised window.
        for (int width : {932, 1001, 1280, 1437})
            QTest::addRow("%d", width) << width;
    }
    void columnWidthsFollowTheWindow() {
        QFETCH(int, width);
        w->setWindowState(Qt::WindowNoState);
        w->show();
        // Columns 0 and 1 are set by hand and must keep their widths. Column 5 is set too, but the
        // resize gives it the shared width like the rest.
        control<TStringGrid>(w, "sg")->SetColWidth(0, 70);
        control<TStringGrid>(w, "sg")->SetColWidth(1, 33);
        control<TStringGrid>(w, "sg")->SetColWidth(5, 5);
        w->resize(width, 600);
        // Lets the resize reach the grid before its widths are read.
        QCoreApplication::processEvents();
        QCOMPARE(w->width(), width);
        // Columns 2 to 11 share what is left after 70, 33 and 50 are taken off, ten ways.
        // std::nearbyint rounds halves to even in the default mode, so a 1178-wide grid gives
        // 102.5 and so 102.
        const double exact = (control<TStringGrid>(w, "sg")->width() - 70 - 33 - 50) / 10.0;
        const int expected = int(std::nearbyint(exact));
        QCOMPARE(control<TStringGrid>(w, "sg")->ColWidth(0), 70);
        QCOMPARE(control<TStringGrid>(w, "sg")->ColWidth(1), 33);
        for (int c = 2; c < 12; ++c)
            QCOMPARE(control<TStringGrid>(w, "sg")->ColWidth(c), expected);
    }
};

LAW_TEST_MAIN(TestCollectGrid)
#include "tst_collectgrid.moc"

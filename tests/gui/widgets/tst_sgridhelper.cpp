// Grid helpers: numbering the answer sheet, copying a result table into a grid,
// and the two message boxes.
#include "support/TestBank.h"
#include "support/TestMain.h"

#include "widgets/SGridHelper.h"
#include "widgets/StringGrid.h"
#include "bank/SqliteHelper.h"

#include <memory>

namespace {
// Reads one grid row as a list of exactly `columns` texts; Cell takes the column first and the row
// second.
QStringList rowCells(const TStringGrid& grid, int row, int columns) {
    QStringList cells;
    for (int c = 0; c < columns; ++c)
        cells << grid.Cell(c, row);
    return cells;
}

// Numbers from `from` to `to` as texts, then empty texts up to `width`.
QStringList numbered(int from, int to, int width) {
    // A row of the expected answer sheet, always `width` texts long. For example, numbered(37, 40,
    // 18) gives "37" to "40" followed by 14 empty texts. When from is greater than to, the row is
    // all empty texts.
    QStringList cells;
    for (int n = from; n <= to; ++n)
        cells << QString::number(n);
    while (cells.size() < width)
        cells << QString();
    return cells;
}
} // namespace

// Each test compares the grid helpers' results with the dialog log that Dialogs keeps. No real box
// is needed to see what was shown.
class TestSGridHelper : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function, so the empty-log checks only see boxes raised by that test.
    void init() { Dialogs::ClearLog(); }

    void fillSheetNumbers_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        // The expected row count is count divided by columns, rounded up. Here 40 = 18 + 18 + 4,
        // which makes 3 rows.
        QTest::newRow("40 in 18 columns") << 40 << 18 << 3;
        QTest::newRow("18 in 18 columns") << 18 << 18 << 1;
        QTest::newRow("19 in 18 columns") << 19 << 18 << 2;
        // Zero numbers still leave a single row; it is blank.
        QTest::newRow("none") << 0 << 18 << 1;
        QTest::newRow("90 in 18 columns") << 90 << 18 << 5;
        // 7 = 3 + 3 + 1, so the last row holds only "7" and two empty cells.
        QTest::newRow("7 in 3 columns") << 7 << 3 << 3;
    }
    void fillSheetNumbers() {
        QFETCH(int, count);
        QFETCH(int, columns);
        QFETCH(int, rows);
        TStringGrid grid;
        grid.SetColCount(columns);
        grid.SetRowCount(8);
        // Leftovers of a longer paper, also in rows that are hidden by now.
        grid.SetCell(0, 7, QStringLiteral("old"));
        grid.SetCell(columns - 1, 0, QStringLiteral("old"));
        // Shrinking to 6 rows puts the "old" in row 7 beyond the row count. The check below shows
        // FillSheetNumbers clears it anyway.
        grid.SetRowCount(6);

        FillSheetNumbers(&grid, count, columns);
        QCOMPARE(grid.RowCount(), rows);
        for (int r = 0; r < rows; ++r) {
            // The first number in row r. For 18 columns and r = 2 it is 37, and the last is
            // qMin(40, 54) = 40.
            const int first = r * columns + 1;
            QCOMPARE(rowCells(grid, r, columns), numbered(first, qMin(count, first + columns - 1), columns));
        }
        // Nothing of the old paper is left, not even in rows hidden now.
        for (int r = rows; r < 8; ++r)
            QCOMPARE(rowCells(grid, r, columns), QStringList(columns, QString()));
    }

    void fillSheetNumbersRowByRow() {
        TStringGrid grid;
        grid.SetColCount(18);
        FillSheetNumbers(&grid, 40, 18);
        QCOMPARE(rowCells(grid, 0, 18), numbered(1, 18, 18));
        QCOMPARE(rowCells(grid, 1, 18), numbered(19, 36, 18));
        // The 40th number is the fourth cell of the third row, and the other 14 cells of that row
        // stay empty.
        QCOMPARE(rowCells(grid, 2, 18).mid(0, 4), (QStringList{"37", "38", "39", "40"}));
        QCOMPARE(rowCells(grid, 2, 18).mid(4), QStringList(14, QString()));
    }

    // An empty result leaves the header row untouched and shrinks the grid to firstRow + 1 rows.
    // That is 2 rows here, with row 1 blanked, and no box is shown.
    void fillGridFromEmptyTable() {
        TestBank bank;
        TStringGrid grid;
        grid.SetColCount(8);
        grid.SetRowCount(5);
        grid.SetFixedRows(1);
        const QStringList header = {"科目", "题型", "题数", "答对", "答错", "正确率", "时间", "x"};
        for (int c = 0; c < 8; ++c) {
            grid.SetCell(c, 0, header[c]);
            grid.SetCell(c, 1, QStringLiteral("old1"));
            grid.SetCell(c, 3, QStringLiteral("old3"));
        }
        // A fresh TestBank has no exam results, so this query yields no rows.
        auto table = QueryTable(QStringLiteral("select * from tb_ExamResult"));
        FillGridFromTable(&grid, table.get(), 0, 1);
        QCOMPARE(grid.RowCount(), 2);
        QCOMPARE(grid.ColCount(), 8);
        QCOMPARE(rowCells(grid, 0, 8), header);
        QCOMPARE(rowCells(grid, 1, 8), QStringList(8, QString()));
        QVERIFY(Dialogs::ShownLog().isEmpty());
    }

    void fillGridFromTable_data() {
        QTest::addColumn<int>("firstColumn");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("skipRows"); // table rows passed before the fill
        QTest::newRow("column 0, row 1") << 0 << 1 << 0;
        QTest::newRow("column 1, row 0") << 1 << 0 << 0;
        // The fill starts from wherever the table cursor already stands. With one row skipped,
        // only the second record is written, and it lands at firstRow.
        QTest::newRow("from the table's current row") << 0 << 1 << 1;
    }
    void fillGridFromTable() {
        QFETCH(int, firstColumn);
        QFETCH(int, firstRow);
        QFETCH(int, skipRows);
        TestBank bank;
        bank.exec(QStringLiteral(
            "insert into tb_ExamResult (Km, TestType, TopicCount, AnswerRight, AnswerWrong, AccuracyRate, CreateDate) "
            "values ('综合法律知识', '单项选择题', 40, 17, 23, 0.425, '2015-03-08 14:05:09');"
            "insert into tb_ExamResult (Km, TestType, TopicCount, AnswerRight, AnswerWrong, AccuracyRate, CreateDate) "
            "values ('企业管理知识', '案例分析题', 20, 20, 0, 1, '2015-03-09 08:00:00')"));
        // The expected cells begin with the ID and then follow the table's column order, because
        // the query is "select *".
        const QStringList rows[] = {
            {"1", "综合法律知识", "单项选择题", "40", "17", "23", "0.425", "2015-03-08 14:05:09"},
            {"2", "企业管理知识", "案例分析题", "20", "20", "0", "1", "2015-03-09 08:00:00"},
        };
        TStringGrid grid;
        grid.SetColCount(3);
        // Row 8 lies beyond the two records, so it checks that the fill also trims surplus rows.
        grid.SetRowCount(9);
        grid.SetCell(0, 0, QStringLiteral("header"));
        grid.SetCell(0, 8, QStringLiteral("hidden"));

        auto table = QueryTable(QStringLiteral("select * from tb_ExamResult order by ID"));
        for (int i = 0; i < skipRows; ++i)
            table->Next();
        FillGridFromTable(&grid, table.get(), firstColumn, firstRow);

        // Eight table columns are written starting at firstColumn. For example, firstColumn 1
        // gives 1 + 8 = 9 columns.
        QCOMPARE(grid.RowCount(), firstRow + 2);
        QCOMPARE(grid.ColCount(), firstColumn + 8);
        // The fill consumes the table up to its end.
        QVERIFY(table->Eof());
        // Table row i goes to grid row firstRow + i - skipRows. With skipRows 1 and firstRow 1,
        // the second record lands in grid row 1.
        for (int i = skipRows; i < 2; ++i)
            QCOMPARE(rowCells(grid, firstRow + i - skipRows, firstColumn + 8).mid(firstColumn), rows[i]);
        if (firstRow == 1)
            QCOMPARE(grid.Cell(0, 0), QStringLiteral("header"));
        if (firstColumn == 1)
            QCOMPARE(grid.Cell(0, 1), QString()); // column 0 is not written
        QVERIFY(Dialogs::ShownLog().isEmpty());
    }

    // The text is passed to the box unchanged, "\r" included. The caption and Information icon
    // come from ShowInfoBox itself.
    void infoBox() {
        const QString text = QStringLiteral("第一行\r第二行");
        ShowInfoBox(text);
        QCOMPARE(Dialogs::ShownLog().size(), 1);
        const Dialogs::Shown& shown = Dialogs::ShownLog().at(0);
        QCOMPARE(shown.kind, QStringLiteral("box"));
        QCOMPARE(shown.caption, QStringLiteral("提示"));
        QCOMPARE(shown.text, text);
        QCOMPARE(int(shown.icon), int(Dialogs::Icon::Information));
    }
};

LAW_TEST_MAIN(TestSGridHelper)
#include "tst_sgridhelper.moc"

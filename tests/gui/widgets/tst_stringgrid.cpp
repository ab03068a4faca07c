// The string grid: cells kept apart from the row count, the order of selection
// events, and the header row.
#include "support/TestMain.h"

#include "widgets/StringGrid.h"

#include <QAbstractItemModel>

#include <memory>
#include <stdexcept>

namespace {
// A grid whose events are written into a log as "select c,r" and "click".
struct LoggedGrid {
    TStringGrid grid;
    QStringList log;
    QList<QPoint> refused; // cells the selection handler refuses
    // Eighteen columns by three rows, so column 18 and row 3 are the first indices past the end in
    // the out-of-range cases.
    LoggedGrid() {
        grid.SetColCount(18);
        grid.SetRowCount(3);
        // Every request is logged before the handler decides, so a refused cell still shows as
        // "select c,r"; canSelect is cleared only for cells listed in refused.
        QObject::connect(&grid, &TStringGrid::cellSelecting, [this](int c, int r, bool* canSelect) {
            log << QStringLiteral("select %1,%2").arg(c).arg(r);
            if (refused.contains(QPoint(c, r)))
                *canSelect = false;
        });
        QObject::connect(&grid, &TStringGrid::cellClicked, [this] { log << QStringLiteral("click"); });
    }
};

// Runs "col:N", "row:N", "focus:C,R" operations on the grid.
void runOps(TStringGrid& grid, const QStringList& ops) {
    // Ops run in order, and an exception from a setter skips the ops after it.
    for (const QString& op : ops) {
        // For "col:-1", section 0 gives "col" and section 1 gives "-1", which toInt turns into -1.
        const QString what = op.section(QLatin1Char(':'), 0, 0);
        const QString arg = op.section(QLatin1Char(':'), 1);
        // Any op that is neither "col" nor "row" is treated as focus: "focus:7,1" splits at the
        // comma into FocusCell(7, 1).
        if (what == QLatin1String("col"))
            grid.SetCol(arg.toInt());
        else if (what == QLatin1String("row"))
            grid.SetRow(arg.toInt());
        else
            grid.FocusCell(arg.section(QLatin1Char(','), 0, 0).toInt(), arg.section(QLatin1Char(','), 1).toInt());
    }
}
} // namespace

class TestStringGrid : public QObject {
    Q_OBJECT
private slots:
    // Cell text is kept apart from the counts. After shrinking to 2 rows by 10 columns the model
    // is 2 by 10, yet Cell(17, 4) still returns the text, and it reappears once the counts grow
    // back. Cell takes (col, row), while model index takes (row, col).
    void cellsSurviveLoweringTheCounts() {
        TStringGrid grid;
        grid.SetColCount(18);
        grid.SetRowCount(5);
        grid.SetCell(17, 4, QStringLiteral("90.[1](A)"));
        grid.SetCell(0, 0, QStringLiteral("1"));
        grid.SetRowCount(2);
        grid.SetColCount(10);
        QCOMPARE(grid.RowCount(), 2);
        QCOMPARE(grid.model()->rowCount(), 2);
        QCOMPARE(grid.model()->columnCount(), 10);
        QCOMPARE(grid.Cell(17, 4), QStringLiteral("90.[1](A)"));
        grid.SetRowCount(5);
        grid.SetColCount(18);
        QCOMPARE(grid.model()->index(4, 17).data().toString(), QStringLiteral("90.[1](A)"));
        QCOMPARE(grid.model()->index(0, 0).data().toString(), QStringLiteral("1"));
        // ClearCells empties the stored text but leaves the counts as they are.
        grid.ClearCells();
        QVERIFY(grid.Cell(17, 4).isEmpty());
        QCOMPARE(grid.RowCount(), 5);
    }

    // A count of zero is raised to one, for rows and for columns alike.
    void atLeastOneRow() {
        TStringGrid grid;
        grid.SetRowCount(0);
        QCOMPARE(grid.RowCount(), 1);
        grid.SetColCount(0);
        QCOMPARE(grid.ColCount(), 1);
    }

    // Each row gives the ops, the exact event log and the final current cell as (col, row). From
    // (0,0), "col:3" asks for (3,0) and clicks, then "row:2" asks for (3,2) and clicks. A move
    // onto the current cell logs nothing, as the "nothing changes" and repeated "col:4" rows show.
    void selectionEvents_data() {
        QTest::addColumn<QStringList>("ops");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QPoint>("current");
        QTest::newRow("column before row")
            << QStringList{"col:3", "row:2"} << QStringList{"select 3,0", "click", "select 3,2", "click"}
            << QPoint(3, 2);
        QTest::newRow("row then column") << QStringList{"row:1", "col:5"}
                                         << QStringList{"select 0,1", "click", "select 5,1", "click"} << QPoint(5, 1);
        QTest::newRow("nothing changes") << QStringList{"col:0", "row:0", "focus:0,0"} << QStringList{} << QPoint(0, 0);
        QTest::newRow("same column, new row") << QStringList{"col:4", "col:4", "row:2"}
                                              << QStringList{"select 4,0", "click", "select 4,2", "click"}
                                              << QPoint(4, 2);
        QTest::newRow("focus a cell") << QStringList{"focus:7,1"} << QStringList{"select 7,1", "click"} << QPoint(7, 1);
        // Asked, refused: the current cell stays and no click follows.
        QTest::newRow("refused cell") << QStringList{"col:2", "focus:9,9"}
                                      << QStringList{"select 2,0", "click", "select 9,9"} << QPoint(2, 0);
    }
    void selectionEvents() {
        QFETCH(QStringList, ops);
        QFETCH(QStringList, log);
        QFETCH(QPoint, current);
        LoggedGrid g;
        // Ten rows make (9,9) a real cell, so its refusal comes from the handler and not from the
        // range check.
        g.grid.SetRowCount(10);
        g.refused << QPoint(9, 9);
        // Turns an unexpected out_of_range into a test failure that carries its message.
        try {
            runOps(g.grid, ops);
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        QCOMPARE(g.log, log);
        QCOMPARE(QPoint(g.grid.Col(), g.grid.Row()), current);
        // The view's current index must agree with Col/Row; the model index takes (row, col).
        QCOMPARE(g.grid.currentIndex(), g.grid.model()->index(current.y(), current.x()));
    }

    // With one fixed row, row 0 is the header and may not be selected. Otherwise the grid is 18 by
    // 3, so 18 and 3 are each one past the last index.
    void outOfRangeThrows_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("fixedRows");
        QTest::newRow("negative column") << "col:-1" << 0;
        QTest::newRow("column past the end") << "col:18" << 0;
        QTest::newRow("row past the end") << "row:3" << 0;
        QTest::newRow("negative row") << "row:-1" << 0;
        QTest::newRow("the fixed row") << "row:0" << 1;
        QTest::newRow("cell past the end") << "focus:0,3" << 0;
    }
    void outOfRangeThrows() {
        QFETCH(QString, op);
        QFETCH(int, fixedRows);
        LoggedGrid g;
        g.grid.SetFixedRows(fixedRows);
        // Cleared after SetFixedRows, so only what the failing op logs is checked.
        g.log.clear();
        const QPoint before(g.grid.Col(), g.grid.Row());
        // The throw must come before any select request or move, leaving the log empty and the
        // cell unchanged.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, runOps(g.grid, {op}));
        QVERIFY(g.log.isEmpty());
        QCOMPARE(QPoint(g.grid.Col(), g.grid.Row()), before);
    }

    // A current row that the new count cuts off falls back to the last row
    // without raising anything: a change of shape is not a move of the user's.
    void loweringRowCount_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("current row cut off") << 5 << 3 << QStringList{};
        QTest::newRow("current row kept") << 1 << 3 << QStringList{};
        QTest::newRow("last row kept") << 2 << 3 << QStringList{};
    }
    // From six rows with focus on (2, row), lowering to three rows moves row 5 to qMin(5, 2) = 2,
    // keeps rows 1 and 2, leaves column 2 alone and logs no event.
    void loweringRowCount() {
        QFETCH(int, row);
        QFETCH(int, count);
        QFETCH(QStringList, log);
        LoggedGrid g;
        g.grid.SetRowCount(6);
        g.grid.FocusCell(2, row);
        g.log.clear();
        g.grid.SetRowCount(count);
        QCOMPARE(g.log, log);
        QCOMPARE(g.grid.Row(), qMin(row, count - 1));
        QCOMPARE(g.grid.Col(), 2);
        QCOMPARE(g.grid.currentIndex(), g.grid.model()->index(g.grid.Row(), 2));
    }

    // After SetFixedRows(1), cell row 0 becomes the horizontal header data. The model has 4 - 1 =
    // 3 rows, cell (1,1) shows at model row 0, and the current row moves to 1. A later write to
    // row 0 updates the header.
    void fixedRowIsTheHeader() {
        TStringGrid grid;
        grid.SetColCount(3);
        grid.SetRowCount(4);
        grid.SetCell(1, 0, QStringLiteral("题型"));
        grid.SetCell(1, 1, QStringLiteral("单项选择题"));
        grid.SetFixedRows(1);
        QCOMPARE(grid.model()->rowCount(), 3);
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("题型"));
        QCOMPARE(grid.model()->index(0, 1).data().toString(), QStringLiteral("单项选择题"));
        QCOMPARE(grid.Row(), 1);
        grid.SetCell(1, 0, QStringLiteral("类别"));
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("类别"));
    }

    // The click needs a shown window; CellRect gives the cell in viewport coordinates. The first
    // click selects and clicks, while a second click on the current cell logs only "click".
    void mouseClicks() {
        LoggedGrid g;
        g.grid.resize(800, 120);
        g.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g.grid));
        const QRect cell = g.grid.CellRect(2, 1);
        QVERIFY(cell.isValid());
        QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(g.log, (QStringList{"select 2,1", "click"}));
        QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(g.log, (QStringList{"select 2,1", "click", "click"})); // a click on the current cell
        QCOMPARE(QPoint(g.grid.Col(), g.grid.Row()), QPoint(2, 1));
    }
};

LAW_TEST_MAIN(TestStringGrid)
#include "tst_stringgrid.moc"

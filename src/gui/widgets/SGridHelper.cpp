/*
 * Fills string grids from a table cursor, from rows already in memory, or with running sheet
 * numbers. Data rows start at firstRow and columns at firstColumn; the cells before them are left
 * for headers.
 */
#include "widgets/SGridHelper.h"

#include "widgets/Dialogs.h"
#include "widgets/StringGrid.h"
#include "bank/SqliteHelper.h"

#include <exception>

namespace {
void showErrorBox(const QString& message) { Dialogs::MessageBox(QStringLiteral("错误"), message, Dialogs::Icon::Error); }
} // namespace

void ShowInfoBox(const QString& message) {
    Dialogs::MessageBox(QStringLiteral("提示"), message, Dialogs::Icon::Information);
}

void FillGridFromTable(TStringGrid* grid, TSqliteTable* table, int firstColumn, int firstRow) {
    try {
        // An empty result shrinks the grid to the header row plus one row whose cells are blanked.
        if (table->RowCount() == 0) {
            grid->SetRowCount(2);
            for (int c = 0; c < grid->ColCount(); ++c)
                grid->SetCell(c, 1, QString());
            return;
        }
        grid->SetRowCount(firstRow + table->RowCount());
        grid->SetColCount(firstColumn + table->ColCount());
        int row = firstRow;
        // Grid column c takes field c - firstColumn of the cursor's current row.
        while (!table->Eof()) {
            for (int c = firstColumn; c < grid->ColCount(); ++c)
                grid->SetCell(c, row, table->FieldAsString(c - firstColumn));
            table->Next();
            ++row;
        }
    } catch (const ESqliteException& e) {
        showErrorBox(e.message());
    } catch (const std::exception& e) {
        showErrorBox(QString::fromUtf8(e.what()));
    }
}

void FillGridFromRows(TStringGrid* grid, const QVector<QStringList>& rows, int firstColumn, int firstRow) {
    if (rows.isEmpty()) {
        grid->SetRowCount(2);
        for (int c = 0; c < grid->ColCount(); ++c)
            grid->SetCell(c, 1, QString());
        return;
    }
    grid->SetRowCount(firstRow + int(rows.size()));
    // The column count follows the first row; shorter rows get empty cells from value(), and
    // longer ones are cut.
    grid->SetColCount(firstColumn + int(rows.first().size()));
    int row = firstRow;
    for (const QStringList& cells : rows) {
        for (int c = firstColumn; c < grid->ColCount(); ++c)
            grid->SetCell(c, row, cells.value(c - firstColumn));
        ++row;
    }
}

void FillSheetNumbers(TStringGrid* grid, int count, int columns) {
    grid->ClearCells();
    // The row count rounds up: 10 numbers in 4 columns take 3 rows, and the last two cells are
    // blank. Zero columns gives one empty row.
    const int rows = columns > 0 ? (count + columns - 1) / columns : 0;
    grid->SetRowCount(qMax(1, rows));
    int n = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            ++n;
            grid->SetCell(c, r, n <= count ? QString::number(n) : QString());
        }
}

#pragma once
// Message boxes and the grid fills shared by the windows.

#include <QString>
#include <QStringList>
#include <QVector>

class TStringGrid;
class TSqliteTable;

void ShowInfoBox(const QString& message);
void FillGridFromTable(TStringGrid* grid, TSqliteTable* table, int firstColumn, int firstRow);
// The same from rows already read, each a list of its cells.
void FillGridFromRows(TStringGrid* grid, const QVector<QStringList>& rows, int firstColumn, int firstRow);
void FillSheetNumbers(TStringGrid* grid, int count, int columns);

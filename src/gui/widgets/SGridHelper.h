#pragma once
// Message boxes and the grid fills shared by the windows.

#include <QString>

class TStringGrid;
class TSqliteTable;

void ShowInfoBox(const QString& message);
void FillGridFromTable(TStringGrid* grid, TSqliteTable* table, int firstColumn, int firstRow);
void FillSheetNumbers(TStringGrid* grid, int count, int columns);

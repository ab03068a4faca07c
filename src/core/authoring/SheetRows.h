#pragma once
// A spreadsheet of questions (.csv or .xlsx) as rows of the collection grid:
// the grid's twelve columns (CollectRules::Column), found by a header row of
// their names or, without one, taken in order. Reading writes nothing; the
// rows are checked and stored with the collection window's save commands.

#include "authoring/ImportRefused.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace SheetRows {

struct Sheet {
    QVector<QStringList> rows; // twelve cells each, blank rows left out
    QVector<int> lines;        // the row of the file each one came from, from 1
    bool header = false;       // the first row named the columns
    QString source;            // "CSV 文件（编码 UTF-8）", "Excel 工作簿（工作表“Sheet1”）"
    // What may be wrong, with its row or cell: "第 3 行：…", "单元格 J7：…".
    QStringList warnings;
};

// Throws ImportRefused. CSV: RFC 4180 (quoted fields with commas, doubled
// quotes and line breaks), UTF-8, UTF-16 or GB18030 as text files are read.
Sheet readCsv(const QByteArray& bytes);
// The first worksheet of an Excel workbook: shared and inline strings, numbers
// and rich text; empty cells may be left out of the file. Throws ImportRefused.
Sheet readXlsx(const QByteArray& bytes);
// By the file's name and first bytes; an old Excel file (.xls) is refused.
Sheet read(const QString& fileName, const QByteArray& bytes);

// The column letters of a cell reference: 0 → "A", 26 → "AA".
QString columnLetters(int column);

// What the collection window shows before it fills its grid.
QString summary(const Sheet& sheet);

} // namespace SheetRows

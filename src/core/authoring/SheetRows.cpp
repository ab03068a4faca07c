/*
 * Turns the bytes of a CSV file, or of the first worksheet of an .xlsx workbook, into rows of the
 * twelve-column collection grid. Each format first becomes a list of RawRow, which holds the cells
 * of one sheet row and its spreadsheet row number. fromTable then drops blank rows, decides
 * whether the first row is a header, maps file columns to grid columns and gathers warnings.
 * Workbook reads the package through ZipParts in a fixed order: root relationships, workbook,
 * shared strings, then the sheet, because sheet cells index into strings read before them.
 * Unreadable input is thrown as ImportRefused; anything read as written but doubtful becomes a
 * warning.
 */
#include "authoring/SheetRows.h"

#include "authoring/CollectRules.h"
#include "authoring/ZipParts.h"
#include "bank/QuestionRules.h"
#include "text/TextFile.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace SheetRows {

namespace {

using CollectRules::ColumnCount;

// Cells further right than this are no column of the grid under any header;
// a reference beyond it is not kept (a sheet may name column XFD).
constexpr int kMaxColumns = 256;
// summary lists only this many warnings and counts the rest: 45 warnings show 30 lines and "另有 15
// 处".
constexpr int kShownWarnings = 30;

// One row of the file before mapping: cells by file column with gaps as empty strings, and the row
// number a spreadsheet would show, which warnings cite.
struct RawRow {
    int line = 0; // from 1
    QStringList cells;
};

QString cellRef(int column, int line) {
    return columnLetters(column) + QString::number(line);
}

// The grid column a header cell names, or -1.
int headerColumn(const QString& cell) {
    // NFKC folds full-width letters and digits to ASCII, so "Ａ" matches as "A". Whitespace and a
    // leading number, as in "1题目", are removed, and upper-casing lets "b" or "选项b" name an option
    // column.
    QString s = cell.normalized(QString::NormalizationForm_KC);
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    s.remove(QRegularExpression(QStringLiteral("^\\d+")));
    s = s.toUpper();
    if (s.isEmpty())
        return -1;
    static const QVector<QPair<int, QStringList>> names = {
        {CollectRules::ColSerial, {QStringLiteral("序号")}},
        {CollectRules::ColNumber, {QStringLiteral("题号")}},
        {CollectRules::ColCase,
         {QStringLiteral("案例"), QStringLiteral("案例材料"), QStringLiteral("案例内容")}},
        {CollectRules::ColTopic, {QStringLiteral("题目"), QStringLiteral("题干"), QStringLiteral("试题")}},
        {CollectRules::ColAnswer,
         {QStringLiteral("正确答案"), QStringLiteral("答案"), QStringLiteral("参考答案")}},
        {CollectRules::ColAnalysis,
         {QStringLiteral("详细解答"), QStringLiteral("解析"), QStringLiteral("答案解析"),
          QStringLiteral("详解")}},
        {CollectRules::ColPicName, {QStringLiteral("图片名称"), QStringLiteral("图片")}},
    };
    // Names are tried before option letters, and the first list that holds the cleaned text wins.
    for (const auto& n : names)
        if (n.second.contains(s))
            return n.first;
    // A bare letter and the option word followed by it are equal: "C" and "选项C" both give ColOpA +
    // 2.
    for (int i = 0; i < 5; ++i) {
        const QString letter(QChar('A' + i));
        if (s == letter || s == QStringLiteral("选项") + letter)
            return CollectRules::ColOpA + i;
    }
    return -1;
}

// Letters A–E as QuestionRules::readAnswer gives a readable answer.
bool isAnswer(const QString& letters) {
    // \A and \z anchor the whole string, so an empty answer, or one holding any other character
    // such as a space, does not match.
    static const QRegularExpression re(QStringLiteral("\\A[A-E]+\\z"));
    return re.match(letters).hasMatch();
}

bool blank(const QStringList& cells) {
    for (const QString& c : cells)
        if (!c.trimmed().isEmpty())
            return false;
    return true;
}

// The rows of a table as rows of the grid.
Sheet fromTable(QVector<RawRow> table, const QString& source) {
    Sheet sheet;
    sheet.source = source;
    // Blank rows are removed first, so neither the header test nor the serial numbers see them.
    table.erase(std::remove_if(table.begin(), table.end(), [](const RawRow& r) { return blank(r.cells); }),
                table.end());
    // column of the file → column of the grid
    QVector<int> map(kMaxColumns, -1);
    // The first row is a header when at least two cells name grid columns and these are at least
    // half of its filled cells. Seven names among twelve filled cells pass (14 ≥ 12); two among
    // five do not (4 < 5). A data row that happens to hold "A" is therefore not taken for a
    // header.
    if (!table.isEmpty()) {
        const RawRow& first = table.first();
        int named = 0, filled = 0;
        for (const QString& c : first.cells) {
            filled += !c.trimmed().isEmpty();
            named += headerColumn(c) >= 0;
        }
        sheet.header = named >= 2 && named * 2 >= filled;
    }
    if (sheet.header) {
        // The header row leaves the data. An unknown name, or a name whose grid column an earlier
        // header cell already took, leaves that file column at -1, and its cells are later
        // reported as outside the grid.
        const RawRow head = table.takeFirst();
        for (int c = 0; c < head.cells.size() && c < kMaxColumns; ++c) {
            const QString name = head.cells[c].trimmed();
            if (name.isEmpty())
                continue;
            const int column = headerColumn(name);
            if (column < 0) {
                sheet.warnings << QStringLiteral("单元格 %1：列名“%2”不是表格的列，这一列没有读入")
                                      .arg(cellRef(c, head.line), name);
            } else if (map.contains(column)) {
                sheet.warnings << QStringLiteral("单元格 %1：列名“%2”重复，这一列没有读入")
                                      .arg(cellRef(c, head.line), name);
            } else {
                map[c] = column;
            }
        }
        // A missing topic or answer column is only warned about; rows are still read and those
        // cells stay empty.
        if (!map.contains(CollectRules::ColTopic))
            sheet.warnings << QStringLiteral("第 %1 行：表头中没有“题目”列").arg(head.line);
        if (!map.contains(CollectRules::ColAnswer))
            sheet.warnings << QStringLiteral("第 %1 行：表头中没有“正确答案”列").arg(head.line);
    } else {
        // Without a header, file column c is grid column c for the first ColumnCount columns;
        // anything further right stays unmapped.
        for (int c = 0; c < ColumnCount; ++c)
            map[c] = c;
    }
    // These file columns let warnings name the cell. When no header named the topic, the index is
    // -1 and the warning cites the row instead.
    const int topicAt = int(map.indexOf(CollectRules::ColTopic));
    const int answerAt = int(map.indexOf(CollectRules::ColAnswer));
    for (const RawRow& raw : table) {
        QStringList cells(ColumnCount);
        // Only the leftmost non-empty unmapped cell is named, so each row gives at most one such
        // warning.
        int ignored = -1;
        for (int c = 0; c < raw.cells.size(); ++c) {
            const int column = c < kMaxColumns ? map[c] : -1;
            if (column >= 0)
                cells[column] = raw.cells[c];
            else if (ignored < 0 && !raw.cells[c].trimmed().isEmpty())
                ignored = c;
        }
        if (ignored >= 0)
            sheet.warnings << QStringLiteral("单元格 %1：不在表格的十二列之内，没有读入")
                                  .arg(cellRef(ignored, raw.line));
        if (cells[CollectRules::ColTopic].trimmed().isEmpty())
            sheet.warnings << (topicAt >= 0
                                   ? QStringLiteral("单元格 %1：没有题目").arg(cellRef(topicAt, raw.line))
                                   : QStringLiteral("第 %1 行：没有题目").arg(raw.line));
        const QString answer = cells[CollectRules::ColAnswer].trimmed();
        // The answer is checked as readAnswer normalises it. A non-empty answer that does not come
        // out as A–E letters is warned about but kept as written.
        if (!answer.isEmpty() && !isAnswer(QuestionRules::readAnswer(answer)))
            sheet.warnings << QStringLiteral("单元格 %1：答案“%2”不是 A–E 的字母")
                                  .arg(cellRef(answerAt, raw.line), answer);
        // An empty serial becomes the row's 1-based position among kept rows: the third non-blank
        // data row gets "3", whatever its file row.
        if (cells[CollectRules::ColSerial].trimmed().isEmpty())
            cells[CollectRules::ColSerial] = QString::number(sheet.rows.size() + 1);
        sheet.rows << cells;
        sheet.lines << raw.line;
    }
    // A file with only blank rows, or only a header, is refused rather than returned as an empty
    // sheet.
    if (sheet.rows.isEmpty())
        throw ImportRefused(QStringLiteral("表格中没有题目行。"));
    return sheet;
}

// ---- CSV ---------------------------------------------------------------------

QVector<RawRow> csvTable(const QString& text) {
    // Excel writes commas; a file with tabs and no comma on its first line is tab-separated.
    const QString firstLine = text.section(QLatin1Char('\n'), 0, 0);
    // Only the first line decides. A tab on it and no comma makes the whole file tab-separated,
    // even when later lines hold commas.
    const QChar separator = !firstLine.contains(QLatin1Char(',')) && firstLine.contains(QLatin1Char('\t'))
                                ? QChar('\t')
                                : QChar(',');
    QVector<RawRow> rows;
    RawRow row{1, {}};
    QString field;
    bool quoted = false;    // inside a quoted field
    // Stays set until the field ends, so a quote after the closing one is plain text: "ab"c gives
    // abc, while "a""b" gives a"b.
    bool wasQuoted = false; // the field began with a quote
    int quoteLine = 0;
    // Counts physical lines, breaks inside quoted cells included, so quoteLine matches an editor's
    // line number.
    int line = 1;
    const int n = int(text.size());
    auto endField = [&] {
        row.cells << field;
        field.clear();
        wasQuoted = false;
    };
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // Inside quotes, separators and line breaks belong to the field; only a quote is special,
        // and a doubled quote stands for one.
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field only as the first character of a field; elsewhere it is
        // kept, so ab"c stays ab"c.
        if (c == QLatin1Char('"') && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
            quoteLine = row.line;
        } else if (c == separator) {
            endField();
        } else if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) {
            continue;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            endField();
            rows << row;
            row = RawRow{++line, {}};
        } else {
            field += c;
        }
    }
    // An unclosed quote would swallow the rest of the file into one cell, so the file is refused
    // with the line where the quote opened.
    if (quoted)
        throw ImportRefused(
            QStringLiteral("第 %1 行的引号没有配对：从这里到文件末尾都成了一个单元格，请检查这一行的引号。")
                .arg(quoteLine));
    // Keeps a last row that has no line break after it. After a final line break the pending row
    // is empty and dropped, though a last line of just "" still gives one empty cell through
    // wasQuoted.
    if (!field.isEmpty() || !row.cells.isEmpty() || wasQuoted) {
        endField();
        rows << row;
    }
    // A line inside a quoted cell is part of its row; rows count as a spreadsheet shows them.
    for (int r = 0; r < rows.size(); ++r)
        rows[r].line = r + 1;
    // The numbering includes blank rows, which fromTable drops only later, so each row keeps the
    // number a spreadsheet shows.
    return rows;
}

// ---- XLSX --------------------------------------------------------------------

// The text of a string item (<si> or <is>): its <t> runs, without the phonetic
// guides (<rPh>) that show above East Asian text. The reader stands on its start.
QString stringItem(QXmlStreamReader& xml) {
    QString out;
    // depth counts open elements from the item itself (1); the loop ends when the item's end tag
    // brings it back to 0. skip holds the depth of an open rPh, and nothing is collected until
    // that element closes.
    int depth = 1, skip = 0;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (xml.name() == QLatin1String("rPh") && !skip)
                skip = depth;
            else if (xml.name() == QLatin1String("t") && !skip) {
                // readElementText consumes the whole t element including its end, so the depth
                // added for its start is undone here. <si><r><t>ab</t></r><rPh><t>x</t></rPh></si>
                // gives "ab".
                out += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;
            }
        } else if (xml.isEndElement()) {
            if (skip == depth)
                skip = 0;
            --depth;
        }
    }
    return out;
}

// "C7" → column 2; -1 when the reference is no cell reference.
int columnOfRef(const QString& ref) {
    int column = 0, i = 0;
    // ASCII letters of either case are read as base 26 with A = 1: "AA" is 1·26 + 1 = 27, which
    // gives column 26. Beyond 16384 (XFD) the reference is rejected, which also bounds the sum.
    for (; i < ref.size() && ref.at(i).isLetter() && ref.at(i).unicode() < 128; ++i) {
        column = column * 26 + (ref.at(i).toUpper().unicode() - 'A' + 1);
        if (column > 16384)
            return -1;
    }
    // A reference with no leading letter, such as "7", gives -1.
    return i == 0 ? -1 : column - 1;
}

// Reads the number after the letters: "C7" gives 7, while "C", "C0" or "C7x" give -1.
int rowOfRef(const QString& ref) {
    int i = 0;
    while (i < ref.size() && ref.at(i).isLetter())
        ++i;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    return ok && r > 0 ? r : -1;
}

QString attr(const QXmlStreamReader& xml, QLatin1String name) {
    for (const QXmlStreamAttribute& a : xml.attributes())
        if (a.name() == name)
            return a.value().toString();
    return QString();
}

// The attribute is matched by a namespace ending in /relationships, not by its prefix, so any
// prefix the file uses works.
QString relationId(const QXmlStreamReader& xml) {
    for (const QXmlStreamAttribute& a : xml.attributes())
        if (a.name() == QLatin1String("id") && a.namespaceUri().endsWith(QLatin1String("/relationships")))
            return a.value().toString();
    return QString();
}

// A number as the sheet shows it in the general format: no trailing zeros,
// no binary noise ("0.30000000000000004" → "0.3").
QString numberText(const QString& v) {
    // Formats with 15 significant digits, which drops noise beyond them and trailing zeros: "2.50"
    // gives "2.5". Text that is no number comes back unchanged.
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? QString::number(d, 'g', 15) : v;
}

// Borrows an open ZipParts. m_strings must be filled before readSheet runs, because shared-string
// cells look up by index; warnings from both steps gather in m_warnings.
class Workbook {
public:
    explicit Workbook(ZipParts& zip) : m_zip(zip) {}

    Sheet read() {
        const auto root = m_zip.relationships(QString());
        const QString book =
            ZipParts::targetOfType(root, QStringLiteral("officeDocument"), QStringLiteral("xl/workbook.xml"));
        if (!m_zip.contains(book))
            throw ImportRefused(
                QStringLiteral("这个文件不是 Excel 工作簿（.xlsx）：里面没有工作簿（%1）。").arg(book));
        const auto rels = m_zip.relationships(book);
        QString sheetName, sheetPart;
        {
            QXmlStreamReader xml(m_zip.read(book));
            // Only the first sheet element is used; the loop stops once sheetPart is set. A
            // missing or external relationship falls back to the usual first-sheet path.
            while (!xml.atEnd() && sheetPart.isEmpty()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
                    sheetName = attr(xml, QLatin1String("name"));
                    const auto it = rels.constFind(relationId(xml));
                    sheetPart = it != rels.cend() && !it->external
                                    ? it->target
                                    : QStringLiteral("xl/worksheets/sheet1.xml");
                }
            }
            if (xml.hasError())
                m_zip.refuseXml(book, xml);
        }
        if (sheetPart.isEmpty())
            throw ImportRefused(QStringLiteral("这个文件不是 Excel 工作簿（.xlsx）：里面没有工作表。"));
        if (!m_zip.contains(sheetPart))
            throw ImportRefused(
                QStringLiteral("这个 Excel 工作簿已损坏：缺少第一张工作表（%1）。").arg(sheetPart));
        // Shared strings are optional. Without them, every s cell warns that its index does not
        // exist.
        const QString strings = ZipParts::targetOfType(rels, QStringLiteral("sharedStrings"),
                                                       QStringLiteral("xl/sharedStrings.xml"));
        if (m_zip.contains(strings))
            readStrings(strings);
        QVector<RawRow> table = readSheet(sheetPart);
        Sheet sheet = fromTable(table, QStringLiteral("Excel 工作簿（工作表“%1”）").arg(sheetName));
        // Warnings from the XML come before those from the grid mapping.
        sheet.warnings = m_warnings + sheet.warnings;
        return sheet;
    }

private:
    void readStrings(const QString& part) {
        QXmlStreamReader xml(m_zip.read(part));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("si"))
                m_strings << stringItem(xml);
        }
        if (xml.hasError())
            m_zip.refuseXml(part, xml);
    }

    QVector<RawRow> readSheet(const QString& part) {
        QXmlStreamReader xml(m_zip.read(part));
        // Keyed by row number, so rows come out in ascending order and cells under a repeated row
        // number merge into one RawRow.
        QMap<int, RawRow> rows;
        int rowNumber = 0;
        int nextColumn = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("row")) {
                const int r = attr(xml, QLatin1String("r")).toInt();
                // A row without a usable r follows the previous one; cells before any row element
                // are ignored through rowNumber > 0.
                rowNumber = r > 0 ? r : rowNumber + 1;
                nextColumn = 0;
            } else if (xml.name() == QLatin1String("c") && rowNumber > 0) {
                const QString ref = attr(xml, QLatin1String("r"));
                // A cell without a reference takes the column after the previous cell of its row,
                // starting at A.
                int column = ref.isEmpty() ? nextColumn : columnOfRef(ref);
                if (!ref.isEmpty() && (column < 0 || rowOfRef(ref) != rowNumber)) {
                    m_warnings << QStringLiteral("第 %1 行：单元格编号“%2”不对，这个单元格没有读入")
                                      .arg(rowNumber)
                                      .arg(ref);
                    xml.skipCurrentElement();
                    continue;
                }
                nextColumn = column + 1;
                const QString value = cellValue(xml, attr(xml, QLatin1String("t")), rowNumber, column);
                // An empty value creates no row. A cell too far right is warned about only when it
                // holds text.
                if (value.isEmpty())
                    continue;
                if (column >= kMaxColumns) {
                    m_warnings
                        << QStringLiteral("单元格 %1：太靠右，没有读入").arg(cellRef(column, rowNumber));
                    continue;
                }
                RawRow& row = rows[rowNumber];
                row.line = rowNumber;
                // Pads so that the index equals the column: only C7 filled gives "", "", value.
                while (row.cells.size() <= column)
                    row.cells << QString();
                row.cells[column] = value;
            }
        }
        if (xml.hasError())
            m_zip.refuseXml(part, xml);
        return rows.values().toVector();
    }

    // The shown text of a cell; the reader stands on its <c> and ends on its end.
    QString cellValue(QXmlStreamReader& xml, const QString& type, int row, int column) {
        QString v, inlineText;
        bool haveInline = false;
        // Walks the children of c and stops at its end tag, leaving the reader where readSheet
        // expects. v and is are read; other children are skipped.
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("v")) {
                v = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (xml.name() == QLatin1String("is")) {
                inlineText = stringItem(xml);
                haveInline = true;
            } else {
                xml.skipCurrentElement();
            }
        }
        // Cell types: inlineStr takes its is text, s indexes m_strings, b shows TRUE or FALSE, str
        // and e keep v, and any other type is formatted as a number.
        if (type == QLatin1String("inlineStr"))
            return haveInline ? inlineText : v;
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int i = v.toInt(&ok);
            // A bad index gives an empty value and a warning, so readSheet then drops the cell.
            if (!ok || i < 0 || i >= m_strings.size()) {
                m_warnings << QStringLiteral("单元格 %1：共享字符串编号“%2”不存在，内容没有读入")
                                  .arg(cellRef(column, row), v);
                return QString();
            }
            return m_strings.at(i);
        }
        if (type == QLatin1String("b"))
            return v.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        if (type == QLatin1String("str") || type == QLatin1String("e"))
            return v;
        return v.isEmpty() ? v : numberText(v.trimmed());
    }

    ZipParts& m_zip;
    QStringList m_strings;
    QStringList m_warnings;
};

} // namespace

// Bijective base 26: each step takes the letter of (n - 1) % 26 and moves to (n - 1) / 26. Column
// 27 gives n = 28 → B, then n = 1 → A, so "AB".
QString columnLetters(int column) {
    QString out;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        out.prepend(QChar('A' + (n - 1) % 26));
    return out;
}

Sheet readCsv(const QByteArray& bytes) {
    TextFile::Decoded decoded;
    try {
        decoded = TextFile::decode(bytes);
    } catch (const TextFile::DecodeError& e) {
        throw ImportRefused(e.message());
    }
    return fromTable(csvTable(decoded.text), QStringLiteral("CSV 文件（编码 %1）").arg(decoded.encoding));
}

Sheet readXlsx(const QByteArray& bytes) {
    // Checked before the archive is opened, so an .xls file gets advice to resave it instead of a
    // broken-zip message.
    if (ZipParts::looksLikeCompoundFile(bytes))
        throw ImportRefused(QStringLiteral("这是旧版 Excel 工作簿（.xls），不能直接导入。请在 Excel "
                                           "中用“另存为”保存为 .xlsx 或 .csv 后再导入。"));
    ZipParts zip(bytes, QStringLiteral("Excel 工作簿"));
    return Workbook(zip).read();
}

Sheet read(const QString& fileName, const QByteArray& bytes) {
    // A name ending in .xlsx or .xls, or bytes that begin like a zip or compound file, go to
    // readXlsx, which refuses a compound file; everything else is read as CSV text.
    if (fileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ||
        fileName.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive) || ZipParts::looksLikeZip(bytes) ||
        ZipParts::looksLikeCompoundFile(bytes))
        return readXlsx(bytes);
    return readCsv(bytes);
}

QString summary(const Sheet& sheet) {
    int single = 0, multi = 0, cases = 0, pictures = 0;
    for (const QStringList& r : sheet.rows) {
        // Rows are counted by answer: one letter counts as single, several as multiple, and an
        // empty or unreadable answer as neither, so the two may sum to less than the row count.
        const QString answer = QuestionRules::readAnswer(r[CollectRules::ColAnswer]);
        if (isAnswer(answer))
            ++(answer.size() == 1 ? single : multi);
        cases += !r[CollectRules::ColCase].trimmed().isEmpty();
        pictures += !r[CollectRules::ColPicName].trimmed().isEmpty();
    }
    QString text = QStringLiteral("%1，%2\n题目 %3 行：答案为一个字母的 %4 行，多个字母的 %5 行；"
                                  "填了案例材料的 %6 行，填了图片名称的 %7 行")
                       .arg(sheet.source, sheet.header ? QStringLiteral("按表头的列名读取")
                                                       : QStringLiteral("没有表头，按列的顺序读取"))
                       .arg(sheet.rows.size())
                       .arg(single)
                       .arg(multi)
                       .arg(cases)
                       .arg(pictures);
    if (!sheet.warnings.isEmpty()) {
        // Gives the total first, lists the first kShownWarnings, and adds the remainder as a
        // count.
        text += QStringLiteral("\n\n以下各处可能有误（%1 处）：\n").arg(sheet.warnings.size()) +
                sheet.warnings.mid(0, kShownWarnings).join(QLatin1Char('\n'));
        if (sheet.warnings.size() > kShownWarnings)
            text += QStringLiteral("\n……另有 %1 处").arg(sheet.warnings.size() - kShownWarnings);
    }
    return text;
}

} // namespace SheetRows

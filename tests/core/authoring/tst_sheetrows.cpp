// Spreadsheets of questions as rows of the collection grid: CSV quoting and
// encodings, header rows by their names, Excel workbooks with shared and inline
// strings and left-out cells, and files that are refused.
#include "support/OfficeFiles.h"
#include "support/TestMain.h"

#include "authoring/CollectRules.h"
#include "authoring/SheetRows.h"

#include <QStringDecoder>
#include <QStringEncoder>

using namespace CollectRules;

namespace {
// The cells of a grid row given as "column=text" pairs; the others empty.
QStringList row(std::initializer_list<QPair<int, QString>> cells) {
    // Starts from ColumnCount empty strings, so each expected row has the full grid width the
    // reader produces, with every column not named left empty; an index outside 0..ColumnCount-1
    // would be out of range.
    QStringList out(ColumnCount);
    for (const auto& c : cells)
        out[c.first] = c.second;
    return out;
}

// QStringEncoder gives the GB18030 bytes, so that row hands the reader text that is not UTF-8 and
// leaves it to work out the encoding from the bytes alone.
QByteArray gb18030(const QString& text) {
    QStringEncoder enc("GB18030");
    return enc.encode(text);
}
} // namespace

class TestSheetRows : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the raw file bytes, the grid rows expected, whether the first line should be
    // taken as a header, and the exact warnings in their order.
    void csv_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QVector<QStringList>>("rows");
        QTest::addColumn<bool>("header");
        QTest::addColumn<QStringList>("warnings");

        // With no header, cells map onto grid columns by position: the empty third cell leaves
        // ColCase empty and the empty cell after the last comma leaves ColPicName empty.
        QTest::newRow("columns in order, no header") << QByteArray("1,1.,,题干,甲,乙,丙,丁,,A,解析,\n")
                                                     << QVector<QStringList>{row({{ColSerial, "1"},
                                                                                  {ColNumber, "1."},
                                                                                  {ColTopic, "题干"},
                                                                                  {ColOpA, "甲"},
                                                                                  {ColOpB, "乙"},
                                                                                  {ColOpC, "丙"},
                                                                                  {ColOpD, "丁"},
                                                                                  {ColAnswer, "A"},
                                                                                  {ColAnalysis, "解析"}})}
                                                     << false << QStringList();
        // Header names in any order choose the columns, and rows get serials 1 and 2 because the
        // file has none; CRLF line ends are read too, and "ab" passes without a warning, so a
        // lower-case answer is kept as given.
        QTest::newRow("header by names, any order, serial numbered")
            << QByteArray("题目,正确答案,选项A,选项B,解析\r\n题一,B,甲,乙,因为\r\n题二,ab,甲,乙,\r\n")
            << QVector<QStringList>{row({{ColSerial, "1"},
                                         {ColTopic, "题一"},
                                         {ColAnswer, "B"},
                                         {ColOpA, "甲"},
                                         {ColOpB, "乙"},
                                         {ColAnalysis, "因为"}}),
                                    row({{ColSerial, "2"},
                                         {ColTopic, "题二"},
                                         {ColAnswer, "ab"},
                                         {ColOpA, "甲"},
                                         {ColOpB, "乙"}})}
            << true << QStringList();
        // Header texts written as the grid shows them, with its column number in front of the
        // name, are recognised as well.
        QTest::newRow("the grid's own header texts")
            << QByteArray(
                   "0序号,1题号,2案例,3题目,4选项A,5选项B,9正确答案,11图片名称\n7,3.,材料,题,甲,乙,A,p.jpg\n")
            << QVector<QStringList>{row({{ColSerial, "7"},
                                         {ColNumber, "3."},
                                         {ColCase, "材料"},
                                         {ColTopic, "题"},
                                         {ColOpA, "甲"},
                                         {ColOpB, "乙"},
                                         {ColAnswer, "A"},
                                         {ColPicName, "p.jpg"}})}
            << true << QStringList();
        // A quoted cell keeps its comma and its line break, and a doubled quote inside quotes
        // becomes one quote character.
        QTest::newRow("quoting: commas, doubled quotes, line breaks")
            << QByteArray("题目,选项A,选项B,答案\n\"甲,乙\",\"他说\"\"好\"\"\",\"第一行\n第二行\",A\n")
            << QVector<QStringList>{row({{ColSerial, "1"},
                                         {ColTopic, "甲,乙"},
                                         {ColOpA, "他说\"好\""},
                                         {ColOpB, "第一行\n第二行"},
                                         {ColAnswer, "A"}})}
            << true << QStringList();
        QTest::newRow("rows are counted as a spreadsheet shows them")
            << QByteArray("题目,答案\n\"一\n二\",A\n,X\n")
            << QVector<QStringList>{row({{ColSerial, "1"}, {ColTopic, "一\n二"}, {ColAnswer, "A"}}),
                                    row({{ColSerial, "2"}, {ColAnswer, "X"}})}
            << true
            << QStringList{QStringLiteral("单元格 A3：没有题目"),
                           QStringLiteral("单元格 B3：答案“X”不是 A–E 的字母")};
        QTest::newRow("GB18030") << gb18030(QStringLiteral("题目,答案,解析\n《民法典》中的规定,C,见第十条\n"))
                                 << QVector<QStringList>{row({{ColSerial, "1"},
                                                              {ColTopic, "《民法典》中的规定"},
                                                              {ColAnswer, "C"},
                                                              {ColAnalysis, "见第十条"}})}
                                 << true << QStringList();
        // The byte order mark must not stick to the first header name. The empty line and the line
        // holding only a comma are dropped with no warning and use no serial number.
        QTest::newRow("UTF-8 with a byte order mark, blank rows left out")
            << QByteArray("\xEF\xBB\xBF题目,答案\n\n,\n题,D\n")
            << QVector<QStringList>{row({{ColSerial, "1"}, {ColTopic, "题"}, {ColAnswer, "D"}})} << true
            << QStringList();
        // The unknown column is warned about at header cell C1 and again at data cell C2, and
        // neither cell is read. The missing answer column gives one warning for header row 1, but
        // rows are still read. The warnings come in file order, with the header's before the
        // data's.
        QTest::newRow("missing and unknown columns")
            << QByteArray("题目,选项A,难度,选项B\n题,甲,高,乙\n")
            << QVector<QStringList>{row({{ColSerial, "1"}, {ColTopic, "题"}, {ColOpA, "甲"}, {ColOpB, "乙"}})}
            << true
            << QStringList{QStringLiteral("单元格 C1：列名“难度”不是表格的列，这一列没有读入"),
                           QStringLiteral("第 1 行：表头中没有“正确答案”列"),
                           QStringLiteral("单元格 C2：不在表格的十二列之内，没有读入")};
        // The first cell is a serial rather than a name, so there is no header. The short row
        // leaves its trailing cells empty. The thirteenth cell, column M, is dropped with a
        // warning. Row 1 has no answer and gets no warning, so an empty answer is not warned
        // about.
        QTest::newRow("short rows and a thirteenth cell")
            << QByteArray("1,,,题\n2,,,题二,甲,乙,丙,丁,戊,A,析,图.jpg,多余\n")
            << QVector<QStringList>{row({{ColSerial, "1"}, {ColTopic, "题"}}), row({{ColSerial, "2"},
                                                                                    {ColTopic, "题二"},
                                                                                    {ColOpA, "甲"},
                                                                                    {ColOpB, "乙"},
                                                                                    {ColOpC, "丙"},
                                                                                    {ColOpD, "丁"},
                                                                                    {ColOpE, "戊"},
                                                                                    {ColAnswer, "A"},
                                                                                    {ColAnalysis, "析"},
                                                                                    {ColPicName, "图.jpg"}})}
            << false << QStringList{QStringLiteral("单元格 M2：不在表格的十二列之内，没有读入")};
        // A tab separator is recognised from the bytes, with no option passed to readCsv.
        QTest::newRow("tab separated")
            << QByteArray("题目\t答案\n题\tB\n")
            << QVector<QStringList>{row({{ColSerial, "1"}, {ColTopic, "题"}, {ColAnswer, "B"}})} << true
            << QStringList();
    }
    void csv() {
        QFETCH(QByteArray, bytes);
        QFETCH(QVector<QStringList>, rows);
        QFETCH(bool, header);
        QFETCH(QStringList, warnings);
        const SheetRows::Sheet sheet = SheetRows::readCsv(bytes);
        QCOMPARE(sheet.rows, rows);
        QCOMPARE(sheet.header, header);
        QCOMPARE(sheet.warnings, warnings);
        // Only the start of the source description is fixed for CSV; the rest of the text is not
        // checked.
        QVERIFY(sheet.source.startsWith(QStringLiteral("CSV 文件")));
    }

    void csvRefusals_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("words");
        // The unpaired quote on row 2 would swallow the rest of the file, so the file is refused
        // and the message names row 2, instead of row 3 being read as part of a cell.
        QTest::newRow("open quote") << QByteArray("题目,答案\n\"没有收尾,A\n题,B\n")
                                    << QStringLiteral("第 2 行的引号没有配对");
        // A header with no data rows and an empty file give the same refusal.
        QTest::newRow("only a header") << QByteArray("题目,答案\n") << QStringLiteral("没有题目行");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("没有题目行");
        // The bytes after a valid header line must lead to a refusal whose message mentions bytes,
        // never to rows of garbled cells.
        QTest::newRow("bad bytes") << QByteArray("题目,答案\n\xFF\xFE\xFD\x80\x81,A\n")
                                   << QStringLiteral("字节");
    }
    // QFAIL is reached only if readCsv returns; an exception of any type other than ImportRefused
    // escapes the catch and fails the test.
    void csvRefusals() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, words);
        try {
            SheetRows::readCsv(bytes);
            QFAIL("the file was read");
        } catch (const ImportRefused& e) {
            QVERIFY2(e.message().contains(words), qPrintable(e.message()));
        }
    }

    void xlsx() {
        // Shared strings (one in rich-text runs with a phonetic guide), an inline
        // string, a number, a boolean, left-out cells and a row far below.
        const QByteArray rich =
            "<si><r><rPr><b/></rPr><t>粗体</t></r><r><t xml:space=\"preserve\"> 题干</t></r>"
            "<rPh sb=\"0\" eb=\"1\"><t>ひらがな</t></rPh></si>";
        // The header uses shared strings 0–3 in columns A, C, D and F, and columns B and E are
        // left out without a warning. A2 uses index 6, which the expected rows show to be the rich
        // item: its runs are joined and the phonetic guide is dropped. D2's number reads as "0.3"
        // and D7's boolean as "TRUE". A7 joins its two inline runs. G7 points at string 99, which
        // does not exist.
        const QByteArray data =
            "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c>"
            "<c r=\"D1\" t=\"s\"><v>2</v></c><c r=\"F1\" t=\"s\"><v>3</v></c></row>"
            "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>6</v></c><c r=\"C2\" t=\"inlineStr\"><is><t>甲</t></is></c>"
            "<c r=\"D2\"><v>0.30000000000000004</v></c><c r=\"F2\" t=\"s\"><v>4</v></c></row>"
            "<row r=\"7\"><c r=\"A7\" t=\"inlineStr\"><is><r><t>分</t></r><r><t>段</t></r></is></c>"
            "<c r=\"D7\" t=\"b\"><v>1</v></c><c r=\"F7\" t=\"s\"><v>5</v></c><c r=\"G7\" "
            "t=\"s\"><v>99</v></c></row>";
        // Six plain shared strings, indexes 0–5, are followed by the rich item; F7's index 5
        // therefore reads as "b".
        const QByteArray bytes =
            OfficeFiles::xlsx(data,
                              {QStringLiteral("题目"), QStringLiteral("选项A"), QStringLiteral("选项B"),
                               QStringLiteral("答案"), QStringLiteral("AC"), QStringLiteral("b")},
                              rich);
        const SheetRows::Sheet sheet = SheetRows::readXlsx(bytes);
        QVERIFY(sheet.header);
        QCOMPARE(sheet.source, QStringLiteral("Excel 工作簿（工作表“题库”）"));
        QCOMPARE(sheet.rows,
                 (QVector<QStringList>{
                     row({{ColSerial, "1"},
                          {ColTopic, "粗体 题干"},
                          {ColOpA, "甲"},
                          {ColOpB, "0.3"},
                          {ColAnswer, "AC"}}),
                     row({{ColSerial, "2"}, {ColTopic, "分段"}, {ColOpB, "TRUE"}, {ColAnswer, "b"}})}));
        // lines keeps the spreadsheet row number of each data row, taken from the r attributes, so
        // the gap from 3 to 6 leaves no rows but row 7 is reported as 7.
        QCOMPARE(sheet.lines, (QVector<int>{2, 7}));
        QCOMPARE(sheet.warnings,
                 QStringList{QStringLiteral("单元格 G7：共享字符串编号“99”不存在，内容没有读入")});
        // read chooses the workbook reader from the .xlsx name and gives the same rows as calling
        // readXlsx directly.
        QCOMPARE(SheetRows::read(QStringLiteral("题库.xlsx"), bytes).rows, sheet.rows);
    }

    // Cells without r take the column after the one before, so the two empty cells fill B and C
    // and "题" lands in D, the topic column. The first cell "1" is a serial, so there is no header.
    void xlsxWithoutReferences() {
        // Cells and rows without "r" follow one another.
        const QByteArray data = "<row><c t=\"inlineStr\"><is><t>1</t></is></c><c/><c/>"
                                "<c t=\"inlineStr\"><is><t>题</t></is></c></row>";
        const SheetRows::Sheet sheet = SheetRows::readXlsx(OfficeFiles::xlsx(data));
        QVERIFY(!sheet.header);
        QCOMPARE(sheet.rows, (QVector<QStringList>{row({{ColSerial, "1"}, {ColTopic, "题"}})}));
    }

    void xlsxRefusals_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("words");
        const QByteArray good = OfficeFiles::xlsx("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
        // Only eight leading bytes are given, and the refusal must name .xls, which is a message
        // other than the broken-zip one.
        QTest::newRow("old Excel") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)
                                   << QStringLiteral(".xls");
        // A third of a valid workbook must be refused as an incomplete zip, not read in part.
        QTest::newRow("truncated") << good.left(good.size() / 3) << QStringLiteral("不是完整的 zip");
        // A whole, valid zip that holds a Word document is refused with its own message, separate
        // from the zip error.
        QTest::newRow("a Word document")
            << OfficeFiles::docx(OfficeFiles::Docx{OfficeFiles::para(QStringLiteral("x")), {}, {}})
            << QStringLiteral("不是 Excel 工作簿");
        // The unclosed v element makes the sheet XML malformed, and the refusal names the sheet
        // part questions.xml.
        QTest::newRow("bad sheet XML") << OfficeFiles::xlsx("<row r=\"1\"><c r=\"A1\"><v>1</c></row>")
                                       << QStringLiteral("questions.xml");
    }
    void xlsxRefusals() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, words);
        try {
            SheetRows::readXlsx(bytes);
            QFAIL("the file was read");
        } catch (const ImportRefused& e) {
            QVERIFY2(e.message().contains(words), qPrintable(e.message()));
        }
    }

    // Every cut of a workbook is refused; every damaged byte gives rows of
    // twelve cells or a refusal, never another failure.
    void cutAndDamagedWorkbooksAreReadOrRefused() {
        const QByteArray good = OfficeFiles::xlsx(
            "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
            "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>题</t></is></c><c r=\"B2\"><v>1</v></c></row>",
            {QStringLiteral("题目"), QStringLiteral("答案")});
        // Each prefix at steps of 5 bytes, the empty one at cut 0 included, must throw
        // ImportRefused. The macro fails when nothing is thrown and also when the exception is of
        // another type.
        for (int cut = 0; cut < good.size(); cut += 5)
            QVERIFY_THROWS_EXCEPTION(ImportRefused, SheetRows::readXlsx(good.left(cut)));
        // Every third byte is flipped with XOR 0x5A, one byte per pass. Damage may still read, for
        // instance inside stored data, but every row must keep ColumnCount cells, and a refusal
        // must carry a message.
        for (int at = 0; at < good.size(); at += 3) {
            QByteArray damaged = good;
            damaged[at] = char(damaged[at] ^ 0x5A);
            try {
                for (const QStringList& r : SheetRows::readXlsx(damaged).rows)
                    QCOMPARE(r.size(), int(ColumnCount));
            } catch (const ImportRefused& e) {
                QVERIFY(!e.message().isEmpty());
            }
        }
    }

    // Letters count without a zero digit: 25 is Z and 26 is AA, not BA. For 51, 51/26 = 1 gives A
    // and the remainder 25 gives Z. 16383 is XFD, the last column a sheet has.
    void columnLetters_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("letters");
        QTest::newRow("A") << 0 << "A";
        QTest::newRow("L") << 11 << "L";
        QTest::newRow("Z") << 25 << "Z";
        QTest::newRow("AA") << 26 << "AA";
        QTest::newRow("AZ") << 51 << "AZ";
        QTest::newRow("XFD") << 16383 << "XFD";
    }
    void columnLetters() {
        QFETCH(int, column);
        QFETCH(QString, letters);
        QCOMPARE(SheetRows::columnLetters(column), letters);
    }

    void summaryCountsAndWarnings() {
        const SheetRows::Sheet sheet =
            SheetRows::readCsv(QByteArray("题目,答案,案例,图片\n一,A,,\n二,AB,材料,p.jpg\n三,,,\n,Z,,\n"));
        const QString text = SheetRows::summary(sheet);
        // Row 5 is counted among the four question rows even without a topic. Z and the empty
        // answer count as neither one letter nor several.
        QVERIFY2(text.contains(QStringLiteral("题目 4 行：答案为一个字母的 1 行，多个字母的 1 行；"
                                              "填了案例材料的 1 行，填了图片名称的 1 行")),
                 qPrintable(text));
        // summary repeats the sheet's warnings, using spreadsheet row numbers where the header is
        // row 1.
        QVERIFY2(text.contains(QStringLiteral("单元格 A5：没有题目")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("单元格 B5：答案“Z”不是 A–E 的字母")), qPrintable(text));
    }
};

LAW_TEST_MAIN(TestSheetRows)
#include "tst_sheetrows.moc"

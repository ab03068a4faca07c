// Word documents through the bank manager's import and spreadsheets into the
// collection grid, as the author uses them: a summary first, nothing written
// when the author says no or the file is refused.
#include "support/GuiTest.h"
#include "support/Interaction.h"
#include "support/OfficeFiles.h"
#include "support/Screenshot.h"
#include "support/TestMain.h"

#include "authoring/BankEditor.h"
#include "authoring/BankManagerFrm.h"
#include "authoring/CollectDataFrm.h"
#include "authoring/CollectRules.h"
#include "widgets/StringGrid.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStringEncoder>

using namespace OfficeFiles;

namespace {
// Writes the bytes to the path, replacing any earlier file; if the open fails, QVERIFY records the
// failure and returns from this helper before anything is written, and the calling test then goes
// on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Picture bytes stored in the document as media/image1.png; the first test expects them to come
// back out of the bank converted to JPEG.
const QByteArray kPng = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");

// Numbered questions and options, a picture in the single-choice question and
// one in the case material, and one Word keeps in a format Qt cannot read.
QByteArray wordPaper() {
    // Builds the paper every Word test imports, so each test can state what it expects from one
    // known document.
    Docx d;
    // Level 0 numbers questions as "1." and level 1 numbers options as "A.". Instance 1 and
    // instance 2 share this definition, and instance 2 restarts level 0 at 1, so the case
    // sub-question counts from 1 again instead of going on from the single-choice question.
    d.numbering = "<w:abstractNum w:abstractNumId=\"0\">"
                  "<w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl>"
                  "<w:lvl w:ilvl=\"1\"><w:numFmt w:val=\"upperLetter\"/><w:lvlText w:val=\"%2.\"/></w:lvl>"
                  "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
                  "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"0\"/>"
                  "<w:lvlOverride w:ilvl=\"0\"><w:startOverride w:val=\"1\"/></w:lvlOverride></w:num>";
    // Bytes of a metafile header, which Qt does not read as a picture.
    static const char kNotAPicture[] = "\x01\x00\x00\x00 not a picture Qt reads";
    // Three picture parts: the PNG, a JPEG made by TestBank::jpeg, and the unreadable metafile.
    // The metafile takes sizeof minus one bytes so that the string literal's closing null is not
    // stored.
    d.media = {
        {QStringLiteral("media/image1.png"), kPng},
        {QStringLiteral("media/image2.jpeg"), TestBank::jpeg(30, 20)},
        {QStringLiteral("media/image3.emf"), QByteArray(kNotAPicture, sizeof kNotAPicture - 1)}};
    // Paragraphs count from 1: title 1, section 2, picture question 3, options 4 and 5, answer 6,
    // case section 7, case heading 8, material 9, and the paragraph holding both case pictures is
    // 10. That is why the summary names "第 10 行" for the metafile.
    d.body = para(QStringLiteral("试卷：Word 卷")) + para(QStringLiteral("【单项选择题】")) +
             "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
             "<w:r><w:t>看图作答</w:t></w:r>" +
             picture("rId10") + "</w:p>" + para(QStringLiteral("甲"), 1, 1) +
             para(QStringLiteral("乙"), 1, 1) + para(QStringLiteral("答案：B")) +
             para(QStringLiteral("【案例分析题】")) + para(QStringLiteral("【案例】")) +
             para(QStringLiteral("材料")) + "<w:p>" + picture("rId11") + picture("rId12") + "</w:p>" +
             para(QStringLiteral("小题"), 2) + para(QStringLiteral("甲"), 2, 1) +
             para(QStringLiteral("乙"), 2, 1) + para(QStringLiteral("答案：AB"));
    return docx(d);
}
} // namespace

// Each test gets a fresh GUI and a fresh bank manager; w is created in init and deleted in
// cleanup.
class TestOfficeImport : public GuiTest {
    Q_OBJECT
    TFrmBankManager* w = nullptr;

    // Files go in the bank's own folder, so every test's inputs live beside the bank it writes to.
    QString file(const QString& name) const { return QDir(bank->dir()).filePath(name); }
    // The queued answers are used in order: the path for the open dialog, an empty string to keep
    // the title, then the confirm answer. The log is cleared first so that ShownTexts sees only
    // this import's dialogs; a false FinishImport records a failure.
    void import(const QString& path, const QString& confirm) {
        Dialogs::ClearLog();
        Dialogs::QueueAnswer(path);
        Dialogs::QueueAnswer(QString()); // the file's own title
        Dialogs::QueueAnswer(confirm);
        QTest::mouseClick(control<QPushButton>(w, "btnImport"), Qt::LeftButton);
        QVERIFY(FinishImport(w));
    }
    // Row counts of the paper and picture tables, which the tests use to show that a refused or
    // declined import stored nothing.
    qint64 papers() const { return bank->number(QStringLiteral("select count(*) from tb_Paper2")); }
    qint64 pictures() const { return bank->number(QStringLiteral("select count(*) from tb_Pic")); }

private slots:
    // Every test starts from the manager opened through the application with SelectPaper(2, 0)
    // already applied; the queries below read the tables ending in 2.
    void init() {
        startGui();
        w = theApp().openBankManager();
        w->SelectPaper(2, 0);
    }
    // The manager is deleted before stopGui tears the GUI down.
    void cleanup() {
        delete w;
        stopGui();
    }

    // The same document is imported twice: the first "no" must leave both tables empty, and only
    // the second "yes" stores anything. The summary counts 2 pictures, not 3, because the metafile
    // cannot be read.
    void wordPaperShowsItsSummaryThenStoresPicturesWithIt() {
        const QString path = file(QStringLiteral("卷.docx"));
        writeFile(path, wordPaper());
        import(path, QStringLiteral("no"));
        // value(0) gives an empty string when no confirm dialog was shown, so the startsWith check
        // fails and prints the text.
        const QString summary = ShownTexts(QStringLiteral("confirm")).value(0);
        QVERIFY2(summary.startsWith(
                     QStringLiteral("Word 文档，图片 2 张（随试卷一起保存）\n试卷：Word 卷（模拟）\n"
                                    "单项选择题 1 道，多项选择题 0 道，案例分析题 1 道")),
                 qPrintable(summary));
        // The metafile is named with its paragraph, and so is nothing else.
        QVERIFY2(summary.contains(QStringLiteral("第 10 行：图片 word/media/image3.emf 不是能读出的图片")),
                 qPrintable(summary));
        QCOMPARE(papers(), 0);
        QCOMPARE(pictures(), 0);

        import(path, QStringLiteral("yes"));
        // After "yes", no message box may appear; if one does, its text is joined into the failure
        // message.
        QVERIFY2(ShownTexts(QStringLiteral("box")).isEmpty(),
                 qPrintable(ShownTexts(QStringLiteral("box")).join('\n')));
        QCOMPARE(papers(), 1);
        // SQLite's || joins the columns into one string: topic, then options A and B run together
        // ("甲乙"), answer B, and a picture name built from the title with its space made "_", the
        // kind, its ordinal and .jpg, even though the source part was a PNG.
        QCOMPARE(
            bank->text(QStringLiteral("select Topic || '|' || OpA || OpB || '|' || Answer || '|' || PicName "
                                      "from tb_Single2")),
            QStringLiteral("看图作答|甲乙|B|Word_卷_单选1.jpg"));
        // The case gets one picture, from the readable case part; the metafile in the same
        // paragraph gets no name.
        QCOMPARE(bank->text(QStringLiteral("select PicName from tb_CaseTopic2")),
                 QStringLiteral("Word_卷_案例1.jpg"));
        // Stored as JPEG, the PNG converted; the question display can decode both.
        for (const QString& name :
             {QStringLiteral("Word_卷_单选1.jpg"), QStringLiteral("Word_卷_案例1.jpg")}) {
            // Each stored picture must be non-empty, begin with the expected bytes and decode as
            // JPEG through QImage.
            const QByteArray stored = BankEditor::Picture(name);
            QVERIFY2(stored.startsWith(QByteArray("\xFF\xD8\xFF", 3)), qPrintable(name));
            QVERIFY(!QImage::fromData(stored, "JPEG").isNull());
        }
        // The status line reports the document's picture count after the import.
        QVERIFY(control<QLabel>(w, "lblStatus")->text().contains(QStringLiteral("文档中的图片 2 张")));
        // The manager shows the question's picture from the bank.
        w->SelectQuestion(0);
        QTest::mouseClick(control<QPushButton>(w, "btnShowPicture"), Qt::LeftButton);
        // A non-null pixmap shows that the picture was read back from the bank, not from the
        // document.
        QVERIFY(!control<QLabel>(w, "lblPicture")->pixmap().isNull());
        TakeScreenshot(w, QStringLiteral("manager_word_imported"));
    }

    // A picture already stored as Word_卷_单选1.jpg makes the import pick Word_卷_单选1-2.jpg. The
    // earlier bytes must stay exactly as they were, and the new name must hold a picture.
    void aPictureNameInUseIsNotOverwritten() {
        const QByteArray other = TestBank::jpeg(5, 5);
        BankEditor::ReplacePicture(QStringLiteral("Word_卷_单选1.jpg"), other);
        const QString path = file(QStringLiteral("卷.docx"));
        writeFile(path, wordPaper());
        import(path, QStringLiteral("yes"));
        QCOMPARE(bank->text(QStringLiteral("select PicName from tb_Single2")),
                 QStringLiteral("Word_卷_单选1-2.jpg"));
        QCOMPARE(BankEditor::Picture(QStringLiteral("Word_卷_单选1.jpg")), other);
        QVERIFY(!BankEditor::Picture(QStringLiteral("Word_卷_单选1-2.jpg")).isEmpty());
    }

    // The collection grid takes the questions; the pictures stay behind, and the author is told.
    void wordPaperSentToTheGridSaysItsPicturesStayBehind() {
        // Only the path is queued: the grid route asks for no title and no confirmation.
        const QString path = file(QStringLiteral("卷.docx"));
        writeFile(path, wordPaper());
        Dialogs::ClearLog();
        Dialogs::QueueAnswer(path);
        QTest::mouseClick(control<QPushButton>(w, "btnToGrid"), Qt::LeftButton);
        QVERIFY(FinishImport(w));
        // Three rows: row 1 holds the single-choice question and row 2 the case sub-question, with
        // its material in the case column.
        TStringGrid* sg = control<TStringGrid>(collectWindow(), "sg");
        QCOMPARE(sg->RowCount(), 3);
        QCOMPARE(sg->Cell(CollectRules::ColTopic, 1), QStringLiteral("看图作答"));
        QCOMPARE(sg->Cell(CollectRules::ColCase, 2), QStringLiteral("材料"));
        // The box warns that 2 pictures are left out, and pictures() stays 0 because this route
        // writes no pictures.
        const QString box = ShownTexts(QStringLiteral("box")).value(0);
        QVERIFY2(box.contains(QStringLiteral("Word 文档中的 2 张图片不会送到采集窗口")), qPrintable(box));
        QCOMPARE(pictures(), 0);
    }

    // Each row is a file the import must refuse, paired with words its message box must contain.
    // The old-format signature is padded with 512 bytes in one row and left bare under a .docx
    // name in another. The cut row keeps good.size()*2/3 bytes of a valid paper; at 900 bytes that
    // would be the first 600.
    void refusedWordFilesWriteNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("words");
        QTest::newRow(".doc") << "旧.doc"
                              << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(512, 'x')
                              << QStringLiteral("请在 Word 中用“另存为”保存为 .docx");
        QTest::newRow("a .doc named .docx")
            << "改名.docx" << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << QStringLiteral("另存为");
        const QByteArray good = wordPaper();
        QTest::newRow("cut short") << "半.docx" << good.left(good.size() * 2 / 3)
                                   << QStringLiteral("已损坏或不完整");
    }
    // A refusal shows no confirm dialog at all, only a box, and neither table gains a row even
    // though "yes" was queued.
    void refusedWordFilesWriteNothing() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, words);
        writeFile(file(name), bytes);
        import(file(name), QStringLiteral("yes"));
        QVERIFY(ShownTexts(QStringLiteral("confirm")).isEmpty());
        const QString box = ShownTexts(QStringLiteral("box")).value(0);
        QVERIFY2(box.contains(words), qPrintable(box));
        QCOMPARE(papers(), 0);
        QCOMPARE(pictures(), 0);
    }

    // "答案：F" is the sixth paragraph (title, section, question, two options, answer), so the box
    // must name 第 6 行 and explain that lines are counted by paragraph. No paper is stored.
    void aWordParagraphThatBreaksTheFormNamesItsLine() {
        Docx d;
        d.body = para(QStringLiteral("试卷：错")) + para(QStringLiteral("【单项选择题】")) +
                 para(QStringLiteral("1. 题")) + para(QStringLiteral("A. 甲")) +
                 para(QStringLiteral("B. 乙")) + para(QStringLiteral("答案：F"));
        writeFile(file(QStringLiteral("错.docx")), docx(d));
        import(file(QStringLiteral("错.docx")), QStringLiteral("yes"));
        const QString box = ShownTexts(QStringLiteral("box")).value(0);
        QVERIFY2(box.contains(QStringLiteral("第 6 行")) && box.contains(QStringLiteral("按段落数行")),
                 qPrintable(box));
        QCOMPARE(papers(), 0);
    }

    // The CSV and XLSX rows carry the same sheet: a header, a first question whose topic "一,二"
    // holds a comma, and a second with answer Z and no analysis. In the XLSX, shared-string
    // indexes 0 to 9 point into the list passed last, so index 9 is "Z", and row 3 has no E3 cell.
    void spreadsheetLandsInTheGrid_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // The CSV is encoded as GB18030, not UTF-8, and the grid must still show its Chinese text.
        QStringEncoder gbk("GB18030");
        QTest::newRow("CSV in GB18030")
            << "题.csv"
            << QByteArray(gbk.encode(QStringLiteral("题目,选项A,选项B,正确答案,详细解答\n"
                                                    "\"一,二\",甲,乙,B,析\n第二题,甲,乙,Z,\n")));
        QTest::newRow("XLSX")
            << "题.xlsx"
            << xlsx("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                    "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"D1\" t=\"s\"><v>3</v></c>"
                    "<c r=\"E1\" t=\"s\"><v>4</v></c></row>"
                    "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>一,二</t></is></c>"
                    "<c r=\"B2\" t=\"s\"><v>5</v></c><c r=\"C2\" t=\"s\"><v>6</v></c>"
                    "<c r=\"D2\" t=\"s\"><v>7</v></c><c r=\"E2\" t=\"s\"><v>8</v></c></row>"
                    "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>第二题</t></is></c>"
                    "<c r=\"B3\" t=\"s\"><v>5</v></c><c r=\"C3\" t=\"s\"><v>6</v></c>"
                    "<c r=\"D3\" t=\"s\"><v>9</v></c></row>",
                    {QStringLiteral("题目"), QStringLiteral("选项A"), QStringLiteral("选项B"),
                     QStringLiteral("正确答案"), QStringLiteral("详细解答"), QStringLiteral("甲"),
                     QStringLiteral("乙"), QStringLiteral("B"), QStringLiteral("析"), QStringLiteral("Z")});
    }
    // The first read is answered no: the summary counts 2 question rows, 1 with a one-letter
    // answer, and names cell D3 for "Z", while the grid stays at 1 row. The second read, answered
    // yes, fills the grid even with the Z row in it.
    void spreadsheetLandsInTheGrid() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        TFrmCollectData* c = collectWindow();
        TStringGrid* sg = control<TStringGrid>(c, "sg");
        writeFile(file(name), bytes);
        // The question count is taken before either read, to show at the end that reading a sheet
        // wrote nothing.
        const qint64 before = bank->number(QStringLiteral("select count(*) from tb_Single1"));

        Dialogs::ClearLog();
        Dialogs::QueueAnswer(file(name));
        Dialogs::QueueAnswer(QStringLiteral("no"));
        control<QPushButton>(c, "btnImportSheet")->click();
        const QString summary = ShownTexts(QStringLiteral("confirm")).value(0);
        QVERIFY2(summary.contains(QStringLiteral("题目 2 行：答案为一个字母的 1 行")), qPrintable(summary));
        QVERIFY2(summary.contains(QStringLiteral("单元格 D3：答案“Z”不是 A–E 的字母")), qPrintable(summary));
        QCOMPARE(sg->RowCount(), 1); // the author said no

        Dialogs::QueueAnswer(file(name));
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        control<QPushButton>(c, "btnImportSheet")->click();
        // One fixed header row plus the two question rows; the second row gets serial "2" and
        // keeps its Z answer as written.
        QCOMPARE(sg->RowCount(), 3);
        QCOMPARE(sg->FixedRows(), 1);
        QCOMPARE(sg->Cell(CollectRules::ColTopic, 0), QStringLiteral("3题目"));
        QCOMPARE(sg->Cell(CollectRules::ColTopic, 1), QStringLiteral("一,二"));
        QCOMPARE(sg->Cell(CollectRules::ColOpB, 1), QStringLiteral("乙"));
        QCOMPARE(sg->Cell(CollectRules::ColAnswer, 1), QStringLiteral("B"));
        QCOMPARE(sg->Cell(CollectRules::ColAnalysis, 1), QStringLiteral("析"));
        QCOMPARE(sg->Cell(CollectRules::ColSerial, 2), QStringLiteral("2"));
        QCOMPARE(sg->Cell(CollectRules::ColAnswer, 2), QStringLiteral("Z"));
        QCOMPARE(control<QLabel>(c, "lblMsg")->text(), QStringLiteral("2"));
        // The manager is hidden and qWait lets the collect window paint before the screenshot.
        w->hide(); // the manager would cover it
        c->show();
        c->raise();
        QTest::qWait(50);
        // The screenshot name takes the first word of the data tag: "CSV in GB18030" gives
        // collect_sheet_CSV and "XLSX" gives collect_sheet_XLSX.
        TakeScreenshot(c, QStringLiteral("collect_sheet_") +
                              QString::fromLatin1(QTest::currentDataTag()).section(' ', 0, 0));
        // Reading a spreadsheet writes nothing to the bank.
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Single1")), before);
    }

    // The grid is filled with 2 rows and "原有" first, so that it can be checked unchanged after a
    // workbook cut 30 bytes short is refused with no confirm dialog.
    void aRefusedSpreadsheetLeavesTheGrid() {
        TFrmCollectData* c = collectWindow();
        TStringGrid* sg = control<TStringGrid>(c, "sg");
        sg->SetRowCount(2);
        sg->SetCell(CollectRules::ColTopic, 1, QStringLiteral("原有"));
        const QByteArray good = xlsx("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
        writeFile(file(QStringLiteral("坏.xlsx")), good.left(good.size() - 30));
        Dialogs::ClearLog();
        Dialogs::QueueAnswer(file(QStringLiteral("坏.xlsx")));
        control<QPushButton>(c, "btnImportSheet")->click();
        QVERIFY(ShownTexts(QStringLiteral("confirm")).isEmpty());
        const QString box = ShownTexts(QStringLiteral("box")).value(0);
        QVERIFY2(box.contains(QStringLiteral("Excel 工作簿已损坏或不完整")), qPrintable(box));
        QCOMPARE(sg->Cell(CollectRules::ColTopic, 1), QStringLiteral("原有"));
        QCOMPARE(sg->RowCount(), 2);
    }
};

LAW_TEST_MAIN(TestOfficeImport)
#include "tst_officeimport.moc"

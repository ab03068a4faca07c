// Word documents read as the plain-text form: paragraphs in order, Word's
// automatic numbering shown as the numbers and letters Word shows, pictures
// given to the question they sit in, and damaged files refused in a sentence.
#include "support/OfficeFiles.h"
#include "support/TestMain.h"

#include "authoring/DocxText.h"
#include "authoring/ZipParts.h"

#include <QtEndian>

using namespace OfficeFiles;

namespace {
// Questions at level 0 ("1."), options at level 1 ("A."), as Word's numbered
// list does it; exam-book headings in Chinese numbers ("一、").
const QByteArray kNumbering =
    "<w:abstractNum w:abstractNumId=\"0\">"
    "<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:lvlText "
    "w:val=\"%1.\"/></w:lvl>"
    "<w:lvl w:ilvl=\"1\"><w:start w:val=\"1\"/><w:numFmt w:val=\"upperLetter\"/><w:lvlText w:val=\"%2.\"/>"
    "<w:pPr><w:ind w:left=\"840\"/><w:tabs><w:tab w:val=\"num\" w:pos=\"840\"/></w:tabs></w:pPr></w:lvl>"
    "</w:abstractNum>"
    "<w:abstractNum w:abstractNumId=\"1\">"
    "<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"chineseCounting\"/><w:lvlText "
    "w:val=\"%1、\"/>"
    "<w:suff w:val=\"nothing\"/></w:lvl></w:abstractNum>"
    "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
    "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num>"
    // Word's "restart numbering": a new list of the same definition from 1.
    "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"0\"/>"
    "<w:lvlOverride w:ilvl=\"0\"><w:startOverride w:val=\"1\"/></w:lvlOverride></w:num>"
    "<w:num w:numId=\"4\"><w:abstractNumId w:val=\"0\"/>"
    "<w:lvlOverride w:ilvl=\"0\"><w:startOverride w:val=\"1\"/></w:lvlOverride></w:num>";

// Picture bytes placed in the archive's media. The tests compare them byte for byte against what
// comes back.
const QByteArray kPng = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
// A second picture in another format. It has its own bytes so the second picture read can be told
// from the first.
const QByteArray kGif = QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");

// The list of numId 1 numbers the questions at level 0 and their options at level 1. The list of
// numId 2 numbers the section headings, and numId 3 and 4 are restarted lists for the
// multiple-choice and case sections. rId10 is a picture inside the second question's paragraph,
// and rId11 sits in a paragraph of its own after the case material.
QByteArray examDocx() {
    Docx d;
    d.numbering = kNumbering;
    // Paths are given relative to "word/". The first test reads the first one back as
    // "word/media/image1.png".
    d.media = {{QStringLiteral("media/image1.png"), kPng}, {QStringLiteral("media/image2.gif"), kGif}};
    // As the expected labels in the first test show, the second argument of para picks the numId
    // and the third the level. Without a second argument the paragraph has no numbering.
    d.body = para(QStringLiteral("试卷：Word 试卷")) + para(QStringLiteral("类别：模拟")) +
             para(QStringLiteral("单项选择题"), 2) + para(QStringLiteral("单选题干一"), 1) +
             para(QStringLiteral("甲"), 1, 1) + para(QStringLiteral("乙"), 1, 1) +
             para(QStringLiteral("答案：A")) +
             // A picture inside the question's text.
             "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
             "<w:r><w:t>单选题干二</w:t></w:r>" +
             picture("rId10") + "</w:p>" + para(QStringLiteral("甲"), 1, 1) +
             para(QStringLiteral("乙"), 1, 1) + para(QStringLiteral("答案：B")) +
             para(QStringLiteral("多项选择题"), 2) + para(QStringLiteral("多选题干"), 3) +
             para(QStringLiteral("甲"), 3, 1) + para(QStringLiteral("乙"), 3, 1) +
             para(QStringLiteral("丙"), 3, 1) + para(QStringLiteral("答案：AC")) +
             para(QStringLiteral("案例分析题"), 2) + para(QStringLiteral("【案例】")) +
             para(QStringLiteral("案例材料")) + "<w:p>" + picture("rId11") + "</w:p>" +
             para(QStringLiteral("案例小题"), 4) + para(QStringLiteral("甲"), 4, 1) +
             para(QStringLiteral("乙"), 4, 1) + para(QStringLiteral("答案：B"));
    return docx(d);
}

// A list of count paragraphs at level 0 of a definition with this format and
// text; the label of the last one.
QString lastLabel(const QByteArray& format, const QByteArray& text, int count, int start = 1) {
    Docx d;
    // The `nothing` suffix puts nothing between the label and the text, so the last line is the
    // label followed directly by "x".
    d.numbering = "<w:abstractNum w:abstractNumId=\"5\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"" +
                  QByteArray::number(start) + "\"/><w:numFmt w:val=\"" + format + "\"/><w:lvlText w:val=\"" +
                  text +
                  "\"/><w:suff w:val=\"nothing\"/></w:lvl></w:abstractNum>"
                  "<w:num w:numId=\"7\"><w:abstractNumId w:val=\"5\"/></w:num>";
    for (int i = 0; i < count; ++i)
        d.body += para(QStringLiteral("x"), 7);
    const QString text0 = DocxText::read(docx(d)).text;
    // section with -1 takes the text after the last "\n", which is the line of the last paragraph.
    const QString last = text0.section(QLatin1Char('\n'), -1);
    // Dropping the final "x" leaves only the label. For the bullet row that is an empty string.
    return last.left(last.size() - 1);
}

// The archive with the declared inflated size of one entry changed in both
// of its headers.
QByteArray withDeclaredSize(QByteArray bytes, const QByteArray& name, quint32 size) {
    // A local header's 30 fixed bytes are followed directly by the name, and its uncompressed size
    // sits at offset 22. A central directory header has 46 fixed bytes and the size at offset 24.
    // Checking the signature before each occurrence leaves copies of the name elsewhere alone, and
    // the size is written little-endian as the zip format stores it.
    for (int at = 0; (at = int(bytes.indexOf(name, at))) >= 0; at += int(name.size())) {
        if (at >= 30 && bytes.mid(at - 30, 4) == QByteArray("PK\x03\x04", 4))
            qToLittleEndian<quint32>(size, bytes.data() + at - 30 + 22);
        else if (at >= 46 && bytes.mid(at - 46, 4) == QByteArray("PK\x01\x02", 4))
            qToLittleEndian<quint32>(size, bytes.data() + at - 46 + 24);
    }
    return bytes;
}
} // namespace

class TestDocxText : public QObject {
    Q_OBJECT
private slots:
    // The 1-based line numbers of the pictures are 8, the line "2. 单选题干二" that holds rId10, and
    // 21, the empty line of the paragraph that holds only rId11. The headings draw "一", "二" and
    // "三" from one list that keeps counting across sections.
    void numberingBecomesTheShownNumbersAndLetters() {
        const DocxText::Document doc = DocxText::read(examDocx());
        const QStringList expected = {
            QStringLiteral("试卷：Word 试卷"), QStringLiteral("类别：模拟"),
            QStringLiteral("一、单项选择题"),  QStringLiteral("1. 单选题干一"),
            QStringLiteral("A. 甲"),           QStringLiteral("B. 乙"),
            QStringLiteral("答案：A"),         QStringLiteral("2. 单选题干二"), // options start again at A
            QStringLiteral("A. 甲"),           QStringLiteral("B. 乙"),
            QStringLiteral("答案：B"),         QStringLiteral("二、多项选择题"),
            QStringLiteral("1. 多选题干"), // a restarted list
            QStringLiteral("A. 甲"),           QStringLiteral("B. 乙"),
            QStringLiteral("C. 丙"),           QStringLiteral("答案：AC"),
            QStringLiteral("三、案例分析题"),  QStringLiteral("【案例】"),
            QStringLiteral("案例材料"),        QString(),
            QStringLiteral("1. 案例小题"),     QStringLiteral("A. 甲"),
            QStringLiteral("B. 乙"),           QStringLiteral("答案：B")};
        QCOMPARE(doc.text.split(QLatin1Char('\n')), expected);
        QVERIFY(doc.warnings.isEmpty());
        QCOMPARE(doc.pictures.size(), 2);
        QCOMPARE(doc.pictures[0].line, 8);
        QCOMPARE(doc.pictures[0].part, QStringLiteral("word/media/image1.png"));
        QCOMPARE(doc.pictures[0].bytes, kPng);
        QCOMPARE(doc.pictures[1].line, 21);
        QCOMPARE(doc.pictures[1].bytes, kGif);
    }

    // Names are built from the paper title with its blank turned into "_", the question type and
    // its number: the second single-choice question and the first case. The bytes come back
    // unchanged even though the name ends in ".jpg".
    void picturesGoToTheirQuestionAndCase() {
        const DocxText::Document doc = DocxText::read(examDocx());
        PaperText::Paper paper = PaperText::Parse(doc.text);
        QCOMPARE(paper.questions.size(), 4);
        const QVector<DocxText::Placed> placed = DocxText::placePictures(&paper, doc.pictures);
        QCOMPARE(placed.size(), 2);
        QCOMPARE(placed[0].name, QStringLiteral("Word_试卷_单选2.jpg"));
        QCOMPARE(placed[0].jpeg, kPng);
        QCOMPARE(placed[1].name, QStringLiteral("Word_试卷_案例1.jpg"));
        QCOMPARE(paper.questions[1].picName, placed[0].name);
        QVERIFY(paper.questions[0].picName.isEmpty());
        QCOMPARE(paper.cases[0].picName, placed[1].name);
        QVERIFY(paper.warnings.isEmpty());
    }

    // The lines read as: 1 title, 2 picture before any question, 3 type heading, 4 question, 5 two
    // pictures, 6 and 7 options, 8 answer, 9 rId99. rId99 has no target in the archive.
    void picturesNoQuestionCanTake() {
        Docx d;
        d.media = {{QStringLiteral("media/a.png"), kPng}, {QStringLiteral("media/b.png"), kPng}};
        d.body = para(QStringLiteral("试卷：图片")) + "<w:p>" + picture("rId10") + "</w:p>" +
                 para(QStringLiteral("【单项选择题】")) + para(QStringLiteral("1. 题干")) + "<w:p>" +
                 picture("rId10") + picture("rId11") + "</w:p>" + para(QStringLiteral("A. 甲")) +
                 para(QStringLiteral("B. 乙")) + para(QStringLiteral("答案：A")) + "<w:p>" +
                 picture("rId99") + "</w:p>";
        const DocxText::Document doc = DocxText::read(docx(d));
        // read warns about the missing target instead of refusing the file. The other pictures
        // still go to the parser.
        QCOMPARE(doc.warnings, QStringList{QStringLiteral("第 9 行：图片在文档中找不到，没有导入")});
        PaperText::Paper paper = PaperText::Parse(doc.text);
        const QVector<DocxText::Placed> placed = DocxText::placePictures(&paper, doc.pictures);
        QCOMPARE(placed.size(), 1);
        QCOMPARE(paper.questions[0].picName, QStringLiteral("图片_单选1.jpg"));
        QCOMPARE(paper.warnings.size(), 2);
        QVERIFY2(paper.warnings[0].startsWith(QStringLiteral("第 2 行：图片不在任何题目")),
                 qPrintable(paper.warnings[0]));
        QVERIFY2(paper.warnings[1].startsWith(QStringLiteral("第 5 行：这道题（或案例材料）已有图片")),
                 qPrintable(paper.warnings[1]));
    }

    // count paragraphs are numbered from start, and the label of the last one is compared. "letter
    // past Z" shows that the 28th letter doubles to "BB". The 261st item of an upper-letter list
    // falls back to "261.".
    void numberFormats_data() {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("label");
        QTest::newRow("decimal from 41") << QByteArray("decimal") << QByteArray("%1.") << 1 << 41 << "41.";
        QTest::newRow("decimal 、") << QByteArray("decimal") << QByteArray("%1、") << 3 << 1 << "3、";
        QTest::newRow("bracketed") << QByteArray("decimal") << QByteArray("（%1）") << 2 << 1 << "（2）";
        QTest::newRow("upper letter") << QByteArray("upperLetter") << QByteArray("%1.") << 5 << 1 << "E.";
        QTest::newRow("letter past Z") << QByteArray("upperLetter") << QByteArray("%1.") << 28 << 1 << "BB.";
        QTest::newRow("letters give way to numbers")
            << QByteArray("upperLetter") << QByteArray("%1.") << 261 << 1 << "261.";
        QTest::newRow("lower letter") << QByteArray("lowerLetter") << QByteArray("(%1)") << 3 << 1 << "(c)";
        QTest::newRow("chinese ten") << QByteArray("chineseCounting") << QByteArray("%1、") << 10 << 1
                                     << "十、";
        QTest::newRow("chinese twelve")
            << QByteArray("chineseCountingThousand") << QByteArray("%1、") << 12 << 1 << "十二、";
        QTest::newRow("chinese thirty")
            << QByteArray("chineseCounting") << QByteArray("%1、") << 1 << 30 << "三十、";
        QTest::newRow("stems") << QByteArray("ideographTraditional") << QByteArray("%1、") << 3 << 1
                               << "丙、";
        QTest::newRow("circled") << QByteArray("decimalEnclosedCircle") << QByteArray("%1") << 2 << 1 << "②";
        QTest::newRow("full width") << QByteArray("decimalFullWidth") << QByteArray("%1．") << 10 << 1
                                    << "１０．";
        QTest::newRow("roman") << QByteArray("lowerRoman") << QByteArray("%1.") << 4 << 1 << "iv.";
        QTest::newRow("zero padded") << QByteArray("decimalZero") << QByteArray("%1.") << 7 << 1 << "07.";
        QTest::newRow("bullet") << QByteArray("bullet") << QByteArray("") << 2 << 1 << "";
    }
    void numberFormats() {
        QFETCH(QByteArray, format);
        QFETCH(QByteArray, text);
        QFETCH(int, count);
        QFETCH(int, start);
        QFETCH(QString, label);
        QCOMPARE(lastLabel(format, text, count, start), label);
    }

    // The level-1 counter starts again after each level-0 paragraph, so "丙" after "三" is "3.1",
    // not "2.3".
    void multiLevelLabelsAndStyles() {
        // "%1.%2" shows the counter of the level above; a style can carry the numbering.
        Docx d;
        d.numbering = "<w:abstractNum w:abstractNumId=\"0\">"
                      "<w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl>"
                      "<w:lvl w:ilvl=\"1\"><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.%2\"/></w:lvl>"
                      "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>";
        d.body =
            para(QStringLiteral("一"), 1) + para(QStringLiteral("二"), 1) + para(QStringLiteral("甲"), 1, 1) +
            para(QStringLiteral("乙"), 1, 1) + para(QStringLiteral("三"), 1) +
            para(QStringLiteral("丙"), 1, 1) +
            // numId 0 takes the numbering off a paragraph
            "<w:p><w:pPr><w:numPr><w:numId w:val=\"0\"/></w:numPr></w:pPr><w:r><w:t>无编号</w:t></w:r></w:p>"
            // the numbering a tracked change took away is not shown either
            "<w:p><w:pPr><w:pPrChange><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/>"
            "</w:numPr></w:pPr></w:pPrChange></w:pPr><w:r><w:t>改过</w:t></w:r></w:p>";
        QCOMPARE(DocxText::read(docx(d)).text.split(QLatin1Char('\n')),
                 (QStringList{QStringLiteral("1. 一"), QStringLiteral("2. 二"), QStringLiteral("2.1 甲"),
                              QStringLiteral("2.2 乙"), QStringLiteral("3. 三"), QStringLiteral("3.1 丙"),
                              QStringLiteral("无编号"), QStringLiteral("改过")}));
    }

    void textAsWordShowsIt() {
        // Line breaks end a line, tabs stay, deleted text and field codes do not
        // show, and the fallback copy of a picture is not read twice.
        Docx d;
        d.media = {{QStringLiteral("media/a.png"), kPng}};
        d.body = "<w:p><w:r><w:t>A．甲</w:t><w:tab/><w:t>B．乙</w:t><w:br/><w:t>第二行</w:t></w:r>"
                 "<w:del><w:r><w:tab/><w:delText>删掉的</w:delText><w:br/></w:r></w:del>"
                 "<w:r><w:instrText> PAGE </w:instrText></w:r>"
                 "<w:ins><w:r><w:t xml:space=\"preserve\"> 加上的</w:t></w:r></w:ins></w:p>"
                 "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>表格一</w:t></w:r></w:p></w:tc>"
                 "<w:tc><w:p><w:r><w:t>表格二</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
                 "<w:p><mc:AlternateContent><mc:Choice Requires=\"wps\">" +
                 picture("rId10") +
                 "</mc:Choice><mc:Fallback><w:r><w:pict><v:imagedata r:id=\"rId10\"/>"
                 "</w:pict></w:r></mc:Fallback></mc:AlternateContent></w:p>";
        const DocxText::Document doc = DocxText::read(docx(d));
        QCOMPARE(doc.text.split(QLatin1Char('\n')),
                 (QStringList{QStringLiteral("A．甲\tB．乙"), QStringLiteral("第二行 加上的"),
                              QStringLiteral("表格一"), QStringLiteral("表格二"), QString()}));
        QCOMPARE(doc.pictures.size(), 1);
        QCOMPARE(doc.pictures[0].line, 5);
    }

    void damagedFilesAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("words");
        const QByteArray good = examDocx();
        // The row named "old Word" uses this eight-byte header with padding behind it. The refusal
        // asks for the file to be saved again.
        QTest::newRow("old Word") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\0')
                                  << QStringLiteral("另存为");
        QTest::newRow("not a zip") << QByteArray("试卷：这是文本") << QStringLiteral("不是完整的 zip");
        QTest::newRow("truncated") << good.left(good.size() / 2) << QStringLiteral("不是完整的 zip");
        // Cutting 10 bytes removes part of the end-of-central-directory record, which a zip keeps
        // at its very end.
        QTest::newRow("tail cut") << good.left(good.size() - 10) << QStringLiteral("不是完整的 zip");
        QByteArray flipped = good;
        // A byte inside the compressed document: the checksum or the inflater says so.
        const int inside = int(good.indexOf("word/document.xml")) + 40;
        flipped[inside] = char(flipped[inside] ^ 0x55);
        QTest::newRow("damaged entry")
            << flipped << QStringLiteral("已损坏或不完整，无法读取（word/document.xml");
        // The declared size alone is refused against the 200 MB limit.
        QTest::newRow("absurd size") << withDeclaredSize(good, "word/document.xml", 0xFFFFFFF0u)
                                     << QStringLiteral("超过 200 MB");
        // Declaring fewer bytes than the entry inflates to is also refused as damage.
        QTest::newRow("size claims less") << withDeclaredSize(good, "word/document.xml", 10)
                                          << QStringLiteral("已损坏或不完整，无法读取（word/document.xml");
        QTest::newRow("no document") << zip({{QStringLiteral("readme.txt"), "x"}})
                                     << QStringLiteral("没有正文");
        // The unclosed w:t makes document.xml malformed, and the refusal names the part and the
        // line.
        Docx broken;
        broken.body = "<w:p><w:r><w:t>未闭合</w:r></w:p>";
        QTest::newRow("bad XML") << docx(broken) << QStringLiteral("document.xml 第 1 行");
        Docx badNumbering;
        // An unclosed element in numbering.xml is refused with that part named.
        badNumbering.numbering = "<w:num w:numId=\"1\">";
        QTest::newRow("bad numbering") << docx(badNumbering) << QStringLiteral("numbering.xml");
    }
    // Only ImportRefused is caught, so any other exception escapes and fails the test. The message
    // must contain the expected words.
    void damagedFilesAreRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, words);
        try {
            DocxText::read(bytes);
            QFAIL("the file was read");
        } catch (const ImportRefused& e) {
            QVERIFY2(e.message().contains(words), qPrintable(e.message()));
        }
    }

    // Every cut of the file is refused; every damaged byte gives a document or
    // a refusal, never another failure (the checksum catches most).
    void cutAndDamagedFilesAreReadOrRefused() {
        const QByteArray good = examDocx();
        int refused = 0;
        // Cuts at every multiple of 5 below the size, starting with the empty file, number (size +
        // 4) / 5. Every one of them must be refused.
        for (int cut = 0; cut < good.size(); cut += 5) {
            try {
                DocxText::read(good.left(cut));
            } catch (const ImportRefused&) {
                ++refused;
            }
        }
        QCOMPARE(refused, (good.size() + 4) / 5);
        int read = 0;
        // Every third byte is flipped in turn. A document that still reads may not report more
        // than the two pictures there are, and a refusal must carry a message.
        for (int at = 0; at < good.size(); at += 3) {
            QByteArray damaged = good;
            damaged[at] = char(damaged[at] ^ 0x5A);
            try {
                const DocxText::Document doc = DocxText::read(damaged);
                ++read;
                QVERIFY(doc.pictures.size() <= 2);
            } catch (const ImportRefused& e) {
                QVERIFY(!e.message().isEmpty());
            }
        }
        QVERIFY(read < good.size() / 3); // most damage is found
    }

    // isOldWord answers true for a ".doc" name in any case, whatever the head. It also answers
    // true for the eight-byte head under a ".docx" name. A zip head under ".docx" and plain text
    // under ".txt" are not old Word.
    void oldWordByNameOrBytes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("old");
        const QByteArray ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        QTest::newRow(".doc") << "卷.doc" << QByteArray("PK\x03\x04", 4) << true;
        QTest::newRow(".DOC") << "卷.DOC" << QByteArray() << true;
        QTest::newRow("renamed .docx") << "卷.docx" << ole << true;
        QTest::newRow(".docx") << "卷.docx" << QByteArray("PK\x03\x04", 4) << false;
        QTest::newRow(".txt") << "卷.txt" << QByteArray("试卷") << false;
    }
    void oldWordByNameOrBytes() {
        QFETCH(QString, name);
        QFETCH(QByteArray, head);
        QFETCH(bool, old);
        QCOMPARE(DocxText::isOldWord(name, head), old);
        // The refusal text for old files names ".docx", the format to save them in.
        QVERIFY(DocxText::refusalForOldWord().contains(QStringLiteral(".docx")));
    }
};

// The generated moc file is included after this line because TestDocxText is declared with
// Q_OBJECT in this source file.
LAW_TEST_MAIN(TestDocxText)
#include "tst_docxtext.moc"

// The plain-text paper form without a bank: what is read from a file, what is
// refused and on which line, and that what is written reads back unchanged.
#include "support/TestMain.h"

#include "authoring/PaperText.h"

#include <QFile>

using namespace PaperText;

namespace {
// A small valid paper; tests change one line of it.
QString validText() {
    // Each trailing comment gives the 1-based line number that withLine and the expected error
    // lines refer to. The paper holds one single-choice question, one multiple-choice question
    // with a score and a two-line analysis, and one case item under a case with material and a
    // picture.
    return QStringLiteral("试卷：2012综合法律知识真题\n" // 1
                          "类别：真题\n"                 // 2
                          "\n"                           // 3
                          "【单项选择题】\n"             // 4
                          "1. 单选题干\n"                // 5
                          "A. 甲\n"                      // 6
                          "B. 乙\n"                      // 7
                          "答案：B\n"                    // 8
                          "\n"                           // 9
                          "【多项选择题】\n"             // 10
                          "1. 多选题干\n"                // 11
                          "A. 甲\n"                      // 12
                          "B. 乙\n"                      // 13
                          "C. 丙\n"                      // 14
                          "答案：CA\n"                   // 15
                          "分值：2\n"                    // 16
                          "解析：两行\n"                 // 17
                          "解析的第二行\n"               // 18
                          "【案例分析题】\n"             // 19
                          "【案例】\n"                   // 20
                          "案例材料\n"                   // 21
                          "图片：case.jpg\n"             // 22
                          "1. 案例小题\n"                // 23
                          "A. 甲\n"                      // 24
                          "B. 乙\n"                      // 25
                          "答案：AB\n");                 // 26
}

QString withLine(int line, const QString& replacement) {
    QStringList lines = validText().split(QLatin1Char('\n'));
    lines[line - 1] = replacement;
    return lines.join(QLatin1Char('\n'));
}
} // namespace

// Each private slot is a Qt Test function, and each slot ending in _data supplies the rows for the
// slot of the same name without that suffix.
class TestPaperText : public QObject {
    Q_OBJECT
private slots:
    // Checks what the reader fills in from one valid text: the title without its marker, the kind
    // line, and three questions in file order.
    void readsEveryPart() {
        const Paper p = Parse(validText());
        QCOMPARE(p.title, QStringLiteral("2012综合法律知识真题"));
        QVERIFY(p.isReal);
        QCOMPARE(p.questions.size(), 3);
        QCOMPARE(p.questions[0].kind, QuestionKind::Single);
        QCOMPARE(p.questions[0].score, QStringLiteral("1"));   // the kind's score when not written
        QCOMPARE(p.questions[1].answer, QStringLiteral("AC")); // stored in letter order
        QCOMPARE(p.questions[1].analysis, QStringLiteral("两行\n解析的第二行"));
        // Only three options are written, yet the stored list has five entries, with empty strings
        // filling the places of D and E.
        QCOMPARE(p.questions[1].options, (QStringList{QStringLiteral("甲"), QStringLiteral("乙"),
                                                      QStringLiteral("丙"), QString(), QString()}));
        // The case item is tied to cases[0] by caseIndex. Its line is 23, the line holding its
        // number, not the line of the 【案例】 heading or of the material.
        QCOMPARE(p.questions[2].caseIndex, 0);
        QCOMPARE(p.questions[2].line, 23);
        QCOMPARE(p.cases.size(), 1);
        QCOMPARE(p.cases[0].article, QStringLiteral("案例材料"));
        QCOMPARE(p.cases[0].picName, QStringLiteral("case.jpg"));
    }

    // Each row replaces one line of the valid paper and names the answer the first question must
    // end up with. A line of 0 means nothing is replaced; the test function then rewrites the
    // whole text instead.
    void handWrittenVariants_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("answerOfFirst");
        QTest::newRow("ascii colon, lower case") << 8 << QStringLiteral("答案:b") << QStringLiteral("B");
        QTest::newRow("blank around the letter") << 8 << QStringLiteral("  答案： B ") << QStringLiteral("B");
        QTest::newRow("full-width option point") << 6 << QStringLiteral("A．甲") << QStringLiteral("B");
        QTest::newRow("numbered with 、") << 5 << QStringLiteral("1、单选题干") << QStringLiteral("B");
        // The first question of the section is numbered 41 here, yet it is still accepted as the
        // first question.
        QTest::newRow("numbering from 41") << 5 << QStringLiteral("41. 单选题干") << QStringLiteral("B");
        QTest::newRow("windows line ends") << 0 << QString() << QStringLiteral("B");
    }
    void handWrittenVariants() {
        QFETCH(int, line);
        QFETCH(QString, text);
        QFETCH(QString, answerOfFirst);
        // For the line-0 row, every newline becomes CR LF and a U+FEFF byte order mark is put in
        // front. The reader must drop both for the three questions, options and topic to come out
        // as usual.
        QString file = line ? withLine(line, text) : validText();
        if (!line)
            file.replace(QStringLiteral("\n"), QStringLiteral("\r\n")).prepend(QChar(0xFEFF));
        const Paper p = Parse(file);
        QCOMPARE(p.questions.size(), 3);
        QCOMPARE(p.questions[0].answer, answerOfFirst);
        QCOMPARE(p.questions[0].options[0], QStringLiteral("甲"));
        QCOMPARE(p.questions[0].topic, QStringLiteral("单选题干"));
    }

    // The layouts of exam books: each is read as the program's own form reads the same question.
    void examBookLayouts_data() {
        // The title line is not part of the body; the test function prepends it before parsing.
        QTest::addColumn<QString>("body"); // after the title line
        QTest::addColumn<QuestionKind>("kind");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("analysis");
        // The expected options when a row gives none: four labelled options and an empty fifth,
        // since options are always stored five long.
        const QStringList four{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"),
                               QStringLiteral("丁"), QString()};
        const QString head = QStringLiteral("【单项选择题】\n1. 题干\n");
        const QString abcd = QStringLiteral("A. 甲\nB. 乙\nC. 丙\nD. 丁\n");
        const QString tail = QStringLiteral("答案：D\n");
        // A row defaults to the four options, answer D, no analysis, kind Single and topic 题干.
        // Passing {} as options also selects the four.
        auto row = [&](const char* name, const QString& body, const QStringList& options = QStringList(),
                       const QString& answer = QStringLiteral("D"), const QString& analysis = QString(),
                       QuestionKind kind = QuestionKind::Single, const QString& topic = QStringLiteral("题干")) {
            QTest::newRow(name) << body << kind << topic << (options.isEmpty() ? four : options) << answer
                                << analysis;
        };
        // Options on one line, split at the labels of the following letters.
        row("four options on one line", head + QStringLiteral("A．甲 B．乙 C．丙 D．丁\n") + tail);
        // U+3000 ideographic spaces separate options on one line just as ASCII blanks do.
        row("separated by ideographic spaces", head + QStringLiteral("A．甲　B．乙　C．丙　D．丁\n") + tail);
        row("two a line, tabs", head + QStringLiteral("A.甲\tB.乙\nC.丙\tD.丁\n") + tail);
        row("labels with 、", head + QStringLiteral("A、甲  B、乙  C、丙  D、丁\n") + tail);
        // Bracketed labels, ASCII or full-width, split the options even with no blank between
        // them. Point labels without blanks are refused, as the malformed row "options on one line
        // without blanks" shows.
        row("bracketed labels, no blanks", head + QStringLiteral("(A)甲(B)乙（C）丙（D）丁\n") + tail);
        row("full-width letters", head + QStringLiteral("Ａ．甲 Ｂ．乙 Ｃ．丙 Ｄ．丁\n") + tail);
        // "B" followed by a blank and no point does not start option B, so "甲方 B 公司" stays the
        // whole of option A until the real "B." label.
        row("a letter without its point stays text",
            head + QStringLiteral("A. 甲方 B 公司 B. 乙 C. 丙 D. 丁\n") + tail,
            {QStringLiteral("甲方 B 公司"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁"),
             QString()});
        // Only the label of the next expected letter splits a line. "C." right after option A is
        // not B's label, so it stays in A's text.
        row("the next letter's label only",
            head + QStringLiteral("A. 甲 C. 丙\nB. 乙\nC. 丙\nD. 丁\n") + tail,
            {QStringLiteral("甲 C. 丙"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁"),
             QString()});
        // Answer and analysis markers, and answers as exam books print them.
        row("【答案】【解析】", head + abcd + QStringLiteral("【答案】D\n【解析】见第五条。\n第二行。\n"), {},
            "D", QStringLiteral("见第五条。\n第二行。"));
        row("参考答案： 详细解答：", head + abcd + QStringLiteral("参考答案：D\n详细解答：见第五条。\n"), {},
            "D", QStringLiteral("见第五条。"));
        row("答案 and 解析 with an ASCII colon", head + abcd + QStringLiteral("答案:D\n解析:见第五条。\n"),
            {}, "D", QStringLiteral("见第五条。"));
        row("full-width answer letter", head + abcd + QStringLiteral("【答案】Ｄ\n"));
        // The answer Ａ，Ｃ、ｄ is stored as ACD: full-width letters become ASCII, the lower-case d
        // becomes D, and the full-width comma and 、 separators are dropped.
        row("multiple choice, full-width letters and separators",
            QStringLiteral("【多项选择题】\n1. 题干\n") + abcd + QStringLiteral("参考答案：Ａ，Ｃ、ｄ\n"), {},
            QStringLiteral("ACD"), QString(), QuestionKind::Multi);
        // Section headings that set the kind of the questions below them.
        row("一、单项选择题 with its instructions",
            QStringLiteral("一、单项选择题（每题 1 分，共 40 分）\n1. 题干\n") + abcd + tail);
        row("二、多项选择题",
            QStringLiteral("二、多项选择题\n1. 题干\n") + abcd + QStringLiteral("答案：AD\n"), {},
            QStringLiteral("AD"), QString(), QuestionKind::Multi);
        // The book heading opens the case section, and 【案例】 still introduces the material. The
        // checked question is the case item, so its kind is Case.
        row("三、案例分析题", QStringLiteral("三、案例分析题\n【案例】\n材料\n1. 题干\n") + abcd + tail, {},
            "D", QString(), QuestionKind::Case);
        // A heading with a full-width point and the short name 单选题 is accepted as the
        // single-choice heading.
        row("一．单选题", QStringLiteral("一．单选题\n1. 题干\n") + abcd + tail);
        // Question numbers.
        for (const char* number : {"1.", "1、", "1．", "（1）", "(1)", "( 1 )"})
            row(qPrintable(QStringLiteral("numbered %1").arg(QString::fromUtf8(number))),
                QStringLiteral("【单项选择题】\n") + QString::fromUtf8(number) + QStringLiteral("题干\n") +
                    abcd + tail);
        // There are two questions: (7) with its two options on one line, then (8) with two options
        // on each of two lines. Only the last question is checked, and its full-width answer
        // letter Ｄ comes out as D.
        row("all at once, second question numbered on",
            QStringLiteral(
                "一、单项选择题\n（7）其他\nA．x B．y\n【答案】A\n（8）题干\nA．甲 B．乙\nC．丙 D．丁\n"
                "【答案】Ｄ\n【解析】略\n"),
            {}, "D", QStringLiteral("略"));
    }
    // Parses the title plus the body and checks the last question. It then writes the paper,
    // parses that text and writes again. The second write must equal the first, so the program's
    // own form is a fixed point whatever layout the input had.
    void examBookLayouts() {
        QFETCH(QString, body);
        QFETCH(QuestionKind, kind);
        QFETCH(QString, topic);
        QFETCH(QStringList, options);
        QFETCH(QString, answer);
        QFETCH(QString, analysis);
        const Paper p = Parse(QStringLiteral("试卷：书\n") + body);
        const Question& q = p.questions.last();
        QCOMPARE(q.kind, kind);
        QCOMPARE(q.topic, topic);
        QCOMPARE(q.options, options);
        QCOMPARE(q.answer, answer);
        QCOMPARE(q.analysis, analysis);
        // The program writes it in its own form, which reads back the same.
        const QString written = Write(p);
        const Paper back = Parse(written);
        QCOMPARE(back.questions.last().options, options);
        QCOMPARE(Write(back), written);
    }

    // Each row gives a text that must be refused, the 1-based line the error must name, and a
    // fragment of the error message.
    void malformedNamesTheLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected"); // part of the message

        QTest::newRow("empty file") << QString() << 1 << QStringLiteral("试卷：");
        QTest::newRow("no title first")
            << withLine(1, QStringLiteral("2012综合")) << 1 << QStringLiteral("试卷：");
        QTest::newRow("kind neither real nor mock")
            << withLine(2, QStringLiteral("类别：真的")) << 2 << QStringLiteral("真题");
        QTest::newRow("question before a heading")
            << withLine(4, QString()) << 5 << QStringLiteral("题型标题");
        QTest::newRow("unknown heading")
            << withLine(10, QStringLiteral("【判断题】")) << 10 << QStringLiteral("不认识的标题");
        // A second section of the same kind as the first breaks the required order of kinds, and
        // the error names that heading's line.
        QTest::newRow("kinds out of order")
            << withLine(10, QStringLiteral("【单项选择题】")) << 10 << QStringLiteral("顺序");
        QTest::newRow("option skipped")
            << withLine(7, QStringLiteral("C. 乙")) << 7 << QStringLiteral("“B.”");
        QTest::newRow("option after the answer")
            << withLine(16, QStringLiteral("D. 丁")) << 16 << QStringLiteral("之前");
        QTest::newRow("single answer of two letters")
            << withLine(8, QStringLiteral("答案：AB")) << 8 << QStringLiteral("一个字母");
        QTest::newRow("answer letter F")
            << withLine(15, QStringLiteral("答案：AF")) << 15 << QStringLiteral("A–E");
        // D is a letter in range, but this question has only options A to C, so D names an empty
        // option.
        QTest::newRow("answer names an empty option")
            << withLine(15, QStringLiteral("答案：AD")) << 15 << QStringLiteral("D 没有对应的选项");
        QTest::newRow("empty answer")
            << withLine(8, QStringLiteral("答案：")) << 8 << QStringLiteral("答案为空");
        QTest::newRow("no answer") << withLine(8, QString()) << 5 << QStringLiteral("缺少“答案：”");
        QTest::newRow("two answers") << withLine(16, QStringLiteral("答案：A")) << 16
                                     << QStringLiteral("只能有一个");
        QTest::newRow("score not a number")
            << withLine(16, QStringLiteral("分值：两分")) << 16 << QStringLiteral("分值");
        QTest::newRow("score zero") << withLine(16, QStringLiteral("分值：0")) << 16
                                    << QStringLiteral("大于 0");
        QTest::newRow("numbers not consecutive")
            << withLine(9, QStringLiteral("3. 第二题")) << 9 << QStringLiteral("题号应为 2");
        QTest::newRow("empty question text")
            << withLine(11, QStringLiteral("1.")) << 11 << QStringLiteral("题目为空");
        QTest::newRow("case item without material")
            << withLine(20, QString()) << 21 << QStringLiteral("不属于任何题目");
        // A 【案例】 heading is only allowed under the case-analysis section, not inside the
        // single-choice part.
        QTest::newRow("case heading elsewhere")
            << withLine(9, QStringLiteral("【案例】")) << 9 << QStringLiteral("【案例分析题】");
        // Picture names that step into a parent directory, like the absolute path in the next row,
        // are refused with a message about the picture directory.
        QTest::newRow("picture climbing out")
            << withLine(22, QStringLiteral("图片：../secret.jpg")) << 22 << QStringLiteral("图片目录");
        QTest::newRow("absolute picture")
            << withLine(22, QStringLiteral("图片：/etc/passwd")) << 22 << QStringLiteral("图片目录");
        QTest::newRow("picture on a case item")
            << withLine(26, QStringLiteral("图片：x.jpg")) << 26 << QStringLiteral("案例小题没有自己的图片");
        QTest::newRow("case without items")
            << validText().section(QLatin1Char('\n'), 0, 21) << 20 << QStringLiteral("没有小题");
        QTest::newRow("one option")
            << withLine(7, QStringLiteral("答案：A")).replace(QStringLiteral("答案：B\n"), QString()) << 5
            << QStringLiteral("只有 1 个选项");
        QTest::newRow("options on one line without blanks")
            << withLine(6, QStringLiteral("A.甲B.乙"))
                   .replace(QStringLiteral("B. 乙\n答案：B"), QStringLiteral("答案：A"))
            << 5 << QStringLiteral("同一行的选项之间应有空格");
        // Book-style headings follow the same order rule as bracket headings.
        QTest::newRow("book headings out of order")
            << withLine(10, QStringLiteral("一、单项选择题")) << 10 << QStringLiteral("顺序");
        QTest::newRow("【答案】 after 答案：")
            << withLine(9, QStringLiteral("【答案】B")) << 9 << QStringLiteral("只能有一个");
        QTest::newRow("unknown bracket marker")
            << withLine(9, QStringLiteral("【点评】好题")) << 9 << QStringLiteral("不认识的标题");
        QTest::newRow("only a title")
            << QStringLiteral("试卷：x\n类别：模拟\n") << 3 << QStringLiteral("没有题目");
    }
    // Parse must throw ParseError. The message must contain the fragment, line() must equal the
    // expected line, and what() must begin with the line prefix built from the same number.
    void malformedNamesTheLine() {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, expected);
        try {
            Parse(text);
            QFAIL("accepted");
        } catch (const ParseError& e) {
            QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
            QCOMPARE(e.line(), line);
            QVERIFY(QString::fromStdString(e.what()).startsWith(QStringLiteral("第 %1 行：").arg(line)));
        }
    }

    // Texts whose lines look like the format's own marks survive a write and a read.
    void writtenTextReadsBack() {
        // Builds a paper by hand rather than by parsing. The title mixes an apostrophe, quotes,
        // entity-like text and a character outside the Basic Multilingual Plane.
        Paper p;
        p.title = QStringLiteral("它's \"引号\" &amp; 𠀀");
        p.isReal = false;
        // Each line of tricky imitates a mark of the format: an option label, an answer marker, a
        // blank line, a heading, a backslash, a question number, a whitespace-only line. Write
        // must write them so that Parse returns the exact string.
        const QString tricky = QStringLiteral(
            "第一行\nA. 不是选项\n答案：不是答案\n\n【不是标题】\n\\反斜杠\n12. 不是题号\n   \n😀 结尾");
        Question s;
        s.kind = QuestionKind::Single;
        s.topic = tricky;
        // An option may hold a newline followed by text that looks like a question number. Options
        // C to E are empty.
        s.options = QStringList{QStringLiteral("甲\n1. 乙"), QStringLiteral("&lt;b&gt;"), QString(),
                                QString(), QString()};
        s.answer = QStringLiteral("A");
        // Scores are kept as strings, and a decimal score must read back unchanged.
        s.score = QStringLiteral("1.5");
        s.analysis = tricky;
        // A relative picture name with a subdirectory and a space is accepted.
        s.picName = QStringLiteral("sub/图 1.jpg");
        Question c;
        c.kind = QuestionKind::Case;
        c.topic = QStringLiteral("小题");
        // The gaps at C and D lie before a filled E. They must keep their places so that the
        // answer AE still names two filled options.
        c.options =
            QStringList{QStringLiteral("x"), QStringLiteral("y"), QString(), QString(), QStringLiteral("e")};
        c.answer = QStringLiteral("AE");
        c.score = QStringLiteral("2");
        c.caseIndex = 0;
        // The single case holds the tricky text as its material, and the case item points to it by
        // index 0.
        p.cases.push_back({tricky, QStringLiteral("case.jpg")});
        p.questions = {s, c};

        const QString text = Write(p);
        const Paper back = Parse(text);
        QCOMPARE(back.title, p.title);
        QCOMPARE(back.isReal, false);
        QCOMPARE(back.questions.size(), 2);
        QCOMPARE(back.questions[0].topic, tricky);
        QCOMPARE(back.questions[0].analysis, tricky);
        QCOMPARE(back.questions[0].options, s.options);
        QCOMPARE(back.questions[0].score, QStringLiteral("1.5"));
        QCOMPARE(back.questions[0].picName, s.picName);
        QCOMPARE(back.questions[1].options, c.options); // a gap stays a gap
        QCOMPARE(back.questions[1].answer, QStringLiteral("AE"));
        QCOMPARE(back.cases[0].article, tricky);
        QCOMPARE(back.cases[0].picName, QStringLiteral("case.jpg"));
        // Writing the parsed paper must reproduce the first written text exactly.
        QCOMPARE(Write(back), text);
    }

    // Texts that the exam-book forms would read as marks are written so that they read back as text.
    void bookLikeTextsReadBack_data() {
        // Each row puts text into a topic or into option A that the exam-book layouts would read
        // as a label, number, heading or marker. Write must guard it so that it reads back as
        // plain text.
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("option");
        QTest::newRow("next label inside an option") << QStringLiteral("题") << QStringLiteral("甲 B. 乙");
        QTest::newRow("bracketed label inside an option")
            << QStringLiteral("题") << QStringLiteral("见（B）项");
        QTest::newRow("bracketed label first on a second line")
            << QStringLiteral("题") << QStringLiteral("甲\n(B) 乙");
        QTest::newRow("option starting with the next label")
            << QStringLiteral("题") << QStringLiteral("(B)乙");
        QTest::newRow("option starting with the next letter and a point")
            << QStringLiteral("题") << QStringLiteral("B. 乙");
        QTest::newRow("topic lines like numbers, headings and markers")
            << QStringLiteral("题\n（1）第一项\n(2) "
                              "第二项\n二、多项选择题\n【答案】不是答案\n参考答案：不是\n详细解答：不是")
            << QStringLiteral("甲");
        QTest::newRow("topic line like a bracketed option")
            << QStringLiteral("题\n(A) 不是选项") << QStringLiteral("甲");
    }
    // Builds a one-question paper with options A and B filled and answer A, then checks that the
    // topic and options survive a write and a read, and that a second write matches the first.
    void bookLikeTextsReadBack() {
        QFETCH(QString, topic);
        QFETCH(QString, option);
        Paper p;
        p.title = QStringLiteral("卷");
        Question q;
        q.topic = topic;
        q.options = QStringList{option, QStringLiteral("乙"), QString(), QString(), QString()};
        q.answer = QStringLiteral("A");
        q.score = QStringLiteral("1");
        p.questions = {q};
        const QString text = Write(p);
        const Paper back = Parse(text);
        QCOMPARE(back.questions.size(), 1);
        QCOMPARE(back.questions[0].topic, topic);
        QCOMPARE(back.questions[0].options, q.options);
        QCOMPARE(Write(back), text);
    }

    // A paper the program wrote reads back whatever its length: numbers past 9999 are numbers.
    void longPaperReadsBack() {
        // Writes 10002 questions, each given only two options. The check on "\n10002. 题10002"
        // shows that numbering keeps counting past four digits, and Parse must take such a line as
        // a question number rather than as text.
        Paper p;
        p.title = QStringLiteral("长卷");
        for (int i = 0; i < 10002; ++i) {
            Question q;
            q.kind = QuestionKind::Single;
            q.topic = QStringLiteral("题%1").arg(i + 1);
            q.options = QStringList{QStringLiteral("x"), QStringLiteral("y")};
            q.answer = QStringLiteral("A");
            q.score = QStringLiteral("1");
            p.questions.push_back(q);
        }
        const QString text = Write(p);
        QVERIFY(text.contains(QStringLiteral("\n10002. 题10002")));
        const Paper back = Parse(text);
        QCOMPARE(back.questions.size(), 10002);
        QCOMPARE(back.questions.last().topic, QStringLiteral("题10002"));
    }

    // The example of the format's page is a valid paper, and reads back the same once written.
    void documentedExampleReads() {
        // LAW_DOCS_DIR is joined to the file name by string-literal concatenation, and the test
        // fails if the page cannot be opened.
        QFile doc(QStringLiteral(LAW_DOCS_DIR "/paper-format.md"));
        QVERIFY(doc.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(doc.readAll());
        // Takes the first ```text block. The 8 is the length of the opening fence, and the example
        // runs up to the next ``` after it.
        const int begin = page.indexOf(QStringLiteral("```text\n"));
        QVERIFY(begin >= 0);
        const QString example =
            page.mid(begin + 8, page.indexOf(QStringLiteral("```"), begin + 8) - begin - 8);
        const Paper p = Parse(example);
        // The counting relies on Single, Multi and Case converting to the indices 0 to 2.
        int kinds[3] = {0, 0, 0};
        for (const Question& q : p.questions)
            ++kinds[int(q.kind)];
        QCOMPARE(kinds[int(QuestionKind::Single)], 2);
        QCOMPARE(kinds[int(QuestionKind::Multi)], 1);
        QCOMPARE(kinds[int(QuestionKind::Case)], 3);
        QCOMPARE(p.cases.size(), 2);
        QCOMPARE(p.questions[1].picName, QStringLiteral("km1_court_levels.jpg"));
        QVERIFY(p.questions[2].topic.endsWith(QStringLiteral("\nA. 这一行以“A.”开头，但属于题干")));
        QVERIFY(p.questions[2].analysis.contains(QStringLiteral("\n\n空行之后")));
        QCOMPARE(p.cases[0].picName, QStringLiteral("km4_contract_flow.jpg"));
        // The sixth question belongs to the second case.
        QCOMPARE(p.questions[5].caseIndex, 1);
        // The example need not already be in the program's own form; only writing must be stable
        // once it has been written.
        const QString written = Write(p);
        QCOMPARE(Write(Parse(written)), written);
    }

    // The exam-book example of the format's page reads as the paper its next
    // example writes in the program's own form, and that is what is written for it.
    void documentedBookLayoutReads() {
        // Collects every ```text block on the page; there must be exactly three. The second is an
        // exam-book layout and the third is the program's own form. Writing either of them must
        // yield the third verbatim.
        QFile doc(QStringLiteral(LAW_DOCS_DIR "/paper-format.md"));
        QVERIFY(doc.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(doc.readAll());
        QStringList examples;
        // The search resumes one character past the last opening fence found, so a closing fence
        // never matches, since it lacks "text\n".
        for (qsizetype at = page.indexOf(QStringLiteral("```text\n")); at >= 0;
             at = page.indexOf(QStringLiteral("```text\n"), at + 1)) {
            const qsizetype begin = at + 8;
            examples << page.mid(begin, page.indexOf(QStringLiteral("```"), begin) - begin);
        }
        QCOMPARE(examples.size(), 3);
        const Paper book = Parse(examples[1]);
        const Paper own = Parse(examples[2]);
        QCOMPARE(book.questions.size(), 4);
        QCOMPARE(book.questions[0].options[3], QStringLiteral("地方政府规章可以设定行政拘留"));
        QCOMPARE(book.questions[1].options[2], QStringLiteral("无民事行为能力人"));
        QCOMPARE(book.questions[2].answer, QStringLiteral("ABC"));
        QCOMPARE(book.questions[3].kind, QuestionKind::Case);
        QCOMPARE(Write(book), examples[2]);
        QCOMPARE(Write(own), examples[2]);
    }

    // Appends a second item to the existing case and a new case with one item, giving five
    // questions and five grid rows of twelve columns each.
    void gridRows() {
        QString text = validText();
        text += QStringLiteral(
            "2. 同一案例\nA. 甲\nB. 乙\n答案：A\n【案例】\n第二个案例\n1. 小题\nA. 甲\nB. 乙\n答案：A\n");
        const QVector<QStringList> rows = GridRows(Parse(text));
        QCOMPARE(rows.size(), 5);
        for (const QStringList& r : rows)
            QCOMPARE(r.size(), 12);
        // Row 0 shows the layout: column 0 is a running number, columns 4 to 8 are the five
        // options, column 9 is the answer and column 2 is the case material. Column 11 holds the
        // case picture, as rows 2 and 3 show.
        QCOMPARE(rows[0], (QStringList{"1", "1", "", "单选题干", "甲", "乙", "", "", "", "B", "", ""}));
        QCOMPARE(rows[1][9], QStringLiteral("AC"));
        // A case's material and picture open it; its other questions leave them empty.
        QCOMPARE(rows[2][2], QStringLiteral("案例材料"));
        QCOMPARE(rows[2][11], QStringLiteral("case.jpg"));
        // The second item of the same case leaves the material and picture columns empty.
        QCOMPARE(rows[3][2], QString());
        QCOMPARE(rows[3][11], QString());
        QCOMPARE(rows[4][2], QStringLiteral("第二个案例"));
        // Column 0 counts over the whole paper, so the fifth row reads 5 even though its question
        // is numbered 1 within its case.
        QCOMPARE(rows[4][0], QStringLiteral("5"));
    }

    // The answer of a question as the file writes it and the reading stores it.
    void answers_data() {
        // The stored column holds the answer after reading; an empty stored value means the
        // written answer must be refused.
        QTest::addColumn<QuestionKind>("kind");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("single") << QuestionKind::Single << QStringLiteral("c") << QStringLiteral("C");
        QTest::newRow("multi sorted") << QuestionKind::Multi << QStringLiteral("DBA") << QStringLiteral("ABD");
        QTest::newRow("multi with commas")
            << QuestionKind::Multi << QStringLiteral("A，C、E") << QStringLiteral("ACE");
        QTest::newRow("case one letter") << QuestionKind::Case << QStringLiteral("E") << QStringLiteral("E");
        QTest::newRow("single two letters") << QuestionKind::Single << QStringLiteral("AB") << QString();
        // Read as the collection window reads a pasted answer.
        QTest::newRow("full-width letter") << QuestionKind::Single << QStringLiteral("Ａ") << QStringLiteral("A");
        // A letter given twice is stored once.
        QTest::newRow("letter twice, once") << QuestionKind::Case << QStringLiteral("AA") << QStringLiteral("A");
        QTest::newRow("digit") << QuestionKind::Multi << QStringLiteral("A1") << QString();
        QTest::newRow("blank") << QuestionKind::Multi << QStringLiteral("  ") << QString();
    }
    // All five options are filled, so any letter from A to E names an option, and a Case question
    // also gets a case to point to. The given answer is written as it stands. Parsing then either
    // throws ParseError or stores the normalized form.
    void answers() {
        QFETCH(QuestionKind, kind);
        QFETCH(QString, given);
        QFETCH(QString, stored);
        Paper p;
        p.title = QStringLiteral("答案");
        Question q;
        q.kind = kind;
        q.topic = QStringLiteral("题干");
        q.options = QStringList(5, QStringLiteral("有"));
        q.answer = given;
        if (kind == QuestionKind::Case) {
            p.cases.push_back({QStringLiteral("案例材料"), QString()});
            q.caseIndex = 0;
        }
        p.questions.push_back(q);
        const QString text = Write(p);
        if (stored.isEmpty())
            QVERIFY_THROWS_EXCEPTION(ParseError, Parse(text));
        else
            QCOMPARE(Parse(text).questions.value(0).answer, stored);
    }
};

// The .moc include below is needed because TestPaperText declares Q_OBJECT inside this source
// file.
LAW_TEST_MAIN(TestPaperText)
#include "tst_papertext.moc"

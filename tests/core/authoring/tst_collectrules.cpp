// The collection rules that need no window: matching, cell clean-up, the
// column-width rule and the small conversions.
#include "support/TestMain.h"

#include "authoring/CollectRules.h"

#include <cmath>

using namespace CollectRules;

class TestCollectRules : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a pattern, a text and the list FindMatches must return. The list holds whole
    // matches, not capture groups, in the order they occur.
    void findMatches_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        const QString optionA = QStringLiteral("value='A'(.*?)<br>");
        // The lazy group stops at the first `<br>` after each `value='A'`, so the text gives two
        // matches rather than one running to the last `<br>`. Each match keeps the literal
        // `value='A'` and `<br>` of the pattern.
        QTest::newRow("lazy, left to right, whole match")
            << optionA << QStringLiteral("x value='A'>&nbsp;&nbsp;甲<br> value='A'>乙<br>y")
            << QStringList{QStringLiteral("value='A'>&nbsp;&nbsp;甲<br>"),
                           QStringLiteral("value='A'>乙<br>")};
        // Searching resumes after the end of a match. In "ababa" the first "aba" ends at index 3
        // and only "ba" is left, so the overlapping "aba" at index 2 is not reported.
        QTest::newRow("no overlap") << QStringLiteral("aba") << QStringLiteral("ababa")
                                    << QStringList{QStringLiteral("aba")};
        // The capture runs across "\r\n", so the dot matches line breaks. Without that, analysis
        // text spread over several lines would never match.
        QTest::newRow("dot matches line breaks")
            << QStringLiteral("详细解答(.*?)</font><br>") << QStringLiteral("详细解答:一\r\n二</font><br>")
            << QStringList{QStringLiteral("详细解答:一\r\n二</font><br>")};
        // The dot after the digits takes any one character, here "、" or ".". "<b>x." gives nothing
        // because no digit follows "<b>".
        QTest::newRow("number dot is any character")
            << QStringLiteral("<b>[0-9]+.") << QStringLiteral("<b>12、</b><b>3.</b><b>x.")
            << QStringList{QStringLiteral("<b>12、"), QStringLiteral("<b>3.")};
        // The character after 7 is a surrogate pair in QString. The expected match holds both
        // halves, so the dot counts code points, not UTF-16 units.
        QTest::newRow("dot takes a whole character beyond the basic plane")
            << QStringLiteral("<b>[0-9]+.") << QStringLiteral("<b>7\U0002000B</b>")
            << QStringList{QStringLiteral("<b>7\U0002000B")};
        // Neither upper-case "VALUE" nor a lower-case 'a' in the quotes matches, so the list is
        // empty.
        QTest::newRow("case-sensitive")
            << optionA << QStringLiteral("VALUE='A'>甲<br>value='a'>乙<br>") << QStringList{};
        // Without the closing `<br>` nothing is returned, not even a partial match.
        QTest::newRow("closing text missing") << optionA << QStringLiteral("value='A'>甲") << QStringList{};
        // An empty text gives an empty list and no exception.
        QTest::newRow("empty text") << optionA << QString() << QStringList{};
    }
    void findMatches() {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(FindMatches(pattern, text), expected);
    }

    void findMatches_failuresAreReported_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        // The opening parenthesis is never closed, so the pattern cannot be compiled.
        QTest::newRow("invalid pattern")
            << QStringLiteral("value='A'(.*?<br>") << QStringLiteral("value='A'>x<br>");
        // Exponential backtracking runs into the engine's match limit.
        QTest::newRow("match limit") << QStringLiteral("(a|aa)+(b|c)*d")
                                     << QString(64, QLatin1Char('a')) + QStringLiteral("xd");
    }
    // Both rows must throw PatternError instead of returning an empty list. This lets a caller
    // tell "nothing found" apart from "could not search".
    void findMatches_failuresAreReported() {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(PatternError, FindMatches(pattern, text));
    }

    // The passes fill columns 1 and 3 to 10 in this order. Column 2 and column 11 have no pass,
    // and cleanCell below passes their text through unchanged. The spot checks tie index 1 to the
    // topic, 6 to option E and 7 to the answer.
    void ninePassesInOrder() {
        const QVector<ExtractPass>& p = ExtractPasses();
        QCOMPARE(p.size(), 9);
        const int columns[] = {1, 3, 4, 5, 6, 7, 8, 9, 10};
        for (int i = 0; i < 9; ++i)
            QCOMPARE(p[i].column, columns[i]);
        QCOMPARE(p[1].pattern,
                 QStringLiteral("<b>[0-9]+.</b>&nbsp;&nbsp;(.*?)<br>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;A:"));
        QCOMPARE(p[6].pattern, QStringLiteral("value='E'(.*?)<br>"));
        QCOMPARE(p[7].pattern, QStringLiteral("参考答案(.*?)题目分值"));
    }

    // The column number picks the cleaning rule. Each raw value is the kind of text the matching
    // pass for that column captures, end markup included.
    void cleanCell_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("clean");
        // Six no-break spaces followed by "A:" end every topic capture, as in the pattern of pass
        // 1. Each topic row appends them.
        const QString six = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;");
        // For column 1 only the "<b>" goes. The number and the one character the pattern's dot
        // took are kept.
        QTest::newRow("number with point") << 1 << QStringLiteral("<b>12.") << QStringLiteral("12.");
        QTest::newRow("number with other character")
            << 1 << QStringLiteral("<b>7、") << QStringLiteral("7、");
        // The bold number with its tags, the two leading spaces and the trailing `<br>`, six
        // spaces and "A:" are all removed, leaving only the question text.
        QTest::newRow("topic loses markup and number")
            << 3 << QStringLiteral("<b>1.</b>&nbsp;&nbsp;题干<br>") + six + QStringLiteral("A:")
            << QStringLiteral("题干");
        // Only the bold number at the start is removed. "12.5" and "12.x" later in the text start
        // with the same digits and stay.
        QTest::newRow("topic: cited 12.5 in question 12")
            << 3
            << QStringLiteral("<b>12.</b>&nbsp;&nbsp;依照第12.5条，12.x<br>") + six + QStringLiteral("A:")
            << QStringLiteral("依照第12.5条，12.x");
        QTest::newRow("topic: number prefix inside the text stays")
            << 3 << QStringLiteral("<b>7.</b>&nbsp;&nbsp;第7.1条及第17.2条<br>") + six + QStringLiteral("A:")
            << QStringLiteral("第7.1条及第17.2条");
        // With "、" after the number the prefix still goes. A point later in the text is not
        // mistaken for the end of a number.
        QTest::newRow("topic: number followed by another character")
            << 3 << QStringLiteral("<b>7、</b>&nbsp;&nbsp;甲说.乙说<br>") + six + QStringLiteral("A:")
            << QStringLiteral("甲说.乙说");
        QTest::newRow("topic without a point loses its number too")
            << 3 << QStringLiteral("<b>7、</b>&nbsp;&nbsp;没有句点<br>") + six + QStringLiteral("A:")
            << QStringLiteral("没有句点");
        // Inside a topic, &nbsp; is dropped rather than turned into a space: "A:B&nbsp;两项" becomes
        // "A:B两项". Options below turn it into a space instead.
        QTest::newRow("topic: A: and nbsp inside the text")
            << 3 << QStringLiteral("<b>2.</b>&nbsp;&nbsp;比较A:B&nbsp;两项<br>") + six + QStringLiteral("A:")
            << QStringLiteral("比较A:B两项");
        // Only "A:" after the six trailing spaces marks the end. A ratio such as "A:B=3:2" at the
        // start of the text is kept.
        QTest::newRow("topic: ratio A:B=3:2 kept")
            << 3 << QStringLiteral("<b>4.</b>&nbsp;&nbsp;A:B=3:2时<br>") + six + QStringLiteral("A:")
            << QStringLiteral("A:B=3:2时");
        // Named references and both decimal and hex numeric references are decoded. "&#12290;" and
        // "&#x3002;" both give "。".
        QTest::newRow("topic: entities decoded")
            << 3
            << QStringLiteral("<b>5.</b>&nbsp;&nbsp;甲&amp;乙称&quot;&lt;合同&gt;&quot;&#12290;&#x3002;<br>") + six +
                   QStringLiteral("A:")
            << QStringLiteral("甲&乙称\"<合同>\"。。");
        // Tags of any kind are removed. `<br>` and `<BR/>` are matched regardless of case and
        // become "\n".
        QTest::newRow("topic: inner tags dropped, <br> a line break")
            << 3
            << QStringLiteral("<b>6.</b>&nbsp;&nbsp;<u>甲</u><i>乙</i><font color='red'>丙</font><b>丁</b><br>戊<BR/>己<br>") +
                   six + QStringLiteral("A:")
            << QStringLiteral("甲乙丙丁\n戊\n己");
        // Tags are removed before references are decoded, so "&lt;b&gt;" ends up as a literal
        // "<b>" in the result. "&bogus;" and "&#0;" are left as written.
        QTest::newRow("topic: an escaped tag stays text")
            << 3 << QStringLiteral("<b>8.</b>&nbsp;&nbsp;&lt;b&gt;粗&lt;/b&gt; &bogus; &#0;<br>") + six + QStringLiteral("A:")
            << QStringLiteral("<b>粗</b> &bogus; &#0;");
        // References above U+FFFF, hex or decimal, decode to one character stored as a surrogate
        // pair.
        QTest::newRow("topic: character outside the BMP")
            << 3 << QStringLiteral("<b>9.</b>&nbsp;&nbsp;&#x20BB7;&#134071;<br>") + six + QStringLiteral("A:")
            << QStringLiteral("𠮷𠮷");
        // The option's own `value='A'>` and the no-break spaces after it are removed.
        QTest::newRow("option A") << 4 << QStringLiteral("value='A'>&nbsp;&nbsp;甲<br>")
                                  << QStringLiteral("甲");
        // The option's whole input element goes, whatever its attributes and spacing.
        QTest::newRow("option A with a further attribute")
            << 4 << QStringLiteral("value='A' checked>&nbsp;&nbsp;甲<br>") << QStringLiteral("甲");
        // Text after the spacing, even a label such as "选项A：", belongs to the option and is kept.
        QTest::newRow("option with an id and spaces")
            << 4 << QStringLiteral("value='A' id='x13'>&nbsp;&nbsp;选项A：甲<br>")
            << QStringLiteral("选项A：甲");
        // A ">" inside a double-quoted attribute does not end the element early, and text straight
        // after the element is still found.
        QTest::newRow("option with double quotes, a > in a value and no spacing")
            << 5 << QStringLiteral("value='B' title=\"a>b\" onclick='f(1)'>乙<br>") << QStringLiteral("乙");
        // Every kind of blank before the text goes, whether a plain space, &emsp;, &#160; or
        // &NBSP;.
        QTest::newRow("option with blanks, &emsp; and &#160; before the text")
            << 6 << QStringLiteral("value='C' >  &emsp;&#160;&NBSP;丙<br>") << QStringLiteral("丙");
        // When the element's quote never closes, the element is not removed. Only the trailing
        // `<br>` goes.
        QTest::newRow("option element that never closes keeps its markup")
            << 7 << QStringLiteral("value='D' id='x<br>") << QStringLiteral("value='D' id='x");
        // Column 5 only removes `value='B'`. A cell that starts with another option's element
        // keeps it, and its &nbsp; stay undecoded.
        QTest::newRow("option B prefix only in its own column")
            << 5 << QStringLiteral("value='A'>&nbsp;&nbsp;乙<br>")
            << QStringLiteral("value='A'>&nbsp;&nbsp;乙");
        QTest::newRow("option: ratio A:B=3:2 kept")
            << 4 << QStringLiteral("value='A'>&nbsp;&nbsp;A:B=3:2<br>") << QStringLiteral("A:B=3:2");
        // Only the leading element goes. A second copy inside the text stays, and its no-break
        // spaces become two plain spaces.
        QTest::newRow("option: label text inside kept")
            << 5 << QStringLiteral("value='B'>&nbsp;&nbsp;见value='B'>&nbsp;&nbsp;处<br>")
            << QStringLiteral("见value='B'>  处");
        // In options a no-break space inside the text becomes a plain space, while tags are
        // dropped and "&amp;" is decoded.
        QTest::newRow("option: entities, tags and nbsp")
            << 6 << QStringLiteral("value='C'>&nbsp;&nbsp;<b>甲</b>&amp;乙&nbsp;丙<br>") << QStringLiteral("甲&乙 丙");
        QTest::newRow("option E") << 8 << QStringLiteral("value='E'>&nbsp;&nbsp;戊<br>")
                                  << QStringLiteral("戊");
        // Only the answer letters are kept. Spaces, commas and no-break spaces between them are
        // dropped.
        QTest::newRow("answer separated by spaces")
            << 9 << QStringLiteral("参考答案:&nbsp;A C D&nbsp;&nbsp;题目分值") << QStringLiteral("ACD");
        QTest::newRow("answer separated by commas")
            << 9 << QStringLiteral("参考答案:&nbsp;A,C&nbsp;题目分值") << QStringLiteral("AC");
        QTest::newRow("answer after a full-width colon")
            << 9 << QStringLiteral("参考答案：&nbsp;B&nbsp;&nbsp;题目分值") << QStringLiteral("B");
        // The letters are sorted and repeated letters kept once, so "D、A、D" gives "AD".
        QTest::newRow("answer with 、 out of order and twice")
            << 9 << QStringLiteral("参考答案:&nbsp;D、A、D&nbsp;题目分值") << QStringLiteral("AD");
        QTest::newRow("answer inside a font tag, trailing blank")
            << 9 << QStringLiteral("参考答案:<font color=red>A C D </font>题目分值") << QStringLiteral("ACD");
        // Full-width letters are mapped to their ASCII forms.
        QTest::newRow("answer in full-width letters")
            << 9 << QStringLiteral("参考答案:&nbsp;ＢＣ&nbsp;题目分值") << QStringLiteral("BC");
        // When the answer has no letters, its text is kept whole and only the label and spacing
        // are removed.
        QTest::newRow("answer in words stays for the author")
            << 9 << QStringLiteral("参考答案:&nbsp;见解析&nbsp;题目分值") << QStringLiteral("见解析");
        // In the analysis `<br>` becomes "\n" and &nbsp; is dropped. The final `</font><br>` is
        // the end marker and is removed.
        QTest::newRow("analysis over two lines")
            << 10 << QStringLiteral("详细解答:一<br>二&nbsp;三</font><br>") << QStringLiteral("一\n二三");
        // Only the last `</font><br>` is the end marker. The inner font tags are dropped like any
        // tag before "&gt;" is decoded.
        QTest::newRow("analysis with inner font and entities")
            << 10 << QStringLiteral("详细解答:<font color=red>甲</font>&gt;乙</font><br>") << QStringLiteral("甲>乙");
        // Every named reference of HTML5 and numeric ones; unknown names stay.
        QTest::newRow("topic: entities of Chinese pages")
            << 3
            << QStringLiteral(
                   "<b>3.</b>&nbsp;&nbsp;&emsp;&emsp;甲&ensp;乙&ge;1&le;2&plusmn;3&rarr;丙&hellip;<br>") +
                   six + QStringLiteral("A:")
            << QStringLiteral("甲\u2002乙≥1≤2±3→丙…");
        // "&NotEqualTilde;" decodes to two code points and "&Afr;" to one above the basic plane.
        // "&frac34;" and "&sup2;" show that names may contain digits.
        QTest::newRow("entities: longest name, two code points, outside the basic plane, digits in a name")
            << 10
            << QStringLiteral(
                   "详细解答:&CounterClockwiseContourIntegral;&NotEqualTilde;&Afr;&frac34;&sup2;</font><br>")
            << QStringLiteral("∳≂̸𝔄¾²");
        // Names match case-sensitively: "&AMP;" is decoded but "&Amp;" is not. "&amp" without a
        // semicolon stays, and an upper-case "X" works for hex.
        QTest::newRow("entities: case matters, no semicolon stays, numeric forms")
            << 10 << QStringLiteral("详细解答:&AMP;&Amp;&amp &#38;&#x26;&#X3002;</font><br>")
            << QStringLiteral("&&Amp;&amp &&。");
        // Here the pattern's dot took the "<" of the closing tag. Cleaning drops it and leaves
        // "12".
        QTest::newRow("number in bold without a point")
            << 1 << QStringLiteral("<b>12<") << QStringLiteral("12");
        // A bold number without a point is removed from the topic just the same.
        QTest::newRow("topic: number in bold without a point")
            << 3 << QStringLiteral("<b>12</b>&nbsp;&nbsp;题干<br>") + six + QStringLiteral("A:")
            << QStringLiteral("题干");
        // Only the bold number with its tags goes. Digits at the start of the text that follows,
        // such as a year, are not taken as a second number.
        QTest::newRow("topic: 2013 in a bold number's text stays")
            << 3 << QStringLiteral("<b>12</b>&nbsp;&nbsp;2013年修订<br>") + six + QStringLiteral("A:")
            << QStringLiteral("2013年修订");
        // The colon after the label is removed together with the spaces on either side.
        QTest::newRow("analysis: label's colon with its spaces")
            << 10 << QStringLiteral("详细解答 : 甲</font><br>") << QStringLiteral("甲");
        // A full-width colon after no-break spaces also counts as the label's colon. A later "："
        // in the text stays.
        QTest::newRow("analysis: full-width colon after no-break spaces")
            << 10 << QStringLiteral("详细解答&nbsp;&nbsp;：&nbsp;甲：乙</font><br>")
            << QStringLiteral("甲：乙");
        // Without a colon right after the label, the text starts at once and its later ":" is
        // kept.
        QTest::newRow("analysis: a colon later in the text stays")
            << 10 << QStringLiteral("详细解答甲:乙</font><br>") << QStringLiteral("甲:乙");
        // The answer's label colon, full-width and with spaces around it, goes before the letters
        // are collected.
        QTest::newRow("answer: label's colon with its spaces")
            << 9 << QStringLiteral("参考答案 ： B C 题目分值") << QStringLiteral("BC");
        // Column 2 has no rule, so markup and entities pass through unchanged.
        QTest::newRow("case text is not cleaned")
            << 2 << QStringLiteral("<b>1.</b>&nbsp;") << QStringLiteral("<b>1.</b>&nbsp;");
        // Column 11, the picture name, is not cleaned either.
        QTest::newRow("picture name is not cleaned")
            << 11 << QStringLiteral("a<br>.jpg") << QStringLiteral("a<br>.jpg");
    }
    void cleanCell() {
        QFETCH(int, column);
        QFETCH(QString, raw);
        QFETCH(QString, clean);
        QCOMPARE(CleanCell(column, raw), clean);
    }

    // RemoveNumberPrefix removes leading digits plus the one character after them, once. Text
    // without leading digits, or digits with nothing after them, comes back unchanged.
    void numberPrefix_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("prefix once") << QStringLiteral("3.题干") << QStringLiteral("题干");
        // Only the first "3." is removed. The one inside the text is not a prefix.
        QTest::newRow("prefix again inside stays") << QStringLiteral("3.甲3.乙") << QStringLiteral("甲3.乙");
        QTest::newRow("no number") << QStringLiteral("题干") << QStringLiteral("题干");
        QTest::newRow("point first") << QStringLiteral(".甲.乙") << QStringLiteral(".甲.乙");
        QTest::newRow("number with another character") << QStringLiteral("12、甲.乙") << QStringLiteral("甲.乙");
        QTest::newRow("only a number") << QStringLiteral("12") << QStringLiteral("12");
    }
    void numberPrefix() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(RemoveNumberPrefix(text), expected);
    }

    // Every width is tried with both first-column widths. The second column is always 64.
    void spreadColumnWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("col0");
        QTest::addColumn<int>("col1");
        for (int w : {1000, 1002, 1003, 1004, 1013, 1015, 933, 163, 150})
            for (int c0 : {64, 71})
                QTest::addRow("W=%d C0=%d", w, c0) << w << c0 << 64;
    }
    void spreadColumnWidth() {
        QFETCH(int, width);
        QFETCH(int, col0);
        QFETCH(int, col1);
        // Ties go to the even neighbour, as the default rounding mode does.
        const double exact = (width - col0 - col1 - 50) / 10.0;
        // Example: W=1000 and C0=64 give (1000-64-64-50)/10 = 82.2, which rounds to 82.
        QCOMPARE(SpreadColumnWidth(width, col0, col1), int(std::nearbyint(exact)));
    }
    // 1003 gives 825/10 = 82.5, which rounds to 82. 1013 gives 83.5, which rounds to 84. 163 gives
    // -1.5, which rounds to -2, so a negative result is returned rather than clamped.
    void spreadColumnWidth_ties() {
        QCOMPARE(SpreadColumnWidth(1003, 64, 64), 82); // 82.5
        QCOMPARE(SpreadColumnWidth(1013, 64, 64), 84); // 83.5
        QCOMPARE(SpreadColumnWidth(163, 64, 64), -2);  // -1.5
    }

    // A leading blank and a sign are accepted. A trailing blank or tab, a decimal point, letters,
    // empty text and a value beyond int are all refused.
    void toWholeNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << QStringLiteral("2004") << true << 2004;
        QTest::newRow("leading blank") << QStringLiteral(" 12") << true << 12;
        QTest::newRow("signs") << QStringLiteral("-3") << true << -3;
        QTest::newRow("plus") << QStringLiteral("+7") << true << 7;
        QTest::newRow("empty") << QString() << false << 0;
        QTest::newRow("letters") << QStringLiteral("abc") << false << 0;
        QTest::newRow("trailing blank") << QStringLiteral("12 ") << false << 0;
        QTest::newRow("tab of a list item") << QStringLiteral("12\t") << false << 0;
        QTest::newRow("decimal") << QStringLiteral("1.5") << false << 0;
        QTest::newRow("too large") << QStringLiteral("99999999999") << false << 0;
    }
    // A refusal is a std::invalid_argument whose message quotes the text exactly. For empty text
    // that is "'' is not a valid integer value".
    void toWholeNumber() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        if (valid) {
            QCOMPARE(ToWholeNumber(text), value);
            return;
        }
        // QFAIL is reached only when no exception is thrown.
        try {
            ToWholeNumber(text);
            QFAIL("no conversion error");
        } catch (const std::invalid_argument& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QLatin1Char('\'') + text + QStringLiteral("' is not a valid integer value"));
        }
    }

    // The number is zero-padded to three digits and put before the name. Four digits stay as they
    // are, and a minus sign goes before the three padded digits, giving "-005".
    void paperTitle_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("title");
        const QString mock = QStringLiteral("综合法律知识模拟");
        QTest::newRow("1") << 1 << QStringLiteral("001") + mock;
        QTest::newRow("99") << 99 << QStringLiteral("099") + mock;
        QTest::newRow("0") << 0 << QStringLiteral("000") + mock;
        QTest::newRow("2004") << 2004 << QStringLiteral("2004") + mock;
        QTest::newRow("negative") << -5 << QStringLiteral("-005") + mock;
    }
    void paperTitle() {
        QFETCH(int, n);
        QFETCH(QString, title);
        QCOMPARE(PaperTitle(n, QStringLiteral("综合法律知识模拟")), title);
    }
};

// The generated moc file is included after this line because the Q_OBJECT class is declared in
// this source file, not in a header.
LAW_TEST_MAIN(TestCollectRules)
#include "tst_collectrules.moc"

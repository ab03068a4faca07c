// The text helpers: the number-prefix cut, number texts and SQL literals.
#include "support/TestMain.h"

#include "text/StringHelper.h"

#include <cmath>
#include <limits>

namespace {
// The slot text opens with the question number and a point, then holds brackets of many kinds; the
// whole-slot row checks that only the part before the first point comes back, 12.
const QString kSlot = QStringLiteral("12.[305](AB)【2】{}<0>《tb_Multi1》〖0〗");
}

// Each slot ending in _data feeds the slot of the same name without it: Qt Test runs that slot
// once per row, and QFETCH reads the row's columns by the names and types given to addColumn.
class TestStringHelper : public QObject {
    Q_OBJECT
private slots:

    // The rows pin the result as the text from start up to the first marker found at or after
    // start. A missing marker, or one right at start, gives an empty string, so "12.[305]" from 1
    // gives "2" and from 2 gives nothing.
    void textBefore_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("expected");
        QTest::newRow("question number") << "12.[305]" << 0 << "." << "12";
        QTest::newRow("whole slot") << kSlot << 0 << "." << "12";
        QTest::newRow("marker missing") << "12[305]" << 0 << "." << "";
        QTest::newRow("marker first") << ".5" << 0 << "." << "";
        QTest::newRow("first marker counts") << "3.14.15" << 0 << "." << "3";
        QTest::newRow("longer marker") << "7、题目" << 0 << "、" << "7";
        QTest::newRow("start 1") << "12.[305]" << 1 << "." << "2";
        QTest::newRow("start at the marker") << "12.[305]" << 2 << "." << "";
        QTest::newRow("empty text") << "" << 0 << "." << "";
    }
    void textBefore() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(QString, marker);
        QFETCH(QString, expected);
        QCOMPARE(TextBefore(text, start, marker), expected);
    }

    // The expected strings fit 15 significant digits with trailing zeros dropped: 3/7 is
    // 0.42857142857142855 and shows as 0.428571428571429, 0.1 + 0.2 is 0.30000000000000004 and
    // shows as 0.3, and -0.0 shows without its sign.
    void floatToStr_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("3/7") << 3.0 / 7 << "0.428571428571429";
        QTest::newRow("42.5") << 42.5 << "42.5";
        QTest::newRow("0.8") << 0.8 << "0.8";
        QTest::newRow("2/3") << 2.0 / 3 << "0.666666666666667";
        QTest::newRow("0") << 0.0 << "0";
        QTest::newRow("-0") << -0.0 << "0";
        QTest::newRow("40") << 40.0 << "40";
        QTest::newRow("1 from a sum") << 0.1 * 3 / 0.3 << "1";
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.3";
        QTest::newRow("negative") << -1.25 << "-1.25";
        QTest::newRow("15 digits whole") << 123456789012345.0 << "123456789012345";
        QTest::newRow("17/40") << 17.0 / 40 << "0.425";
    }
    void floatToStr() {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(StringHelper::FloatToStr(value), expected);
    }

    // Characters 1 and 31 are cut like blanks and line ends, while the ideographic space U+3000 at
    // both ends is kept.
    void trim_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blanks and line ends") << " \t a b \r\n" << "a b";
        QTest::newRow("control characters") << QString(QChar(1)) + "x" + QChar(31) << "x";
        QTest::newRow("ideographic space stays") << "\u3000题\u3000" << "\u3000题\u3000";
        QTest::newRow("only blanks") << " \r\n " << "";
    }
    void trim() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(StringHelper::Trim(text), expected);
    }

    void tryStrToFloat_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "2" << true << 2.0;
        QTest::newRow("fraction") << "0.5" << true << 0.5;
        QTest::newRow("blanks and sign") << " -1.5 " << true << -1.5;
        QTest::newRow("leading point") << ".25" << true << 0.25;
        QTest::newRow("exponent") << "1e2" << true << 100.0;
        QTest::newRow("comma") << "0,5" << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("infinite") << "1e999" << false << 0.0;
        QTest::newRow("trailing text") << "2分" << false << 0.0;
    }
    void tryStrToFloat() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        // Seeding the output with NaN lets the failing rows prove the value was not written, since
        // every row that succeeds expects a finite number.
        double got = std::numeric_limits<double>::quiet_NaN();
        QCOMPARE(StringHelper::TryStrToFloat(text, &got), ok);
        if (ok)
            QCOMPARE(got, value);
        else
            QVERIFY(std::isnan(got)); // left untouched
    }
};

LAW_TEST_MAIN(TestStringHelper)
#include "tst_stringhelper.moc"

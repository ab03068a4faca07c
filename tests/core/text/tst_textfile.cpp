// Text files as editors write them: which encoding is read, what text comes
// out, and where a file that no encoding reads is refused.
#include "support/TestMain.h"

#include "text/TextFile.h"

#include <QtEndian>

namespace {
const QString kShort = QStringLiteral("试卷：甲\n答案：Ａ\n");
// The long text ends its fifth line with U+20BB7, outside the Basic Multilingual Plane, so the
// UTF-16 rows carry it as a surrogate pair.
const QString kLong =
    QStringLiteral("试卷：2014综合法律知识模拟\n【单项选择题】\n1. "
                   "根据《立法法》，下列关于法的效力层级的表述中，正确的是（  ）。\n"
                   "A. 行政法规的效力高于宪法\nB. 部门规章的效力高于地方性法规\U00020BB7\n答案：A\n");
// The same two texts as a Chinese Windows editor saves them (GB18030, which is
// GBK for all but the last character of the long one).
const QByteArray kShortGb("\xca\xd4\xbe\xed\xa3\xba\xbc\xd7\x0a\xb4\xf0\xb0\xb8\xa3\xba\xa3\xc1\x0a");
const QByteArray kLongGb(
    "\xca\xd4\xbe\xed\xa3\xba\x32\x30\x31\x34\xd7\xdb\xba\xcf\xb7\xa8\xc2\xc9\xd6\xaa\xca\xb6\xc4\xa3\xc4\xe2"
    "\x0a\xa1\xbe\xb5\xa5\xcf\xee\xd1\xa1\xd4\xf1\xcc\xe2\xa1\xbf\x0a\x31\x2e\x20\xb8\xf9\xbe\xdd\xa1\xb6\xc1"
    "\xa2\xb7\xa8\xb7\xa8\xa1\xb7\xa3\xac\xcf\xc2\xc1\xd0\xb9\xd8\xd3\xda\xb7\xa8\xb5\xc4\xd0\xa7\xc1\xa6\xb2"
    "\xe3\xbc\xb6\xb5\xc4\xb1\xed\xca\xf6\xd6\xd0\xa3\xac\xd5\xfd\xc8\xb7\xb5\xc4\xca\xc7\xa3\xa8\x20\x20\xa3"
    "\xa9\xa1\xa3\x0a\x41\x2e\x20\xd0\xd0\xd5\xfe\xb7\xa8\xb9\xe6\xb5\xc4\xd0\xa7\xc1\xa6\xb8\xdf\xd3\xda\xcf"
    "\xdc\xb7\xa8\x0a\x42\x2e\x20\xb2\xbf\xc3\xc5\xb9\xe6\xd5\xc2\xb5\xc4\xd0\xa7\xc1\xa6\xb8\xdf\xd3\xda\xb5"
    "\xd8\xb7\xbd\xd0\xd4\xb7\xa8\xb9\xe6\x95\x34\xb2\x35\x0a\xb4\xf0\xb0\xb8\xa3\xba\x41\x0a");

// Builds UTF-16 bytes by hand, one QChar at a time in the chosen byte order, so a surrogate pair
// leaves as two units. With bom set, U+FEFF goes first and is ordered the same way, giving FF FE
// for little-endian and FE FF for big-endian.
QByteArray utf16(const QString& text, bool littleEndian, bool bom) {
    QByteArray out;
    const QString all = bom ? QChar(0xFEFF) + text : text;
    for (const QChar ch : all) {
        char pair[2];
        if (littleEndian)
            qToLittleEndian<quint16>(ch.unicode(), pair);
        else
            qToBigEndian<quint16>(ch.unicode(), pair);
        out.append(pair, 2);
    }
    return out;
}
} // namespace

class TestTextFile : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the bytes, the text they must read as and the encoding name reported. Empty
    // input reads as an empty text named UTF-8, and UTF-16 without a mark is still told apart by
    // its byte order.
    void readsEditorsEncodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoding");
        QTest::newRow("UTF-8") << kLong.toUtf8() << kLong << QStringLiteral("UTF-8");
        QTest::newRow("UTF-8 with BOM")
            << QByteArray("\xEF\xBB\xBF") + kShort.toUtf8() << kShort << QStringLiteral("UTF-8（带 BOM）");
        QTest::newRow("ASCII only") << QByteArray("A. x\r\n") << QStringLiteral("A. x\r\n")
                                    << QStringLiteral("UTF-8");
        QTest::newRow("empty") << QByteArray() << QString() << QStringLiteral("UTF-8");
        QTest::newRow("UTF-16LE with BOM") << utf16(kLong, true, true) << kLong << QStringLiteral("UTF-16LE");
        QTest::newRow("UTF-16BE with BOM")
            << utf16(kLong, false, true) << kLong << QStringLiteral("UTF-16BE");
        QTest::newRow("UTF-16LE without BOM")
            << utf16(kShort, true, false) << kShort << QStringLiteral("UTF-16LE");
        QTest::newRow("UTF-16BE without BOM")
            << utf16(kLong, false, false) << kLong << QStringLiteral("UTF-16BE");
        QTest::newRow("GB18030, detected") << kLongGb << kLong << QStringLiteral("GB18030");
        QTest::newRow("GBK, too short for the detector") << kShortGb << kShort << QStringLiteral("GB18030");
    }
    void readsEditorsEncodings() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QString, encoding);
        const TextFile::Decoded d = TextFile::decode(bytes);
        QCOMPARE(d.text, text);
        QCOMPARE(d.encoding, encoding);
    }

    // Offsets count bytes from the start of the file, any byte order mark included, and lines
    // count from 1. In the first row the bad 0xFF follows "1. " and one three-byte UTF-8 sequence,
    // so it sits at head.size() + 6.
    void refusesAtTheFirstBadByte_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<QString>("encoding");
        const QByteArray head =
            kLong.toUtf8().left(kLong.toUtf8().indexOf('\n') + 1); // line 1 of the UTF-8 text
        QTest::newRow("UTF-8 text with a stray byte on line 2")
            << head + "1. \xE7\xAC\xAC\xFF\n"
            << 2 << qint64(head.size() + 6) << QStringLiteral("UTF-8");
        // A sequence cut off by the end of the file is reported where it starts, not where the
        // bytes run out.
        QTest::newRow("UTF-8 cut inside a character")
            << head + QByteArray("\xE7\xAC") << 2 << qint64(head.size()) << QStringLiteral("UTF-8");
        QTest::newRow("UTF-8 with BOM and an overlong slash")
            << QByteArray("\xEF\xBB\xBFx\n\n\xC0\xAF") << 3 << qint64(6) << QStringLiteral("UTF-8");
        QTest::newRow("UTF-16LE with a lone surrogate")
            << utf16(QStringLiteral("a\nb"), true, true) + QByteArray("\x00\xDC", 2) << 2 << qint64(8)
            << QStringLiteral("UTF-16LE");
        // Read as UTF-16LE after its first two bytes, this input fails at offset 2, right after
        // the mark.
        QTest::newRow("UTF-32LE, whose BOM starts as UTF-16's")
            << QByteArray("\xFF\xFE\x00\x00x\x00\x00\x00", 8) << 1 << qint64(2) << QStringLiteral("UTF-16LE");
        QTest::newRow("NUL in ASCII text") << QByteArray("a\n\nb\x00"
                                                         "c",
                                                         6)
                                           << 3 << qint64(4) << QStringLiteral("UTF-8");
        QTest::newRow("GB18030 with a bad second byte")
            << kLongGb + QByteArray("\xb4\x0a", 2) << 7 << qint64(kLongGb.size())
            << QStringLiteral("GB18030");
    }
    void refusesAtTheFirstBadByte() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QFETCH(qint64, offset);
        QFETCH(QString, encoding);
        try {
            TextFile::decode(bytes);
            QFAIL("read");
        } catch (const TextFile::DecodeError& e) {
            QCOMPARE(e.line(), line);
            QCOMPARE(e.offset(), offset);
            QCOMPARE(e.encoding(), encoding);
            // The message must begin with line and offset in the form shown; QVERIFY2 prints the
            // whole message when it does not.
            QVERIFY2(e.message().startsWith(QStringLiteral("第 %1 行（字节偏移 %2）").arg(line).arg(offset)),
                     qPrintable(e.message()));
        }
    }
};

LAW_TEST_MAIN(TestTextFile)
#include "tst_textfile.moc"

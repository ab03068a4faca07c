/*
 * Checks that LawCitations::Extract returns the titles inside 《》 marks in a question's text, each
 * law once in order of appearance, with a leading 中华人民共和国 dropped unless it is the whole title.
 * Unclosed, empty, blank or overlong marks give nothing, and a stray closing mark is skipped.
 */
#include "text/LawCitations.h"

#include <QTest>

class TestLawCitations : public QObject {
    Q_OBJECT
private slots:
    void extract_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("laws");
        QTest::newRow("one title") << QStringLiteral("根据《公司法》的规定，下列说法正确的是")
                                   << QStringList{QStringLiteral("公司法")};
        QTest::newRow("the state's name dropped, one law")
            << QStringLiteral("《中华人民共和国公司法》第16条与《公司法》第21条")
            << QStringList{QStringLiteral("公司法")};
        QTest::newRow("several, in order")
            << QStringLiteral("依《民法典》和《中华人民共和国合同法》，参照《担保法》")
            << QStringList{QStringLiteral("民法典"), QStringLiteral("合同法"), QStringLiteral("担保法")};
        // The inner title closes first, so it comes first; the outer one keeps its full text,
        // state's name included.
        QTest::newRow("nested: the inner and the whole")
            << QStringLiteral("《最高人民法院关于适用《中华人民共和国公司法》若干问题的规定》")
            << QStringList{QStringLiteral("公司法"), QStringLiteral("最高人民法院关于适用《中华人民共和国公司法》若干问题的规定")};
        QTest::newRow("no citation") << QStringLiteral("下列关于合同效力的说法，正确的是") << QStringList();
        QTest::newRow("unclosed mark") << QStringLiteral("参照《公司法的规定") << QStringList();
        QTest::newRow("empty and blank titles") << QStringLiteral("《》与《  》") << QStringList();
        QTest::newRow("stray closing mark") << QStringLiteral("》《票据法》") << QStringList{QStringLiteral("票据法")};
        QTest::newRow("the state's name alone stays")
            << QStringLiteral("《中华人民共和国》") << QStringList{QStringLiteral("中华人民共和国")};
        // A 200-character span between marks counts as no title.
        QTest::newRow("a mark swallowing a page is no title")
            << QStringLiteral("《") + QString(200, QLatin1Char('x')) + QStringLiteral("》") << QStringList();
    }
    void extract() {
        QFETCH(QString, text);
        QFETCH(QStringList, laws);
        QCOMPARE(LawCitations::Extract(text), laws);
    }
};

QTEST_GUILESS_MAIN(TestLawCitations)
#include "tst_lawcitations.moc"

// The year a paper's title names, which groups a page of many papers, and what
// a paper that was sat says.
#include "support/TestMain.h"

#include "practice/PaperGroups.h"

#include <QTest>

class TestPaperGroups : public QObject {
    Q_OBJECT
private slots:
    // A year counts only as a four-digit run not joined to further digits and readable as a year;
    // with two, the first wins, and none gives 0.
    void yearOf_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("year");
        QTest::newRow("leading") << "2015年企业法律顾问考试真题" << 2015;
        QTest::newRow("inside") << "综合法律知识（2009）模拟" << 2009;
        QTest::newRow("first of two") << "2012年真题（2013年修订）" << 2012;
        QTest::newRow("part of a longer number") << "试卷20151号" << 0;
        QTest::newRow("not a year") << "模拟卷3015" << 0;
        QTest::newRow("none") << "冲刺卷一" << 0;
    }
    void yearOf() {
        QFETCH(QString, title);
        QFETCH(int, year);
        QCOMPARE(PaperGroups::YearOf(title), year);
    }

    void groupsKeepThePapersOrder() {
        // Paper 5's false third field puts it in the second kind; the others, all true, go to 真题.
        const QVector<PaperRow> papers{{1, "2014年甲", true, true}, {2, "乙", true, true}, {3, "2015年丙", true, true},
                                       {4, "2014年丁", true, true}, {5, "2013年戊", false, true}};
        const QVector<PaperGroups::Kind> kinds = PaperGroups::Group(papers);
        QCOMPARE(kinds.size(), 2);
        QCOMPARE(kinds[0].name, QStringLiteral("真题"));
        // Years run newest first, 2015 then 2014, with the yearless 乙 under 其他 last; titles inside
        // a year keep the input order.
        QCOMPARE(kinds[0].years.size(), 3);
        QCOMPARE(kinds[0].years[0].name, QStringLiteral("2015年"));
        QCOMPARE(kinds[0].years[1].titles, (QStringList{"2014年甲", "2014年丁"}));
        QCOMPARE(kinds[0].years[2].name, QStringLiteral("其他"));
        QCOMPARE(kinds[1].years[0].titles, QStringList{"2013年戊"});
        QVERIFY(PaperGroups::Group({}).isEmpty());
    }

    void progressText() {
        // No sittings gives empty text; otherwise the count and the best score are joined by " ·
        // ", the score printed as 78 or 61.5.
        QCOMPARE(PaperGroups::ProgressText({0, 0}), QString());
        QCOMPARE(PaperGroups::ProgressText({3, 78}), QStringLiteral("已做 3 次 · 最高 78"));
        QCOMPARE(PaperGroups::ProgressText({1, 61.5}), QStringLiteral("已做 1 次 · 最高 61.5"));
    }
};

LAW_TEST_MAIN(TestPaperGroups)
#include "tst_papergroups.moc"

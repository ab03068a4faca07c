// How long a sitting took, as the by-sitting view says it.
#include "support/TestMain.h"

#include "review/SittingTime.h"

#include <QTest>

class TestSittingTime : public QObject {
    Q_OBJECT
private slots:
    void durationText_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "0秒";
        // Negative seconds are shown as zero rather than with a sign.
        QTest::newRow("negative as none") << -5 << "0秒";
        QTest::newRow("under a minute") << 59 << "59秒";
        QTest::newRow("a minute") << 60 << "1分0秒";
        QTest::newRow("under an hour") << 3599 << "59分59秒";
        // Once a larger unit appears, the smaller ones are written too, even when zero.
        QTest::newRow("an hour") << 3600 << "1小时0分0秒";
        // 5940 seconds is 3600 for the hour plus 2340, which is 39 minutes and 0 seconds.
        QTest::newRow("a whole sitting") << 5940 << "1小时39分0秒";
    }
    void durationText() {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(SittingTime::DurationText(seconds), text);
    }

    void text_data() {
        QTest::addColumn<int>("answered");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing logged") << 0 << 0 << "这次没有记下每题的用时。";
        // The average is rounded to the nearest second.
        QTest::newRow("average rounded") << 3 << 100 << "作答用时 1分40秒（3 题，平均每题 33秒）。";
        // 5 seconds over 2 questions is 2.5, which rounds up to 3.
        QTest::newRow("half rounds up") << 2 << 5 << "作答用时 5秒（2 题，平均每题 3秒）。";
    }
    void text() {
        QFETCH(int, answered);
        QFETCH(int, seconds);
        QFETCH(QString, text);
        SittingTime::Summary s;
        s.answered = answered;
        s.seconds = seconds;
        QCOMPARE(SittingTime::Text(s), text);
    }
};

LAW_TEST_MAIN(TestSittingTime)
#include "tst_sittingtime.moc"

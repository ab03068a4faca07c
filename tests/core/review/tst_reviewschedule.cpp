/*
 * Checks how ReviewSchedule::Next turns a run of right and wrong answers into a schedule with a
 * due date, a last-answer date and a mastered flag, and how ReviewSchedule::Retention reads the
 * retention setting. The schedule rows carry the optional schedule from one call into the next and
 * give each answer on the date the previous schedule set as due. An empty schedule means the
 * question never entered review. The retention rows each write into their own temporary settings
 * folder, so no row sees another's value.
 */
#include "review/ReviewSchedule.h"

#include "settings/IniHelper.h"

#include <QTemporaryDir>
#include <QTest>

using AnswerLog::Entry;
using AnswerLog::Schedule;

class TestReviewSchedule : public QObject {
    Q_OBJECT

    static Entry answer(bool right, const QString& day) {
        // Every answer goes to one question, tb_Single1 id 7 of subject 1, so a row builds one
        // question's history; only the date varies.
        Entry e;
        e.table = QStringLiteral("tb_Single1");
        e.id = QStringLiteral("7");
        e.subject = 1;
        e.right = right;
        e.at = day + QStringLiteral(" 10:00:00");
        return e;
    }

private slots:
    // Who enters the schedule and when it is due, answer after answer on the
    // days the schedule asks for.
    void answersMoveTheSchedule_data() {
        QTest::addColumn<QString>("answers"); // w: wrong, r: right, each on the day due
        QTest::addColumn<bool>("scheduled");
        QTest::addColumn<int>("minDays"); // days from the last answer to the next due date
        QTest::addColumn<int>("maxDays");
        QTest::addColumn<bool>("mastered");
        QTest::newRow("right first: never scheduled") << "r" << false << 0 << 0 << false;
        QTest::newRow("wrong: due the next day") << "w" << true << 1 << 1 << false;
        // Intervals of the published model's defaults after a first wrong answer:
        // 1, 2, 6, 15, 37, 84, 182 days.
        QTest::newRow("wrong then right") << "wr" << true << 1 << 1 << false;
        // Traced: w sets 1 day, then the rights set 1, 2 and 6, so after wrrr the due date lies 6
        // days past the last answer.
        QTest::newRow("right again: further out") << "wrrr" << true << 6 << 6 << false;
        QTest::newRow("a lapse: back to the next day") << "wrrw" << true << 1 << 1 << false;
        QTest::newRow("two right at 21+ days: not yet") << "wrrrrrr" << true << 84 << 84 << false;
        QTest::newRow("three right at 21+ days: mastered") << "wrrrrrrr" << true << 182 << 182 << true;
        QTest::newRow("wrong after mastery: back in") << "wrrrrrrrw" << true << 1 << 1 << false;
    }
    void answersMoveTheSchedule() {
        QFETCH(QString, answers);
        QFETCH(bool, scheduled);
        QFETCH(int, minDays);
        QFETCH(int, maxDays);
        QFETCH(bool, mastered);
        std::optional<Schedule> s;
        QDate day(2024, 3, 1);
        for (QChar c : answers) {
            // From the second answer on, each answer falls on the due date the schedule so far
            // set, so the intervals chain; after the loop, day is the last answer's date.
            if (s)
                day = QDate::fromString(s->due, Qt::ISODate);
            s = ReviewSchedule::Next(s, answer(c == QLatin1Char('r'), day.toString(Qt::ISODate)));
        }
        QCOMPARE(s.has_value(), scheduled);
        if (!s)
            return;
        const int days = int(day.daysTo(QDate::fromString(s->due, Qt::ISODate)));
        QVERIFY2(days >= minDays && days <= maxDays, qPrintable(QString::number(days)));
        QCOMPARE(s->mastered, mastered);
        QCOMPARE(s->last, day.toString(Qt::ISODate));
    }

    // A mastered question answered right again stays as it is; an answer with
    // no readable date changes nothing.
    void unchangedCases() {
        Schedule m;
        m.table = QStringLiteral("tb_Single1");
        m.id = QStringLiteral("7");
        m.stage = 2;
        m.stability = 80;
        m.difficulty = 5;
        m.due = QStringLiteral("2024-06-01");
        m.mastered = true;
        const auto same = ReviewSchedule::Next(m, answer(true, QStringLiteral("2024-07-01")));
        QVERIFY(same);
        QCOMPARE(same->due, m.due);
        QVERIFY(same->mastered);
        // A date that cannot be read leaves the due date unchanged even for a wrong answer, which
        // would otherwise bring a mastered question back in.
        const auto undated = ReviewSchedule::Next(m, answer(false, QStringLiteral("not a day")));
        QCOMPARE(undated->due, m.due);
    }

    void retentionSetting_data() {
        QTest::addColumn<QString>("written"); // empty: not written
        QTest::addColumn<double>("retention");
        // The setting is a percentage read as a fraction, 85 giving 0.85; no value, values outside
        // 70 to 99 and non-numbers all give 0.9.
        QTest::newRow("unset") << "" << 0.9;
        QTest::newRow("set") << "85" << 0.85;
        QTest::newRow("lowest") << "70" << 0.7;
        QTest::newRow("highest") << "99" << 0.99;
        QTest::newRow("too low") << "50" << 0.9;
        QTest::newRow("every day") << "100" << 0.9;
        QTest::newRow("not a number") << "高" << 0.9;
    }
    void retentionSetting() {
        QFETCH(QString, written);
        QFETCH(double, retention);
        QTemporaryDir dir;
        // Each row gets a fresh settings folder; clearing it afterwards keeps later tests off this
        // row's file.
        IniHelper::SetConfigDirForTesting(dir.path());
        if (!written.isEmpty())
            QVERIFY(WriteIniString(QStringLiteral("Review"), QStringLiteral("Retention"), written));
        QCOMPARE(ReviewSchedule::Retention(), retention);
        IniHelper::SetConfigDirForTesting(QString());
    }
};

QTEST_GUILESS_MAIN(TestReviewSchedule)
#include "tst_reviewschedule.moc"

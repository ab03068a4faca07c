// The accuracy trend by day on small fixtures: one point per day and line, the
// rate by questions, the moving average over calendar days with gaps, and the
// overall rate by questions beside the average of the rows.
#include "review/DailyTrend.h"
#include "review/ReviewQueries.h"

#include <QtTest>

#include <stdexcept>

namespace {
// Builds a result row whose numbers are all strings, as the code under test receives them, so a
// test can later overwrite any field with text that does not parse; wrong is count − right and the
// percent has two decimals, "0.00" when count is 0.
ExamResultRow row(const char* satAt, const char* subject, const char* kind, int count, int right) {
    return {QString::fromUtf8(satAt),
            QString::fromUtf8(subject),
            QString::fromUtf8(kind),
            QString::number(count),
            QString::number(right),
            QString::number(count - right),
            QString::number(count ? 100.0 * right / count : 0, 'f', 2)};
}

DailyTrend::Day day(const char* date, qint64 right, qint64 questions) {
    return {QDate::fromString(QString::fromLatin1(date), Qt::ISODate), right, questions};
}

// The fixture: two kinds of one subject and a second subject, over four days
// with gaps; one day has two sittings.
QVector<ExamResultRow> fixture() {
    // Per kind on the 1st: single choice has 30 + 10 right of 40 + 10 questions, that is 40/50,
    // and multiple choice has 5/20. The 10th is listed first, so any ordering by day has to come
    // from the code under test.
    return {row("2026-03-10 09:00:00", "综合法律知识", "单项选择题", 10, 5),
            row("2026-03-01 08:00:00", "综合法律知识", "单项选择题", 40, 30),
            row("2026-03-01 08:00:00", "综合法律知识", "多项选择题", 20, 5),
            row("2026-03-01 20:15:00", "综合法律知识", "单项选择题", 10, 10),
            row("2026-03-02 10:00:00", "企业管理知识", "单项选择题", 50, 25),
            row("2026-03-07 10:00:00", "综合法律知识", "单项选择题", 100, 50)};
}
} // namespace

class TestDailyTrend : public QObject {
    Q_OBJECT
private slots:
    // The lines are keyed by kind, and the expected key order is the code-point order of the two
    // names.
    void onePointPerDayAndLine() {
        const auto lines = DailyTrend::Lines(fixture(), DailyTrend::LineBy::Kind);
        QCOMPARE(lines.keys(), (QStringList{"单项选择题", "多项选择题"}));
        const QVector<DailyTrend::Day> single = lines.value("单项选择题");
        // Two sittings on the 1st make one point; the subject of the 2nd is another one's, same kind.
        QCOMPARE(single.size(), 4);
        QCOMPARE(single[0].day, QDate(2026, 3, 1));
        QCOMPARE(single[0].right, 40);
        QCOMPARE(single[0].questions, 50);
        // 40/50 is 80 %, while averaging the two sittings' rates would give 87.5 %.
        QCOMPARE(single[0].percent(), 80.0); // not the mean of 75% and 100%
        QCOMPARE(single[1].day, QDate(2026, 3, 2));
        QCOMPARE(single[2].day, QDate(2026, 3, 7));
        QCOMPARE(single[3].day, QDate(2026, 3, 10)); // oldest first, whatever the rows' order
        QCOMPARE(lines.value("多项选择题").size(), 1);
        QCOMPARE(lines.value("多项选择题")[0].percent(), 25.0);
    }

    // Grouping by subject merges both kinds into one line per subject.
    void linesBySubject() {
        const auto lines = DailyTrend::Lines(fixture(), DailyTrend::LineBy::Subject);
        QCOMPARE(lines.keys(), (QStringList{"企业管理知识", "综合法律知识"}));
        const QVector<DailyTrend::Day> law = lines.value("综合法律知识");
        // Law sits on the 1st, 7th and 10th; the 1st adds 30 + 5 + 10 right over 40 + 20 + 10
        // questions.
        QCOMPARE(law.size(), 3);
        QCOMPARE(law[0].right, 45); // both kinds of the 1st together
        QCOMPARE(law[0].questions, 70);
    }

    // Each row breaks one field of an otherwise valid row: an empty or impossible date, a count
    // that is no number, more right than asked, or negative numbers.
    void rowsThatCannotBePlacedAreLeftOut_data() {
        QTest::addColumn<QString>("satAt");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("right");
        QTest::newRow("no date") << ""
                                 << "10"
                                 << "5";
        QTest::newRow("damaged date") << "2026-13-45 10:00:00"
                                      << "10"
                                      << "5";
        QTest::newRow("count not a number") << "2026-03-01 10:00:00"
                                            << "ten"
                                            << "5";
        QTest::newRow("more right than questions") << "2026-03-01 10:00:00"
                                                   << "3"
                                                   << "5";
        QTest::newRow("negative") << "2026-03-01 10:00:00"
                                  << "-3"
                                  << "-5";
    }
    // The broken row is dated the 1st unless satAt itself is the broken field. Leaving it out,
    // without throwing, must leave the 2nd as the line's only point.
    void rowsThatCannotBePlacedAreLeftOut() {
        QFETCH(QString, satAt);
        QFETCH(QString, count);
        QFETCH(QString, right);
        ExamResultRow bad = row("2026-03-01 10:00:00", "综合法律知识", "单项选择题", 0, 0);
        bad.satAt = satAt;
        bad.count = count;
        bad.right = right;
        const auto lines = DailyTrend::Lines(
            {bad, row("2026-03-02 10:00:00", "综合法律知识", "单项选择题", 4, 1)}, DailyTrend::LineBy::Kind);
        QCOMPARE(lines.value("单项选择题").size(), 1);
        QCOMPARE(lines.value("单项选择题")[0].day, QDate(2026, 3, 2));
    }

    // Each value is right over questions summed across the days no more than width − 1 calendar
    // days before, one value per input day. For window edge, the 7th gives (10 + 0)/(10 + 10) = 50
    // and the 8th gives 0/20 = 0. For gaps, the 4th gives 15/20 = 75 and the 30th gives 1/4 = 25.
    void movingAverage_data() {
        QTest::addColumn<QVector<DailyTrend::Day>>("days");
        QTest::addColumn<int>("width");
        QTest::addColumn<QVector<double>>("expected");
        // With no days there is nothing to average, so the result is empty.
        QTest::newRow("none") << QVector<DailyTrend::Day>{} << 7 << QVector<double>{};
        QTest::newRow("one day") << QVector<DailyTrend::Day>{day("2026-03-01", 3, 4)} << 7
                                 << QVector<double>{75};
        // By questions over the window: (40 + 25) / (50 + 50), not the mean of 80 and 50.
        QTest::newRow("two days") << QVector<DailyTrend::Day>{day("2026-03-01", 40, 50),
                                                              day("2026-03-02", 25, 50)}
                                  << 7 << QVector<double>{80, 65};
        // The 7th is six days after the 1st: inside; the 8th is seven days after: the 1st drops out.
        QTest::newRow("window edge") << QVector<DailyTrend::Day>{day("2026-03-01", 10, 10),
                                                                 day("2026-03-07", 0, 10),
                                                                 day("2026-03-08", 0, 10)}
                                     << 7 << QVector<double>{100, 50, 0};
        // Days without sittings in between add nothing; a long gap starts afresh.
        QTest::newRow("gaps") << QVector<DailyTrend::Day>{day("2026-03-01", 10, 10), day("2026-03-04", 5, 10),
                                                          day("2026-03-30", 1, 4)}
                              << 7 << QVector<double>{100, 75, 25};
        // With width 1 the window holds the day alone, so each value is that day's own rate.
        QTest::newRow("width 1 is the day itself")
            << QVector<DailyTrend::Day>{day("2026-03-01", 10, 10), day("2026-03-02", 0, 10)} << 1
            << QVector<double>{100, 0};
        // Zero questions in the window give 0 rather than a division by zero.
        QTest::newRow("day without questions")
            << QVector<DailyTrend::Day>{day("2026-03-01", 0, 0)} << 7 << QVector<double>{0};
    }
    // The whole vector is compared, so the result must hold exactly one value per input day.
    void movingAverage() {
        QFETCH(QVector<DailyTrend::Day>, days);
        QFETCH(int, width);
        QFETCH(QVector<double>, expected);
        QCOMPARE(DailyTrend::MovingAverage(days, width), expected);
    }

    // The label's first line holds the date and the line name, the second holds the day's rate
    // with two decimals and its counts, then comes one line per sitting of that day, oldest first.
    void dayLabelNamesTheDayAndItsSittings() {
        Sittings::Sitting morning;
        morning.satAt = "2026-03-01 08:00:00";
        morning.subject = "综合法律知识";
        morning.title = "2010综合法律知识真题";
        morning.score = 62.5;
        morning.fullMarks = 100;
        Sittings::Sitting evening = morning;
        evening.satAt = "2026-03-01 20:15:00";
        evening.title = "错题库练习";
        evening.score = 10;
        evening.fullMarks = 10;
        Sittings::Sitting nextDay = morning;
        nextDay.satAt = "2026-03-02 08:00:00";
        nextDay.title = "another";
        // The sittings are passed out of order and include one from the next day, so the label
        // must pick the two on the 1st by date and list the morning before the evening.
        const QString label =
            DailyTrend::DayLabel("单项选择题", day("2026-03-01", 40, 50), {evening, nextDay, morning});
        // Scores print without trailing zeros: 62.5/100 and 10/10.
        QCOMPARE(label.split('\n'),
                 (QStringList{"2026-03-01  单项选择题", "正确率 80.00%（40/50 题）",
                              "2026-03-01 08:00:00 综合法律知识 2010综合法律知识真题 得分 62.5/100",
                              "2026-03-01 20:15:00 综合法律知识 错题库练习 得分 10/10"}));
    }

    // 总正确率 weighs each row the same; 按题数 weighs each question the same.
    void overallRates_data() {
        // Both texts are "0" when there is nothing to divide by and otherwise have two decimals.
        // Rows of 2/2 and 49/98 average 75.00 per row but give 51/100 = 51.00 per question.
        QTest::addColumn<QVector<ExamResultRow>>("rows");
        QTest::addColumn<QString>("average");
        QTest::addColumn<QString>("byQuestions");
        QTest::newRow("none") << QVector<ExamResultRow>{} << "0"
                              << "0";
        QTest::newRow("one small row, one large")
            << QVector<ExamResultRow>{row("2026-03-01 08:00:00", "a", "k", 2, 2),
                                      row("2026-03-01 08:00:00", "a", "k", 98, 49)}
            << "75.00"
            << "51.00";
        // A row with no questions still enters the per-row mean with its 0.00, yet leaves the
        // per-question total at zero.
        QTest::newRow("rows without questions")
            << QVector<ExamResultRow>{row("2026-03-01 08:00:00", "a", "k", 0, 0)} << "0.00"
            << "0";
        // Row rates 50, 75, 25, 100, 50 and 50 average 58.33; 125 right of 230 questions give
        // 54.35.
        QTest::newRow("fixture") << fixture() << "58.33"
                                 << "54.35";
    }
    void overallRates() {
        QFETCH(QVector<ExamResultRow>, rows);
        QFETCH(QString, average);
        QFETCH(QString, byQuestions);
        QCOMPARE(ReviewQueries::AverageAccuracyText(rows), average);
        QCOMPARE(ReviewQueries::QuestionAccuracyText(rows), byQuestions);
    }

    // A right count that does not parse makes QuestionAccuracyText throw std::runtime_error,
    // whereas DailyTrend::Lines leaves such a row out.
    void damagedCountIsAnError() {
        ExamResultRow bad = row("2026-03-01 08:00:00", "a", "k", 10, 5);
        bad.right = "five";
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ReviewQueries::QuestionAccuracyText({bad}));
    }
};

// Runs the slots without a GUI application; the moc include supplies the Q_OBJECT code for a class
// declared in this file.
QTEST_GUILESS_MAIN(TestDailyTrend)
#include "tst_dailytrend.moc"

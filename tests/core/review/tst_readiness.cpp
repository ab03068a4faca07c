// 备考评估 from the answer log: the estimate for known tallies (values worked
// out by hand from the formula in the source's comment), the 50-answer floor,
// the 30-day window's edges, the week-by-week trend, the latest real paper's
// points, the pass-line setting and the sentences a candidate reads.
#include "support/TestBank.h"
#include "support/TestMain.h"

#include "bank/AnswerLog.h"
#include "bank/BankTransaction.h"
#include "review/Readiness.h"

using Readiness::Tallies;
using Readiness::Tally;

Q_DECLARE_METATYPE(Readiness::Tallies)
Q_DECLARE_METATYPE(LogStats::PaperPoints)

namespace {
LogStats::PaperPoints points(double single, double multi, double cases) {
    LogStats::PaperPoints p;
    p.points = {single, multi, cases};
    return p;
}

const QDate kToday(2026, 6, 30);

// n answers of one kind to one question, right ones first, on a day.
QVector<AnswerLog::Entry> answers(const QString& table, int kind, int n, int right, const QDate& day,
                                  int subject = 1) {
    QVector<AnswerLog::Entry> out;
    for (int i = 0; i < n; ++i)
        out.push_back({table, QStringLiteral("1"), subject, kind, QStringLiteral("A"), i < right, 20, 0,
                       day.toString(Qt::ISODate) + QStringLiteral(" 12:00:00")});
    return out;
}

void log(const QVector<AnswerLog::Entry>& entries) {
    BankTransaction t;
    AnswerLog::Append(t, entries, [](const std::optional<AnswerLog::Schedule>&, const AnswerLog::Entry&) {
        return std::nullopt;
    });
    t.Commit();
}
} // namespace

class TestReadiness : public QObject {
    Q_OBJECT
private slots:
    void estimateFromTallies_data() {
        QTest::addColumn<LogStats::PaperPoints>("paper");
        QTest::addColumn<Tallies>("tallies");
        QTest::addColumn<bool>("enough");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        const LogStats::PaperPoints real = points(40, 60, 40);
        QTest::newRow("no answers") << real << Tallies{} << false << 0.0 << 0.0 << 0.0;
        QTest::newRow("49 answers") << real << Tallies{Tally{30, 20}, Tally{19, 10}, Tally{}} << false << 0.0
                                    << 0.0 << 0.0;
        QTest::newRow("no points") << points(0, 0, 0) << Tallies{Tally{100, 80}, Tally{}, Tally{}} << false
                                   << 0.0 << 0.0 << 0.0;
        // 40 × 0.8 + 60 × 0.5 + 40 × 0.7, the case items at the overall 105 / 150.
        QTest::newRow("a kind not answered")
            << real << Tallies{Tally{100, 80}, Tally{50, 25}, Tally{}} << true << 90.0 << 68.7129 << 111.2871;
        QTest::newRow("every kind answered") << real << Tallies{Tally{100, 80}, Tally{50, 25}, Tally{30, 15}}
                                             << true << 82.0 << 72.7140 << 91.2860;
        // All right: the interval still has width below, and stops at full marks.
        QTest::newRow("50 of 50 right") << points(40, 0, 0) << Tallies{Tally{50, 50}, Tally{}, Tally{}}
                                        << true << 40.0 << 38.5668 << 40.0;
        // All wrong: stops at zero.
        QTest::newRow("50 of 50 wrong")
            << points(40, 0, 0) << Tallies{Tally{50, 0}, Tally{}, Tally{}} << true << 0.0 << 0.0 << 1.4332;
    }
    void estimateFromTallies() {
        QFETCH(LogStats::PaperPoints, paper);
        QFETCH(Tallies, tallies);
        QFETCH(bool, enough);
        QFETCH(double, expected);
        QFETCH(double, low);
        QFETCH(double, high);
        const Readiness::Estimate e = Readiness::estimate(paper, tallies);
        QCOMPARE(e.enough, enough);
        QCOMPARE(e.answers, tallies[0].answers + tallies[1].answers + tallies[2].answers);
        QVERIFY2(qAbs(e.expected - expected) < 1e-3, qPrintable(QString::number(e.expected)));
        QVERIFY2(qAbs(e.low - low) < 1e-3, qPrintable(QString::number(e.low)));
        QVERIFY2(qAbs(e.high - high) < 1e-3, qPrintable(QString::number(e.high)));
    }

    void sentences_data() {
        QTest::addColumn<bool>("hasPaper");
        QTest::addColumn<qint64>("answers");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("passLine");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("estimate") << true << qint64(80) << 58.2 << 65.4 << 60.0
                                  << "按近30天的正确率，综合法律知识预计 58–66 分（及格线 60 分）";
        QTest::newRow("one point") << true << qint64(80) << 40.0 << 40.0 << 24.0
                                   << "按近30天的正确率，综合法律知识预计 40 分（及格线 24 分）";
        QTest::newRow("pass line in tenths")
            << true << qint64(80) << 10.0 << 20.5 << 52.5
            << "按近30天的正确率，综合法律知识预计 10–21 分（及格线 52.5 分）";
        QTest::newRow("too few answers")
            << true << qint64(12) << 0.0 << 0.0 << 60.0
            << "综合法律知识：数据不足（近30天作答 12 题，至少作答 50 题后才能估计）（及格线 60 分）";
        QTest::newRow("no real paper")
            << false << qint64(80) << 0.0 << 0.0 << 0.0
            << "综合法律知识：数据不足（题库中还没有本科目的真题试卷，无法按真题的题型和分值估计）";
    }
    void sentences() {
        QFETCH(bool, hasPaper);
        QFETCH(qint64, answers);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, passLine);
        QFETCH(QString, sentence);
        Readiness::Report r;
        r.subject = 1;
        r.hasPaper = hasPaper;
        r.passLine = passLine;
        r.now.answers = answers;
        r.now.enough = answers >= Readiness::kMinAnswers;
        r.now.low = low;
        r.now.high = high;
        QCOMPARE(r.sentence(), sentence);
    }

    // The window is today and the 29 days before; the trend's windows end a week apart.
    void windowAndWeeks() {
        const QVector<LogStats::DayTally> days{{1, kToday, 0, 10, 5},
                                               {1, kToday.addDays(-29), 0, 40, 40},  // the window's first day
                                               {1, kToday.addDays(-30), 0, 1000, 0}, // just outside
                                               {2, kToday, 0, 1000, 0},              // another subject
                                               {1, kToday.addDays(-7 * 11), 1, 60, 30}};
        const Tallies now = Readiness::windowTallies(days, 1, kToday);
        QCOMPARE(now[0].answers, qint64(50));
        QCOMPARE(now[0].right, qint64(45));
        QCOMPARE(now[1].answers, qint64(0));

        const Readiness::Report r = Readiness::build(1, points(50, 0, 0), days, kToday, 0.6);
        QCOMPARE(r.weeks.size(), Readiness::kWeeks);
        QCOMPARE(r.weeks.last().last, kToday);
        QCOMPARE(r.weeks.first().last, kToday.addDays(-7 * 11));
        QVERIFY(r.now.enough);
        QCOMPARE(r.now.expected, 45.0); // 50 points × 45 / 50
        QCOMPARE(r.passLine, 30.0);
        // A week ago: the 40 right on the 29th day before today, and the 1000 wrong a day earlier.
        QCOMPARE(r.weeks[10].estimate.answers, qint64(1040));
        QVERIFY(qAbs(r.weeks[10].estimate.expected - 50.0 * 40 / 1040) < 1e-9);
        // Eleven weeks ago: only multiple-choice answers, and the paper has only single
        // choice, which counts at the overall accuracy.
        QCOMPARE(r.weeks[0].estimate.answers, qint64(60));
        QCOMPARE(r.weeks[0].estimate.expected, 25.0); // single choice at the overall 30 / 60
        QVERIFY(!r.weeks[5].estimate.enough);
    }

    // From the bank: the latest real paper's points (scores as stored, a missing one
    // at its kind's default; a later mock paper and an earlier real one do not
    // count) and the log's answers per subject.
    void fromTheBank() {
        TestBank bank;
        const int older = bank.addPaper(1, QStringLiteral("旧真题"), 1);
        const int latest = bank.addPaper(1, QStringLiteral("新真题"), 1);
        bank.addPaper(1, QStringLiteral("模拟"), 0);
        const QStringList ops{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"),
                              QStringLiteral("丁")};
        bank.addQuestion(QStringLiteral("tb_Single1"), older, QStringLiteral("旧"), ops, QStringLiteral("A"),
                         "5");
        for (int i = 0; i < 4; ++i)
            bank.addQuestion(QStringLiteral("tb_Single1"), latest, QStringLiteral("单"), ops,
                             QStringLiteral("A"), "1");
        bank.addQuestion(QStringLiteral("tb_Multi1"), latest, QStringLiteral("多"), ops, QStringLiteral("AB"),
                         "2");
        const int noScore = bank.addQuestion(QStringLiteral("tb_Multi1"), latest, QStringLiteral("多"), ops,
                                             QStringLiteral("AB"));
        bank.exec(QStringLiteral("update tb_Multi1 set Score = null where id = ?"), {noScore});
        const int topic = bank.addCaseTopic(1, QStringLiteral("案例"));
        bank.addQuestion(QStringLiteral("tb_CaseItem1"), latest, QStringLiteral("案"), ops,
                         QStringLiteral("A"), "1.5", topic);
        const LogStats::PaperPoints p = LogStats::paperPoints(Subject::Law, latest);
        QCOMPARE(p.points[0], 4.0);
        QCOMPARE(p.points[1], 4.0); // 2 + the default 2
        QCOMPARE(p.points[2], 1.5);
        QCOMPARE(p.questions[1], 2);

        // No log yet: every subject reads, none has enough.
        QVector<Readiness::Report> reports = Readiness::Reports(kToday, 0.6);
        QCOMPARE(reports.size(), 4);
        QVERIFY(reports[0].hasPaper && !reports[0].now.enough);
        QVERIFY(!reports[1].hasPaper);

        QVector<AnswerLog::Entry> entries = answers(QStringLiteral("tb_Single1"), 0, 40, 30, kToday);
        entries += answers(QStringLiteral("tb_Multi1"), 1, 20, 5, kToday.addDays(-3));
        entries += answers(QStringLiteral("tb_Single1"), 0, 500, 0, kToday.addDays(-30)); // outside
        entries += answers(QStringLiteral("tb_Single2"), 0, 500, 0, kToday, 2);           // another subject
        log(entries);
        reports = Readiness::Reports(kToday, 0.5);
        const Readiness::Report& law = reports[0];
        QVERIFY(law.now.enough);
        QCOMPARE(law.now.answers, qint64(60));
        // 4 × 30/40 + 4 × 5/20 + 1.5 × 35/60 (case items at the overall accuracy).
        QVERIFY(qAbs(law.now.expected - (3.0 + 1.0 + 0.875)) < 1e-9);
        QCOMPARE(law.full, 9.5);
        QCOMPARE(law.passLine, 4.75);
        QVERIFY(law.now.low < law.now.expected && law.now.expected < law.now.high);
        // The day-by-day tallies behind it, as read from the log.
        QStringList tallies;
        for (const LogStats::DayTally& d : LogStats::dailyTallies(kToday.addDays(-40), kToday))
            tallies << QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(d.subject)
                           .arg(d.day.toString(Qt::ISODate))
                           .arg(d.kind)
                           .arg(d.answers)
                           .arg(d.right);
        tallies.sort();
        QCOMPARE(tallies, (QStringList{"1 2026-05-31 0 500 0", "1 2026-06-27 1 20 5", "1 2026-06-30 0 40 30",
                                       "2 2026-06-30 0 500 0"}));

        // The window ending a week ago holds the 500 wrong answers of a month ago alone.
        QCOMPARE(law.weeks[Readiness::kWeeks - 2].estimate.answers, qint64(500));
        QCOMPARE(law.weeks[Readiness::kWeeks - 2].estimate.expected, 0.0);
    }

    void passShareSetting_data() {
        QTest::addColumn<QString>("config");
        QTest::addColumn<double>("share");
        QTest::newRow("unset") << "" << 0.6;
        QTest::newRow("half") << "[Readiness]\r\nPassShare=0.5\r\n" << 0.5;
        QTest::newRow("all") << "[Readiness]\r\nPassShare=1\r\n" << 1.0;
        QTest::newRow("over one") << "[Readiness]\r\nPassShare=60\r\n" << 0.6;
        QTest::newRow("zero") << "[Readiness]\r\nPassShare=0\r\n" << 0.6;
        QTest::newRow("not a number") << "[Readiness]\r\nPassShare=六成\r\n" << 0.6;
    }
    void passShareSetting() {
        QFETCH(QString, config);
        QFETCH(double, share);
        TestBank bank;
        bank.writeConfig(config);
        QCOMPARE(Readiness::PassShare(), share);
    }
};

LAW_TEST_MAIN(TestReadiness)
#include "tst_readiness.moc"

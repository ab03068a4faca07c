// 作答统计: per question of a paper, times answered, share right, the wrong
// letter chosen most and the average time, from a small log; the list worst
// first; and the one read of the log, which keeps other papers' answers out.
#include "support/TestBank.h"
#include "support/TestMain.h"

#include "bank/AnswerLog.h"
#include "bank/BankTransaction.h"
#include "review/ItemStats.h"

using LogStats::GivenGroup;

// Registers the group vector with the meta-type system so QTest can hold it in a data column.
Q_DECLARE_METATYPE(QVector<LogStats::GivenGroup>)

namespace {
// A sheet question whose id string is its sheet number, so groups built with the same number match
// it.
ItemStats::Question question(int number, const char* table, const char* answer) {
    return {number, QString::fromLatin1(table), QString::number(number), QString::fromLatin1(answer)};
}
// One group stands for identical answers to one question: times counts them and seconds is their
// total time, which is divided by all of the question's answers to get the average.
GivenGroup group(int number, const char* table, const char* given, bool right, qint64 times, qint64 seconds) {
    return {QString::fromLatin1(table),
            QString::number(number),
            QString::fromLatin1(given),
            right,
            times,
            seconds};
}
} // namespace

class TestItemStats : public QObject {
    Q_OBJECT
private slots:
    // In the single row, 3 + 4 + 2 = 9 answers give 3 right, C is the wrong letter given most (4
    // times), and the time is (30 + 80 + 10)/9. In the multiple row D appears in ABD and CD, 4
    // times, ahead of E's 3. In the tie, b counts as B, and B beats D although D came first. CC?
    // counts C once, for its single answer.
    void oneQuestion_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QVector<GivenGroup>>("groups");
        QTest::addColumn<qint64>("answered");
        QTest::addColumn<qint64>("right");
        QTest::addColumn<QString>("misleading");
        QTest::addColumn<qint64>("misleadingTimes");
        QTest::addColumn<double>("seconds");
        QTest::newRow("never answered")
            << "A" << QVector<GivenGroup>{} << qint64(0) << qint64(0) << "" << qint64(0) << 0.0;
        QTest::newRow("single: the letter given most")
            << "A"
            << QVector<GivenGroup>{group(1, "tb_Single1", "A", true, 3, 30),
                                   group(1, "tb_Single1", "C", false, 4, 80),
                                   group(1, "tb_Single1", "B", false, 2, 10)}
            << qint64(9) << qint64(3) << "C" << qint64(4) << 120.0 / 9;
        // Multiple choice: each letter chosen beside the answer; AB and ABD both
        // count D, a letter only left out (A alone) counts nothing.
        QTest::newRow("multiple: the distractor across combinations")
            << "ABC"
            << QVector<GivenGroup>{group(1, "tb_Multi1", "AB", false, 3, 0),
                                   group(1, "tb_Multi1", "ABD", false, 2, 0),
                                   group(1, "tb_Multi1", "CD", false, 2, 0),
                                   group(1, "tb_Multi1", "AE", false, 3, 0),
                                   group(1, "tb_Multi1", "A", false, 5, 0)}
            << qint64(15) << qint64(0) << "D" << qint64(4) << 0.0;
        QTest::newRow("only missed letters")
            << "ABC" << QVector<GivenGroup>{group(1, "tb_Multi1", "AB", false, 3, 9)} << qint64(3)
            << qint64(0) << "" << qint64(0) << 3.0;
        QTest::newRow("a tie keeps the earlier letter")
            << "A"
            << QVector<GivenGroup>{group(1, "tb_Single1", "D", false, 2, 0),
                                   group(1, "tb_Single1", "b", false, 2, 0)}
            << qint64(4) << qint64(0) << "B" << qint64(2) << 0.0;
        QTest::newRow("unanswered and stray characters count no letter")
            << "A"
            << QVector<GivenGroup>{group(1, "tb_Single1", "", false, 2, 0),
                                   group(1, "tb_Single1", "CC?", false, 1, 0)}
            << qint64(3) << qint64(0) << "C" << qint64(1) << 0.0;
        // Only groups matching both the question's table and its id count, leaving 1 right answer
        // of 7 seconds.
        QTest::newRow("another question's answers are not counted")
            << "A"
            << QVector<GivenGroup>{group(2, "tb_Single1", "B", false, 5, 50),
                                   group(1, "tb_Multi1", "B", false, 5, 50),
                                   group(1, "tb_Single1", "A", true, 1, 7)}
            << qint64(1) << qint64(1) << "" << qint64(0) << 7.0;
    }
    void oneQuestion() {
        QFETCH(QString, answer);
        QFETCH(QVector<GivenGroup>, groups);
        QFETCH(qint64, answered);
        QFETCH(qint64, right);
        QFETCH(QString, misleading);
        QFETCH(qint64, misleadingTimes);
        QFETCH(double, seconds);
        // The question's table follows the last group, so each row's intended groups match it;
        // with no groups it is single choice.
        const QString table = groups.isEmpty() || groups.last().table == QLatin1String("tb_Single1")
                                  ? QStringLiteral("tb_Single1")
                                  : QStringLiteral("tb_Multi1");
        const QVector<ItemStats::Item> items =
            ItemStats::collect({{1, table, QStringLiteral("1"), answer}}, groups);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].answered, answered);
        QCOMPARE(items[0].right, right);
        QCOMPARE(items[0].misleading, misleading);
        QCOMPARE(items[0].misleadingTimes, misleadingTimes);
        // A tolerance is used because 120/9 is not exact; the message shows the value obtained.
        QVERIFY2(qAbs(items[0].seconds - seconds) < 1e-9, qPrintable(QString::number(items[0].seconds)));
    }

    // Worst share first, compared exactly (1/3 and 2/6 are equal: the more answered
    // first); never answered ones last, in sheet order.
    void worstFirst() {
        // Questions 2 and 5 get no groups at all.
        const QVector<ItemStats::Question> qs{question(1, "tb_Single1", "A"), question(2, "tb_Single1", "A"),
                                              question(3, "tb_Single1", "A"), question(4, "tb_Single1", "A"),
                                              question(5, "tb_Single1", "A"), question(6, "tb_Single1", "A")};
        const QVector<GivenGroup> groups{
            group(1, "tb_Single1", "A", true, 1, 0), group(1, "tb_Single1", "B", false, 2, 0), // 1/3
            group(3, "tb_Single1", "A", true, 2, 0), group(3, "tb_Single1", "B", false, 4, 0), // 2/6
            group(4, "tb_Single1", "A", true, 9, 0),                                           // 9/9
            group(6, "tb_Single1", "B", false, 1, 0)};                                         // 0/1
        // sortWorstFirst reorders the collected items in place.
        QVector<ItemStats::Item> items = ItemStats::collect(qs, groups);
        ItemStats::sortWorstFirst(items);
        QVector<int> order;
        for (const ItemStats::Item& i : items)
            order << i.question.number;
        // First comes 6 at 0/1, then 3 and 1 tied at one third with 3's six answers first, then 4
        // at 9/9, then the unanswered 2 and 5 in sheet order.
        QCOMPARE(order, (QVector<int>{6, 3, 1, 4, 2, 5}));
    }

    // Through the bank: the paper's questions of every kind, logged answers to
    // them, and answers to another paper's question with the same id.
    void ofPaper() {
        TestBank bank;
        const int paper = bank.addPaper(1, QStringLiteral("卷"));
        const int other = bank.addPaper(1, QStringLiteral("另一卷"));
        const QStringList ops{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"),
                              QStringLiteral("丁")};
        // addQuestion returns the new row's id, which the sheet and the log entries below refer
        // to.
        const int single =
            bank.addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("单"), ops, "A");
        const int multi =
            bank.addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("多"), ops, "AB");
        // A question in the same table but on the other paper; its logged answer must not reach
        // this paper's items.
        const int elsewhere =
            bank.addQuestion(QStringLiteral("tb_Multi1"), other, QStringLiteral("多"), ops, "AB");
        const QVector<ItemStats::Question> qs{{1, QStringLiteral("tb_Single1"), QString::number(single), "A"},
                                              {2, QStringLiteral("tb_Multi1"), QString::number(multi), "AB"}};
        // Read before anything is logged: the first item still comes back, with no answers.
        QVERIFY(ItemStats::ofPaper(Subject::Law, paper, qs)[0].answered == 0); // no log table yet

        // Builds one log entry; only table, id, kind, given letters, right and seconds vary here.
        auto entry = [](const QString& table, int id, int kind, const char* given, bool right, int seconds) {
            return AnswerLog::Entry{table,
                                    QString::number(id),
                                    1,
                                    kind,
                                    QString::fromLatin1(given),
                                    right,
                                    seconds,
                                    0,
                                    QStringLiteral("2026-05-01 10:00:00")};
        };
        {
            BankTransaction t;
            AnswerLog::Append(t,
                              {entry(QStringLiteral("tb_Single1"), single, 0, "A", true, 10),
                               entry(QStringLiteral("tb_Single1"), single, 0, "C", false, 20),
                               entry(QStringLiteral("tb_Multi1"), multi, 1, "ABD", false, 30),
                               entry(QStringLiteral("tb_Multi1"), multi, 1, "BD", false, 50),
                               entry(QStringLiteral("tb_Multi1"), multi, 1, "AB", true, 40),
                               entry(QStringLiteral("tb_Multi1"), elsewhere, 1, "C", false, 99)},
                              [](const std::optional<AnswerLog::Schedule>&, const AnswerLog::Entry&) {
                                  return std::nullopt;
                              });
            // The entries are committed before ofPaper reads the log again.
            t.Commit();
        }
        // For multiple choice, ABD, BD and AB give 1 right of 3, D chosen beside the answer twice,
        // and (30 + 50 + 40)/3 = 40 s. For single choice, 1 of 2 is right, C is the wrong letter,
        // and (10 + 20)/2 = 15 s. Counting the other paper's C would make a fourth answer.
        const QVector<ItemStats::Item> items = ItemStats::ofPaper(Subject::Law, paper, qs);
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].question.number, 2); // 1/3 before 1/2
        QCOMPARE(items[0].answered, qint64(3));
        QCOMPARE(items[0].right, qint64(1));
        QCOMPARE(items[0].misleading, QStringLiteral("D"));
        QCOMPARE(items[0].misleadingTimes, qint64(2));
        QCOMPARE(items[0].seconds, 40.0);
        QCOMPARE(items[1].answered, qint64(2));
        QCOMPARE(items[1].misleading, QStringLiteral("C"));
        QCOMPARE(items[1].seconds, 15.0);
    }
};

LAW_TEST_MAIN(TestItemStats)
#include "tst_itemstats.moc"

#include "review/MemoryModel.h"

#include <QTest>

using namespace MemoryModel;

Q_DECLARE_METATYPE(QVector<int>)

class TestMemoryModel : public QObject {
    Q_OBJECT

    // Intervals of one card answered with grades, each answer on the day the
    // previous one scheduled (the same day for an interval of 0).
    static QVector<int> intervals(const Parameters& p, const QVector<int>& grades) {
        QVector<int> out;
        State s;
        int elapsed = 0;
        for (int g : grades) {
            s = Review(s, Grade(g), elapsed, p);
            out << s.interval;
            elapsed = s.interval;
        }
        return out;
    }

private slots:
    // The reference run of the model's published implementation (py-fsrs,
    // FSRS-4.5): thirteen answers, six right, two lapses, five right.
    void referenceIntervals_data() {
        QTest::addColumn<QVector<double>>("w");
        QTest::addColumn<QVector<int>>("grades");
        QTest::addColumn<QVector<int>>("expected");
        const QVector<int> grades{3, 3, 3, 3, 3, 3, 1, 1, 3, 3, 3, 3, 3};
        QTest::newRow("published test parameters")
            << QVector<double>{1.14,   1.01,   5.44,   14.67,  5.3024, 1.5662, 1.2503, 0.0028, 1.5489,
                               0.1763, 0.9953, 2.7473, 0.0179, 0.3105, 0.3976, 0.0,    2.0902}
            << grades << QVector<int>{0, 5, 16, 43, 106, 236, 0, 0, 12, 25, 47, 85, 147};
    }
    void referenceIntervals() {
        QFETCH(QVector<double>, w);
        QFETCH(QVector<int>, grades);
        QFETCH(QVector<int>, expected);
        Parameters p;
        std::copy(w.cbegin(), w.cend(), p.w.begin());
        QCOMPARE(intervals(p, grades), expected);
    }

    // What the parameters mean, whatever their values: recall is at the target
    // after one stability, and the interval at 90 % is the stability itself.
    void definitions() {
        QCOMPARE(Retrievability(0, 7.5), 1.0);
        QVERIFY(qAbs(Retrievability(7.5, 7.5) - 0.9) < 1e-12);
        QVERIFY(Retrievability(30, 7.5) < Retrievability(8, 7.5));
        QCOMPARE(NextInterval(12.4), 12);
        QCOMPARE(NextInterval(0.2), 1); // never the same day once reviewed
        Parameters lower;
        lower.retention = 0.8;
        QVERIFY(NextInterval(12.4, lower) > 12); // a lower target waits longer
        lower.maximumInterval = 30;
        QCOMPARE(NextInterval(1000, lower), 30);
    }

    // A right answer lengthens the interval, a wrong one starts over the same
    // day with a lower stability; difficulty stays within 1 … 10 however often
    // the answer is wrong.
    void rightLengthensWrongShortens() {
        State s = Review(State(), Grade::Good, 0);
        s = Review(s, Grade::Good, 0);
        QCOMPARE(s.stage, Stage::Review);
        const State right = Review(s, Grade::Good, s.interval);
        const State wrong = Review(s, Grade::Again, s.interval);
        QVERIFY(right.interval > s.interval);
        QVERIFY(right.stability > s.stability);
        QCOMPARE(wrong.interval, 0);
        QCOMPARE(wrong.stage, Stage::Relearning);
        QVERIFY(wrong.stability < s.stability);
        QVERIFY(wrong.difficulty > s.difficulty);

        State lapses = s;
        for (int i = 0; i < 50; ++i) {
            lapses = Review(lapses, Grade::Again, 1);
            lapses = Review(lapses, Grade::Good, 0);
        }
        QVERIFY(lapses.difficulty <= 10.0);
        QVERIFY(lapses.difficulty >= 1.0);
        QVERIFY(lapses.interval >= 1);
    }
};

QTEST_GUILESS_MAIN(TestMemoryModel)
#include "tst_memorymodel.moc"

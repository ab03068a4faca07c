// Random mock papers drawn from a real bank: the default composition, counts per
// kind, whole cases, hidden papers left out, too few questions, the preference
// for missed or never-missed questions, and the same paper for the same seed.
#include "support/TestBank.h"
#include "support/TestMain.h"

#include "practice/RandomPaper.h"

#include <QSet>

using RandomPaper::Counts;
using RandomPaper::Preference;

// Registers Counts with Qt's meta-type system so that addColumn and QFETCH can carry it as a
// column in the data-driven rows below.
Q_DECLARE_METATYPE(RandomPaper::Counts)

namespace {
// A shared option list for every question these tests create; only the answer "A" is ever
// compared.
const QStringList kOps{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")};

// Subject 1: a visible paper with 5 singles, 4 multiples and three cases of 3, 2
// and 2 items; a hidden paper with more of everything, whose ids are recorded.
struct Fixture {
    // Each test that builds a Fixture gets its own bank, so rows never see one another's
    // questions.
    TestBank bank;
    // Keys are the table name followed directly by the numeric id, the same shape keys() builds,
    // so draw() can check each drawn question against this set.
    QSet<QString> hidden;
    // Holds entries for the cases of both papers; draw() compares each drawn case's item count
    // with its entry here.
    QHash<QString, int> caseSize; // TopicID → items

    // The visible paper holds 5 singles, 4 multiples and 3+2+2 = 7 case items, which is the
    // Counts{5, 4, 7} that draw() expects as available.
    Fixture() {
        const int shown = bank.addPaper(1, QStringLiteral("可见"), 1, 1);
        // The only difference from the paper above is the final argument, 0 here and 1 there; this
        // is the paper whose ids go into hidden.
        const int off = bank.addPaper(1, QStringLiteral("隐藏"), 1, 0);
        for (int p : {shown, off}) {
            // The hidden paper gets 3 extra singles and multiples (8 and 7), so a draw that leaked
            // its questions could go past the visible totals.
            const int more = p == off ? 3 : 0;
            auto add = [&](const QString& table, int topic) {
                const int id = bank.addQuestion(table, p, QStringLiteral("题"), kOps, QStringLiteral("A"),
                                                QStringLiteral("1"), topic);
                // Only the hidden paper's ids are kept, because draw() needs only the set that
                // must never be drawn.
                if (p == off)
                    hidden << table + QString::number(id);
            };
            for (int i = 0; i < 5 + more; ++i)
                add(QStringLiteral("tb_Single1"), 0);
            for (int i = 0; i < 4 + more; ++i)
                add(QStringLiteral("tb_Multi1"), 0);
            // Each case gets its own topic, and all of its items carry that topic id, so a test
            // can tell whether a case was drawn whole.
            for (int size : {3, 2, 2}) {
                const int topic = bank.addCaseTopic(1, QStringLiteral("案例"));
                caseSize.insert(QString::number(topic), size);
                for (int i = 0; i < size; ++i)
                    add(QStringLiteral("tb_CaseItem1"), topic);
            }
        }
    }
};

// Keys come out in sheet order, so two papers compare equal only when they hold the same questions
// in the same order.
QStringList keys(const Paper& p) {
    QStringList k;
    for (const PaperQuestion& q : p.questions)
        k << q.table + q.id;
    return k;
}
} // namespace

class TestRandomPaper : public QObject {
    Q_OBJECT
private slots:
    void defaultCounts_data() {
        QTest::addColumn<QStringList>("papers"); // "isReal singles multis cases", in id order
        QTest::addColumn<Counts>("expected");
        // With no real paper in subject 1, the fallback composition of 40 singles, 30 multiples
        // and 20 case items is expected.
        QTest::newRow("no paper") << QStringList{} << Counts{40, 30, 20};
        QTest::newRow("no real paper") << QStringList{"0 2 2 2"} << Counts{40, 30, 20};
        QTest::newRow("one real paper") << QStringList{"1 3 2 4"} << Counts{3, 2, 4};
        // Papers are added in list order, so the second real paper, with its 5/0/1, is the latest;
        // the third comes later but its flag is 0, so it is ignored.
        QTest::newRow("latest real paper wins") << QStringList{"1 3 2 4", "1 5 0 1", "0 9 9 9"} << Counts{5, 0, 1};
        // When the latest real paper is empty, the expected result is the 40/30/20 fallback, not
        // the earlier paper's counts.
        QTest::newRow("latest real paper is empty") << QStringList{"1 3 2 4", "1 0 0 0"} << Counts{40, 30, 20};
    }
    void defaultCounts() {
        QFETCH(QStringList, papers);
        QFETCH(Counts, expected);
        TestBank bank;
        // Another subject's real paper must not count.
        bank.addQuestion(QStringLiteral("tb_Single2"), bank.addPaper(2, QStringLiteral("别科"), 1), QStringLiteral("题"),
                         kOps, QStringLiteral("A"));
        for (const QString& spec : papers) {
            const QStringList f = spec.split(QLatin1Char(' '));
            // The spec is added to the title so every paper differs; f[0] is the flag that makes a
            // paper real.
            const int p = bank.addPaper(1, QStringLiteral("卷") + spec, f[0].toInt());
            const char* tables[] = {"tb_Single1", "tb_Multi1", "tb_CaseItem1"};
            // f[1] to f[3] are the counts of singles, multiples and case items, matched to the
            // table names in the same order.
            for (int k = 0; k < 3; ++k)
                for (int i = 0; i < f[k + 1].toInt(); ++i)
                    bank.addQuestion(QLatin1String(tables[k]), p, QStringLiteral("题"), kOps, QStringLiteral("A"));
        }
        QCOMPARE(RandomPaper::DefaultCounts(1), expected);
    }

    void draw_data() {
        QTest::addColumn<Counts>("wanted");
        QTest::addColumn<Counts>("drawn");
        QTest::newRow("fewer than there are") << Counts{2, 1, 2} << Counts{2, 1, 2};
        QTest::newRow("exactly all") << Counts{5, 4, 7} << Counts{5, 4, 7};
        // Requests beyond the bank are capped at what the visible paper holds: 5, 4 and 7.
        QTest::newRow("more than there are") << Counts{9, 8, 30} << Counts{5, 4, 7};
        // The only cases have 3 or 2 items, so a request for one case item gets none rather than
        // part of a case.
        QTest::newRow("no case fits one item") << Counts{1, 0, 1} << Counts{1, 0, 0};
        // Two items can only be met by skipping the 3-item case and taking a 2-item case whole.
        QTest::newRow("a case of 3 skipped for one of 2") << Counts{0, 0, 2} << Counts{0, 0, 2};
        QTest::newRow("nothing asked") << Counts{0, 0, 0} << Counts{0, 0, 0};
    }
    void draw() {
        QFETCH(Counts, wanted);
        QFETCH(Counts, drawn);
        Fixture f;
        // Several seeds are tried so that the checks hold whichever questions the random draw
        // picks.
        for (quint32 seed : {1u, 7u, 12345u}) {
            const RandomPaper::Result r = RandomPaper::Draw(1, wanted, Preference::NeverWrong, seed);
            // Available counts only the visible paper, whatever was asked.
            QCOMPARE(r.available, (Counts{5, 4, 7}));
            QCOMPARE(r.drawn, drawn);
            QCOMPARE(r.paper.subject, 1);
            QCOMPARE(r.paper.selector, PaperSelector::Normal);
            QCOMPARE(r.paper.title, QStringLiteral("随机组卷"));
            QCOMPARE(r.paper.countOf(QuestionKind::Single), drawn.single);
            QCOMPARE(r.paper.countOf(QuestionKind::Multi), drawn.multi);
            QCOMPARE(r.paper.countOf(QuestionKind::Case), drawn.cases);
            const QStringList k = keys(r.paper);
            QCOMPARE(QSet<QString>(k.begin(), k.end()).size(), k.size()); // no question twice
            int lastKind = 0;
            QHash<QString, int> items; // per case: items drawn, and they stand together
            QString previousTopic;
            for (const PaperQuestion& q : r.paper.questions) {
                QVERIFY2(!f.hidden.contains(q.table + q.id), qPrintable(q.table + q.id));
                QVERIFY(int(q.kind()) >= lastKind); // sheet order: singles, multiples, cases
                lastKind = int(q.kind());
                QCOMPARE(q.answer, QStringLiteral("A"));
                if (q.kind() == QuestionKind::Case) {
                    // A topic may repeat only on consecutive rows; meeting again a topic already
                    // counted means its items were split apart.
                    if (q.topicId != previousTopic)
                        QVERIFY2(!items.contains(q.topicId), "a case's items are split");
                    ++items[q.topicId];
                    previousTopic = q.topicId;
                }
            }
            // Each drawn case must bring all of its items, matching the size recorded in the
            // fixture.
            for (auto it = items.cbegin(); it != items.cend(); ++it)
                QCOMPARE(it.value(), f.caseSize.value(it.key()));
            // The shortage text is empty exactly when every kind got all that was asked.
            QCOMPARE(RandomPaper::ShortageText(wanted, r).isEmpty(), drawn == wanted);
        }
    }

    void shortageSaysWhatThereIs() {
        Fixture f;
        // Singles (5 available) and case items (7) fall short, while the 4 multiples meet the
        // request exactly.
        const Counts wanted{9, 4, 30};
        const QString text = RandomPaper::ShortageText(wanted, RandomPaper::Draw(1, wanted, Preference::NeverWrong, 3));
        QVERIFY(text.contains(QStringLiteral("单项选择题：要求 9 题，现有 5 题，抽取 5 题")));
        QVERIFY(text.contains(QStringLiteral("案例分析题：要求 30 题，现有 7 题，抽取 7 题")));
    }

    void sameSeedSamePaper() {
        TestBank bank;
        const int p = bank.addPaper(1, QStringLiteral("卷"));
        // 60 candidates for 10 places leave room for different seeds to give different papers.
        for (int i = 0; i < 60; ++i)
            bank.addQuestion(QStringLiteral("tb_Single1"), p, QStringLiteral("题"), kOps, QStringLiteral("A"));
        const Counts wanted{10, 0, 0};
        const QStringList first = keys(RandomPaper::Draw(1, wanted, Preference::NeverWrong, 42).paper);
        QCOMPARE(keys(RandomPaper::Draw(1, wanted, Preference::NeverWrong, 42).paper), first);
        // A different seed is expected to give a different ordered list.
        QVERIFY(keys(RandomPaper::Draw(1, wanted, Preference::NeverWrong, 43).paper) != first);
        // Not simply the first ten by id.
        QStringList lowest;
        // These keys assume the fresh bank numbers the 60 questions from 1; the seeded draw must
        // not equal the first ten in id order.
        for (int i = 1; i <= 10; ++i)
            lowest << QStringLiteral("tb_Single1%1").arg(i);
        QVERIFY(first != lowest);
    }

    void preference_data() {
        QTest::addColumn<int>("preference");
        QTest::addColumn<QString>("marks");    // per single: w = in the wrong bank, t = missed before, . = clean
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected"); // the marks drawn, sorted
        // Two questions carry w, so WrongFirst with a count of 2 must take exactly those; the t
        // question is not in the wrong bank.
        QTest::newRow("wrong bank first") << int(Preference::WrongFirst) << "..w.t.w..." << 2 << "ww";
        // Only two are in the wrong bank, so the third place goes to one of the rest, here a clean
        // question.
        QTest::newRow("wrong bank, then the rest") << int(Preference::WrongFirst) << "..w...w..." << 3 << ".ww";
        // The three clean questions exactly fill the request, so neither w nor t may appear.
        QTest::newRow("never missed first") << int(Preference::NeverWrong) << "wtw.t.w." << 3 << "...";
        // Only three clean questions exist, so the fourth place goes to a missed one; with no w
        // present it must be a t.
        QTest::newRow("never missed, then missed ones") << int(Preference::NeverWrong) << "tt.t.t." << 4 << "...t";
    }
    void preference() {
        QFETCH(int, preference);
        QFETCH(QString, marks);
        QFETCH(int, count);
        QFETCH(QString, expected);
        TestBank bank;
        const int p = bank.addPaper(1, QStringLiteral("卷"));
        QHash<QString, QChar> markOf;
        for (QChar m : marks) {
            const int id =
                bank.addQuestion(QStringLiteral("tb_Single1"), p, QStringLiteral("题"), kOps, QStringLiteral("A"));
            // Ids map back to their marks so a drawn paper can be read as a string of marks.
            markOf.insert(QString::number(id), m);
            // w sets both the wrong-bank flag and WrongTimes 2; t below sets only WrongTimes 1, so
            // it was missed but is not in the wrong bank.
            if (m == QLatin1Char('w'))
                bank.exec(QStringLiteral("update tb_Single1 set isWrong = 1, WrongTimes = 2 where id = %1").arg(id));
            if (m == QLatin1Char('t'))
                bank.exec(QStringLiteral("update tb_Single1 set WrongTimes = 1 where id = %1").arg(id));
        }
        for (quint32 seed : {1u, 2u, 3u, 4u}) {
            const Paper paper = RandomPaper::Draw(1, {count, 0, 0}, Preference(preference), seed).paper;
            QString got;
            for (const PaperQuestion& q : paper.questions)
                got += markOf.value(q.id);
            // Sorting makes the comparison ignore the order of the draw.
            std::sort(got.begin(), got.end());
            QCOMPARE(got, expected);
        }
    }

    void wrongCaseDrawnWholeFirst() {
        TestBank bank;
        const int p = bank.addPaper(1, QStringLiteral("卷"));
        QString wrongTopic;
        // Four cases of 2 items each; only the second item of the third case is marked wrong.
        for (int c = 0; c < 4; ++c) {
            const int topic = bank.addCaseTopic(1, QStringLiteral("案例"));
            for (int i = 0; i < 2; ++i) {
                const int id = bank.addQuestion(QStringLiteral("tb_CaseItem1"), p, QStringLiteral("题"), kOps,
                                                QStringLiteral("A"), QStringLiteral("2"), topic);
                if (c == 2 && i == 1) {
                    bank.exec(QStringLiteral("update tb_CaseItem1 set isWrong = 1 where id = %1").arg(id));
                    wrongTopic = QString::number(topic);
                }
            }
        }
        for (quint32 seed : {5u, 6u, 7u}) {
            // Two case items are asked for, so WrongFirst must take the case holding the wrong
            // item whole, both items, before any other case.
            const Paper paper = RandomPaper::Draw(1, {0, 0, 2}, Preference::WrongFirst, seed).paper;
            QCOMPARE(paper.count(), 2);
            QCOMPARE(paper.questions[0].topicId, wrongTopic);
            QCOMPARE(paper.questions[1].topicId, wrongTopic);
        }
    }
};

LAW_TEST_MAIN(TestRandomPaper)
#include "tst_randompaper.moc"

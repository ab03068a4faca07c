// The wrong bank as a list: the same questions a practice of it loads, and the
// most missed first within each kind.
#include "support/TestBank.h"
#include "support/TestMain.h"

#include "practice/WrongBank.h"

namespace {
// Two options are enough, since only answers, scores and topic ids are compared.
const QStringList kOps{QStringLiteral("甲"), QStringLiteral("乙")};

// The '#' separator keeps table and id apart in the comparison output.
QStringList keys(const QVector<PaperQuestion>& qs) {
    QStringList k;
    for (const PaperQuestion& q : qs)
        k << q.table + QLatin1Char('#') + q.id;
    return k;
}
} // namespace

class TestWrongBankList : public QObject {
    Q_OBJECT
private slots:
    void listIsWhatPracticeLoads() {
        TestBank bank;
        const int p = bank.addPaper(1, QStringLiteral("甲卷"));
        const int gone = bank.addPaper(1, QStringLiteral("将删除"));
        const int other = bank.addPaper(2, QStringLiteral("别科"));
        // Adds one question, sets its wrong-bank flag and miss count, and returns its id; the text
        // passed as topic is what Item::topic later shows.
        auto add = [&](const QString& table, int paper, const QString& topic, int wrong, int times) {
            const int id = bank.addQuestion(table, paper, topic, kOps, QStringLiteral("A"));
            bank.exec(QStringLiteral("update %1 set isWrong = %2, WrongTimes = %3 where id = %4")
                          .arg(table).arg(wrong).arg(times).arg(id));
            return id;
        };
        add(QStringLiteral("tb_CaseItem1"), p, QStringLiteral("案例题"), 1, 1);
        add(QStringLiteral("tb_Multi1"), p, QStringLiteral("多选题"), 1, 4);
        add(QStringLiteral("tb_Single1"), p, QStringLiteral("单选甲"), 1, 2);
        // Not in the wrong bank, despite 3 misses, so it must not be listed.
        add(QStringLiteral("tb_Single1"), p, QStringLiteral("答对了"), 0, 3);
        // Its paper is deleted below, and the expected list leaves it out.
        add(QStringLiteral("tb_Single1"), gone, QStringLiteral("试卷已删"), 1, 9);
        // Belongs to subject 2, so List(1) must skip it even with 9 misses.
        add(QStringLiteral("tb_Single2"), other, QStringLiteral("别科错题"), 1, 9);
        add(QStringLiteral("tb_Single1"), p, QStringLiteral("单选乙"), 1, 5);
        bank.exec(QStringLiteral("delete from tb_Paper1 where id = %1").arg(gone));

        const QVector<WrongBank::Item> items = WrongBank::List(1);
        QStringList seen;
        for (const WrongBank::Item& it : items)
            seen << QStringLiteral("%1 %2 %3").arg(it.topic).arg(it.wrongTimes).arg(it.paper);
        // Order follows kind, then insertion, not miss count: the 2-miss single comes before the
        // 5-miss one.
        QCOMPARE(seen, (QStringList{"单选甲 2 甲卷", "单选乙 5 甲卷", "多选题 4 甲卷", "案例题 1 甲卷"}));

        const Paper practice = Paper::Load(1, PaperSelector::WrongBank, QStringLiteral("无"));
        QVector<PaperQuestion> listed;
        for (const WrongBank::Item& it : items)
            listed << it.question;
        // The list and the wrong-bank practice must hold the same questions in the same order.
        QCOMPARE(keys(listed), keys(practice.questions));
        // Beyond identity, answer, score and topic id must match position for position.
        for (int i = 0; i < listed.size(); ++i) {
            QCOMPARE(listed[i].answer, practice.questions[i].answer);
            QCOMPARE(listed[i].score, practice.questions[i].score);
            QCOMPARE(listed[i].topicId, practice.questions[i].topicId);
        }

        // With true, each kind is ordered by miss count while kinds keep the single, multiple,
        // case order.
        const Paper byTimes = WrongBank::Load(1, true);
        QStringList order;
        for (const PaperQuestion& q : byTimes.questions)
            order << q.table;
        QCOMPARE(order, (QStringList{"tb_Single1", "tb_Single1", "tb_Multi1", "tb_CaseItem1"}));
        // The 5-miss single sits second in practice order and moves to first place here.
        QCOMPARE(byTimes.questions[0].id, practice.questions[1].id); // 单选乙, missed 5 times
        QCOMPARE(byTimes.selector, PaperSelector::WrongBank);
        // With false, the order stays that of the practice paper.
        QCOMPARE(keys(WrongBank::Load(1, false).questions), keys(practice.questions));
    }

    void sortByWrongTimes_data() {
        QTest::addColumn<QString>("sheet");    // "kind times" per question, in the described order
        QTest::addColumn<QString>("expected"); // the positions (1-based) after sorting
        // Three misses (position 2) come first, then two (position 3), then one (position 1).
        QTest::newRow("within a kind") << "S1 S3 S2" << "2 3 1";
        // The multiple and the case stay behind the singles whatever their counts, and the two
        // singles sort 2 before 1, giving 4 first.
        QTest::newRow("kinds stay in order") << "S1 M9 C5 S2" << "4 1 2 3";
        // The three ties at 2 keep their sheet order around the single 3.
        QTest::newRow("ties keep their order") << "S2 S2 S3 S2" << "3 1 2 4";
        // The ? question has no Item; it is expected after the one-miss question but ahead of the
        // zero-miss one that follows it in the sheet.
        QTest::newRow("unknown counts last") << "M? M1 M0" << "2 1 3";
        QTest::newRow("empty") << "" << "";
    }
    void sortByWrongTimes() {
        QFETCH(QString, sheet);
        QFETCH(QString, expected);
        Paper p;
        QVector<WrongBank::Item> items;
        int id = 0;
        // SkipEmptyParts makes the empty sheet produce no questions at all.
        for (const QString& spec : sheet.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            WrongBank::Item it;
            const QChar k = spec.at(0);
            it.question.table = k == QLatin1Char('S') ? QStringLiteral("tb_Single1")
                                : k == QLatin1Char('M') ? QStringLiteral("tb_Multi1") : QStringLiteral("tb_CaseItem1");
            // Ids are the 1-based sheet positions, so the sorted ids read directly as the expected
            // positions.
            it.question.id = QString::number(++id);
            p.questions << it.question;
            // A ? question goes into the paper but not into items, so the sort has no miss count
            // for it.
            if (spec.mid(1) != QLatin1String("?")) {
                it.wrongTimes = spec.mid(1).toInt();
                items << it;
            }
        }
        // The paper is reordered in place; only its question order is read back.
        WrongBank::SortByWrongTimes(p, items);
        QStringList got;
        for (const PaperQuestion& q : p.questions)
            got << q.id;
        QCOMPARE(got.join(QLatin1Char(' ')), expected);
    }

    void firstWords_data() {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short") << "甲乙" << "甲乙";
        // Runs of spaces, CR, LF and tabs fold to one space and the ends are trimmed.
        QTest::newRow("blank lines folded") << "  甲\r\n\t乙  " << "甲 乙";
        // 31 characters are cut to 30 followed by an ellipsis.
        QTest::newRow("cut") << QString(31, QChar(u'字')) << QString(30, QChar(u'字')) + "…";
        // Exactly 30 characters pass unchanged, with no ellipsis.
        QTest::newRow("exactly the length") << QString(30, QChar(u'字')) << QString(30, QChar(u'字'));
    }
    void firstWords() {
        QFETCH(QString, topic);
        QFETCH(QString, expected);
        QCOMPARE(WrongBank::FirstWords(topic), expected);
    }
};

LAW_TEST_MAIN(TestWrongBankList)
#include "tst_wrongbanklist.moc"

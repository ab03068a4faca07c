// A sitting whose questions the author deleted: which are gone, and the sitting
// without them.
#include "support/TestBank.h"
#include "support/TestMain.h"

#include "practice/BankPresence.h"

namespace {
// Five single choice questions with ids 1..5, each answered by its own letter.
Attempt sittingOfFive() {
    Paper p;
    p.subject = 1;
    p.title = QStringLiteral("试卷");
    for (int id = 1; id <= 5; ++id)
        p.questions << PaperQuestion{QString::number(id), QStringLiteral("A"), QStringLiteral("1"),
                                     QStringLiteral("tb_Single1"), QString()};
    Attempt a(p, QStringLiteral("综合法律知识"));
    QVector<GivenAnswer> answers;
    for (int i = 0; i < 5; ++i)
        answers << GivenAnswer{QString(QLatin1Char(char('A' + i))), i == 0 ? QStringLiteral("1") : QStringLiteral("0")};
    // The 1234 passed here is the value that withoutQuestions later expects to find unchanged in
    // remainingSeconds.
    a.Restore(answers, 0, 1234, false);
    return a;
}

// Joins the question ids in sitting order with commas; for example, removing index 2 from the five
// gives "1,2,4,5".
QString idsOf(const Attempt& a) {
    QStringList ids;
    for (int i = 0; i < a.count(); ++i)
        ids << a.question(i).id;
    return ids.join(QLatin1Char(','));
}
} // namespace

class TestBankPresence : public QObject {
    Q_OBJECT
private slots:
    void withoutQuestions_data() {
        // SelectNumber takes a 1-based number, so the test passes shown + 1.
        QTest::addColumn<int>("shown"); // 0-based
        QTest::addColumn<QVector<int>>("gone");
        QTest::addColumn<QString>("ids");
        QTest::addColumn<int>("shownAfter");
        // Shown index 2 is id 3; dropping index 0 shifts id 3 down to index 1.
        QTest::newRow("shown kept, one before it gone") << 2 << QVector<int>{0} << "2,3,4,5" << 1;
        // The removed question's slot is taken by the next one, id 4, which stays at index 2.
        QTest::newRow("shown gone: the next one") << 2 << QVector<int>{2} << "1,2,4,5" << 2;
        QTest::newRow("shown and the next gone") << 2 << QVector<int>{2, 3} << "1,2,5" << 2;
        // Nothing follows the last question, so the shown index falls back to 3.
        QTest::newRow("last shown and gone: the one before") << 4 << QVector<int>{4} << "1,2,3,4" << 3;
        // With both index 3 and index 4 gone, the shown index falls back to index 2, which is id
        // 3.
        QTest::newRow("all after the shown gone") << 3 << QVector<int>{3, 4} << "1,2,3" << 2;
        QTest::newRow("nothing gone") << 1 << QVector<int>{} << "1,2,3,4,5" << 1;
    }
    void withoutQuestions() {
        QFETCH(int, shown);
        QFETCH(QVector<int>, gone);
        QFETCH(QString, ids);
        QFETCH(int, shownAfter);
        Attempt before = sittingOfFive();
        before.SelectNumber(shown + 1);
        // The gone list holds 0-based indexes into the sitting.
        const Attempt after = BankPresence::withoutQuestions(before, gone);
        QCOMPARE(idsOf(after), ids);
        QCOMPARE(after.shown(), shownAfter);
        QCOMPARE(after.remainingSeconds(), 1234);
        QCOMPARE(after.paper().title, QStringLiteral("试卷"));
        // Each question keeps its own answer.
        for (int i = 0; i < after.count(); ++i)
            QCOMPARE(after.answer(i).given, QString(QLatin1Char(char('A' + after.question(i).id.toInt() - 1))));
    }

    void examModeKept() {
        Attempt a = sittingOfFive();
        // The test expects the state set by MarkSubmitted to survive the removal, checked through
        // examMode.
        a.MarkSubmitted();
        const Attempt after = BankPresence::withoutQuestions(a, {0});
        QVERIFY(after.examMode());
        QCOMPARE(after.count(), 4);
    }

    void missingQuestionsAreThoseWithoutRows() {
        TestBank bank;
        const int paper = bank.addPaper(1, QStringLiteral("P"));
        const QStringList opts{QStringLiteral("a"), QStringLiteral("b")};
        bank.addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("s1"), opts, "A");
        const int m1 = bank.addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("m1"), opts, "AB");
        const int s2 = bank.addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("s2"), opts, "B");
        Paper p = Paper::Load(1, PaperSelector::Normal, QStringLiteral("P"));
        QCOMPARE(p.count(), 3);
        QCOMPARE(BankPresence::missingQuestions(p), QVector<int>{});
        // The paper p loaded above still lists all three questions, so missingQuestions must check
        // the bank again. Sheet indexes are 0 for s1, 1 for s2 and 2 for m1, so deleting s2 and m1
        // yields {1, 2}.
        bank.exec(QStringLiteral("delete from tb_Single1 where id = %1").arg(s2));
        bank.exec(QStringLiteral("delete from tb_Multi1 where id = %1").arg(m1));
        // Sheet order: single choice first, by id, then multiple choice.
        QCOMPARE(BankPresence::missingQuestions(p), (QVector<int>{1, 2}));
        // A reference that is not a question row counts as gone, never reaches a statement.
        p.questions[0].table = QStringLiteral("tb_Single1; drop table tb_Paper1");
        QCOMPARE(BankPresence::missingQuestions(p), (QVector<int>{0, 1, 2}));
        // The paper table still has its single row, so the text placed in the table name was not
        // run.
        QCOMPARE(bank.number(QStringLiteral("select count(*) from tb_Paper1")), 1);
    }
};

LAW_TEST_MAIN(TestBankPresence)
#include "tst_bankpresence.moc"

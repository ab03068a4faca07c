// The words of the bank: subjects and kinds with their names, numbers and tables.
#include "support/TestMain.h"

#include "bank/Vocabulary.h"

// Checks Vocabulary's fixed lookups in both directions. Subject numbers 1 to 4 are matched against
// the Subject list, their names and their paper and case-topic tables. Question kinds are matched
// by index against names, headings, default scores and per-subject question tables. Table names
// are parsed back into kind and subject. Each *_data slot fills rows that QtTest feeds once each
// to the slot of the same name. Numbers out of range, unknown or wrongly cased table names and the
// None kind are expected to give empty strings, None or an empty optional.
class TestVocabulary : public QObject {
    Q_OBJECT
private slots:
    void subjects_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("paperTable");
        QTest::addColumn<QString>("caseTable");
        QTest::newRow("1") << 1 << "综合法律知识"
                           << "tb_Paper1"
                           << "tb_CaseTopic1";
        QTest::newRow("2") << 2 << "经济与民商法律知识"
                           << "tb_Paper2"
                           << "tb_CaseTopic2";
        QTest::newRow("3") << 3 << "企业管理知识"
                           << "tb_Paper3"
                           << "tb_CaseTopic3";
        QTest::newRow("4") << 4 << "企业法律顾问实务"
                           << "tb_Paper4"
                           << "tb_CaseTopic4";
    }
    void subjects() {
        QFETCH(int, number);
        QFETCH(QString, name);
        QFETCH(QString, paperTable);
        QFETCH(QString, caseTable);
        // Subjects are numbered from 1 but the list is indexed from 0, so row "3" reads element 2.
        // The checks then require number() to give 3 back and subjectOf(3) to give the same
        // subject.
        const Subject subject = Vocabulary::subjects().at(number - 1);
        QCOMPARE(Vocabulary::number(subject), number);
        QCOMPARE(Vocabulary::subjectOf(number), std::optional<Subject>(subject));
        QCOMPARE(Vocabulary::subjectName(subject), name);
        QCOMPARE(Vocabulary::subjectName(number), name);
        QCOMPARE(Vocabulary::paperTable(subject), paperTable);
        QCOMPARE(Vocabulary::caseTable(subject), caseTable);
    }

    void noSubject_data() {
        QTest::addColumn<int>("number");
        // 0 and 5 lie just outside the valid range 1 to 4 on each side, and -1 covers a negative
        // number.
        QTest::newRow("0") << 0;
        QTest::newRow("5") << 5;
        QTest::newRow("-1") << -1;
    }
    void noSubject() {
        QFETCH(int, number);
        QVERIFY(!Vocabulary::subjectOf(number));
        QCOMPARE(Vocabulary::subjectName(number), QString());
    }

    void kinds_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("table3");
        QTest::newRow("single") << 0 << "单项选择题"
                                << "【单项选择题】"
                                << "1"
                                << "tb_Single3";
        QTest::newRow("multi") << 1 << "多项选择题"
                               << "【多项选择题】"
                               << "2"
                               << "tb_Multi3";
        QTest::newRow("case") << 2 << "案例分析题"
                              << "【案例分析题】"
                              << "2"
                              << "tb_CaseItem3";
    }
    void kinds() {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, heading);
        QFETCH(QString, score);
        QFETCH(QString, table3);
        // kindAt and kinds() must agree, and the enum's integer value must equal its index: Single
        // 0, Multi 1, Case 2.
        const QuestionKind kind = Vocabulary::kindAt(index);
        QCOMPARE(Vocabulary::kinds().at(index), kind);
        QCOMPARE(int(kind), index);
        QCOMPARE(Vocabulary::kindName(kind), name);
        QCOMPARE(Vocabulary::kindHeading(kind), heading);
        QCOMPARE(Vocabulary::defaultScore(kind), score);
        // Subject::Management is expected to be the third subject, so every table name here ends
        // in 3. The name must then parse back to the same kind and subject.
        QCOMPARE(Vocabulary::questionTable(kind, Subject::Management), table3);
        QCOMPARE(Vocabulary::kindOfTable(table3), kind);
        QCOMPARE(Vocabulary::subjectOfTable(table3), std::optional<Subject>(Subject::Management));
    }

    void tables_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("question");
        QTest::newRow("single") << "tb_Single1" << int(QuestionKind::Single) << true;
        QTest::newRow("case item") << "tb_CaseItem4" << int(QuestionKind::Case) << true;
        // tb_Multi5 names a known kind but no subject 5, so kindOfTable still gives Multi while
        // isQuestionTable and subjectOfTable reject it.
        QTest::newRow("subject 5") << "tb_Multi5" << int(QuestionKind::Multi) << false;
        QTest::newRow("paper") << "tb_Paper1" << int(QuestionKind::None) << false;
        QTest::newRow("case text") << "tb_CaseTopic1" << int(QuestionKind::None) << false;
        // A lower-case kind word shows that table names are matched case-sensitively.
        QTest::newRow("lower case") << "tb_single1" << int(QuestionKind::None) << false;
        QTest::newRow("empty") << "" << int(QuestionKind::None) << false;
    }
    void tables() {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(bool, question);
        QCOMPARE(int(Vocabulary::kindOfTable(name)), kind);
        QCOMPARE(Vocabulary::isQuestionTable(name), question);
        // A table counts as a question table exactly when a subject can be read from it, so the
        // optional's truth must equal the expected flag.
        QCOMPARE(bool(Vocabulary::subjectOfTable(name)), question);
    }

    void twelveQuestionTables() {
        const QStringList& tables = Vocabulary::questionTables();
        // Three kinds times four subjects give 12 names, starting with tb_Single1 and ending with
        // tb_CaseItem4.
        QCOMPARE(tables.size(), 12);
        QCOMPARE(tables.first(), QStringLiteral("tb_Single1"));
        QCOMPARE(tables.last(), QStringLiteral("tb_CaseItem4"));
        QCOMPARE(Vocabulary::questionTable(QuestionKind::None, Subject::Law), QString());
        QCOMPARE(Vocabulary::kindName(QuestionKind::None), QString());
        // Index 3 is one past the three kinds and is expected to give None rather than fail.
        QCOMPARE(Vocabulary::kindAt(3), QuestionKind::None);
    }
};

LAW_TEST_MAIN(TestVocabulary)
#include "tst_vocabulary.moc"

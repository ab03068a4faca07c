// The typed rows the bank folder reads for practice and searching: every read
// gives a question's id, answer, score, table and case text in the same fields,
// whatever the kind and whether the case text is NULL; and a random paper's case
// items carry their marks as the engine compares NULLs.
#include "support/TestBank.h"
#include "support/TestMain.h"

#include "bank/PaperRows.h"
#include "bank/SearchRows.h"

#include <memory>

namespace {
const QString kTitle = QStringLiteral("2012综合法律知识模拟");
const QString kTopic = QStringLiteral("合同相对性的例外");
const QString kArticle = QStringLiteral("甲公司与乙公司订立买卖合同");
} // namespace

class TestBankRows : public QObject {
    Q_OBJECT
private slots:
    void init() { bank = std::make_unique<TestBank>(); }
    void cleanup() { bank.reset(); }

    void questionFieldsAgree_data();
    void questionFieldsAgree();
    void caseMarks_data();
    void caseMarks();

private:
    std::unique_ptr<TestBank> bank;
};

void TestBankRows::questionFieldsAgree_data() {
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("withCase"); // else TopicID is NULL
    for (const char* read : {"paper", "wrongBank", "wrongList", "rows", "search"}) {
        QTest::addRow("%s, single, NULL case", read) << read << "tb_Single1" << false;
        QTest::addRow("%s, multiple, NULL case", read) << read << "tb_Multi1" << false;
        QTest::addRow("%s, case item", read) << read << "tb_CaseItem1" << true;
    }
}

void TestBankRows::questionFieldsAgree() {
    QFETCH(QString, read);
    QFETCH(QString, table);
    QFETCH(bool, withCase);
    const int paper = bank->addPaper(1, kTitle, 0);
    // A question before it on another paper, so that ids and order are not 1 by chance.
    const int other = bank->addPaper(1, QStringLiteral("别的试卷"), 1, 0);
    bank->addQuestion(table, other, QStringLiteral("别的题"), {QStringLiteral("x")}, QStringLiteral("A"));
    const int caseId = withCase ? bank->addCaseTopic(1, kArticle) : 0;
    const int id = bank->addQuestion(table, paper, kTopic, {QStringLiteral("甲"), QStringLiteral("乙")},
                                     QStringLiteral("BD"), QStringLiteral("3"), caseId);
    bank->exec(QStringLiteral("update %1 set isWrong = 1, WrongTimes = 4 where id = ?").arg(table), {id});
    if (!withCase)
        bank->exec(QStringLiteral("update %1 set TopicID = NULL where id = ?").arg(table), {id});
    const QuestionKind kind = Vocabulary::kindOfTable(table);

    QVector<QuestionRow> found;
    if (read == QLatin1String("paper")) {
        found = PaperRows::paper(Subject::Law, kTitle);
    } else if (read == QLatin1String("wrongBank")) {
        found = PaperRows::wrongBank(Subject::Law);
    } else if (read == QLatin1String("wrongList")) {
        for (const WrongRow& w : PaperRows::wrongList(Subject::Law)) {
            QCOMPARE(w.topic, kTopic);
            QCOMPARE(w.wrongTimes, 4);
            QCOMPARE(w.paper, kTitle);
            found << w.question;
        }
    } else if (read == QLatin1String("rows")) {
        const QHash<qint64, QuestionRow> rows = PaperRows::rows(Subject::Law, kind, {id, 999});
        QCOMPARE(rows.size(), 1); // an id that is gone is left out
        found << rows.value(id);
    } else {
        // Found by its case text when it has one, else by its own text.
        const QString pattern = QStringLiteral("%") + (withCase ? kArticle : kTopic) + QStringLiteral("%");
        for (const SearchRow& s : SearchRows::matching(pattern, 10)) {
            QCOMPARE(s.subject, 1);
            QCOMPARE(s.kind, int(kind));
            QCOMPARE(s.paper, kTitle);
            QCOMPARE(s.paperId, qint64(paper));
            QCOMPARE(s.texts[0], kTopic);
            QCOMPARE(s.texts[1], QStringLiteral("甲"));
            QCOMPARE(s.texts[6], QStringLiteral("解析"));
            QCOMPARE(s.texts[7], withCase ? kArticle : QString());
            found << s.question;
        }
    }
    QCOMPARE(found.size(), 1);
    const QuestionRow& q = found.first();
    QCOMPARE(q.id, QString::number(id));
    QCOMPARE(q.answer, QStringLiteral("BD"));
    QCOMPARE(q.score, QStringLiteral("3"));
    QCOMPARE(q.table, table);
    QCOMPARE(q.topicId, withCase ? QString::number(caseId) : QString());
}

// NULL marks count as unmarked; a wrong mark or a count of misses is not "never missed".
void TestBankRows::caseMarks_data() {
    QTest::addColumn<QVariant>("isWrong");
    QTest::addColumn<QVariant>("wrongTimes");
    QTest::addColumn<bool>("wrong");
    QTest::addColumn<bool>("neverMissed");
    const QVariant null;
    QTest::newRow("both NULL") << null << null << false << true;
    QTest::newRow("both 0") << QVariant(0) << QVariant(0) << false << true;
    QTest::newRow("missed before") << QVariant(0) << QVariant(2) << false << false;
    QTest::newRow("marked, count NULL") << QVariant(1) << null << true << false;
    QTest::newRow("marked and missed") << QVariant(1) << QVariant(3) << true << false;
}

void TestBankRows::caseMarks() {
    QFETCH(QVariant, isWrong);
    QFETCH(QVariant, wrongTimes);
    QFETCH(bool, wrong);
    QFETCH(bool, neverMissed);
    const int shown = bank->addPaper(1, kTitle, 0);
    const int hidden = bank->addPaper(1, QStringLiteral("隐藏"), 0, 0);
    const int caseId = bank->addCaseTopic(1, kArticle);
    bank->addQuestion(QStringLiteral("tb_CaseItem1"), hidden, kTopic, {}, QStringLiteral("A"),
                      QStringLiteral("2"), caseId);
    const int id = bank->addQuestion(QStringLiteral("tb_CaseItem1"), shown, kTopic, {}, QStringLiteral("A"),
                                     QStringLiteral("2"), caseId);
    bank->exec(QStringLiteral("update tb_CaseItem1 set isWrong = ?, WrongTimes = ? where id = ?"),
               {isWrong, wrongTimes, id});

    const QVector<CaseCandidate> found = PaperRows::caseCandidates(Subject::Law);
    QCOMPARE(found.size(), 1); // the hidden paper's item is no candidate
    QCOMPARE(found[0].id, qint64(id));
    QCOMPARE(found[0].topicId, QString::number(caseId));
    QCOMPARE(found[0].wrong, wrong);
    QCOMPARE(found[0].neverMissed, neverMissed);
}

LAW_TEST_MAIN(TestBankRows)
#include "tst_bankrows.moc"

// The questions, papers and pictures of the bank as the windows use them: a
// question read for display, the error-prone mark, inserts that are stored whole
// or not at all, the paper lists and the picture rows.
#include "support/TestBank.h"
#include "support/TestMain.h"

#include "bank/BankTransaction.h"
#include "bank/Questions.h"
#include "bank/SqliteHelper.h"

#include <memory>

namespace {
// Option texts shared by every question the tests add: four non-empty texts and a null fifth, so
// the fifth option is present but holds nothing; insertStoresEveryColumn expects that fifth option
// stored as empty text, since coalesce(OpE, '-') yields no '-'.
const QStringList kOptions{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"),
                           QStringLiteral("丁"), QString()};
} // namespace

// Each test function, and each data row of a data-driven test, runs against a fresh bank whose
// only paper is created by init.
class TestQuestions : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // Qt Test calls init before every test function and every data row, so no row sees rows or
        // marks left by another.
        bank = std::make_unique<TestBank>();
        // Subject 2 is the subject whose tables end in 2 (tb_Single2, tb_CaseItem2) and which
        // Papers::list(Subject::Economy) returns; as the first paper of the fresh bank it gets id
        // 1, which papersListed relies on.
        paper = bank->addPaper(2, QStringLiteral("2010经济与民商法律知识真题"));
    }
    // Drops the bank after each test, before the next init builds a new one.
    void cleanup() { bank.reset(); }

    void readForDisplay_data();
    void readForDisplay();
    void goneQuestionIsNotFound_data();
    void goneQuestionIsNotFound();
    void damagedReferenceThrows_data();
    void damagedReferenceThrows();
    void wrongMarkSetAndCleared();
    void insertStoresEveryColumn_data();
    void insertStoresEveryColumn();
    void failedInsertLeavesNothing();
    void casesAreNumberedInOrder();
    void papersListed();
    void paperCreatedOnce();
    void picturesGatheredAndStored();

private:
    // Owned here so each test's bank is released in cleanup whatever the test did.
    std::unique_ptr<TestBank> bank;
    // Id of the paper init created; questions added by the tests point to it.
    int paper = 0;
};

// A choice question shows its own picture; a case item shows its case text and
// the case text's picture, never its own.
void TestQuestions::readForDisplay_data() {
    // table is the question table to insert into; questionPicture is the PicName given to the
    // question itself; withCase adds a case text with picture c.jpg and links the question to it.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("questionPicture");
    QTest::addColumn<bool>("withCase");
    QTest::addColumn<QString>("expectedPicName");
    QTest::addColumn<bool>("expectPicture");
    QTest::newRow("single without picture") << "tb_Single2"
                                            << "" << false << "" << false;
    QTest::newRow("multi with picture") << "tb_Multi2"
                                        << "q.jpg" << false << "q.jpg" << true;
    // The name is returned as stored even though no picture row carries that name, so the bytes
    // come back empty.
    QTest::newRow("picture name without image") << "tb_Single2"
                                                << "missing.jpg" << false << "missing.jpg" << false;
    // The question's own q.jpg must be ignored: the case item shows c.jpg and its bytes.
    QTest::newRow("case item") << "tb_CaseItem2"
                               << "q.jpg" << true << "c.jpg" << true;
}

void TestQuestions::readForDisplay() {
    QFETCH(QString, table);
    QFETCH(QString, questionPicture);
    QFETCH(bool, withCase);
    QFETCH(QString, expectedPicName);
    QFETCH(bool, expectPicture);
    // Two images of different sizes, so the byte comparison at the end tells which of the two
    // pictures was returned.
    const QByteArray q = TestBank::jpeg(4, 3);
    const QByteArray c = TestBank::jpeg(5, 2);
    bank->addPicture(QStringLiteral("q.jpg"), q);
    bank->addPicture(QStringLiteral("c.jpg"), c);
    // Topic 0 means no case text; read then receives the string "0" as the case reference.
    const int topic =
        withCase ? bank->addCaseTopic(2, QStringLiteral("案例正文"), QStringLiteral("c.jpg")) : 0;
    const int id = bank->addQuestion(table, paper, QStringLiteral("题干"), kOptions, QStringLiteral("A"),
                                     QStringLiteral("1"), topic, questionPicture, QStringLiteral("解析一"));
    // WrongTimes is set straight in the table to show read returns the count as text ("3") while
    // the isWrong mark stays 0.
    bank->exec(QStringLiteral("update %1 set WrongTimes = 3 where id = %2").arg(table).arg(id));

    // Question and case references travel as strings, the form the windows hold them in.
    const std::optional<QuestionView> view =
        Questions::read(table, QString::number(id), QString::number(topic));
    QVERIFY(view);
    QCOMPARE(view->topic, QStringLiteral("题干"));
    QCOMPARE(view->options, kOptions);
    QCOMPARE(view->analysis, QStringLiteral("解析一"));
    QCOMPARE(view->wrongTimes, QStringLiteral("3"));
    QVERIFY(!view->wrong);
    QCOMPARE(view->caseText, withCase ? QStringLiteral("案例正文") : QString());
    QCOMPARE(view->picName, expectedPicName);
    // Case items expect c's bytes, other tables q's, and rows whose picture name has no stored
    // image expect an empty array.
    QCOMPARE(view->picture, expectPicture ? (withCase ? c : q) : QByteArray());
}

// A question, or the case text of a case item, deleted since the paper was loaded.
void TestQuestions::goneQuestionIsNotFound_data() {
    // table is where the question is added; deleteFrom is the table emptied afterwards.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("deleteFrom");
    QTest::newRow("single") << "tb_Single2"
                            << "tb_Single2";
    QTest::newRow("case item") << "tb_CaseItem2"
                               << "tb_CaseItem2";
    // Only the case text is deleted; the case item itself still exists but must still read as not
    // found.
    QTest::newRow("case text") << "tb_CaseItem2"
                               << "tb_CaseTopic2";
}

void TestQuestions::goneQuestionIsNotFound() {
    QFETCH(QString, table);
    QFETCH(QString, deleteFrom);
    // A case text is made for every row so the case-item rows have a topic; choice questions are
    // given it too.
    const int topic = bank->addCaseTopic(2, QStringLiteral("案例"));
    const int id = bank->addQuestion(table, paper, QStringLiteral("题干"), kOptions, QStringLiteral("A"),
                                     QStringLiteral("2"), topic);
    // Confirms the row was readable before the deletion, so a later empty result comes from the
    // deletion alone.
    QVERIFY(Questions::read(table, QString::number(id), QString::number(topic)));
    // Empties the whole table, removing every row in it.
    bank->exec(QStringLiteral("delete from %1").arg(deleteFrom));
    std::optional<QuestionView> view;
    // Any exception fails the test: a vanished question must come back as an empty optional, not
    // as an error.
    try {
        view = Questions::read(table, QString::number(id), QString::number(topic));
    } catch (const std::exception& e) {
        QFAIL(qPrintable(QStringLiteral("a gone question throws: ") + QString::fromUtf8(e.what())));
    }
    QVERIFY(!view);
}

void TestQuestions::damagedReferenceThrows_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("topicId");
    QTest::addColumn<QString>("message");
    // A table that is not a question table is refused even with a valid-looking id.
    QTest::newRow("paper table") << "tb_Paper2"
                                 << "1"
                                 << ""
                                 << "Invalid question reference";
    // The id must be a bare number; extra SQL text after it is refused rather than run.
    QTest::newRow("spliced id") << "tb_Single2"
                                << "1 or 1=1"
                                << ""
                                << "Invalid question reference";
    // The table name must match exactly; a name with text appended is refused.
    QTest::newRow("table suffix") << "tb_Single2 a; drop table tb_Pic"
                                  << "1"
                                  << ""
                                  << "Invalid question reference";
    // Case items need a case reference; an empty one is refused with the case message.
    QTest::newRow("case without topic") << "tb_CaseItem2"
                                        << "1"
                                        << ""
                                        << "Invalid case reference";
    // A case reference that is not a plain number is refused.
    QTest::newRow("case topic text") << "tb_CaseItem2"
                                     << "1"
                                     << "1)"
                                     << "Invalid case reference";
}

void TestQuestions::damagedReferenceThrows() {
    QFETCH(QString, table);
    QFETCH(QString, id);
    QFETCH(QString, topicId);
    QFETCH(QString, message);
    try {
        Questions::read(table, id, topicId);
        // Reached only when read returns instead of throwing.
        QFAIL("a damaged reference must throw");
    } catch (const ESqliteException& e) {
        // Only the start of the message is fixed; the failure output shows the whole message.
        QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
    }
    // The mark needs no case text: only a bad question reference is refused there.
    if (message == QLatin1String("Invalid question reference"))
        QVERIFY_THROWS_EXCEPTION(ESqliteException, Questions::setWrong(table, id, true));
    // tb_Pic is still there and still empty, so none of the appended text in the refused
    // references was executed.
    QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Pic where 0 = 0")), 0);
}

void TestQuestions::wrongMarkSetAndCleared() {
    // Two questions in id order, a first and b second, both unmarked.
    const int a = bank->addQuestion(QStringLiteral("tb_Multi2"), paper, QStringLiteral("一"), kOptions,
                                    QStringLiteral("AB"));
    const int b = bank->addQuestion(QStringLiteral("tb_Multi2"), paper, QStringLiteral("二"), kOptions,
                                    QStringLiteral("AB"));
    // Joins every isWrong value in id order into one string: "01" means a unmarked and b marked.
    const auto marks = [this] {
        return bank->text(QStringLiteral(
            "select group_concat(isWrong, '') from (select isWrong from tb_Multi2 order by id)"));
    };
    // Marking b must leave a untouched.
    Questions::setWrong(QStringLiteral("tb_Multi2"), QString::number(b), true);
    QCOMPARE(marks(), QStringLiteral("01"));
    QVERIFY(Questions::read(QStringLiteral("tb_Multi2"), QString::number(b))->wrong);
    // Marking a and clearing b are separate calls, each changing only its own row, so the result
    // flips to "10".
    Questions::setWrong(QStringLiteral("tb_Multi2"), QString::number(a), true);
    Questions::setWrong(QStringLiteral("tb_Multi2"), QString::number(b), false);
    QCOMPARE(marks(), QStringLiteral("10"));
    QVERIFY(!Questions::read(QStringLiteral("tb_Multi2"), QString::number(b))->wrong);
}

// The kind chooses the table and the default score; a given score is kept.
void TestQuestions::insertStoresEveryColumn_data() {
    // The kind travels as an int and is cast back to QuestionKind in the test.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("storedScore");
    QTest::addColumn<QString>("picName");
    // Without a score, single choice is stored with 1, multiple choice and case items with 2;
    // Subject::Management writes the tables ending in 3.
    QTest::newRow("single, default") << int(QuestionKind::Single) << ""
                                     << "tb_Single3"
                                     << "1"
                                     << "";
    QTest::newRow("multi, default") << int(QuestionKind::Multi) << ""
                                    << "tb_Multi3"
                                    << "2"
                                    << "";
    QTest::newRow("case, default") << int(QuestionKind::Case) << ""
                                   << "tb_CaseItem3"
                                   << "2"
                                   << "";
    // A given score is stored as given, here with a picture name too.
    QTest::newRow("single, given") << int(QuestionKind::Single) << "1.5"
                                   << "tb_Single3"
                                   << "1.5"
                                   << "p.jpg";
}

void TestQuestions::insertStoresEveryColumn() {
    QFETCH(int, kind);
    QFETCH(QString, score);
    QFETCH(QString, table);
    QFETCH(QString, storedScore);
    QFETCH(QString, picName);
    NewQuestion q;
    // No paper 7 exists; insert stores the id without checking it.
    q.paperId = 7;
    // The quote inside the text must be stored unchanged.
    q.topic = QStringLiteral("题'干");
    q.options = kOptions;
    q.answer = QStringLiteral("B");
    q.analysis = QStringLiteral("解析");
    // The case reference is stored even for choice questions.
    q.topicId = 4;
    q.score = score;
    q.picName = picName;
    qint64 id = 0;
    {
        // The transaction is committed and closed inside this block, before the row is read
        // through the fixture's own connection.
        BankTransaction t;
        // insert returns the new row's id, which the check below looks up.
        id = Questions::insert(t, QuestionKind(kind), Subject::Management, q);
        t.Commit();
    }
    // One concatenated string checks every column at once: tbName holds the row's own table name,
    // and "00" is isWrong followed by WrongTimes, both starting at zero.
    QCOMPARE(bank->text(QStringLiteral(
                            "select PaperID || '|' || Topic || '|' || OpA || OpB || OpC || OpD || "
                            "coalesce(OpE, '-') || '|' || Answer || '|' || Analysis || '|' || tbName || '|' "
                            "|| TopicID || '|' || isWrong || WrongTimes || '|' || Score || '|' || PicName "
                            "from %1 where id = %2")
                            .arg(table)
                            .arg(id)),
             QStringLiteral("7|题'干|甲乙丙丁|B|解析|%1|4|00|%2|%3").arg(table, storedScore, picName));
}

// A command's questions and case texts are stored together: a failure in the
// middle leaves none of them.
void TestQuestions::failedInsertLeavesNothing() {
    // Every question here goes to the paper created in init.
    NewQuestion q;
    q.paperId = paper;
    q.topic = QStringLiteral("题");
    q.options = kOptions;
    try {
        BankTransaction t;
        // insertCase returns the new case text's id, which the case item then refers to.
        const qint64 topic = Questions::insertCase(t, Subject::Economy, QStringLiteral("案例"), QString());
        q.topicId = topic;
        Questions::insert(t, QuestionKind::Case, Subject::Economy, q);
        // A question of no kind raises ESqliteException after two rows have already been written.
        Questions::insert(t, QuestionKind::None, Subject::Economy, q);
        // Never reached: the transaction is left uncommitted when the exception unwinds.
        t.Commit();
        QFAIL("a question of no kind must be refused");
    } catch (const ESqliteException&) {
    }
    // Neither the case text nor the case item written before the failure remains.
    QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_CaseTopic2")), 0);
    QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_CaseItem2")), 0);
}

void TestQuestions::casesAreNumberedInOrder() {
    // The transaction is never committed, so the case texts added here are not kept once it is
    // destroyed.
    BankTransaction t;
    // With no case text in the subject, lastCase gives 0.
    QCOMPARE(Questions::lastCase(t, Subject::Practice), 0);
    const qint64 first =
        Questions::insertCase(t, Subject::Practice, QStringLiteral("一"), QStringLiteral("p.jpg"));
    // A case text without a picture is taken as well.
    const qint64 second = Questions::insertCase(t, Subject::Practice, QStringLiteral("二"), QString());
    QVERIFY(second > first);
    // lastCase returns the newest case text's id in that subject.
    QCOMPARE(Questions::lastCase(t, Subject::Practice), second);
    // Case texts are counted per subject: the Law subject still has none.
    QCOMPARE(Questions::lastCase(t, Subject::Law), 0);
}

void TestQuestions::papersListed() {
    // The arguments after the title are isReal and then isShow (as listed below); these papers get
    // ids 2, 3 and 4.
    bank->addPaper(2, QStringLiteral("模拟一"), 0);
    bank->addPaper(2, QStringLiteral("隐藏的真题"), 1, 0);
    bank->addPaper(2, QStringLiteral("2011真题"), 1);
    const QVector<PaperRow> rows = Papers::list(Subject::Economy);
    QStringList listed;
    for (const PaperRow& r : rows)
        listed << QStringLiteral("%1.%2.%3%4").arg(r.id).arg(r.title).arg(int(r.real)).arg(int(r.shown));
    // Real papers come first, in id order, then the mock ones; hidden papers are listed too.
    QCOMPARE(listed, (QStringList{"1.2010经济与民商法律知识真题.11", "3.隐藏的真题.10", "4.2011真题.11",
                                  "2.模拟一.01"}));
    // Only shown titles, with the same ordering: the hidden real paper is left out.
    QCOMPARE(Papers::shownTitles(Subject::Economy),
             (QStringList{"2010经济与民商法律知识真题", "2011真题", "模拟一"}));
    QVERIFY(Papers::list(Subject::Law).isEmpty());
    // exists matches the whole title, hidden papers included, and only within the subject asked.
    QVERIFY(Papers::exists(Subject::Economy, QStringLiteral("隐藏的真题")));
    QVERIFY(!Papers::exists(Subject::Law, QStringLiteral("隐藏的真题")));
    QVERIFY(!Papers::exists(Subject::Economy, QStringLiteral("2011")));
}

void TestQuestions::paperCreatedOnce() {
    {
        BankTransaction t;
        // create returns the new paper's id, 1 in an empty Law subject.
        QCOMPARE(Papers::create(t, Subject::Law, QStringLiteral("2004综合法律知识模拟"), false), 1);
        // A title already present in the subject is not created again and gives 0.
        QCOMPARE(Papers::create(t, Subject::Law, QStringLiteral("2004综合法律知识模拟"), false), 0);
        // A second title gets the next id, 2, and is marked real.
        QCOMPARE(Papers::create(t, Subject::Law, QStringLiteral("2004综合法律知识真题"), true), 2);
        t.Commit();
    }
    // Law papers live in tb_Paper1; both are stored with isShow 1, after their isReal digit.
    QCOMPARE(bank->text(QStringLiteral("select group_concat(Title || isReal || isShow, ',') from tb_Paper1")),
             QStringLiteral("2004综合法律知识模拟01,2004综合法律知识真题11"));
}

void TestQuestions::picturesGatheredAndStored() {
    // a.jpg is named by two questions in two tables but must be gathered only once.
    bank->addQuestion(QStringLiteral("tb_Single2"), paper, QStringLiteral("一"), kOptions,
                      QStringLiteral("A"), QStringLiteral("1"), 0, QStringLiteral("a.jpg"));
    bank->addQuestion(QStringLiteral("tb_Multi2"), paper, QStringLiteral("二"), kOptions,
                      QStringLiteral("AB"), QStringLiteral("2"), 0, QStringLiteral("a.jpg"));
    // The case text lives in subject 4's tables while the questions are in subject 2's; gathering
    // still picks up c.jpg.
    bank->addCaseTopic(4, QStringLiteral("案例"), QStringLiteral("c.jpg"));
    // Case items name no picture of their own to gather.
    bank->addQuestion(QStringLiteral("tb_CaseItem2"), paper, QStringLiteral("三"), kOptions,
                      QStringLiteral("A"), QStringLiteral("2"), 0, QStringLiteral("item.jpg"));
    // Gathering, listing and storing share one transaction, committed before the final check.
    BankTransaction t;
    // Gathering every source twice must add no second row for a name already gathered.
    for (int run = 0; run < 2; ++run)
        for (const QString& table : Pictures::nameSources())
            Pictures::gatherNames(t, table);
    // A paper table is not a name source and is refused.
    QVERIFY_THROWS_EXCEPTION(ESqliteException, Pictures::gatherNames(t, QStringLiteral("tb_Paper1")));
    const QVector<PictureRow> rows = Pictures::named(t);
    QStringList names;
    for (const PictureRow& r : rows)
        names << r.name;
    // Only the names from choice questions and the case text; item.jpg is left out.
    QCOMPARE(names, (QStringList{"a.jpg", "c.jpg"}));
    // rows[1] is the c.jpg row according to the list above; only that row receives bytes.
    Pictures::store(t, rows[1].id, QByteArray("jpeg"));
    t.Commit();
    // a.jpg keeps a NULL picture, shown as "-", while c.jpg holds the stored bytes.
    QCOMPARE(bank->text(QStringLiteral(
                 "select group_concat(PicName || ':' || coalesce(Pic, '-'), ',') from tb_Pic")),
             QStringLiteral("a.jpg:-,c.jpg:jpeg"));
}

LAW_TEST_MAIN(TestQuestions)
#include "tst_questions.moc"

// Statistics by law: the laws each question cites, kept in the law index and
// rebuilt when the text changes; accuracy per law from a known answer log, the
// 数据不足 threshold; a practice paper of one law's questions, weak ones first.
#include "support/TestBank.h"
#include "support/TestMain.h"

#include "bank/AnswerLog.h"
#include "bank/BankBackups.h"
#include "bank/BankTransaction.h"
#include "bank/SqliteHelper.h"
#include "bank/LawIndex.h"
#include "review/WeakLaws.h"

#include <QHash>

namespace {
// Subject 1: a shown paper with three singles, a multiple and two cases of two
// items; a hidden paper with one single; subject 2 with one single.
struct Fixture {
    TestBank bank;
    // Filled by add: a fixture name such as S1 mapped to the question's table and the id that
    // addQuestion returned.
    QHash<QString, QPair<QString, int>> q; // name -> (table, id)

    Fixture() {
        LawIndex::Forget(); // every fixture is a bank this process never saw
        const int p = bank.addPaper(1, QStringLiteral("可见"));
        const int hidden = bank.addPaper(1, QStringLiteral("隐藏"), 1, 0);
        const int p2 = bank.addPaper(2, QStringLiteral("经济"));
        // S1 cites the law by its full title including the state's name; lawsOfQuestions expects
        // it indexed as 公司法.
        add("S1", "tb_Single1", p, QStringLiteral("依据《中华人民共和国公司法》，下列说法正确的是"));
        add("S2", "tb_Single1", p, QStringLiteral("关于合同"),
            {QStringLiteral("《合同法》第52条"), QStringLiteral("乙")}, 0, QStringLiteral("参见《公司法》"));
        add("S3", "tb_Single1", p, QStringLiteral("不引法律"));
        add("M1", "tb_Multi1", p, QStringLiteral("多选"), {}, 0, QStringLiteral("《证券法》与《公司法》"));
        const int caseA = bank.addCaseTopic(1, QStringLiteral("甲公司依《劳动合同法》与乙签约……"));
        add("CA1", "tb_CaseItem1", p, QStringLiteral("问一"), {}, caseA);
        add("CA2", "tb_CaseItem1", p, QStringLiteral("问二"), {}, caseA);
        const int caseB = bank.addCaseTopic(1, QStringLiteral("无引文的案例"));
        // CB1 cites a law only in its own analysis, while caseB's text cites none, so the citation
        // belongs to CB1 alone.
        add("CB1", "tb_CaseItem1", p, QStringLiteral("问一"), {}, caseB, QStringLiteral("《公司法》第3条"));
        add("CB2", "tb_CaseItem1", p, QStringLiteral("问二"), {}, caseB);
        // H1 on the hidden paper and E1 in subject 2 both cite 公司法, so rows can check that hidden
        // papers are still indexed and that other subjects stay out of subject 1's figures.
        add("H1", "tb_Single1", hidden, QStringLiteral("《公司法》隐藏卷"));
        add("E1", "tb_Single2", p2, QStringLiteral("《公司法》在经济科目"));
    }
    void add(const char* name, const char* table, int paper, const QString& topic,
             const QStringList& options = {}, int caseId = 0,
             const QString& analysis = QStringLiteral("解析")) {
        const QString t = QString::fromLatin1(table);
        q.insert(QString::fromLatin1(name),
                 {t, bank.addQuestion(t, paper, topic, options, QStringLiteral("A"), QStringLiteral("1"),
                                      caseId, QString(), analysis)});
    }
    // Answers to one question in order, "r" right and "w" wrong, on successive days.
    void answer(const QString& name, const QString& pattern, int firstDay = 1) const {
        QVector<AnswerLog::Entry> entries;
        for (int i = 0; i < pattern.size(); ++i) {
            AnswerLog::Entry e;
            e.table = q[name].first;
            e.id = QString::number(q[name].second);
            // The subject is the table name's last character, so tb_Single2 gives 2; this holds
            // because every fixture table ends in a one-digit subject.
            e.subject = e.table.right(1).toInt();
            e.right = pattern[i] == QLatin1Char('r');
            // Answer i of the pattern falls on day firstDay + i, padded to two digits: firstDay 8
            // and i 0 give 2024-03-08 10:00:00.
            e.at = QStringLiteral("2024-03-%1 10:00:00").arg(firstDay + i, 2, 10, QLatin1Char('0'));
            entries << e;
        }
        BankTransaction t;
        AnswerLog::Append(t, entries, [](const auto&, const auto&) { return std::nullopt; });
        t.Commit();
    }
    QStringList lawsOf(const QString& name) const {
        QStringList laws;
        // Rows come sorted by Law, so callers compare them against a sorted list.
        auto r = QueryTable(
            QStringLiteral("select Law from tb_LawIndex where QTable = ? and QID = ? order by Law"),
            {q[name].first, QString::number(q[name].second)});
        for (; !r->Eof(); r->Next())
            laws << r->FieldAsString(0);
        return laws;
    }
    QStringList namesOf(const Paper& paper) const {
        QStringList names;
        // Names follow the paper's question order; a paper question that matches no fixture
        // question is left out.
        for (const PaperQuestion& pq : paper.questions)
            for (auto it = q.cbegin(); it != q.cend(); ++it)
                if (it.value().first == pq.table && QString::number(it.value().second) == pq.id)
                    names << it.key();
        return names;
    }
};

QString show(const WeakLaws::Row& r) {
    // Only the first ten characters of last, the date, are shown, so the time of day never affects
    // a comparison.
    return QStringLiteral("%1 %2/%3 %4").arg(r.law).arg(r.right).arg(r.answered).arg(r.last.left(10));
}
QStringList show(const QVector<WeakLaws::Row>& rows) {
    QStringList out;
    for (const WeakLaws::Row& r : rows)
        out << show(r);
    return out;
}
} // namespace

class TestWeakLaws : public QObject {
    Q_OBJECT
private slots:
    void lawsOfQuestions_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("laws");
        QTest::newRow("title in the text, state's name dropped") << "S1" << QStringList{"公司法"};
        QTest::newRow("an option and the analysis") << "S2" << QStringList{"公司法", "合同法"};
        QTest::newRow("no title") << "S3" << QStringList{};
        QTest::newRow("two in the analysis") << "M1" << QStringList{"公司法", "证券法"};
        QTest::newRow("the case text cites for each item") << "CA2" << QStringList{"劳动合同法"};
        QTest::newRow("an item's own citation") << "CB1" << QStringList{"公司法"};
        QTest::newRow("its sibling cites nothing") << "CB2" << QStringList{};
        QTest::newRow("a hidden paper's question") << "H1" << QStringList{"公司法"};
        QTest::newRow("another subject") << "E1" << QStringList{"公司法"};
    }
    void lawsOfQuestions() {
        QFETCH(QString, question);
        QFETCH(QStringList, laws);
        Fixture f;
        // Rebuild fills tb_LawIndex from the current texts before any lookup.
        LawIndex::Rebuild();
        QStringList expected = laws;
        expected.sort();
        QCOMPARE(f.lawsOf(question), expected);
        // 公司法 is cited in subject 1 and by E1 in subject 2, so exactly two distinct Km values hold
        // it.
        QCOMPARE(
            f.bank.number(QStringLiteral("select count(distinct Km) from tb_LawIndex where Law = '公司法'")),
            2);
    }

    // A known log, per subject: accuracy, answers and the latest answer per law,
    // weakest first, laws with fewer than five answers apart.
    void statistics() {
        Fixture f;
        f.answer("S1", "wwrrr", 1);     // 公司法
        f.answer("S2", "rr", 10);       // 合同法, 公司法
        f.answer("M1", "w", 20);        // 证券法, 公司法
        f.answer("CA1", "wwwww", 2);    // 劳动合同法
        f.answer("CA2", "r", 8);        // 劳动合同法
        f.answer("E1", "wwwwwwww", 21); // subject 2 only
        // Traced for subject 1: 劳动合同法 has CA1's 0 of 5 and CA2's 1 of 1, so 1/6, last on day 8.
        // 公司法 has S1's 3/5, S2's 2/2 and M1's 0/1, so 5/8, last on day 20. 1/6 is below 5/8, so it
        // comes first. 证券法 with one answer and 合同法 with two have fewer than five and go to scarce,
        // 0/1 before 2/2.
        const WeakLaws::Report r = WeakLaws::Of(1);
        QCOMPARE(show(r.ranked), (QStringList{"劳动合同法 1/6 2024-03-08", "公司法 5/8 2024-03-20"}));
        QCOMPARE(show(r.scarce), (QStringList{"证券法 0/1 2024-03-20", "合同法 2/2 2024-03-11"}));
        // E1's eight wrong answers on days 21 to 28 count only for subject 2, and the fixture has
        // no subject 3 questions at all.
        QCOMPARE(show(WeakLaws::Of(2).ranked), (QStringList{"公司法 0/8 2024-03-28"}));
        QVERIFY(WeakLaws::Of(3).ranked.isEmpty() && WeakLaws::Of(3).scarce.isEmpty());
    }

    void threshold_data() {
        QTest::addColumn<QString>("answers");
        QTest::addColumn<int>("ranked");
        QTest::addColumn<int>("scarce");
        QTest::newRow("never answered: not listed") << "" << 0 << 0;
        QTest::newRow("four answers: 数据不足") << "rrrw" << 0 << 1;
        QTest::newRow("five answers: ranked") << "rrrww" << 1 << 0;
    }
    void threshold() {
        QFETCH(QString, answers);
        QFETCH(int, ranked);
        QFETCH(int, scarce);
        Fixture f;
        // Its seven answers would be ranked if it cited a law, so they also show that uncited
        // questions add nothing.
        f.answer("S3", "wwwwwww"); // creates the log; cites nothing
        if (!answers.isEmpty())
            f.answer("S1", answers);
        const WeakLaws::Report r = WeakLaws::Of(1);
        QCOMPARE(r.ranked.size(), ranked);
        QCOMPARE(r.scarce.size(), scarce);
    }

    void weakestFirst_data() {
        QTest::addColumn<QString>("a"); // law right/answered
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("aFirst");
        QTest::newRow("lower accuracy") << "乙 1/3"
                                        << "甲 1/2" << true;
        // 2/3 is 0.6667 and 667/1000 is 0.667, so rounded percentages would tie; exact fractions
        // put 乙 first.
        QTest::newRow("exact fractions, not rounded") << "乙 2/3"
                                                      << "甲 667/1000" << true;
        // At equal accuracy, the row with more answers, 甲 5/10, counts as weaker and comes first.
        QTest::newRow("equal accuracy: more answers") << "乙 2/4"
                                                      << "甲 5/10" << false;
        QTest::newRow("all equal: the title") << "甲 1/2"
                                              << "乙 1/2" << (QStringLiteral("甲") < QStringLiteral("乙"));
        // Weaker is false for a row compared with itself, as a strict ordering used for sorting
        // needs.
        QTest::newRow("the same row is not weaker") << "甲 1/2"
                                                    << "甲 1/2" << false;
    }
    void weakestFirst() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, aFirst);
        // Parses law right/answered: 乙 1/3 gives law 乙, right 1 and answered 3.
        auto row = [](const QString& s) {
            WeakLaws::Row r;
            r.law = s.section(QLatin1Char(' '), 0, 0);
            r.right = s.section(QLatin1Char(' '), 1).section(QLatin1Char('/'), 0, 0).toInt();
            r.answered = s.section(QLatin1Char('/'), 1).toInt();
            return r;
        };
        QCOMPARE(WeakLaws::Weaker(row(a), row(b)), aFirst);
    }

    // Rebuilt when the text changes, by this process or (seen by the fingerprint)
    // by another; kept after writes that leave the text alone.
    void rebuildAfterTextChange() {
        Fixture f;
        f.answer("S3", "w");
        // The first Refresh after the log exists builds the index and returns true; the second
        // finds nothing changed and returns false.
        QVERIFY(LawIndex::Refresh());
        QVERIFY(!LawIndex::Refresh());
        // Wrong marks and counters are not question text, so this write and the answer appended
        // next leave the index as it is.
        ExecSql(QStringLiteral("update tb_Single1 set isWrong = 1, WrongTimes = 2 where id = ?"),
                {f.q["S1"].second});
        f.answer("S1", "w");
        QVERIFY(!LawIndex::Refresh());
        // The same length: only the epoch can tell.
        ExecSql(QStringLiteral("update tb_Single1 set Topic = ? where id = ?"),
                {QStringLiteral("依据《中华人民共和国证券法》，下列说法正确的是"), f.q["S1"].second});
        QVERIFY(LawIndex::Refresh());
        QCOMPARE(f.lawsOf("S1"), QStringList{"证券法"});
        // With the topic now citing 证券法, S1's one logged answer is counted under 证券法, which is too
        // few answers, so it is scarce.
        QCOMPARE(WeakLaws::Of(1).scarce.size(), 1);
        QCOMPARE(WeakLaws::Of(1).scarce[0].law, QStringLiteral("证券法"));
        // A process starting on an unchanged bank keeps its index.
        LawIndex::Forget();
        QVERIFY(!LawIndex::Refresh());
        const QStringList edits{QStringLiteral("update tb_CaseTopic1 set Article = '依《民法典》' where ID = "
                                               "(select min(ID) from tb_CaseTopic1)"),
                                QStringLiteral("delete from tb_Multi1"),
                                QStringLiteral("update tb_Single1 set TopicID = 5 where id = 1")};
        // Forget before each Refresh means the change must be seen from the bank alone, not from
        // what this process remembers; the edits change a case text, remove rows and move a
        // question's TopicID.
        for (const QString& edit : edits) {
            f.bank.exec(edit);
            LawIndex::Forget();
            QVERIFY2(LawIndex::Refresh(), qPrintable(edit));
        }
        // The first case topic, caseA, now cites only 民法典, and the emptied multiple table leaves
        // M1 with no index rows.
        QCOMPARE(f.lawsOf("CA1"), QStringList{"民法典"});
        QCOMPARE(f.lawsOf("M1"), QStringList{});
    }

    // A bank that never logged an answer is not written; a log older than the
    // index is indexed and counted at the first look.
    void olderBanks() {
        Fixture f;
        // Asking for statistics on a bank with no answer log must create no table, so the count of
        // schema objects stays the same.
        const qint64 tables = f.bank.number(QStringLiteral("select count(*) from sqlite_master"));
        QVERIFY(WeakLaws::Of(1).ranked.isEmpty());
        QCOMPARE(f.bank.number(QStringLiteral("select count(*) from sqlite_master")), tables);
        f.answer("S1", "wwwww");
        // The index is still absent here, so the next report has to build it from the log as it
        // stands.
        QVERIFY(!TableExists(QStringLiteral("tb_LawIndex")));
        QCOMPARE(show(WeakLaws::Of(1).ranked), QStringList{"公司法 0/5 2024-03-05"});
        // Answers logged since are counted in; a log begun anew is counted from its start.
        f.answer("S1", "rr", 6);
        // Two right answers on days 6 and 7 take 0/5 to 2/7, last on day 7.
        QCOMPARE(show(WeakLaws::Of(1).ranked), QStringList{"公司法 2/7 2024-03-07"});
        f.bank.exec(QStringLiteral("drop table tb_AnswerLog"));
        f.answer("S1", "r", 9);
        // After the log is dropped, one answer on day 9 leaves 1/1, under five answers, so it is
        // scarce.
        QCOMPARE(show(WeakLaws::Of(1).scarce), QStringList{"公司法 1/1 2024-03-09"});
        // The backup taken before destructive changes reads every table of the bank.
        BankBackups::SetFolder(f.bank.dir() + QStringLiteral("/backups"));
        BankBackups::Make(QStringLiteral("导入试卷"));
        BankBackups::SetFolder(QString());
    }

    void practicePaper_data() {
        QTest::addColumn<QString>("law");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("wrong"); // questions answered wrong (w:) or marked (m:) first
        QTest::addColumn<QStringList>("paper");
        QTest::newRow("all of a law, shown papers, cases whole")
            << "公司法" << 30 << "" << QStringList{"S1", "S2", "M1", "CB1", "CB2"};
        QTest::newRow("a case text's law") << "劳动合同法" << 30 << "" << QStringList{"CA1", "CA2"};
        // The case's two items need two places, so with a limit of 1 the case is left out entirely
        // rather than split.
        QTest::newRow("a case too big for the limit") << "劳动合同法" << 1 << "" << QStringList{};
        // S2's last answer is wrong, so it takes the single place ahead of S1, whose answers were
        // right, and the other questions.
        QTest::newRow("missed in the log first") << "公司法" << 1 << "w:S2" << QStringList{"S2"};
        QTest::newRow("the wrong bank first") << "公司法" << 1 << "m:M1" << QStringList{"M1"};
        QTest::newRow("a missed item brings its case")
            << "公司法" << 2 << "w:CB1" << QStringList{"CB1", "CB2"};
        QTest::newRow("no such law") << "票据法" << 30 << "" << QStringList{};
    }
    void practicePaper() {
        QFETCH(QString, law);
        QFETCH(int, limit);
        QFETCH(QString, wrong);
        QFETCH(QStringList, paper);
        Fixture f;
        f.answer("S1", "rr");
        const QString name = wrong.mid(2);
        if (wrong.startsWith(QLatin1String("w:")))
            f.answer(name, "rw");
        else if (wrong.startsWith(QLatin1String("m:")))
            f.bank.exec(QStringLiteral("update %1 set isWrong = 1 where id = ?").arg(f.q[name].first),
                        {f.q[name].second});
        // Every seed must give the same paper, so in these rows neither the choice nor the order
        // depends on the seed.
        for (quint32 seed : {1u, 2u, 3u, 4u}) {
            const Paper p = WeakLaws::Practice(1, law, limit, seed);
            QCOMPARE(f.namesOf(p), paper);
            QCOMPARE(p.subject, 1);
            QCOMPARE(p.title, WeakLaws::PaperTitle(law));
        }
    }
};

LAW_TEST_MAIN(TestWeakLaws)
#include "tst_weaklaws.moc"

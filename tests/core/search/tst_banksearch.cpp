// Searching the bank: where a phrase is looked for, Latin letters in any case,
// wildcard characters and quotes taken literally, hidden papers left out, and the
// found set as a paper; the in-memory index answers as the bank itself would and
// follows its changes.
#include "support/TestBank.h"
#include "support/TestMain.h"

#include "search/BankSearch.h"
#include "bank/Notes.h"
#include "search/SearchIndex.h"
#include "bank/BankCipher.h"
#include "bank/SqliteHelper.h"

#include <QFileInfo>

// Defining SQLITE_HAS_CODEC before the header makes it declare sqlite3_key, which the direct
// connections below use to open the encrypted bank.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

namespace {
// Another program writing the bank: a connection of its own, not this program's.
void writeFromElsewhere(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    const QByteArray key = SqliteHelper::BankKey();
    QCOMPARE(sqlite3_key(db, key.constData(), int(key.size())), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, BankCipher::kPragmas, nullptr, nullptr, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// One question per line of interest; the texts hold what the cases look for.
struct Fixture {
    TestBank bank;
    Fixture() {
        const int p1 = bank.addPaper(1, QStringLiteral("一卷"));
        const int p2 = bank.addPaper(2, QStringLiteral("二卷"));
        const int off = bank.addPaper(1, QStringLiteral("隐藏卷"), 1, 0);
        // Default options are used whenever a question is added without its own, so option text
        // holds only 甲 or 乙 unless a row needs otherwise.
        const QStringList ops{QStringLiteral("甲"), QStringLiteral("乙")};
        auto add = [&](const QString& table, int paper, const QString& topic, const QStringList& options = {},
                       const QString& analysis = QStringLiteral("解析"), int topicId = 0) {
            bank.addQuestion(table, paper, topic, options.isEmpty() ? ops : options, QStringLiteral("A"),
                             QStringLiteral("1"), topicId, QString(), analysis);
        };
        add(QStringLiteral("tb_Single1"), p1, QStringLiteral("关于WTO规则的表述"));
        // The two topics differ only by a percent sign: if % were a wildcard, a search for 5%的
        // would match both.
        add(QStringLiteral("tb_Single1"), p1, QStringLiteral("利率为5%的借款"));
        add(QStringLiteral("tb_Single1"), p1, QStringLiteral("利率为5的借款"));
        add(QStringLiteral("tb_Multi1"), p1, QStringLiteral("字段a_b的含义"));
        // a_b and axb: an underscore taken as a one-character wildcard would match both.
        add(QStringLiteral("tb_Multi1"), p1, QStringLiteral("字段axb的含义"));
        add(QStringLiteral("tb_Single2"), p2, QStringLiteral("他说'合同'成立"));
        add(QStringLiteral("tb_Single2"), p2, QStringLiteral("他说\"合同\"无效"));
        add(QStringLiteral("tb_Single2"), p2, QStringLiteral("路径C:\\law的问题"));
        add(QStringLiteral("tb_Multi2"), p2, QStringLiteral("选项题"),
            {QStringLiteral("善意取得制度"), QStringLiteral("乙")});
        add(QStringLiteral("tb_Multi2"), p2, QStringLiteral("解析题"), {},
            QStringLiteral("参见表见代理规则"));
        // One case text is shared by two items, so a hit in it appears once per item.
        const int topic = bank.addCaseTopic(1, QStringLiteral("甲公司与乙公司签订买卖合同"));
        add(QStringLiteral("tb_CaseItem1"), p1, QStringLiteral("案例小题一"), {}, QStringLiteral("解析"),
            topic);
        add(QStringLiteral("tb_CaseItem1"), p1, QStringLiteral("案例小题二"), {}, QStringLiteral("解析"),
            topic);
        // It contains WTO but sits on the hidden paper, so searches must not return it.
        add(QStringLiteral("tb_Single1"), off, QStringLiteral("隐藏的WTO题"));
    }
};

QStringList lines(const BankSearch::Found& f) {
    QStringList out;
    for (const BankSearch::Hit& h : f.hits)
        out << QStringLiteral("%1 %2 %3").arg(h.subject).arg(h.paper, h.excerpt);
    return out;
}

QStringList found(const QString& phrase, int limit = BankSearch::kDefaultLimit) {
    return lines(BankSearch::Find(phrase, limit));
}

// Everything a hit carries, to hold the index's answer against the bank's own.
QStringList whole(const BankSearch::Found& f) {
    QStringList out;
    for (const BankSearch::Hit& h : f.hits)
        out << QStringList{QString::number(h.subject), h.paper,          h.question.id,
                           h.question.answer,     h.question.score, h.question.topicId,
                           h.question.table,      h.excerpt}
                   .join(QLatin1Char('|'));
    // The truncation flag is part of the comparison, so Find and FindInBank must also agree on
    // whether more hits were cut off.
    if (f.truncated)
        out << QStringLiteral("…");
    return out;
}
} // namespace

class TestBankSearch : public QObject {
    Q_OBJECT
private slots:
    void find_data() {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QStringList>("expected"); // "subject paper excerpt", in order
        QTest::newRow("latin, same case") << "WTO" << QStringList{"1 一卷 关于【WTO】规则的表述"};
        QTest::newRow("latin, other case") << "wto" << QStringList{"1 一卷 关于【WTO】规则的表述"};
        // The match keeps the text's own case, so wTo规 finds and marks WTO规.
        QTest::newRow("latin, mixed case") << "wTo规" << QStringList{"1 一卷 关于【WTO规】则的表述"};
        QTest::newRow("phrase, blanks round it trimmed")
            << "  5%的 " << QStringList{"1 一卷 利率为【5%的】借款"};
        QTest::newRow("percent literal") << "%" << QStringList{"1 一卷 利率为5【%】的借款"};
        QTest::newRow("underscore literal") << "a_b" << QStringList{"1 一卷 字段【a_b】的含义"};
        QTest::newRow("single quote") << "'合同'" << QStringList{"2 二卷 他说【'合同'】成立"};
        QTest::newRow("double quote") << "\"合同\"" << QStringList{"2 二卷 他说【\"合同\"】无效"};
        QTest::newRow("backslash") << "C:\\law" << QStringList{"2 二卷 路径【C:\\law】的问题"};
        QTest::newRow("in an option") << "善意取得" << QStringList{"2 二卷 【善意取得】制度"};
        QTest::newRow("in an analysis") << "表见代理" << QStringList{"2 二卷 参见【表见代理】规则"};
        QTest::newRow("in a case text, every item")
            << "买卖合同"
            << QStringList{"1 一卷 甲公司与乙公司签订【买卖合同】", "1 一卷 甲公司与乙公司签订【买卖合同】"};
        QTest::newRow("no hit") << "不存在的词" << QStringList{};
        // 表述 ends the topic and 甲 is the first option, so fields are searched one at a time, not
        // joined.
        QTest::newRow("not across two fields") << "表述甲" << QStringList{};
        // 借款 ends one question and 利率 begins the next; texts of different questions are never
        // joined.
        QTest::newRow("not across two questions") << "借款利率" << QStringList{};
        // 隐藏 appears only on the hidden paper, in its title and in its question's text.
        QTest::newRow("hidden paper left out") << "隐藏" << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("blank") << "  \t " << QStringList{};
        // Control characters are no part of a phrase: a NUL alone matched every text.
        QTest::newRow("NUL alone") << QString(QChar(0)) << QStringList{};
        QTest::newRow("controls inside a word")
            << QStringLiteral("W\u0000T\u0007O") << QStringList{"1 一卷 关于【WTO】规则的表述"};
        // Longer than any pattern the engine takes: searched by its beginning.
        QTest::newRow("17,000 characters") << QString(17000, QChar(0x7684)) << QStringList{};
        QTest::newRow("long, beginning found")
            << QStringLiteral("WTO") + QString(BankSearch::kMaxPhrase, QLatin1Char(' ')) + QString(17000, QChar(0x7684))
            << QStringList{"1 一卷 关于【WTO】规则的表述"};
    }
    void find() {
        QFETCH(QString, phrase);
        QFETCH(QStringList, expected);
        Fixture f;
        QCOMPARE(found(phrase), expected);
        // Limit 1 also compares how the two paths cut the list and set the truncated flag.
        for (int limit : {BankSearch::kDefaultLimit, 1})
            QCOMPARE(whole(BankSearch::Find(phrase, limit)), whole(BankSearch::FindInBank(phrase, limit)));
    }

    // A note holding the phrase finds its question after those whose own texts
    // hold it, once, and only on a visible paper; the excerpt is the note's.
    void notesAreSearched() {
        Fixture f;
        const auto idOf = [&f](const QString& table, const QString& topic) {
            // Looks up a question's id by its exact Topic, spliced into the SQL text; none of the
            // fixture topics passed here holds a quote.
            return QString::number(f.bank.number(QStringLiteral("select id from %1 where Topic = '%2'").arg(table, topic)));
        };
        const QString at = QStringLiteral("2024-05-01 09:00:00");
        Notes::Save("tb_Single1", idOf("tb_Single1", "利率为5的借款"), "记住：民间借贷上限", at);
        Notes::Save("tb_Single1", idOf("tb_Single1", "利率为5%的借款"), "又见WTO", at);
        Notes::Save("tb_Single1", idOf("tb_Single1", "关于WTO规则的表述"), "WTO与国内法", at);
        Notes::Save("tb_Single1", idOf("tb_Single1", "隐藏的WTO题"), "民间借贷的隐藏题", at);
        // Only the visible question's note gives a hit, although the hidden question's note also
        // holds 民间借贷.
        QCOMPARE(found("民间借贷"), QStringList{"1 一卷 笔记：记住：【民间借贷】上限"});
        // 利率为5%的借款 is found through its note. The question whose topic holds WTO appears once,
        // though its note holds WTO as well. The hidden WTO question is left out. Hits in a
        // question's own text come before hits in notes.
        QCOMPARE(found("wto"), (QStringList{"1 一卷 关于【WTO】规则的表述", "1 一卷 笔记：又见【WTO】"}));
        for (int limit : {BankSearch::kDefaultLimit, 1})
            QCOMPARE(whole(BankSearch::Find("WTO", limit)), whole(BankSearch::FindInBank("WTO", limit)));
        QVERIFY(BankSearch::Find("WTO", 1).truncated); // the note's hit is one more
        // A blank note removes it.
        Notes::Save("tb_Single1", idOf("tb_Single1", "利率为5的借款"), "  \n ", at);
        // Saving blank text removed the note: there is no hit and Notes::Of gives an empty string,
        // while the other note stays.
        QCOMPARE(found("民间借贷"), QStringList{});
        QCOMPARE(Notes::Of("tb_Single1", idOf("tb_Single1", "利率为5的借款")), QString());
        QCOMPARE(Notes::Of("tb_Single1", idOf("tb_Single1", "利率为5%的借款")), QStringLiteral("又见WTO"));
    }

    void followsTheBank() {
        Fixture f;
        QCOMPARE(found(QStringLiteral("WTO")).size(), 1);
        // A question edited here, a paper hidden, a case text changed by another program.
        QVERIFY(ExecSql(
            QStringLiteral("update tb_Single1 set Topic = '新的WTO题' where Topic like '利率为5的%'")));
        // The like pattern 利率为5的% matches only the question without the percent sign, whose topic
        // now holds WTO, giving 2 hits.
        QCOMPARE(found(QStringLiteral("WTO")).size(), 2);
        QVERIFY(ExecSql(QStringLiteral("update tb_Paper2 set isShow = 0")));
        // Hiding paper 2 removes all its questions, including both 他说 topics.
        QCOMPARE(found(QStringLiteral("他说")), QStringList{});
        writeFromElsewhere(f.bank.bankPath(), "update tb_CaseTopic1 set Article = '丙公司的WTO案例'");
        // The case text changed by the separate connection now holds WTO, which adds its two
        // items: 2 + 2 = 4.
        QCOMPARE(found(QStringLiteral("WTO")).size(), 4);
        // Wrong marks and results are no reason to read the whole bank again.
        const int builds = SearchIndex::BuildCount();
        QVERIFY(ExecSql(QStringLiteral("update tb_Single1 set isWrong = 1, WrongTimes = WrongTimes + 1")));
        QVERIFY(ExecSql(QStringLiteral("insert into tb_ExamResult (Km) values ('1')")));
        QCOMPARE(found(QStringLiteral("WTO")).size(), 4);
        QCOMPARE(SearchIndex::BuildCount(), builds);
    }

    // Text changed by another program is seen in either journal mode, whether its
    // commit still sits in the write-ahead log or has been copied into the bank.
    void followsAnotherProgram_data() {
        QTest::addColumn<bool>("wal");
        QTest::addColumn<bool>("logKept"); // another connection stays open, so the log is not folded in
        QTest::newRow("rollback journal") << false << false;
        QTest::newRow("WAL, commit still in the log") << true << true;
        QTest::newRow("WAL, log folded in at the writer's close") << true << false;
    }
    void followsAnotherProgram() {
        QFETCH(bool, wal);
        QFETCH(bool, logKept);
        Fixture f;
        // The switch to WAL is made through a separate connection, before the first search reads
        // the bank.
        if (wal)
            writeFromElsewhere(f.bank.bankPath(), "PRAGMA journal_mode=WAL");
        QCOMPARE(found(QStringLiteral("WTO")).size(), 1);
        sqlite3* holder = nullptr;
        // A second connection that has read the bank stays open while the writer closes, so the
        // writer's close does not fold the log into the bank and the commit stays in the -wal
        // file.
        if (logKept) {
            QCOMPARE(sqlite3_open(f.bank.bankPath().toUtf8().constData(), &holder), SQLITE_OK);
            const QByteArray key = SqliteHelper::BankKey();
            QCOMPARE(sqlite3_key(holder, key.constData(), int(key.size())), SQLITE_OK);
            QCOMPARE(sqlite3_exec(holder, BankCipher::kPragmas, nullptr, nullptr, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_exec(holder, "select count(*) from tb_Paper1", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        writeFromElsewhere(f.bank.bankPath(), "update tb_CaseTopic1 set Article = '丙公司的WTO案例'");
        if (logKept)
            QVERIFY(QFileInfo(f.bank.bankPath() + QStringLiteral("-wal")).size() > 0);
        QCOMPARE(found(QStringLiteral("WTO")).size(), 3); // the case text's two items join
        // Reading again finds the same without reading the bank again.
        const int builds = SearchIndex::BuildCount();
        QCOMPARE(found(QStringLiteral("WTO")).size(), 3);
        QCOMPARE(SearchIndex::BuildCount(), builds);
        // It is closed only after the searches, so the commit stayed in the log while they ran.
        if (holder)
            sqlite3_close(holder);
    }

    void builtAheadOnAnotherThread() {
        Fixture f;
        // Dropping the index first means the next search needs a build, counted from a known
        // BuildCount.
        SearchIndex::Drop();
        const int builds = SearchIndex::BuildCount();
        SearchIndex::Prepare();
        SearchIndex::Prepare(); // while one is being built, no second one
        QCOMPARE(found(QStringLiteral("wto")).size(), 1);
        // Two Prepare calls and one search add exactly one build.
        QCOMPARE(SearchIndex::BuildCount(), builds + 1);
    }

    void limitSaysThereIsMore() {
        Fixture f;
        const BankSearch::Found all = BankSearch::Find(QStringLiteral("的"));
        QVERIFY(all.hits.size() > 3);
        QVERIFY(!all.truncated);
        const BankSearch::Found some = BankSearch::Find(QStringLiteral("的"), 3);
        QCOMPARE(some.hits.size(), 3);
        QVERIFY(some.truncated);
        // With a limit equal to the total, truncated stays false: it means more hits exist beyond
        // the limit, not merely that the limit was reached.
        const BankSearch::Found exact = BankSearch::Find(QStringLiteral("的"), int(all.hits.size()));
        QVERIFY(!exact.truncated);
    }

    void excerpt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short") << "甲乙丙"
                               << "乙"
                               << "甲【乙】丙";
        QTest::newRow("absent") << "甲乙丙"
                                << "丁"
                                << "";
        QTest::newRow("long, cut both sides")
            << QString(20, QLatin1Char('x')) + "KEY" + QString(50, QLatin1Char('y')) << "key"
            << "…" + QString(16, QLatin1Char('x')) + "【KEY】" + QString(40, QLatin1Char('y')) + "…";
        // \r and \n each become a blank, giving two blanks between 甲 and the match.
        QTest::newRow("line breaks flattened") << "甲\r\n乙"
                                               << "乙"
                                               << "甲  【乙】";
        QTest::newRow("markup stays text") << "<b>x</b>"
                                           << "x"
                                           << "<b>【x】</b>";
    }
    void excerpt() {
        QFETCH(QString, text);
        QFETCH(QString, phrase);
        QFETCH(QString, expected);
        QCOMPARE(BankSearch::Excerpt(text, phrase), expected);
    }

    void foundSetAsPaper() {
        Fixture f;
        // 的 occurs in both subjects, so PaperOf must drop subject 2's hits.
        const QVector<BankSearch::Hit> hits = BankSearch::Find(QStringLiteral("的")).hits;
        const Paper p = BankSearch::PaperOf(hits, 1, QStringLiteral("搜索结果"));
        QCOMPARE(p.subject, 1);
        QCOMPARE(p.title, QStringLiteral("搜索结果"));
        QStringList tables;
        for (const PaperQuestion& q : p.questions)
            tables << q.table;
        // Subject 1's hits only, kinds in sheet order.
        QCOMPARE(tables, (QStringList{"tb_Single1", "tb_Single1", "tb_Single1", "tb_Multi1", "tb_Multi1"}));
        // Singles are numbered 1 to 3, and multiples continue from 4 to 5.
        QCOMPARE(p.RangeCaption(), QStringLiteral("单项选择题范围：1~3；多项选择题范围：4~5；"));
    }
};

LAW_TEST_MAIN(TestBankSearch)
#include "tst_banksearch.moc"

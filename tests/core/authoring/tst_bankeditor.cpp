// The author's changes checked in the bank: every edit stored as given or refused
// with the bank untouched; papers through the text form and back.
#include "support/TestBank.h"
#include "support/TestMain.h"

#include "BankBuilder.h"
#include "authoring/BankEditor.h"
#include "authoring/PaperText.h"
#include "bank/SqliteHelper.h"

#include <functional>
#include <memory>

using namespace BankEditor;

namespace {
// Text that is hard to carry through storage and the text form. It has quotes, an apostrophe,
// escaped HTML entities, newlines and characters outside the Basic Multilingual Plane. It also has
// a line that looks like an option, a blank line and a line that looks like a heading.
const QString kTricky =
    QStringLiteral("他说：\"It's\" &amp; &lt;b&gt;\n第二行 𠀀😀\nA. 像选项的一行\n\n【像标题】");

// A bank with two papers of subject 1. The first holds two singles, one multi and three case items
// spread over two cases. The second holds one single that shares the picture s.jpg. The ids are
// kept so tests can address these rows.
struct Fixture {
    TestBank bank;
    int paper = 0, other = 0;
    int single = 0, singlePic = 0, multi = 0, caseA1 = 0, caseA2 = 0, caseB1 = 0;
    int topicA = 0, topicB = 0;

    Fixture() {
        paper = bank.addPaper(1, QStringLiteral("2012综合法律知识真题"), 1);
        other = bank.addPaper(1, QStringLiteral("2013综合法律知识模拟"), 0);
        const QStringList four{QStringLiteral("甲"), QStringLiteral("乙'"), QStringLiteral("丙"),
                               QStringLiteral("丁")};
        single = bank.addQuestion(QStringLiteral("tb_Single1"), paper, kTricky, four, QStringLiteral("B"));
        singlePic =
            bank.addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("看图"), four,
                             QStringLiteral("A"), QStringLiteral("1"), 0, QStringLiteral("s.jpg"), kTricky);
        multi = bank.addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("多选"),
                                 four + QStringList{QStringLiteral("戊")}, QStringLiteral("ACE"),
                                 QStringLiteral("2"));
        // Case A's material is kTricky with picture case.jpg; two items of the first paper point
        // at it through topicA.
        topicA = bank.addCaseTopic(1, kTricky, QStringLiteral("case.jpg"));
        caseA1 = bank.addQuestion(QStringLiteral("tb_CaseItem1"), paper, QStringLiteral("案例一 小题1"), four,
                                  QStringLiteral("AB"), QStringLiteral("2"), topicA);
        caseA2 = bank.addQuestion(QStringLiteral("tb_CaseItem1"), paper, QStringLiteral("案例一 小题2"), four,
                                  QStringLiteral("D"), QStringLiteral("2"), topicA);
        // Case B has a single item, so its caseItems is 1.
        topicB = bank.addCaseTopic(1, QStringLiteral("案例二"));
        caseB1 = bank.addQuestion(QStringLiteral("tb_CaseItem1"), paper, QStringLiteral("案例二 小题"), four,
                                  QStringLiteral("C"), QStringLiteral("2"), topicB);
        // The other paper shares the picture s.jpg and has a question of its own.
        bank.addQuestion(QStringLiteral("tb_Single1"), other, QStringLiteral("别的试卷"), four,
                         QStringLiteral("C"), QStringLiteral("1"), 0, QStringLiteral("s.jpg"));
        // These two are the only stored pictures, which is why the round trip expects no missing
        // names.
        bank.addPicture(QStringLiteral("s.jpg"), TestBank::jpeg(10, 10));
        bank.addPicture(QStringLiteral("case.jpg"), TestBank::jpeg(12, 12));
    }

    // Every row of the questions and cases of subject 1, to see that nothing changed.
    QString snapshot() const {
        // Each table's rows are ordered by the first column, with fields joined by '|' and tables
        // by a newline, so any insert, update or delete in these five tables changes the string.
        // tb_Pic is not included; the tests count it separately.
        QString out;
        for (const char* t : {"tb_Paper1", "tb_Single1", "tb_Multi1", "tb_CaseItem1", "tb_CaseTopic1"}) {
            auto r = QueryTable(QStringLiteral("select * from %1 order by 1").arg(QLatin1String(t)), {});
            for (; !r->Eof(); r->Next())
                for (int c = 0; c < r->ColCount(); ++c)
                    out += r->FieldAsString(c) + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
        return out;
    }

    QuestionInfo question(const QString& table, int id) const {
        // Searches the paper's listed questions, so the result carries every field the editor
        // fills; a question of the other paper is not found and throws.
        for (const QuestionInfo& q : BankEditor::Questions(1, paper))
            if (q.table == table && q.id == id)
                return q;
        throw std::runtime_error("no such question");
    }
};

QString exportText(int subject, qint64 paperId) {
    // Loads a paper and writes it in the text form; the tests compare these strings exactly.
    return PaperText::Write(LoadPaper(subject, paperId));
}

// A paper of a few hundred questions, in the shape of a large file: single
// choices with a picture, then cases of four items.
PaperText::Paper manyQuestions() {
    // Forty singles sharing one picture name, then sixty cases of four items each: 40 + 240 = 280
    // questions.
    PaperText::Paper p;
    p.title = QStringLiteral("大卷");
    const QStringList four{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁"),
                           QString()};
    for (int i = 0; i < 40; ++i) {
        PaperText::Question q;
        q.topic = QStringLiteral("单选 %1").arg(i);
        q.options = four;
        q.answer = QStringLiteral("A");
        q.score = QStringLiteral("1");
        q.picName = QStringLiteral("大卷.jpg");
        p.questions << q;
    }
    for (int c = 0; c < 60; ++c) {
        p.cases.push_back({QStringLiteral("材料 %1").arg(c), QString()});
        for (int i = 0; i < 4; ++i) {
            PaperText::Question q;
            q.kind = QuestionKind::Case;
            q.topic = QStringLiteral("案例 %1 小题 %2").arg(c).arg(i);
            q.options = four;
            q.answer = QStringLiteral("AB");
            q.score = QStringLiteral("2");
            // caseIndex links the item to p.cases[c], which was pushed just above.
            q.caseIndex = c;
            p.questions << q;
        }
    }
    return p;
}

// The two halves of an import that report: reading the file, storing the paper
// (into subject 1, with a picture handed in beside it).
enum Stage { Reading, Storing };
void runStage(int stage, const ImportProgress::Report& report) {
    // Reading parses the text written from the paper. Storing imports the paper itself and hands
    // in picture bytes for 大卷.jpg, so the singles' picture name is found.
    const PaperText::Paper paper = manyQuestions();
    if (stage == Reading)
        PaperText::Parse(PaperText::Write(paper), report);
    else
        ImportPaper(1, paper, QString(), {{QStringLiteral("大卷.jpg"), TestBank::jpeg(8, 8)}}, report);
}
} // namespace

class TestBankEditor : public QObject {
    Q_OBJECT
private slots:
    void questionsInSheetOrder() {
        Fixture f;
        // Listed in insertion order: the two singles, the multi, then the case items; qs[3] is
        // case A's first item.
        const QVector<QuestionInfo> qs = BankEditor::Questions(1, f.paper);
        QCOMPARE(qs.size(), 6);
        QCOMPARE(qs[0].id, qint64(f.single));
        QCOMPARE(qs[2].table, QStringLiteral("tb_Multi1"));
        QCOMPARE(qs[3].caseArticle, kTricky);
        // Case A has two items and case B one.
        QCOMPARE(qs[3].caseItems, 2); // the editor says the material is shared
        QCOMPARE(qs[5].caseItems, 1);
        QCOMPARE(QuestionCount(1, f.paper), 6);
    }

    // How many questions share a case, for a paper and for the wrong bank, is what
    // counting each case's questions one by one gives: a case shared with another
    // paper, a case of one question, a question whose case row is gone.
    void sharedCaseCountsMatchCountingEachCase() {
        Fixture f;
        const QStringList two{QStringLiteral("甲"), QStringLiteral("乙")};
        // Case A gains an item on the other paper, so it now has three items across two papers.
        f.bank.addQuestion(QStringLiteral("tb_CaseItem1"), f.other, QStringLiteral("别卷 案例一"), two,
                           QStringLiteral("A"), QStringLiteral("2"), f.topicA);
        // A case with one item.
        const int lone = f.bank.addCaseTopic(1, QStringLiteral("案例三"));
        f.bank.addQuestion(QStringLiteral("tb_CaseItem1"), f.paper, QStringLiteral("案例三 小题"), two,
                           QStringLiteral("B"), QStringLiteral("2"), lone);
        // TopicID 9999 names no case row.
        f.bank.addQuestion(QStringLiteral("tb_CaseItem1"), f.paper, QStringLiteral("无案例"), two,
                           QStringLiteral("B"), QStringLiteral("2"), 9999);
        // Marks every case item as wrong, so WrongQuestions(1) lists items of both papers.
        f.bank.exec(QStringLiteral("update tb_CaseItem1 set isWrong = 1"));
        for (const QVector<QuestionInfo>& list : {BankEditor::Questions(1, f.paper), BankEditor::Questions(1, f.other), WrongQuestions(1)}) {
            int cases = 0;
            for (const QuestionInfo& q : list) {
                if (q.kind != QuestionKind::Case)
                    continue;
                ++cases;
                // The expected value counts every tb_CaseItem1 row with this TopicID, on any
                // paper; for 9999 that is the orphan row alone.
                QCOMPARE(q.caseItems, int(f.bank.number(QStringLiteral("select count(*) from tb_CaseItem1 where "
                                                                       "TopicID = %1")
                                                            .arg(q.topicId))));
            }
            QVERIFY(cases > 0);
        }
        QCOMPARE(BankEditor::Questions(1, f.paper).last().caseItems, 1); // no case row: still itself
        QCOMPARE(BankEditor::Questions(1, f.other).last().caseItems, 3);  // two here, one on the other paper
    }

    // export → import → export gives the same file, and the bank the same rows.
    void roundTripThroughText() {
        Fixture f;
        const QString first = exportText(1, f.paper);
        // The export escapes the option-like line with a leading backslash and writes the case
        // picture on a 图片： line.
        QVERIFY(first.contains(QStringLiteral("\\A. 像选项的一行")));
        QVERIFY(first.contains(QStringLiteral("图片：case.jpg")));
        // Imported into subject 2: six questions and two cases.
        const ImportResult r = ImportPaper(2, PaperText::Parse(first));
        QCOMPARE(r.questions, 6);
        QCOMPARE(r.cases, 2);
        QCOMPARE(r.picturesMissing, QStringList()); // both names are stored already
        QCOMPARE(exportText(2, r.paperId), first);

        const QVector<QuestionInfo> a = BankEditor::Questions(1, f.paper), b = BankEditor::Questions(2, r.paperId);
        QCOMPARE(b.size(), a.size());
        for (int i = 0; i < a.size(); ++i) {
            QCOMPARE(b[i].topic, a[i].topic);
            QCOMPARE(b[i].options, a[i].options);
            QCOMPARE(b[i].answer, a[i].answer);
            QCOMPARE(b[i].score, a[i].score);
            QCOMPARE(b[i].analysis, a[i].analysis);
            QCOMPARE(b[i].picName, a[i].picName);
            QCOMPARE(b[i].caseArticle, a[i].caseArticle);
            QCOMPARE(b[i].casePicName, a[i].casePicName);
            QCOMPARE(b[i].caseItems, a[i].caseItems);
            // Only the subject digit of the table name differs, so tb_Single1 becomes tb_Single2.
            QCOMPARE(b[i].table.right(1), QStringLiteral("2"));
        }
        // tbName holds the row's own table name, rewritten for the new subject.
        QCOMPARE(f.bank.text(QStringLiteral("select tbName from tb_CaseItem2 order by id limit 1")),
                 QStringLiteral("tb_CaseItem2"));
        // The imported paper is marked shown.
        QCOMPARE(f.bank.number(QStringLiteral("select isShow from tb_Paper2")), 1);
    }

    // Every paper of the demo bank goes through the text form and back unchanged.
    void demoPapersRoundTrip() {
        TestBank bank(false);
        QString error;
        QVERIFY2(
            BankBuilder::BuildDemoBank(bank.bankPath(), QStringLiteral(LAW_DEMO_SOURCE_DIR), false, &error),
            qPrintable(error));
        int papers = 0;
        for (int subject = 1; subject <= 4; ++subject) {
            for (const PaperInfo& p : BankEditor::Papers(subject)) {
                const QString text = exportText(subject, p.id);
                // Importing under the same title would be refused, so each copy gets a new title.
                // The title line of the copy's export is put back before comparing.
                const QString copy = p.title + QStringLiteral("（副本）");
                const ImportResult r = ImportPaper(subject, PaperText::Parse(text), copy);
                QCOMPARE(r.picturesMissing, QStringList());
                QString again = exportText(subject, r.paperId);
                again.replace(QStringLiteral("试卷：") + copy + QLatin1Char('\n'),
                              QStringLiteral("试卷：") + p.title + QLatin1Char('\n'));
                QCOMPARE(again, text);
                ++papers;
            }
        }
        // The demo bank holds eight papers in all.
        QCOMPARE(papers, 8);
    }

    void importRefusesTitleInUseAndStoresNothing() {
        Fixture f;
        const PaperText::Paper p = LoadPaper(1, f.paper);
        const QString before = f.snapshot();
        // The paper's own title is already used in subject 1; the refused import changes none of
        // the five tables.
        QVERIFY_THROWS_EXCEPTION(Refused, ImportPaper(1, p));
        QCOMPARE(f.snapshot(), before);
        // The same paper under a new title imports all six questions.
        const ImportResult r = ImportPaper(1, p, QStringLiteral("改名后的试卷"));
        QCOMPARE(QuestionCount(1, r.paperId), 6);
    }

    // A failure half-way leaves none of the import's rows.
    void importIsAllOrNothing() {
        Fixture f;
        PaperText::Paper p = LoadPaper(1, f.paper);
        // A missing picture is not a reason to fail; the import into subject 4 below accepts it
        // and lists the name.
        p.questions[1].picName = QStringLiteral("missing.jpg");
        // Without tb_CaseItem3 the import into subject 3 fails once it reaches the case items. The
        // counts below show that its paper, singles and cases were rolled back.
        f.bank.exec(QStringLiteral("drop table tb_CaseItem3"));
        QVERIFY_THROWS_EXCEPTION(ESqliteException, ImportPaper(3, p));
        QCOMPARE(f.bank.number(QStringLiteral("select count(*) from tb_Paper3")), 0);
        QCOMPARE(f.bank.number(QStringLiteral("select count(*) from tb_Single3")), 0);
        QCOMPARE(f.bank.number(QStringLiteral("select count(*) from tb_CaseTopic3")), 0);
        const ImportResult r = ImportPaper(4, p);
        QCOMPARE(r.picturesMissing, QStringList{QStringLiteral("missing.jpg")});
    }

    // Reading and storing say how far they are, rising to done, about two hundred
    // times however long the work: each report crosses to the window's thread.
    void progressRisesToDone_data() {
        QTest::addColumn<int>("stage");
        QTest::newRow("reading the file") << int(Reading);
        QTest::newRow("storing the paper") << int(Storing);
    }
    void progressRisesToDone() {
        QFETCH(int, stage);
        Fixture f;
        QVector<QPair<qint64, qint64>> said;
        // Records every (done, total) pair and returns true to go on.
        runStage(stage, [&](qint64 done, qint64 total) {
            said.push_back({done, total});
            return true;
        });
        // The number of reports must lie between 10 and 402.
        QVERIFY2(said.size() >= 10 && said.size() <= 402, qPrintable(QString::number(said.size())));
        const qint64 total = said.first().second;
        QVERIFY(total > 0);
        for (int i = 0; i < said.size(); ++i) {
            // The total stays the same for the whole run; done never falls, stays within 0..total
            // and ends at total.
            QCOMPARE(said[i].second, total);
            QVERIFY(said[i].first >= 0 && said[i].first <= total);
            if (i > 0)
                QVERIFY2(said[i].first >= said[i - 1].first, qPrintable(QString::number(i)));
        }
        QCOMPARE(said.last().first, total);
    }

    // Stopped at its first report, half-way or at its last, before the commit:
    // the work ends with Stopped, the bank holds what it held, and the next
    // import is stored as if nothing had happened.
    void stoppedImportStoresNothing_data() {
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("stopAt"); // 0 first report, 1 half-way, 2 the last
        for (int stage : {Reading, Storing})
            for (int at = 0; at < 3; ++at)
                QTest::addRow("%s, %s", stage == Reading ? "reading" : "storing",
                              at == 0 ? "first report" : at == 1 ? "half-way" : "last report")
                    << stage << at;
    }
    void stoppedImportStoresNothing() {
        QFETCH(int, stage);
        QFETCH(int, stopAt);
        Fixture f;
        const QString before = f.snapshot();
        const qint64 pictures = f.bank.number(QStringLiteral("select count(*) from tb_Pic"));
        int reports = 0;
        bool stopped = false;
        QVERIFY_THROWS_EXCEPTION(ImportProgress::Stopped, runStage(stage, [&](qint64 done, qint64 total) {
                                     ++reports;
                                     // Stop rule: stopAt 0 stops at the first report, stopAt 1
                                     // once done reaches half the total (for example 50 of 100),
                                     // and stopAt 2 when done equals total. Returning false makes
                                     // the work throw Stopped.
                                     stopped = stopAt == 0 || (stopAt == 1 && 2 * done >= total) ||
                                               (stopAt == 2 && done == total);
                                     return !stopped;
                                 }));
        QVERIFY(stopped);
        // Stopping at the first report means exactly one report; the later stops need more than
        // one.
        QVERIFY(stopAt == 0 ? reports == 1 : reports > 1);
        QCOMPARE(f.snapshot(), before);
        // No picture rows are added either, although storing hands in 大卷.jpg.
        QCOMPARE(f.bank.number(QStringLiteral("select count(*) from tb_Pic")), pictures);
        // A following import without a callback stores the whole paper: one 大卷 paper with 60 × 4 =
        // 240 case items.
        runStage(Storing, {});
        QCOMPARE(f.bank.number(QStringLiteral("select count(*) from tb_Paper1 where Title = '大卷'")), 1);
        QCOMPARE(f.bank.number(QStringLiteral("select count(*) from tb_CaseItem1 where PaperID = "
                                              "(select id from tb_Paper1 where Title = '大卷')")),
                 240);
    }

    // A file with doubts on every line names the first hundred and counts the rest.
    void summaryCountsWhatItDoesNotName_data() {
        QTest::addColumn<int>("warnings");
        QTest::addColumn<int>("named");
        QTest::addColumn<QString>("counted");
        QTest::newRow("none") << 0 << 0 << QString();
        QTest::newRow("a hundred") << 100 << 100 << QString();
        // 101 warnings: 100 are named and the remaining 1 is counted.
        QTest::newRow("one more") << 101 << 100 << QStringLiteral("\n……另有 1 处");
        // 95,000 warnings: 95,000 − 100 = 94,900 are counted.
        QTest::newRow("95,000") << 95000 << 100 << QStringLiteral("\n……另有 94900 处");
    }
    void summaryCountsWhatItDoesNotName() {
        QFETCH(int, warnings);
        QFETCH(int, named);
        QFETCH(QString, counted);
        PaperText::Paper p = manyQuestions();
        for (int i = 1; i <= warnings; ++i)
            p.warnings << QStringLiteral("第 %1 行：题目中留有网页标记“&nbsp;”").arg(i);
        const QString text = Summary(p);
        // Each named warning contains this phrase once, so the count equals the number of named
        // lines.
        QCOMPARE(text.count(QStringLiteral("行：题目中留有网页标记")), named);
        QVERIFY(text.contains(QStringLiteral("第 %1 行：").arg(named)) || named == 0);
        // Lines are numbered from 1, so line named + 1 is the first one not shown.
        QVERIFY(!text.contains(QStringLiteral("第 %1 行：").arg(named + 1)));
        // Without overflow the text ends with the last named warning; with no warnings at all, no
        // particular ending is required.
        QVERIFY2(text.endsWith(counted.isEmpty() ? QStringLiteral("“&nbsp;”") : counted) || warnings == 0,
                 qPrintable(text.right(40)));
    }

    void editQuestion_data() {
        QTest::addColumn<int>("which"); // 0 single, 1 multi, 2 first case item
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored"); // as read back; empty: refused
        QTest::addColumn<QString>("column");

        // A single's answer is upper-cased: c is stored as C.
        QTest::newRow("single answer") << 0 << "answer"
                                       << "c"
                                       << "C"
                                       << "Answer";
        // A multi's answer loses its spaces and is sorted: "EB A" becomes "ABE".
        QTest::newRow("multi answer sorted") << 1 << "answer"
                                             << "EB A"
                                             << "ABE"
                                             << "Answer";
        QTest::newRow("case answer one letter") << 2 << "answer"
                                                << "D"
                                                << "D"
                                                << "Answer";
        // Rows with an empty stored value must be refused: two letters for a single, a letter past
        // E, a letter whose option is empty, and an empty answer.
        QTest::newRow("single two letters") << 0 << "answer"
                                            << "AB"
                                            << ""
                                            << "Answer";
        QTest::newRow("letter F") << 1 << "answer"
                                  << "AF"
                                  << ""
                                  << "Answer";
        QTest::newRow("letter without option") << 0 << "answer"
                                               << "E"
                                               << ""
                                               << "Answer";
        QTest::newRow("empty answer") << 1 << "answer"
                                      << ""
                                      << ""
                                      << "Answer";
        QTest::newRow("score") << 1 << "score"
                               << "2.5"
                               << "2.5"
                               << "Score";
        // Zero and non-numeric scores are refused; a fractional score such as 2.5 is kept.
        QTest::newRow("score zero") << 1 << "score"
                                    << "0"
                                    << ""
                                    << "Score";
        QTest::newRow("score text") << 0 << "score"
                                    << "一"
                                    << ""
                                    << "Score";
        QTest::newRow("topic with quote") << 0 << "topic"
                                          << "甲's \"题\""
                                          << "甲's \"题\""
                                          << "Topic";
        // A topic made only of blanks counts as empty.
        QTest::newRow("empty topic") << 0 << "topic"
                                     << "  "
                                     << ""
                                     << "Topic";
        QTest::newRow("analysis") << 2 << "analysis"
                                  << "新解析 &amp;"
                                  << "新解析 &amp;"
                                  << "Analysis";
        QTest::newRow("option E") << 0 << "optionE"
                                  << "戊"
                                  << "戊"
                                  << "OpE";
        // Emptying option B of the single, whose answer is B, is refused.
        QTest::newRow("option of the answer emptied") << 0 << "optionB"
                                                      << ""
                                                      << ""
                                                      << "OpB";
        QTest::newRow("picture") << 0 << "picName"
                                 << "sub/p.jpg"
                                 << "sub/p.jpg"
                                 << "PicName";
        // A picture name may contain subfolders but must stay relative and must not climb out with
        // "..".
        QTest::newRow("picture climbing out") << 0 << "picName"
                                              << "../p.jpg"
                                              << ""
                                              << "PicName";
        QTest::newRow("picture absolute") << 1 << "picName"
                                          << "/tmp/p.jpg"
                                          << ""
                                          << "PicName";
    }
    void editQuestion() {
        QFETCH(int, which);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, stored);
        QFETCH(QString, column);
        Fixture f;
        // which picks the row: 0 the kTricky single, 1 the multi, 2 case A's first item.
        const QString table = which == 0   ? QStringLiteral("tb_Single1")
                              : which == 1 ? QStringLiteral("tb_Multi1")
                                           : QStringLiteral("tb_CaseItem1");
        const int id = which == 0 ? f.single : which == 1 ? f.multi : f.caseA1;
        QuestionInfo q = f.question(table, id);
        if (field == QLatin1String("answer"))
            q.answer = value;
        else if (field == QLatin1String("score"))
            q.score = value;
        else if (field == QLatin1String("topic"))
            q.topic = value;
        else if (field == QLatin1String("analysis"))
            q.analysis = value;
        else if (field == QLatin1String("picName"))
            q.picName = value;
        else
            q.options[field.back().unicode() - 'A'] = value;
        const QString before = f.snapshot();
        // Reads back one column of the edited row, for example Answer of tb_Single1.
        const QString read = QStringLiteral("select %1 from %2 where id = %3").arg(column, table).arg(id);
        // A refused edit must throw Refused with a message and leave all five tables unchanged.
        if (stored.isEmpty()) {
            try {
                SaveQuestion(1, q);
                QFAIL("accepted");
            } catch (const Refused& e) {
                QVERIFY(!e.message().isEmpty());
            }
            QCOMPARE(f.snapshot(), before);
        } else {
            SaveQuestion(1, q);
            // An accepted edit is stored in the normalised form given in the stored column.
            QCOMPARE(f.bank.text(read), stored);
        }
    }

    // The material belongs to the case: an edit through one item shows in all.
    void caseTextIsShared() {
        Fixture f;
        QuestionInfo q = f.question(QStringLiteral("tb_CaseItem1"), f.caseA2);
        // Edited through case A's second item, so the first item must show the new material and
        // picture while case B keeps its own.
        q.caseArticle = QStringLiteral("改过的材料\n第二行");
        q.casePicName = QStringLiteral("new.jpg");
        SaveQuestion(1, q);
        const QuestionInfo sibling = f.question(QStringLiteral("tb_CaseItem1"), f.caseA1);
        QCOMPARE(sibling.caseArticle, q.caseArticle);
        QCOMPARE(sibling.casePicName, QStringLiteral("new.jpg"));
        QCOMPARE(f.question(QStringLiteral("tb_CaseItem1"), f.caseB1).caseArticle, QStringLiteral("案例二"));
        // Empty material is refused.
        q.caseArticle = QString();
        QVERIFY_THROWS_EXCEPTION(Refused, SaveQuestion(1, q));
        // A table of another subject or kind is refused, not addressed.
        q = f.question(QStringLiteral("tb_Single1"), f.single);
        // The table must belong to subject 1; another subject's table, or a name with SQL
        // appended, is refused.
        q.table = QStringLiteral("tb_Single2");
        QVERIFY_THROWS_EXCEPTION(Refused, SaveQuestion(1, q));
        q.table = QStringLiteral("tb_Single1; drop table tb_Pic");
        QVERIFY_THROWS_EXCEPTION(Refused, SaveQuestion(1, q));
    }

    void renamePaper_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("new title") << "2012综合法律知识真题（修订）"
                                   << "2012综合法律知识真题（修订）";
        QTest::newRow("blanks trimmed") << "  新名 "
                                        << "新名";
        // Keeping a paper's own title is not a clash.
        QTest::newRow("own title") << "2012综合法律知识真题"
                                   << "2012综合法律知识真题";
        QTest::newRow("title of another paper") << "2013综合法律知识模拟"
                                                << "";
        QTest::newRow("empty") << "   "
                               << "";
        // Titles are trimmed. Blank titles, titles of two lines and another subject-1 paper's
        // title are refused.
        QTest::newRow("two lines") << "a\nb"
                                   << "";
    }
    void renamePaper() {
        QFETCH(QString, title);
        QFETCH(QString, stored);
        Fixture f;
        f.bank.addPaper(2, QStringLiteral("2012综合法律知识真题（修订）")); // another subject does not count
        const QString before = f.snapshot();
        if (stored.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(Refused, RenamePaper(1, f.paper, title));
            QCOMPARE(f.snapshot(), before);
        } else {
            RenamePaper(1, f.paper, title);
            QCOMPARE(f.bank.text(QStringLiteral("select Title from tb_Paper1 where id = %1").arg(f.paper)),
                     stored);
        }
    }

    void flagsAndListOrder() {
        Fixture f;
        QCOMPARE(BankEditor::Papers(1).first().id, qint64(f.paper)); // real first
        SetPaperReal(1, f.paper, false);
        SetPaperReal(1, f.other, true);
        SetPaperShown(1, f.paper, false);
        const QVector<PaperInfo> papers = BankEditor::Papers(1);
        QCOMPARE(papers.size(), 2);
        // After the real flags are swapped, the other paper lists first; the hidden paper is still
        // listed.
        QCOMPARE(papers[0].id, qint64(f.other));
        QVERIFY(papers[0].isReal && papers[0].isShow);
        QVERIFY(!papers[1].isReal && !papers[1].isShow);
        // An unknown paper id and subject 5 are both refused.
        QVERIFY_THROWS_EXCEPTION(Refused, SetPaperShown(1, 999, true));
        QVERIFY_THROWS_EXCEPTION(Refused, SetPaperShown(5, f.paper, true));
    }

    void deletePaperTakesItsQuestionsAndCases() {
        Fixture f;
        // A case text that a question of the other paper also uses stays.
        f.bank.addQuestion(QStringLiteral("tb_CaseItem1"), f.other, QStringLiteral("借用"),
                           {QStringLiteral("x")}, QStringLiteral("A"), QStringLiteral("2"), f.topicB);
        // Returns the six questions removed. The other paper's single and its borrowed case item
        // remain, so one row is left in each table. Case A loses its topic row, while case B keeps
        // its row for the borrowed item.
        QCOMPARE(DeletePaper(1, f.paper), 6);
        QCOMPARE(f.bank.number(QStringLiteral("select count(*) from tb_Paper1")), 1);
        QCOMPARE(f.bank.number(QStringLiteral("select count(*) from tb_Single1")), 1);
        QCOMPARE(f.bank.number(QStringLiteral("select count(*) from tb_CaseItem1")), 1);
        QCOMPARE(
            f.bank.number(QStringLiteral("select count(*) from tb_CaseTopic1 where ID = %1").arg(f.topicA)),
            0);
        QCOMPARE(
            f.bank.number(QStringLiteral("select count(*) from tb_CaseTopic1 where ID = %1").arg(f.topicB)),
            1);
        // Deleting the same paper again is refused.
        QVERIFY_THROWS_EXCEPTION(Refused, DeletePaper(1, f.paper));
    }

    void deleteQuestionKeepsSharedCase() {
        Fixture f;
        DeleteQuestion(1, QStringLiteral("tb_CaseItem1"), f.caseA1);
        // Case A still has caseA2, so its topic row stays; deleting that last item removes the
        // row.
        QCOMPARE(
            f.bank.number(QStringLiteral("select count(*) from tb_CaseTopic1 where ID = %1").arg(f.topicA)),
            1);
        DeleteQuestion(1, QStringLiteral("tb_CaseItem1"), f.caseA2);
        QCOMPARE(
            f.bank.number(QStringLiteral("select count(*) from tb_CaseTopic1 where ID = %1").arg(f.topicA)),
            0);
        DeleteQuestion(1, QStringLiteral("tb_Single1"), f.single);
        // Six questions minus two case items and one single leaves 3.
        QCOMPARE(QuestionCount(1, f.paper), 3);
        // Deleting a question that is already gone is refused.
        QVERIFY_THROWS_EXCEPTION(Refused, DeleteQuestion(1, QStringLiteral("tb_Single1"), f.single));
    }

    void pictures() {
        Fixture f;
        const QByteArray jpeg = TestBank::jpeg(33, 7);
        ReplacePicture(QStringLiteral("s.jpg"), jpeg);
        QCOMPARE(Picture(QStringLiteral("s.jpg")), jpeg);
        ReplacePicture(QStringLiteral("neu.jpg"), jpeg); // a name not stored yet gets its row
        QCOMPARE(Picture(QStringLiteral("neu.jpg")), jpeg);
        // Data that is not a JPEG is refused, as is a name that climbs out; the stored picture
        // keeps its earlier bytes.
        QVERIFY_THROWS_EXCEPTION(Refused, ReplacePicture(QStringLiteral("s.jpg"), QByteArray("GIF89a")));
        QVERIFY_THROWS_EXCEPTION(Refused, ReplacePicture(QStringLiteral("../s.jpg"), jpeg));
        QCOMPARE(Picture(QStringLiteral("s.jpg")), jpeg);

        QCOMPARE(RemovePaperPictures(1, f.paper), 2); // the single's and case A's
        QCOMPARE(f.question(QStringLiteral("tb_Single1"), f.singlePic).picName, QString());
        QCOMPARE(f.question(QStringLiteral("tb_CaseItem1"), f.caseA1).casePicName, QString());
        QCOMPARE(Picture(QStringLiteral("s.jpg")), jpeg); // still named by the other paper
        // case.jpg was named only by this paper, so its row is deleted.
        QVERIFY(Picture(QStringLiteral("case.jpg")).isEmpty());
        QCOMPARE(f.bank.number(QStringLiteral("select count(*) from tb_Pic where PicName = 'case.jpg'")), 0);
    }
};

LAW_TEST_MAIN(TestBankEditor)
#include "tst_bankeditor.moc"

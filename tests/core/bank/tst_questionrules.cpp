// The question rules: the reading of pasted answers, each check, and one table
// of drafts that every route into the bank must judge alike.
#include "support/RuleDrafts.h"
#include "support/TestBank.h"
#include "support/TestMain.h"

#include "BankBuilder.h"
#include "authoring/BankEditor.h"
#include "authoring/CollectRules.h"
#include "authoring/PaperText.h"
#include "bank/QuestionRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace QuestionRules;

namespace {

// What a route said about one draft: the words, and whether it refused it.
struct Verdict {
    // One entry per problem, as the route words it.
    QStringList problems;
    // True when the route stored nothing because of the draft.
    bool refused = false;
};

// ---- the routes --------------------------------------------------------------

// The collection save's own part: the row as the grid holds it, checked as the
// save checks it; the save refuses a row only for what RefusesSave names.
Verdict throughCollectionSave(const QuestionDraft& d) {
    // One empty cell per grid column. value(i) leaves option columns beyond the draft's options
    // empty. The five option columns follow one another from ColOpA.
    QStringList cells(CollectRules::ColumnCount);
    cells[CollectRules::ColCase] = d.caseText;
    cells[CollectRules::ColTopic] = d.topic;
    for (int i = 0; i < 5; ++i)
        cells[CollectRules::ColOpA + i] = d.options.value(i);
    cells[CollectRules::ColAnswer] = d.answer;
    cells[CollectRules::ColAnalysis] = d.analysis;
    cells[CollectRules::ColPicName] = d.picture;
    // The grid row goes through the shared QuestionRules::problems, and the result is kept as its
    // texts.
    const QVector<Problem> found = problems(CollectRules::RowDraft(d.kind, cells, d.caseText));
    // The row counts as refused if any single problem is one that RefusesSave names.
    return {texts(found), std::any_of(found.cbegin(), found.cend(), CollectRules::RefusesSave)};
}

// Builds a one-question paper. A case draft's text and picture become the paper's only case, with
// the question pointing at index 0. Other kinds carry the picture on the question itself.
PaperText::Paper paperOf(const QuestionDraft& d) {
    PaperText::Paper p;
    p.title = QStringLiteral("规则验证");
    PaperText::Question q;
    q.kind = d.kind;
    q.topic = d.topic;
    q.options = d.options;
    q.answer = d.answer;
    q.score = d.score;
    q.analysis = d.analysis;
    if (d.kind == QuestionKind::Case) {
        p.cases.push_back({d.caseText, d.picture});
        q.caseIndex = 0;
    } else {
        q.picName = d.picture;
    }
    p.questions.push_back(q);
    return p;
}

// The text import: a one-question paper file read and stored as a new paper.
Verdict throughTextImport(const QuestionDraft& d, QString* stored) {
    PaperText::Paper paper;
    try {
        // Writing the paper out and parsing it back puts the draft through the text format itself,
        // as a person's file would go.
        paper = PaperText::Parse(PaperText::Write(paperOf(d)));
    } catch (const PaperText::ParseError& e) {
        // A parse error refuses the whole paper. Its message holds the problems joined by a
        // full-width semicolon, and splitting on it gives one entry per problem.
        return {e.message().split(QStringLiteral("；")), true};
    }
    // Imported into subject 1. The answer is read back from the new paper's first question, as the
    // bank stored it.
    const BankEditor::ImportResult r = BankEditor::ImportPaper(1, paper);
    *stored = BankEditor::Questions(1, r.paperId).value(0).answer;
    return {RuleDrafts::withoutLines(paper.warnings), false};
}

// The bank manager's edit of a question of the draft's kind already in the bank.
Verdict throughManagerEdit(const TestBank& bank, const QuestionDraft& d, QString* stored) {
    // A question of the draft's kind is stored first, with four options and answer "A". Its score
    // is "1" for a single and "2" otherwise. It is then edited into the draft.
    const int paper = bank.addPaper(1, QStringLiteral("2012综合法律知识真题"));
    const QStringList four{QStringLiteral("子"), QStringLiteral("丑"), QStringLiteral("寅"),
                           QStringLiteral("卯")};
    const QString table = d.kind == QuestionKind::Single  ? QStringLiteral("tb_Single1")
                          : d.kind == QuestionKind::Multi ? QStringLiteral("tb_Multi1")
                                                          : QStringLiteral("tb_CaseItem1");
    // Only a case item needs a case text to belong to. The others get topic 0.
    const int topic = d.kind == QuestionKind::Case ? bank.addCaseTopic(1, QStringLiteral("原来的材料")) : 0;
    bank.addQuestion(table, paper, QStringLiteral("原来的题目"), four, QStringLiteral("A"),
                     d.kind == QuestionKind::Single ? QStringLiteral("1") : QStringLiteral("2"), topic);
    BankEditor::QuestionInfo q = BankEditor::Questions(1, paper).value(0);
    q.topic = d.topic;
    q.options = d.options;
    q.answer = d.answer;
    q.score = d.score;
    q.analysis = d.analysis;
    if (d.kind == QuestionKind::Case) {
        q.caseArticle = d.caseText;
        q.casePicName = d.picture;
    } else {
        q.picName = d.picture;
    }
    // A saved edit returns its doubts as problems that did not stop it.
    try {
        const QStringList doubts = BankEditor::SaveQuestion(1, q);
        *stored = BankEditor::Questions(1, paper).value(0).answer;
        return {doubts, false};
    } catch (const BankEditor::Refused& e) {
        *stored = BankEditor::Questions(1, paper).value(0).answer;
        return {e.message().split(QLatin1Char('\n')), true};
    }
}

// The bank tool building the test's bank from a source folder holding the one question.
Verdict throughBankTool(const TestBank& bank, const QuestionDraft& d, QString* stored) {
    // The tool reads a source folder holding src/papers/one.json. The JSON has no score, so
    // bankTool skips drafts that do not use the default score.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("src/papers"));
    QJsonObject question{{QStringLiteral("topic"), d.topic},
                         {QStringLiteral("options"), QJsonArray::fromStringList(d.options)},
                         {QStringLiteral("answer"), d.answer},
                         {QStringLiteral("analysis"), d.analysis}};
    QJsonObject paper{{QStringLiteral("subject"), 1},
                      {QStringLiteral("title"), QStringLiteral("规则验证")},
                      {QStringLiteral("isReal"), 0}};
    // A case draft goes under "cases" with its article, picture and one item. Other kinds go under
    // "single" or "multi", with the picture on the question.
    if (d.kind == QuestionKind::Case) {
        paper.insert(QStringLiteral("cases"),
                     QJsonArray{QJsonObject{{QStringLiteral("article"), d.caseText},
                                            {QStringLiteral("pic"), d.picture},
                                            {QStringLiteral("items"), QJsonArray{question}}}});
    } else {
        question.insert(QStringLiteral("pic"), d.picture);
        paper.insert(d.kind == QuestionKind::Single ? QStringLiteral("single") : QStringLiteral("multi"),
                     QJsonArray{question});
    }
    QFile file(dir.filePath(QStringLiteral("src/papers/one.json")));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(paper).toJson()) < 0)
        throw std::runtime_error("cannot write the source");
    file.close();

    QString error;
    QStringList warnings;
    // Everything the tool says names the question first: "tb_Single1 question "…": ".
    auto words = [](const QString& line) { return line.mid(line.indexOf(QStringLiteral("\": ")) + 3); };
    // A failed build counts as refused. Its error is split on the full-width semicolon into one
    // problem each.
    if (!BankBuilder::BuildDemoBank(bank.bankPath(), dir.filePath(QStringLiteral("src")), true, &error,
                                    &warnings))
        return {words(error).split(QStringLiteral("；")), true};
    QStringList out;
    for (const QString& w : std::as_const(warnings))
        out << words(w);
    *stored = bank.text(QStringLiteral("select Answer from tb_Single1 union all select Answer from tb_Multi1 "
                                       "union all select Answer from tb_CaseItem1"));
    return {out, false};
}

} // namespace

// Checks each question rule on its own, then runs one shared table of drafts through the direct
// check and three ways into the bank, expecting the same words every time.
class TestQuestionRules : public QObject {
    Q_OBJECT
private slots:
    // ---- the answer as pasted ------------------------------------------------

    void readAnswer_data() {
        // The rows show the reading. Letters A–E are taken in upper case, half-width, sorted and
        // with repeats dropped. Blanks, separators and a leading label are dropped. For example,
        // "A，C、E" becomes "ACE" and "CAC" becomes "AC". If anything else is left over, the input
        // is returned whole: "AF" stays "AF", not "A".
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("read");
        QTest::newRow("letters") << "ACE"
                                 << "ACE";
        QTest::newRow("sorted") << "DBA"
                                << "ABD";
        QTest::newRow("twice, once") << "CAC"
                                     << "AC";
        QTest::newRow("lower case") << "b"
                                    << "B";
        QTest::newRow("full-width") << "ＡＣ"
                                    << "AC";
        QTest::newRow("full-width lower case") << "ｅａ"
                                               << "AE";
        QTest::newRow("Chinese separators") << "A，C、E"
                                            << "ACE";
        QTest::newRow("blanks") << " A C  D "
                                << "ACD";
        QTest::newRow("ascii separators") << "A,B;C/D"
                                          << "ABCD";
        QTest::newRow("label with full-width colon") << "参考答案：B"
                                                     << "B";
        QTest::newRow("label with ascii colon") << "答案:b"
                                                << "B";
        QTest::newRow("label without colon") << "正确答案 D"
                                             << "D";
        QTest::newRow("letter F stays") << "AF"
                                        << "AF";
        QTest::newRow("digit stays") << "A1"
                                     << "A1";
        QTest::newRow("words stay") << "答案是A"
                                    << "答案是A";
        QTest::newRow("full-width F stays") << "ＡＦ"
                                            << "ＡＦ";
        QTest::newRow("separators alone stay") << "、"
                                               << "、";
        QTest::newRow("label alone stays") << "参考答案："
                                           << "参考答案：";
        QTest::newRow("empty") << ""
                               << "";
    }
    void readAnswer() {
        QFETCH(QString, given);
        QFETCH(QString, read);
        QCOMPARE(QuestionRules::readAnswer(given), read);
    }

    // ---- the checks one by one -------------------------------------------------

    void answerProblem_data() {
        // kind travels as an int and is cast back to QuestionKind. options is how many option
        // slots from A onward hold text.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("options"); // A.. filled
        QTest::addColumn<QString>("problem");
        QTest::addColumn<bool>("fault");
        QTest::newRow("single") << int(QuestionKind::Single) << "c" << 4 << "" << false;
        QTest::newRow("multi") << int(QuestionKind::Multi) << "ＥＢ" << 5 << "" << false;
        QTest::newRow("case of one letter") << int(QuestionKind::Case) << "D" << 4 << "" << false;
        QTest::newRow("case of four") << int(QuestionKind::Case) << "ABCD" << 4 << "" << false;
        QTest::newRow("blank") << int(QuestionKind::Multi) << "  " << 4 << "答案为空：应为字母 A–E" << true;
        QTest::newRow("not letters") << int(QuestionKind::Single) << "甲" << 4 << "答案不是字母 A–E：\"甲\""
                                     << true;
        QTest::newRow("letter beyond the options")
            << int(QuestionKind::Multi) << "AD" << 3 << "答案字母 D 没有对应的选项" << true;
        QTest::newRow("single of two")
            << int(QuestionKind::Single) << "BA" << 4 << "单项选择题的答案只能是一个字母，却是 AB" << true;
        // One letter in a multiple-choice answer is reported, but only as a warning, not a fault.
        QTest::newRow("multi of one")
            << int(QuestionKind::Multi) << "A" << 4 << "多选题只有一个答案字母" << false;
    }
    void answerProblem() {
        QFETCH(int, kind);
        QFETCH(QString, answer);
        QFETCH(int, options);
        QFETCH(QString, problem);
        QFETCH(bool, fault);
        // Five slots, the first `options` filled. With 3, for example, only A–C have text, so the
        // D in "AD" has no option.
        QStringList texts(5);
        for (int i = 0; i < options; ++i)
            texts[i] = QStringLiteral("有");
        const auto p = QuestionRules::answerProblem(QuestionKind(kind), answer, texts);
        // An empty expected text means no problem at all. Every problem found here is tied to the
        // answer part.
        QCOMPARE(p.has_value(), !problem.isEmpty());
        if (p) {
            QCOMPARE(p->text, problem);
            QCOMPARE(p->level == Problem::Fault, fault);
            QCOMPARE(p->part, Part::Answer);
        }
    }

    void readScore_data() {
        // An empty `read` means the score is rejected. A good score is trimmed and written without
        // trailing zeros, and must lie above 0 and at most 100.
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("read"); // empty: a problem
        QTest::newRow("whole") << "2"
                               << "2";
        QTest::newRow("half") << " 0.5 "
                              << "0.5";
        QTest::newRow("trailing zero") << "2.50"
                                       << "2.5";
        QTest::newRow("hundred") << "100"
                                 << "100";
        QTest::newRow("zero") << "0"
                              << "";
        QTest::newRow("negative") << "-1"
                                  << "";
        QTest::newRow("above a hundred") << "100.5"
                                         << "";
        QTest::newRow("words") << "两分"
                               << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void readScore() {
        QFETCH(QString, score);
        QFETCH(QString, read);
        QCOMPARE(QuestionRules::readScore(score), read);
        // readScore and scoreProblem must agree: a score is either read or reported.
        QCOMPARE(QuestionRules::scoreProblem(score).has_value(), read.isEmpty());
    }

    void safePictureName_data() {
        // Relative names inside the picture folder pass with either kind of slash. Any ".."
        // segment fails, even padded with blanks, as do absolute paths, network paths, drive
        // letters, line breaks and NUL.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("file") << QStringLiteral("a.jpg") << true;
        QTest::newRow("sub-folder") << QStringLiteral("sub/a.jpg") << true;
        QTest::newRow("sub-folder, backslash") << QStringLiteral("sub\\a.jpg") << true;
        QTest::newRow("dots inside a name") << QStringLiteral("a..b.jpg") << true;
        QTest::newRow("Chinese name") << QStringLiteral("图1 组织结构.jpg") << true;
        QTest::newRow("blanks around") << QStringLiteral(" a.jpg ") << true;
        QTest::newRow("parent") << QStringLiteral("../a.jpg") << false;
        QTest::newRow("parent further in") << QStringLiteral("sub/../../a.jpg") << false;
        QTest::newRow("parent, backslash") << QStringLiteral("sub\\..\\a.jpg") << false;
        QTest::newRow("parent with blanks") << QStringLiteral("sub/ .. /a.jpg") << false;
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << false;
        QTest::newRow("absolute after a blank") << QStringLiteral(" /etc/passwd") << false;
        QTest::newRow("network path") << QStringLiteral("\\\\server\\a.jpg") << false;
        QTest::newRow("drive letter") << QStringLiteral("C:/a.jpg") << false;
        QTest::newRow("drive letter, no slash") << QStringLiteral("C:a.jpg") << false;
        QTest::newRow("line break") << QStringLiteral("a\nb.jpg") << false;
        QTest::newRow("NUL") << QStringLiteral("a.jpg") + QChar(0) + QStringLiteral(".png") << false;
    }
    void safePictureName() {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        // The plain test and the problem check must agree on every name.
        QCOMPARE(isSafePictureName(name), safe);
        QCOMPARE(pictureProblem(name).has_value(), !safe);
    }
    // A name made only of blanks means no picture, so it gives no problem.
    void emptyPictureIsNoPicture() { QVERIFY(!pictureProblem(QStringLiteral("  ")).has_value()); }

    void markupLeftover_data() {
        // markupLeftover gives the first leftover piece of markup, or empty. A bare <, > or & in
        // text is not markup. Named, numeric and hex references count with or without a semicolon.
        // An opening tag is reported as < plus its name, as in "<BR/>" giving "<BR". A closing tag
        // is reported whole.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");
        QTest::newRow("plain") << "甲公司与乙公司 A 类股"
                               << "";
        QTest::newRow("comparison") << "a < b，且 5>3"
                                    << "";
        QTest::newRow("ampersand in words") << "研发 & 生产"
                                            << "";
        QTest::newRow("named reference") << "甲&nbsp;乙"
                                         << "&nbsp;";
        QTest::newRow("no-break space without semicolon") << "甲&nbsp乙"
                                                          << "&nbsp";
        QTest::newRow("longest named reference of HTML5") << "&CounterClockwiseContourIntegral;"
                                                          << "&CounterClockwiseContourIntegral;";
        QTest::newRow("numeric reference") << "句号&#12290;"
                                           << "&#12290;";
        QTest::newRow("hex reference") << "&#x3002;"
                                       << "&#x3002;";
        QTest::newRow("input element") << "<input type='radio' value='B'>乙"
                                       << "<input";
        QTest::newRow("cut-off input element") << "乙<input"
                                               << "<input";
        QTest::newRow("closing tag") << "甲</b>"
                                     << "</b>";
        QTest::newRow("line break tag") << "甲<BR/>乙"
                                        << "<BR";
        QTest::newRow("option attribute") << "value='A'>甲"
                                          << "value='A'";
        QTest::newRow("option attribute, double quotes") << "value=\"c\""
                                                         << "value=\"c\"";
    }
    void markupLeftover() {
        QFETCH(QString, text);
        QFETCH(QString, found);
        QCOMPARE(QuestionRules::markupLeftover(text), found);
    }

    // ---- one verdict on every route -------------------------------------------

    void problems_data() {
        // RuleDrafts holds the one table of drafts. Each route's _data slot reuses it, so all
        // routes are held to the same expected words.
        RuleDrafts::addColumns();
        RuleDrafts::addRows();
    }
    void problems() {
        QFETCH(QuestionDraft, draft);
        QFETCH(QStringList, problems);
        QFETCH(bool, fault);
        // The direct check is the reference that every route is compared against.
        const QVector<Problem> found = QuestionRules::problems(draft);
        QCOMPARE(texts(found), problems);
        QCOMPARE(hasFault(found), fault);
    }

    void collectionSave_data() { problems_data(); }
    void collectionSave() {
        QFETCH(QuestionDraft, draft);
        QFETCH(QStringList, problems);
        // The grid has no room for a score other than the default, or for a case item without case
        // text, so those rows are skipped.
        if (!RuleDrafts::hasDefaultScore(draft) ||
            (draft.kind == QuestionKind::Case && draft.caseText.isEmpty()))
            QSKIP("the collection grid cannot hold this draft");
        const Verdict v = throughCollectionSave(draft);
        QCOMPARE(v.problems, problems);
        // The save refuses a row only for a picture outside the folder; the rest it asks about.
        QCOMPARE(v.refused, problems.join(QString()).contains(QStringLiteral("不在图片目录之内")));
    }

    void textImport_data() { problems_data(); }
    void textImport() {
        QFETCH(QuestionDraft, draft);
        QFETCH(QStringList, problems);
        QFETCH(bool, fault);
        // A fault must leave no paper in the bank. Otherwise exactly one paper is stored, with the
        // answer in the form readAnswer gives.
        TestBank bank;
        QString stored;
        const Verdict v = throughTextImport(draft, &stored);
        QCOMPARE(v.problems, problems);
        QCOMPARE(v.refused, fault);
        QCOMPARE(bank.number(QStringLiteral("select count(*) from tb_Paper1")), qint64(fault ? 0 : 1));
        if (!fault)
            QCOMPARE(stored, QuestionRules::readAnswer(draft.answer));
    }

    void managerEdit_data() { problems_data(); }
    void managerEdit() {
        QFETCH(QuestionDraft, draft);
        QFETCH(QStringList, problems);
        QFETCH(bool, fault);
        TestBank bank;
        QString stored;
        const Verdict v = throughManagerEdit(bank, draft, &stored);
        QCOMPARE(v.problems, problems);
        QCOMPARE(v.refused, fault);
        // A refused edit must leave the earlier answer "A" in place. An accepted edit stores the
        // draft's answer as readAnswer reads it.
        QCOMPARE(stored, fault ? QStringLiteral("A") : QuestionRules::readAnswer(draft.answer));
    }

    void bankTool_data() { problems_data(); }
    void bankTool() {
        QFETCH(QuestionDraft, draft);
        QFETCH(QStringList, problems);
        QFETCH(bool, fault);
        // Tool sources carry no score, so only drafts with the default score can be built.
        if (!RuleDrafts::hasDefaultScore(draft))
            QSKIP("the tool's sources carry no score");
        TestBank bank;
        QString stored;
        // Same words and the same refusal as the direct check. A built bank stores the answer as
        // readAnswer reads it.
        const Verdict v = throughBankTool(bank, draft, &stored);
        QCOMPARE(v.problems, problems);
        QCOMPARE(v.refused, fault);
        if (!fault)
            QCOMPARE(stored, QuestionRules::readAnswer(draft.answer));
    }
};

LAW_TEST_MAIN(TestQuestionRules)
#include "tst_questionrules.moc"

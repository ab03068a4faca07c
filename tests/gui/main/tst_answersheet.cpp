// Loading papers into the answer sheet: the questions in sheet order, kind ranges, selection and colours.
#include "support/GuiTest.h"
#include "support/AttemptText.h"
#include "support/TestMain.h"

#include "main/MainFrm.h"
#include "text/StringHelper.h"
#include "bank/SqliteHelper.h"
#include "widgets/StringGrid.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {
// The four option texts that every question in these tests uses.
QStringList abcd() {
    return {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")};
}

// A paper of subject 1 with the given numbers of each kind; case questions share
// one case text per two questions.
int makePaper(const TestBank& bank, const QString& title, int singles, int multis, int cases) {
    // The questions are inserted as singles (answer A), multis (AB, score "2"), then cases (C,
    // score "2"). A new case topic starts at each even index, so with 5 cases indexes 0–1, 2–3 and
    // 4 make 3 topics.
    const int paper = bank.addPaper(1, title);
    for (int i = 0; i < singles; ++i)
        bank.addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("单选%1").arg(i + 1), abcd(),
                         QStringLiteral("A"));
    for (int i = 0; i < multis; ++i)
        bank.addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("多选%1").arg(i + 1), abcd(),
                         QStringLiteral("AB"), QStringLiteral("2"));
    int topic = 0;
    for (int i = 0; i < cases; ++i) {
        if (i % 2 == 0)
            topic = bank.addCaseTopic(1, QStringLiteral("案例材料%1").arg(i / 2 + 1));
        bank.addQuestion(QStringLiteral("tb_CaseItem1"), paper, QStringLiteral("案例题%1").arg(i + 1), abcd(),
                         QStringLiteral("C"), QStringLiteral("2"), topic);
    }
    return paper;
}
} // namespace

// Each test only starts and stops the GUI, and builds its own papers in the bank.
class TestAnswerSheet : public GuiTest {
    Q_OBJECT
private slots:
    void init() {
        startGui();
    }
    void cleanup() {
        stopGui();
    }

    // The sheet has 18 cells per row, so rows is total/18 rounded up: 90 gives 5, 20 and 19 give
    // 2, 5 gives 1. The caption lists only the kinds present, and numbering runs on across them:
    // 40 singles 1~40, multis 41~70, cases 71~90.
    void rangeCaptions_data() {
        QTest::addColumn<int>("singles");
        QTest::addColumn<int>("multis");
        QTest::addColumn<int>("cases");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("caption");
        QTest::newRow("40/30/20") << 40 << 30 << 20 << 5
                                  << QStringLiteral("单项选择题范围：1~40；多项选择题范围：41~70；案例分析题范围：71~90；");
        QTest::newRow("multiple only") << 0 << 20 << 0 << 2 << QStringLiteral("多项选择题范围：1~20；");
        QTest::newRow("19 singles") << 19 << 0 << 0 << 2 << QStringLiteral("单项选择题范围：1~19；");
        QTest::newRow("single and case") << 3 << 0 << 2 << 1
                                         << QStringLiteral("单项选择题范围：1~3；案例分析题范围：4~5；");
    }
    void rangeCaptions() {
        QFETCH(int, singles);
        QFETCH(int, multis);
        QFETCH(int, cases);
        QFETCH(int, rows);
        QFETCH(QString, caption);
        makePaper(*bank, QStringLiteral("2004综合法律知识真题"), singles, multis, cases);
        mainWindow()->LoadPaper(1, PaperSelector::Normal, QStringLiteral("2004综合法律知识真题"));
        const int total = singles + multis + cases;
        QCOMPARE(mainWindow()->CurrentAttempt().count(), total);
        QCOMPARE(control<QGroupBox>(mainWindow(), "gbIndex")->title(), caption);
        QCOMPARE(control<TStringGrid>(mainWindow(), "sgShow")->RowCount(), rows);
        // Numbers run row by row; cells after the last question are empty in both grids.
        for (int n = 1; n <= rows * 18; ++n) {
            const int c = (n - 1) % 18, r = (n - 1) / 18;
            QCOMPARE(control<TStringGrid>(mainWindow(), "sgShow")->Cell(c, r), n <= total ? QString::number(n) : QString());
            QCOMPARE(slotText(mainWindow()->CurrentAttempt(), c, r).isEmpty(), n > total);
            if (n <= total)
                QVERIFY(slotText(mainWindow()->CurrentAttempt(), c, r).startsWith(QString::number(n) + QLatin1String(".[")));
        }
        // Question 1 is current and shown.
        QCOMPARE(control<TStringGrid>(mainWindow(), "sgShow")->Col(), 0);
        QCOMPARE(control<TStringGrid>(mainWindow(), "sgShow")->Row(), 0);
        QCOMPARE(shownNo(mainWindow()->CurrentAttempt()), QStringLiteral("1"));
        QVERIFY(control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText().contains(QLatin1String("1. ")));
    }

    // Questions are inserted case, multi, single, yet the sheet orders singles by insertion, then
    // multis, then cases. Each slot holds the number, [id], (answer), 【score】, {given answer},
    // <0>, 《table》 and 〖case topic, or 0〗.
    void slotStringsInOrder() {
        const int paper = bank->addPaper(1, QStringLiteral("P"));
        const int topic = bank->addCaseTopic(1, QStringLiteral("材料"));
        const int c1 = bank->addQuestion(QStringLiteral("tb_CaseItem1"), paper, QStringLiteral("c"), abcd(),
                                         QStringLiteral("BD"), QStringLiteral("2"), topic);
        const int m1 = bank->addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("m"), abcd(),
                                         QStringLiteral("ACD"), QStringLiteral("2"));
        const int s1 = bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("s"), abcd(),
                                         QStringLiteral("B"), QStringLiteral("1"));
        const int s2 = bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("s2"), abcd(),
                                         QStringLiteral("C"), QStringLiteral("0.5"));
        mainWindow()->LoadPaper(1, PaperSelector::Normal, QStringLiteral("P"));
        const QStringList expected = {
            QStringLiteral("1.[%1](B)【1】{}<0>《tb_Single1》〖0〗").arg(s1),
            QStringLiteral("2.[%1](C)【0.5】{}<0>《tb_Single1》〖0〗").arg(s2),
            QStringLiteral("3.[%1](ACD)【2】{}<0>《tb_Multi1》〖0〗").arg(m1),
            QStringLiteral("4.[%1](BD)【2】{}<0>《tb_CaseItem1》〖%2〗").arg(c1).arg(topic),
        };
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(slotText(mainWindow()->CurrentAttempt(), i, 0), expected[i]);
    }

    // A title with single quotes must reach the query intact: both questions load and no dialog is
    // shown.
    void titleWithQuoteIsFound() {
        makePaper(*bank, QStringLiteral("2005年'综合'真题"), 2, 0, 0);
        mainWindow()->LoadPaper(1, PaperSelector::Normal, QStringLiteral("2005年'综合'真题"));
        QCOMPARE(mainWindow()->CurrentAttempt().count(), 2);
        QVERIFY(Dialogs::ShownLog().isEmpty());
    }

    // Reloading the same paper drops the recorded answer: {A} goes back to {}<0>.
    void samePaperTwiceIsReloadedFresh() {
        makePaper(*bank, QStringLiteral("P"), 3, 0, 0);
        mainWindow()->LoadPaper(1, PaperSelector::Normal, QStringLiteral("P"));
        mainWindow()->RecordAnswer(QStringLiteral("A"));
        QVERIFY(slotText(mainWindow()->CurrentAttempt(), 0, 0).contains(QLatin1String("{A}")));
        mainWindow()->LoadPaper(1, PaperSelector::Normal, QStringLiteral("P"));
        QVERIFY(slotText(mainWindow()->CurrentAttempt(), 0, 0).contains(QLatin1String("{}<0>")));
    }

    // The wrong bank collects flagged questions from both papers of subject 1. Singles come first
    // in id order, then the multi. The flagged question of paper 999 and the unflagged "right" are
    // left out, giving a count of 3.
    void wrongBankAcrossPapers() {
        const int p1 = bank->addPaper(1, QStringLiteral("P1"));
        const int p2 = bank->addPaper(1, QStringLiteral("P2"));
        const int a = bank->addQuestion(QStringLiteral("tb_Multi1"), p1, QStringLiteral("m"), abcd(), QStringLiteral("AB"));
        const int b = bank->addQuestion(QStringLiteral("tb_Single1"), p2, QStringLiteral("s2"), abcd(), QStringLiteral("A"));
        const int c = bank->addQuestion(QStringLiteral("tb_Single1"), p1, QStringLiteral("s1"), abcd(), QStringLiteral("A"));
        const int orphan =
            bank->addQuestion(QStringLiteral("tb_Single1"), 999, QStringLiteral("orphan"), abcd(), QStringLiteral("A"));
        bank->addQuestion(QStringLiteral("tb_Single1"), p1, QStringLiteral("right"), abcd(), QStringLiteral("A"));
        bank->exec(QStringLiteral("update tb_Single1 set isWrong = 1 where id in (%1, %2, %3)").arg(b).arg(c).arg(orphan));
        bank->exec(QStringLiteral("update tb_Multi1 set isWrong = 1 where id = %1").arg(a));
        mainWindow()->LoadPaper(1, PaperSelector::WrongBank, QStringLiteral("无"));
        QCOMPARE(mainWindow()->CurrentAttempt().count(), 3); // the question without a paper row is not loaded
        QCOMPARE(mainWindow()->CurrentAttempt().question(0).id, QString::number(qMin(b, c)));
        QCOMPARE(mainWindow()->CurrentAttempt().question(1).id, QString::number(qMax(b, c)));
        QCOMPARE(mainWindow()->CurrentAttempt().question(2).id, QString::number(a));
        QCOMPARE(control<QGroupBox>(mainWindow(), "gbIndex")->title(), QStringLiteral("单项选择题范围：1~2；多项选择题范围：3~3；"));
    }

    // Loading a title that does not exist empties the sheet down to one blank row and clears the
    // caption, but the question text from the last paper stays, and answering, submitting and the
    // timer all stop.
    void emptyResultKeepsQuestionArea() {
        makePaper(*bank, QStringLiteral("P"), 20, 0, 0);
        mainWindow()->LoadPaper(1, PaperSelector::Normal, QStringLiteral("P"));
        const QString shown = control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText();
        mainWindow()->LoadPaper(1, PaperSelector::Normal, QStringLiteral("没有这套试卷"));
        QCOMPARE(mainWindow()->CurrentAttempt().count(), 0);
        QCOMPARE(control<TStringGrid>(mainWindow(), "sgShow")->RowCount(), 1);
        for (int c = 0; c < 18; ++c)
            QVERIFY(control<TStringGrid>(mainWindow(), "sgShow")->Cell(c, 0).isEmpty() && slotText(mainWindow()->CurrentAttempt(), c, 0).isEmpty());
        QCOMPARE(control<QGroupBox>(mainWindow(), "gbIndex")->title(), QString());
        QCOMPARE(control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText(), shown);
        // No paper on the sheet: nothing to answer.
        QVERIFY(!control<QPushButton>(mainWindow(), "btnA")->isEnabled() && !control<QToolButton>(mainWindow(), "sbtnSubmit")->isEnabled());
        QVERIFY(!control<QTimer>(mainWindow(), "Timer1")->isActive());
    }

    // With tb_Multi1 dropped, the reload throws ESqliteException and the previous two-question
    // attempt stays in place.
    void failingQueryKeepsPreviousPaper() {
        makePaper(*bank, QStringLiteral("P"), 2, 0, 0);
        mainWindow()->LoadPaper(1, PaperSelector::Normal, QStringLiteral("P"));
        bank->exec(QStringLiteral("drop table tb_Multi1"));
        QVERIFY_THROWS_EXCEPTION(ESqliteException, mainWindow()->LoadPaper(1, PaperSelector::Normal, QStringLiteral("P")));
        QCOMPARE(mainWindow()->CurrentAttempt().count(), 2);
        QVERIFY(!slotText(mainWindow()->CurrentAttempt(), 1, 0).isEmpty());
    }

    // The tbName column decides the kind, not the table the row lives in: the question stored in
    // tb_Single1 but marked tb_Multi1 is counted in the multiple-choice range 2~2.
    void tbNameDecidesTheKind() {
        const int paper = bank->addPaper(1, QStringLiteral("P"));
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("s"), abcd(), QStringLiteral("A"));
        const int odd =
            bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("odd"), abcd(), QStringLiteral("AB"));
        bank->exec(QStringLiteral("update tb_Single1 set tbName = 'tb_Multi1' where id = %1").arg(odd));
        mainWindow()->LoadPaper(1, PaperSelector::Normal, QStringLiteral("P"));
        QCOMPARE(control<QGroupBox>(mainWindow(), "gbIndex")->title(), QStringLiteral("单项选择题范围：1~1；多项选择题范围：2~2；"));
    }

    // Selecting 1 first means that the click changes both column and row. The final cell is 1*18+5
    // = 23, with no slot in it.
    void clickOnEmptyCellPassesThroughNewColumnOldRow() {
        makePaper(*bank, QStringLiteral("P"), 20, 0, 0); // row 1 holds 19 and 20
        mainWindow()->LoadPaper(1, PaperSelector::Normal, QStringLiteral("P"));
        mainWindow()->SelectNumber(19); // column 0, row 1
        QCOMPARE(shownNo(mainWindow()->CurrentAttempt()), QStringLiteral("19"));
        mainWindow()->SelectNumber(1);
        // A click on the empty cell (5,1): the twin grid moves its column first, so
        // question 6 in (5,0) is decoded and shown on the way, then the empty cell.
        control<TStringGrid>(mainWindow(), "sgShow")->FocusCell(5, 1);
        QCOMPARE(currentSlot(mainWindow()->CurrentAttempt()), QString());
        QCOMPARE(shownNo(mainWindow()->CurrentAttempt()), QStringLiteral("6"));
        QVERIFY(control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText().startsWith(QLatin1String("6. ")));
        QCOMPARE(mainWindow()->CurrentAttempt().cell() % 18, 5);
        QCOMPARE(mainWindow()->CurrentAttempt().cell() / 18, 1);
    }

    // Autonext is on, so each RecordAnswer moves to the next question. Before answering, every
    // cell is teal, empty ones too. Answered cells turn olive. After submitting, only a right
    // answer worth points turns green, and wrong, zero-score and empty cells turn red.
    void sheetColours() {
        const int paper = bank->addPaper(1, QStringLiteral("P"));
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("s"), abcd(), QStringLiteral("A"));
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("zero"), abcd(), QStringLiteral("A"),
                          QStringLiteral("0"));
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("wrong"), abcd(), QStringLiteral("A"));
        control<QCheckBox>(mainWindow(), "ckbAutoNext")->setChecked(true);
        mainWindow()->LoadPaper(1, PaperSelector::Normal, QStringLiteral("P"));
        const QColor teal(0, 128, 128), olive(128, 128, 0), red(255, 0, 0), green(0, 128, 0);
        QCOMPARE(mainWindow()->SheetCellColor(0, 0), teal);
        QCOMPARE(mainWindow()->SheetCellColor(5, 0), teal); // no question there
        mainWindow()->RecordAnswer(QStringLiteral("A"));   // right, moves on
        mainWindow()->RecordAnswer(QStringLiteral("A"));   // right but worth 0 points
        mainWindow()->RecordAnswer(QStringLiteral("B"));   // wrong
        QCOMPARE(mainWindow()->SheetCellColor(0, 0), olive);
        QCOMPARE(mainWindow()->SheetCellColor(2, 0), olive);
        mainWindow()->SubmitPaper();
        QCOMPARE(mainWindow()->SheetCellColor(0, 0), green);
        QCOMPARE(mainWindow()->SheetCellColor(1, 0), red); // a score of 0 answered right stays red
        QCOMPARE(mainWindow()->SheetCellColor(2, 0), red);
        QCOMPARE(mainWindow()->SheetCellColor(5, 0), red);
    }

};

LAW_TEST_MAIN(TestAnswerSheet)
#include "tst_answersheet.moc"

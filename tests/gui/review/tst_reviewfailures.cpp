// The review windows after a failed query: the error box once, then no figures of an
// earlier showing, and the actions that need the figures disabled.
#include "support/GuiTest.h"
#include "support/Interaction.h"
#include "support/TestMain.h"

#include "support/FormsFixture.h"
#include "widgets/StringGrid.h"
#include "review/RadioGroup.h"
#include "review/StatEXamResultFrm.h"
#include "review/StatPaperFrm.h"
#include "review/StatTopicFrm.h"
#include "review/WrongTestFrm.h"

#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace {
// The four review windows under test; each data row passes one as an int because the column is
// declared as int.
enum Window { WrongBank, Topics, Papers, Results };

// Every non-empty cell below the header.
QStringList dataCells(const TStringGrid* grid) {
    // Starting at row 1 skips the header row; a grid with only a header gives an empty list.
    QStringList cells;
    for (int r = 1; r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->ColCount(); ++c)
            if (!grid->Cell(c, r).isEmpty())
                cells << grid->Cell(c, r);
    return cells;
}

// Maps a window to its form; the null return is reached only by a value outside the enum.
QWidget* windowOf(Window w) {
    switch (w) {
    case WrongBank: return wrongTestWindow();
    case Topics: return statTopicWindow();
    case Papers: return statPaperWindow();
    case Results: return examResultWindow();
    }
    return nullptr;
}

// What the window shows of the bank: its figures, titles and rows.
QStringList shownData(Window w) {
    switch (w) {
    // For the wrong bank only the count label is compared; after a failure it must read 错题数量 with
    // no number.
    case WrongBank: return {control<QLabel>(wrongTestWindow(), "lblNum")->text()};
    case Topics: return dataCells(control<TStringGrid>(statTopicWindow(), "sg"));
    case Papers: return dataCells(control<TStringGrid>(statPaperWindow(), "sg"));
    // The accuracy label is appended after the grid cells, so the empty state {QString()} means no
    // cells and an empty label.
    case Results: return dataCells(control<TStringGrid>(examResultWindow(), "sg")) << control<QLabel>(examResultWindow(), "lblAllAccuracyRate")->text();
    }
    return {};
}

// Buttons that act on the shown figures: enabled after a good load and disabled after a failed
// one; the topic and paper windows have none.
QList<QToolButton*> dataActions(Window w) {
    if (w == WrongBank)
        return {control<QToolButton>(wrongTestWindow(), "sbtnClearWrongTimesZero"), control<QToolButton>(wrongTestWindow(), "sbtnClear"), control<QToolButton>(wrongTestWindow(), "sbtnStart")};
    if (w == Results)
        return {control<QToolButton>(examResultWindow(), "sbtnClear")};
    return {};
}
} // namespace

class TestReviewFailures : public GuiTest {
    Q_OBJECT
private slots:
    // init runs before each data row, so every row starts from the undamaged bank built here.
    void init() {
        startGui();
        // Figures in every window: wrong questions in subjects 1 and 2, papers, a result row.
        for (int subject = 1; subject <= 4; ++subject) {
            // Each subject gets a paper with one single and one multiple.
            const int paper = bank->addPaper(subject, QStringLiteral("2015年第%1科真题").arg(subject));
            bank->addQuestion(QStringLiteral("tb_Single%1").arg(subject), paper, "q", {"a", "b"}, "A");
            bank->addQuestion(QStringLiteral("tb_Multi%1").arg(subject), paper, "q", {"a", "b"}, "AB");
            bank->exec(QStringLiteral("update tb_Single%1 set isWrong = 1, WrongTimes = 2").arg(subject));
        }
        // Accuracy 0.75 is shown as 75 in column 6 of the results grid, which failedFilterClick
        // checks.
        bank->exec("insert into tb_ExamResult (Km, TestType, TopicCount, AnswerRight, AnswerWrong, "
                   "AccuracyRate, CreateDate) values ('综合法律知识', '单项选择题', 4, 3, 1, 0.75, "
                   "'2026-12-12 18:27:05')");
    }
    void cleanup() {
        stopGui();
    }

    // damage is SQL that makes the window's next query fail; subjectAfter 0 keeps the wrong bank
    // on subject 1.
    void failedQueryLeavesAnEmptyState_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("subjectAfter"); // wrong bank: subject of the second showing
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QStringList>("emptyState");
        QTest::newRow("wrong bank, same subject")
            << int(WrongBank) << 1 << "drop table tb_CaseItem1" << QStringList{"错题数量"};
        QTest::newRow("wrong bank, another subject")
            << int(WrongBank) << 2 << "drop table tb_Multi2" << QStringList{"错题数量"};
        QTest::newRow("question count") << int(Topics) << 0 << "drop table tb_Single3" << QStringList();
        QTest::newRow("paper list") << int(Papers) << 0 << "drop table tb_Paper4" << QStringList();
        QTest::newRow("results history") << int(Results) << 0 << "drop table tb_ExamResult"
                                         << QStringList{QString()};
        // The table comes back without AccuracyRate, so the query fails on a missing column rather
        // than a missing table.
        QTest::newRow("results history, a column gone")
            << int(Results) << 0
            << "drop table tb_ExamResult; create table tb_ExamResult (ID integer primary key, Km, TestType, "
               "TopicCount, AnswerRight, AnswerWrong, CreateDate)"
            << QStringList{QString()};
    }
    void failedQueryLeavesAnEmptyState() {
        QFETCH(int, window);
        QFETCH(int, subjectAfter);
        QFETCH(QString, damage);
        QFETCH(QStringList, emptyState);
        const auto w = Window(window);
        QWidget* form = windowOf(w);
        // Every row starts the wrong bank on subject 1, which has figures to show.
        wrongTestWindow()->setSubject(1);

        form->show();
        QVERIFY(ShownTexts("exception").isEmpty());
        const QStringList before = shownData(w);
        // A digit in the first showing proves figures were there, so the later empty state shows
        // they were cleared rather than never filled.
        QVERIFY2(before.join(QString()).contains(QRegularExpression("[0-9]")), qPrintable(before.join('|')));
        for (QToolButton* b : dataActions(w))
            QVERIFY(b->isEnabled());

        // Hiding and showing again makes the window run its refresh on the damaged bank.
        form->hide();
        bank->exec(damage);
        if (subjectAfter)
            wrongTestWindow()->setSubject(subjectAfter);
        // Clearing the log leaves only the boxes of the second showing to count.
        Dialogs::ClearLog();
        form->show();

        const QStringList errors = ShownTexts("exception");
        // Exactly one box: the failure is reported once, not once per query or refresh.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(QStringLiteral("题库操作没有完成：")), qPrintable(errors.first()));
        // The engine's own message is kept for the details, not the main text.
        QVERIFY2(ShownDetails("exception").first().contains("no such"), qPrintable(ShownDetails("exception").first()));
        QCOMPARE(shownData(w), emptyState);
        for (QToolButton* b : dataActions(w))
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        if (w == WrongBank) // the window still closes
            QVERIFY(control<QToolButton>(wrongTestWindow(), "sSpeedButton1")->isEnabled());
    }

    // A filter click runs the same refresh through the click handler: one box, no stale rows.
    void failedFilterClick() {
        examResultWindow()->show();
        // The row inserted in init, 0.75 shown as 75.
        QCOMPARE(control<TStringGrid>(examResultWindow(), "sg")->Cell(6, 1), QStringLiteral("75"));
        bank->exec("drop table tb_ExamResult");
        Dialogs::ClearLog();
        // Button 1 picks a single subject; the click changes the filter and runs the refresh on
        // the dropped table.
        QRadioButton* km1 = control<TRadioGroup>(examResultWindow(), "gbKM")->Button(1);
        QTest::mouseClick(km1, Qt::LeftButton, Qt::NoModifier, km1->rect().center());
        // The filter stays as clicked even though its refresh failed.
        QVERIFY(km1->isChecked());
        QCOMPARE(ShownTexts("exception").size(), 1);
        QCOMPARE(dataCells(control<TStringGrid>(examResultWindow(), "sg")), QStringList());
        QCOMPARE(control<QLabel>(examResultWindow(), "lblAllAccuracyRate")->text(), QString());
        QVERIFY(!control<QToolButton>(examResultWindow(), "sbtnClear")->isEnabled());
        // Once the bank reads again, the figures and the action come back.
        bank->exec("create table tb_ExamResult (ID integer primary key, Km, TestType, TopicCount, "
                   "AnswerRight, AnswerWrong, AccuracyRate, CreateDate)");
        bank->exec("insert into tb_ExamResult (Km, TestType, TopicCount, AnswerRight, AnswerWrong, "
                   "AccuracyRate, CreateDate) values ('综合法律知识', '单项选择题', 2, 1, 1, 0.5, "
                   "'2026-12-12 18:30:00')");
        // Button 0 goes back to all subjects; the new row's 0.5 shows as 50 in the grid and as
        // 50.00 % in the label.
        QRadioButton* all = control<TRadioGroup>(examResultWindow(), "gbKM")->Button(0);
        QTest::mouseClick(all, Qt::LeftButton, Qt::NoModifier, all->rect().center());
        QCOMPARE(control<TStringGrid>(examResultWindow(), "sg")->Cell(6, 1), QStringLiteral("50"));
        QCOMPARE(control<QLabel>(examResultWindow(), "lblAllAccuracyRate")->text(), QStringLiteral("50.00 %"));
        QVERIFY(control<QToolButton>(examResultWindow(), "sbtnClear")->isEnabled());
    }
};

LAW_TEST_MAIN(TestReviewFailures)
#include "tst_reviewfailures.moc"

// The sitting as an exam rehearsal in the main window: the mode beside the
// countdown, a mock exam's hidden answers and read-only review, 重做错题, flags,
// the paused panel blocking every way to a question, the banner of the last
// minutes, the saved sitting not worth resuming, and a practice review that
// keeps the submitted answers in sight.
#include "support/AttemptText.h"
#include "support/GuiTest.h"
#include "support/Interaction.h"
#include "support/Screenshot.h"
#include "support/TestMain.h"

#include "practice/AttemptStore.h"
#include "main/MainFrm.h"
#include "settings/IniHelper.h"
#include "widgets/Dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {
const QString kTitle = QStringLiteral("P");

// Paper kTitle of subject 1: singles 1–3 (answer A), case items 4–5 (answer B).
void paperOf(const TestBank& bank) {
    const int paper = bank.addPaper(1, kTitle);
    for (int i = 0; i < 3; ++i)
        bank.addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("单选%1").arg(i + 1), {"a", "b", "c", "d"},
                         QStringLiteral("A"));
    const int topic = bank.addCaseTopic(1, QStringLiteral("案例材料"));
    for (int i = 0; i < 2; ++i)
        bank.addQuestion(QStringLiteral("tb_CaseItem1"), paper, QStringLiteral("案例题%1").arg(i + 1),
                         {"a", "b", "c", "d"}, QStringLiteral("B"), QStringLiteral("2"), topic);
}

template <typename T>
T* in(const char* name) {
    return control<T>(mainWindow(), name);
}

void chooseMode(int index) {
    in<QComboBox>("cbMode")->setCurrentIndex(index);
    mainWindow()->cbModeChange();
}

void press(Qt::Key key) {
    QTest::keyClick(in<QPlainTextEdit>("memQuestion"), key);
}

QString checkedLetters() {
    QString out;
    for (const char* b : {"btnA", "btnB", "btnC", "btnD", "btnE"})
        if (in<QPushButton>(b)->isChecked())
            out += QLatin1Char(b[3]);
    return out;
}
} // namespace

class TestMockExam : public GuiTest {
    Q_OBJECT
private slots:
    void init() {
        startGui();
        paperOf(*bank);
        mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        // The window's keys act only while it is the active window.
        QVERIFY(MakeActive(mainWindow()));
        in<QCheckBox>("ckbAutoNext")->setChecked(true);
    }
    void cleanup() { stopGui(); }

    void mockExamFromOpeningToRedo() {
        bank->exec(QStringLiteral("update tb_Single1 set isWrong = 1"));
        chooseMode(1);
        QCOMPARE(ReadIniString(QStringLiteral("Main"), QStringLiteral("Mode"), QString()), QStringLiteral("1"));
        QVERIFY(mainWindow()->BeginPractice(1, PaperSelector::Normal, kTitle));
        const Attempt& a = mainWindow()->CurrentAttempt();
        QVERIFY(a.isMock());
        QVERIFY(in<QLabel>("lblMode")->isVisible());
        // Nothing is revealed before submission.
        for (const char* b : {"btnShowAnswer", "btnShowAnalysis", "btnSetWrong"})
            QVERIFY2(!in<QPushButton>(b)->isEnabled(), b);
        QVERIFY(!in<QLabel>("lblAnswer")->isVisible());
        // A right single: no mark, and its wrong flag stays.
        press(Qt::Key_A);
        QVERIFY(!in<QLabel>("imgRight")->isVisible());
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Single1 where isWrong = 1")), 3);
        // A case item collects letters until 选好了; the buttons show them.
        mainWindow()->SelectNumber(4);
        QVERIFY(in<QToolButton>("sbtnSelectedOK")->isEnabled());
        press(Qt::Key_B);
        press(Qt::Key_D);
        QCOMPARE(checkedLetters(), QStringLiteral("BD"));
        QVERIFY(!a.isAnswered(3));
        press(Qt::Key_Return);
        QCOMPARE(a.answer(3).given, QStringLiteral("BD"));
        QCOMPARE(shownNo(a), QStringLiteral("5"));
        // A flag by key.
        press(Qt::Key_F);
        QVERIFY(a.isFlagged(4));
        QCOMPARE(in<QPushButton>("btnFlag")->text(), QStringLiteral("取消标记"));
        // The last question: no wrap, the banner offers to submit.
        press(Qt::Key_Right);
        QCOMPARE(shownNo(a), QStringLiteral("5"));
        QVERIFY(in<QWidget>("frmBanner")->isVisible());
        QCOMPARE(in<QLabel>("lblTimeNotice")->text(), QStringLiteral("已是最后一题。检查完毕即可交卷。"));
        Dialogs::ClearLog();
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        in<QToolButton>("sbtnBannerSubmit")->click();
        QVERIFY(a.examMode());
        QCOMPARE(Dialogs::ShownLog().first().text, QStringLiteral("还有 3 题未作答，1 题已标记，确定交卷吗？"));
        QVERIFY(Dialogs::ShownLog().last().text.endsWith(QStringLiteral("考生交卷\r\n")));
        QVERIFY(!in<QWidget>("frmBanner")->isVisible());
        // The review is read-only: a change is refused with a notice.
        mainWindow()->SelectNumber(4);
        QCOMPARE(checkedLetters(), QStringLiteral("BD"));
        in<QPushButton>("btnB")->click();
        QCOMPARE(a.answer(3).given, QStringLiteral("BD"));
        QCOMPARE(checkedLetters(), QStringLiteral("BD"));
        QCOMPARE(in<QLabel>("lblNotice")->text(), QStringLiteral("模拟考试已交卷，答案不能再修改"));
        QVERIFY(in<QPushButton>("btnShowAnswer")->isEnabled());
        // 重做错题: a practice sitting of the four not answered right.
        QVERIFY(in<QToolButton>("sbtnRedo")->isVisible());
        in<QToolButton>("sbtnRedo")->click();
        const Attempt& redo = mainWindow()->CurrentAttempt();
        QCOMPARE(redo.count(), 4);
        QVERIFY(!redo.isMock() && !redo.examMode());
        QVERIFY(!in<QToolButton>("sbtnRedo")->isVisible());
        QVERIFY(in<QPushButton>("btnShowAnswer")->isEnabled());
    }

    // A paper nothing was done in takes a change of mode at once; otherwise the next paper does.
    void modeChangeOnAnOpenPaper() {
        QVERIFY(mainWindow()->BeginPractice(1, PaperSelector::Normal, kTitle));
        QVERIFY(!mainWindow()->CurrentAttempt().isMock());
        chooseMode(1);
        QVERIFY(mainWindow()->CurrentAttempt().isMock());
        QVERIFY(!in<QPushButton>("btnShowAnswer")->isEnabled());
        press(Qt::Key_A);
        chooseMode(0);
        QVERIFY(mainWindow()->CurrentAttempt().isMock());
        QCOMPARE(in<QLabel>("lblNotice")->text(), QStringLiteral("本卷已开始作答，新的方式从下一套试卷起生效"));
        Dialogs::QueueAnswer(QStringLiteral("yes")); // give up the answered sitting
        QVERIFY(mainWindow()->BeginPractice(1, PaperSelector::Normal, kTitle));
        QVERIFY(!mainWindow()->CurrentAttempt().isMock());
    }

    // Paused: no button, key, sheet cell or other window leads to a question.
    void pauseBlocksEveryRoute() {
        QVERIFY(mainWindow()->BeginPractice(1, PaperSelector::Normal, kTitle));
        in<QToolButton>("sbtnPause")->click();
        QVERIFY(in<QWidget>("pnlPaused")->isVisible());
        QVERIFY(!in<QPlainTextEdit>("memQuestion")->isVisible());
        TakeScreenshot(mainWindow(), QStringLiteral("paused"));
        const Attempt& a = mainWindow()->CurrentAttempt();
        QTest::keyClick(mainWindow(), Qt::Key_A);
        QTest::keyClick(mainWindow(), Qt::Key_Right);
        QTest::keyClick(mainWindow(), Qt::Key_F);
        bool canSelect = true;
        mainWindow()->sgShowSelectCell(2, 0, canSelect);
        QVERIFY(!canSelect);
        mainWindow()->SelectNumber(3); // a search or the wrong bank choosing a question
        QVERIFY(!mainWindow()->BeginPracticeWith(a.paper(), QStringLiteral("搜索结果")));
        QCOMPARE(shownNo(a), QStringLiteral("1"));
        QCOMPARE(a.answeredCount(), 0);
        QCOMPARE(a.flaggedCount(), 0);
        QCOMPARE(in<QLabel>("lblNotice")->text(), QStringLiteral("已暂停，请先单击“继续”"));
        in<QPushButton>("btnResume")->click();
        QVERIFY(!in<QWidget>("pnlPaused")->isVisible());
        QVERIFY(in<QPlainTextEdit>("memQuestion")->isVisible());
        QTest::keyClick(mainWindow(), Qt::Key_A);
        QCOMPARE(a.answeredCount(), 1);
    }

    // The warning stays across the minute it names, until clicked.
    void bannerStaysUntilClicked() {
        QVERIFY(mainWindow()->BeginPractice(1, PaperSelector::Normal, kTitle));
        mainWindow()->SetRemaining(301);
        mainWindow()->Timer1Timer();
        QVERIFY(in<QWidget>("frmBanner")->isVisible());
        QVERIFY(!in<QToolButton>("sbtnBannerSubmit")->isVisible());
        TakeScreenshot(mainWindow(), QStringLiteral("time_banner"));
        for (int i = 0; i < 30; ++i)
            mainWindow()->Timer1Timer();
        QVERIFY(in<QWidget>("frmBanner")->isVisible());
        QTest::mouseClick(in<QLabel>("lblTimeNotice"), Qt::LeftButton);
        QVERIFY(!in<QWidget>("frmBanner")->isVisible());
        // The last minute: gone by itself when it has passed (the paper is then submitted).
        mainWindow()->SetRemaining(61);
        mainWindow()->Timer1Timer();
        QCOMPARE(in<QLabel>("lblTimeNotice")->text(), QStringLiteral("距离交卷只剩 1 分钟！"));
        for (int i = 0; i < 59; ++i)
            mainWindow()->Timer1Timer();
        QVERIFY(in<QWidget>("frmBanner")->isVisible());
        mainWindow()->Timer1Timer();
        QVERIFY(!in<QWidget>("frmBanner")->isVisible());
        QVERIFY(mainWindow()->CurrentAttempt().examMode());
    }

    // A paper opened and closed at once is not offered at the next start; one
    // with an answer is. The close says the progress is kept.
    void emptySittingIsDroppedWithoutAsking_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("nothing done") << false;
        QTest::newRow("one answer") << true;
    }
    void emptySittingIsDroppedWithoutAsking() {
        QFETCH(bool, answer);
        QVERIFY(mainWindow()->BeginPractice(1, PaperSelector::Normal, kTitle));
        if (answer)
            press(Qt::Key_B);
        QVERIFY(mainWindow()->close());
        QCOMPARE(in<QLabel>("lblNotice")->text(), QStringLiteral("进度已保存，下次启动可继续"));
        restartGui();
        Dialogs::ClearLog();
        Dialogs::QueueAnswer(QStringLiteral("继续"));
        QCOMPARE(mainWindow()->OfferResume(), answer);
        QCOMPARE(Dialogs::ShownLog().size(), answer ? 1 : 0);
        QCOMPARE(AttemptStore::Load().has_value(), answer);
    }

    // Practice: answers change after submission, the submitted one stays in sight;
    // wrong and open cells differ in colour, under a legend.
    void practiceReviewKeepsTheSubmittedAnswer() {
        QVERIFY(mainWindow()->BeginPractice(1, PaperSelector::Normal, kTitle));
        press(Qt::Key_B); // 1 wrong
        press(Qt::Key_A); // 2 right
        QVERIFY(mainWindow()->SubmitPaper());
        QVERIFY(in<QLabel>("lblLegend")->isVisible());
        QVERIFY(!in<QToolButton>("sbtnRedo")->isVisible());
        QCOMPARE(mainWindow()->SheetCellColor(0, 0), QColor(255, 0, 0));
        QCOMPARE(mainWindow()->SheetCellColor(1, 0), QColor(0, 128, 0));
        QCOMPARE(mainWindow()->SheetCellColor(2, 0), QColor(230, 130, 0));
        mainWindow()->SelectNumber(1);
        QVERIFY(in<QGroupBox>("gbAnswer")->title().endsWith(QStringLiteral("【交卷时：B】")));
        QVERIFY(in<QGroupBox>("gbAnswer")->title().contains(QStringLiteral("】【用时 "))); // its time, after submission
        in<QCheckBox>("ckbAutoNext")->setChecked(false);
        press(Qt::Key_A);
        QCOMPARE(mainWindow()->CurrentAttempt().answer(0).given, QStringLiteral("A"));
        QCOMPARE(in<QLabel>("lblUserAnswer")->text(), QStringLiteral("A"));
        QCOMPARE(in<QLabel>("lblUserAnswer")->toolTip(), QStringLiteral("交卷时：B"));
        mainWindow()->SelectNumber(1); // shown again: the record stays
        QVERIFY(in<QGroupBox>("gbAnswer")->title().endsWith(QStringLiteral("【交卷时：B】")));
        mainWindow()->SelectNumber(3);
        QVERIFY(in<QGroupBox>("gbAnswer")->title().endsWith(QStringLiteral("【交卷时：未答】")));
        QCOMPARE(in<QLabel>("lblUserAnswer")->toolTip(), QStringLiteral("交卷时：未答"));
        // A mock exam's review has nothing to keep apart: its answers are the submitted ones.
        chooseMode(1);
        QVERIFY(mainWindow()->BeginPractice(1, PaperSelector::Normal, kTitle));
        QVERIFY(mainWindow()->SubmitPaper());
        mainWindow()->SelectNumber(1);
        QVERIFY(!in<QGroupBox>("gbAnswer")->title().contains(QStringLiteral("交卷时")));
    }

    // The sheet's letters are a setting, on by default.
    void sheetLettersSetting() {
        QVERIFY(in<QCheckBox>("ckbSheetLetters")->isChecked());
        in<QCheckBox>("ckbSheetLetters")->click();
        QCOMPARE(ReadIniString(QStringLiteral("Main"), QStringLiteral("SheetLetters"), QString()), QStringLiteral("0"));
        restartGui();
        mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        QVERIFY(!in<QCheckBox>("ckbSheetLetters")->isChecked());
    }
};

LAW_TEST_MAIN(TestMockExam)
#include "tst_mockexam.moc"

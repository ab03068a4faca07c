// Showing questions, answering, moving, the error-prone mark and the display options.
#include "support/GuiTest.h"
#include "support/AttemptText.h"
#include "support/TestMain.h"

#include "main/BigPicFrm.h"
#include "widgets/Image.h"
#include "main/MainFrm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include "text/StringHelper.h"
#include "settings/IniHelper.h"
#include "bank/SqliteHelper.h"
#include "widgets/StringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
const QString kTitle = QStringLiteral("2010综合法律知识真题");

QStringList memoLines() { return FrmMain->memQuestion->toPlainText().split(QLatin1Char('\n')); }
} // namespace

class TestPractice : public GuiTest {
    Q_OBJECT
private slots:
    void init() {
        startGui();
        FrmMain->show();
        paper = bank->addPaper(1, kTitle);
    }
    void cleanup() {
        stopGui();
    }

    void optionLinesAndButtons_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("enabled"); // which of C, D, E and OK are enabled
        QTest::newRow("two options") << QStringList{"甲", "乙", "", " ", "\t"} << "A"
                                     << QStringList{"1. 题干", "A. 甲", "B. 乙"} << "";
        QTest::newRow("empty A still shown") << QStringList{"", "乙", "丙"} << "C"
                                             << QStringList{"1. 题干", "A. ", "B. 乙", "C. 丙"} << "C";
        QTest::newRow("spaces kept") << QStringList{"甲", "乙", " 丙 ", "丁", "戊"} << "AB"
                                     << QStringList{"1. 题干", "A. 甲", "B. 乙", "C.  丙 ", "D. 丁", "E. 戊"}
                                     << "CDEOK";
        QTest::newRow("E without D") << QStringList{"甲", "乙", "丙", "", "戊"} << "ACE"
                                     << QStringList{"1. 题干", "A. 甲", "B. 乙", "C. 丙", "E. 戊"} << "CEOK";
    }
    void optionLinesAndButtons() {
        QFETCH(QStringList, options);
        QFETCH(QString, answer);
        QFETCH(QStringList, lines);
        QFETCH(QString, enabled);
        bank->addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("题干"), options, answer);
        FrmMain->LoadPaper(1, PaperSelector::Normal, kTitle);
        QCOMPARE(memoLines(), lines);
        QCOMPARE(FrmMain->btnC->isEnabled(), enabled.contains('C'));
        QCOMPARE(FrmMain->btnD->isEnabled(), enabled.contains('D'));
        QCOMPARE(FrmMain->btnE->isEnabled(), enabled.contains('E'));
        QCOMPARE(FrmMain->sbtnSelectedOK->isEnabled(), enabled.contains(QLatin1String("OK")));
        QCOMPARE(FrmMain->lblAnswer->text(), answer);
        QCOMPARE(FrmMain->lblUserAnswer->text(), QString());
    }

    void okButtonFollowsAnswerLengthNotTable() {
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("s"), {"a", "b"}, QStringLiteral("AB"));
        bank->addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("m"), {"a", "b"}, QStringLiteral("B"));
        FrmMain->LoadPaper(1, PaperSelector::Normal, kTitle);
        QVERIFY(FrmMain->sbtnSelectedOK->isEnabled());
        FrmMain->SelectNumber(2);
        QVERIFY(!FrmMain->sbtnSelectedOK->isEnabled());
    }

    void errorCountAndMark_data() {
        QTest::addColumn<QString>("isWrong");
        QTest::addColumn<QString>("wrongTimes");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("button");
        QTest::newRow("marked") << "1" << "2" << "【本题已做错 2 次】【易错题】" << "取消易错题";
        QTest::newRow("not marked") << "0" << "0" << "【本题已做错 0 次】" << "设为易错题";
        QTest::newRow("nulls") << "NULL" << "NULL" << "【本题已做错  次】" << "设为易错题";
    }
    void errorCountAndMark() {
        QFETCH(QString, isWrong);
        QFETCH(QString, wrongTimes);
        QFETCH(QString, caption);
        QFETCH(QString, button);
        const int id = bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("s"), {"a", "b"},
                                         QStringLiteral("A"));
        bank->exec(QStringLiteral("update tb_Single1 set isWrong = %1, WrongTimes = %2 where id = %3")
                       .arg(isWrong, wrongTimes)
                       .arg(id));
        FrmMain->LoadPaper(1, PaperSelector::Normal, kTitle);
        QCOMPARE(FrmMain->gbAnswer->title(), caption);
        QCOMPARE(FrmMain->btnSetWrong->text(), button);
    }

    void caseQuestionWithPicture() {
        bank->addPicture(QStringLiteral("case.jpg"), TestBank::jpeg(64, 48));
        const int topic = bank->addCaseTopic(1, QStringLiteral("甲公司与乙公司签订合同。\n后发生争议。"),
                                             QStringLiteral("case.jpg"));
        bank->addQuestion(QStringLiteral("tb_CaseItem1"), paper, QStringLiteral("问一"), {"a", "b", "c"},
                          QStringLiteral("A"), QStringLiteral("2"), topic);
        bank->addQuestion(QStringLiteral("tb_CaseItem1"), paper, QStringLiteral("问二"), {"a", "b"},
                          QStringLiteral("AB"), QStringLiteral("2"), topic);
        FrmMain->LoadPaper(1, PaperSelector::Normal, kTitle);
        QCOMPARE(memoLines(), (QStringList{"甲公司与乙公司签订合同。", "后发生争议。", "1. 问一", "A. a", "B. b", "C. c"}));
        QVERIFY(!FrmMain->pngImg->isHidden());
        QCOMPARE(FrmMain->imgTest->Image().size(), QSize(64, 48));
        FrmMain->SelectNumber(2);
        QCOMPARE(memoLines().mid(2), (QStringList{"2. 问二", "A. a", "B. b"}));
        QVERIFY(!FrmMain->pngImg->isHidden()); // the case text's picture for every question of the case
        QVERIFY(FrmMain->sbtnSelectedOK->isEnabled());
    }

    // The question speaks of its picture: one that cannot be shown leaves a
    // notice in the panel instead of an empty place.
    void missingOrBadPictureShowsNotice_data() {
        QTest::addColumn<QByteArray>("stored"); // empty: no picture row
        QTest::addColumn<QString>("notice");
        QTest::newRow("jpeg") << TestBank::jpeg(20, 10) << QString();
        QTest::newRow("no row") << QByteArray() << QStringLiteral("图片缺失");
        QTest::newRow("not a jpeg") << QByteArray("GIF89a not really a picture") << QStringLiteral("图片无法显示");
    }
    void missingOrBadPictureShowsNotice() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, notice);
        if (!stored.isEmpty())
            bank->addPicture(QStringLiteral("p.jpg"), stored);
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("s"), {"a", "b"}, QStringLiteral("A"),
                          QStringLiteral("1"), 0, QStringLiteral("p.jpg"));
        FrmMain->LoadPaper(1, PaperSelector::Normal, kTitle);
        QVERIFY(!FrmMain->pngImg->isHidden());
        QCOMPARE(FrmMain->imgTest->Notice(), notice);
        QCOMPARE(FrmMain->imgTest->HasImage(), notice.isEmpty());
        QVERIFY(Dialogs::ShownLog().isEmpty());
    }

    void singleChoiceAnswering() {
        const int id = bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("s"), {"a", "b"},
                                         QStringLiteral("B"));
        bank->exec(QStringLiteral("update tb_Single1 set isWrong = 1 where id = %1").arg(id));
        FrmMain->ckbAutoNext->setChecked(false);
        FrmMain->LoadPaper(1, PaperSelector::Normal, kTitle);
        FrmMain->RecordAnswer(QStringLiteral("A"));
        QCOMPARE(slotText(FrmMain->CurrentAttempt(), 0, 0), QStringLiteral("1.[%1](B)【1】{A}<0>《tb_Single1》〖0〗").arg(id));
        QCOMPARE(bank->text(QStringLiteral("select isWrong from tb_Single1")), QStringLiteral("1"));
        FrmMain->RecordAnswer(QStringLiteral("B"));
        QCOMPARE(slotText(FrmMain->CurrentAttempt(), 0, 0), QStringLiteral("1.[%1](B)【1】{B}<1>《tb_Single1》〖0〗").arg(id));
        QCOMPARE(bank->text(QStringLiteral("select isWrong from tb_Single1")), QStringLiteral("0"));
        QCOMPARE(FrmMain->btnSetWrong->text(), QStringLiteral("取消易错题")); // the mark shown stays until shown again
        FrmMain->RecordAnswer(QStringLiteral("B"));
        QVERIFY(slotText(FrmMain->CurrentAttempt(), 0, 0).contains(QLatin1String("{B}<1>")));
    }

    void multipleChoiceCollectsLetters() {
        const int id = bank->addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("m"),
                                         {"a", "b", "c", "d"}, QStringLiteral("AB"), QStringLiteral("2"));
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("s"), {"a", "b"}, QStringLiteral("A"));
        bank->exec(QStringLiteral("update tb_Multi1 set isWrong = 1"));
        FrmMain->ckbAutoNext->setChecked(true);
        FrmMain->LoadPaper(1, PaperSelector::Normal, kTitle);
        FrmMain->SelectNumber(2); // the multiple-choice question follows the single one
        const QString before = slotText(FrmMain->CurrentAttempt(), 1, 0);
        FrmMain->RecordAnswer(QStringLiteral("A"));
        FrmMain->RecordAnswer(QStringLiteral("D"));
        FrmMain->RecordAnswer(QStringLiteral("B"));
        QCOMPARE(FrmMain->lblUserAnswer->text(), QStringLiteral("ABD"));
        FrmMain->RecordAnswer(QStringLiteral("D"));
        QCOMPARE(FrmMain->lblUserAnswer->text(), QStringLiteral("AB"));
        QCOMPARE(slotText(FrmMain->CurrentAttempt(), 1, 0), before); // nothing recorded before "选好了"
        QCOMPARE(bank->text(QStringLiteral("select isWrong from tb_Multi1")), QStringLiteral("0"));
        FrmMain->RecordAnswer(QStringLiteral("OK"));
        QCOMPARE(slotText(FrmMain->CurrentAttempt(), 1, 0), QStringLiteral("2.[%1](AB)【2】{AB}<2>《tb_Multi1》〖0〗").arg(id));
        QCOMPARE(shownNo(FrmMain->CurrentAttempt()), QStringLiteral("1")); // last question wraps to the first
    }

    void okWithNothingRecordsEmptyAnswer() {
        bank->addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("m"), {"a", "b"}, QStringLiteral("AB"));
        bank->addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("m2"), {"a", "b"}, QStringLiteral("AB"));
        FrmMain->ckbAutoNext->setChecked(true);
        FrmMain->LoadPaper(1, PaperSelector::Normal, kTitle);
        FrmMain->RecordAnswer(QStringLiteral("OK"));
        QVERIFY(slotText(FrmMain->CurrentAttempt(), 0, 0).contains(QLatin1String("{}<0>")));
        QCOMPARE(shownNo(FrmMain->CurrentAttempt()), QStringLiteral("2"));
    }

    void emptyCorrectAnswerWritesAtEveryClick() {
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("s"), {"a", "b"}, QStringLiteral(" "));
        FrmMain->ckbAutoNext->setChecked(false);
        FrmMain->LoadPaper(1, PaperSelector::Normal, kTitle);
        QVERIFY(!FrmMain->sbtnSelectedOK->isEnabled());
        FrmMain->RecordAnswer(QStringLiteral("B"));
        FrmMain->RecordAnswer(QStringLiteral("A"));
        QVERIFY(slotText(FrmMain->CurrentAttempt(), 0, 0).contains(QLatin1String("{AB}<0>")));
    }

    void unorderedStoredAnswerNeverMatches() {
        bank->addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("m"), {"a", "b", "c"}, QStringLiteral("CA"));
        FrmMain->ckbAutoNext->setChecked(false);
        FrmMain->LoadPaper(1, PaperSelector::Normal, kTitle);
        FrmMain->RecordAnswer(QStringLiteral("C"));
        FrmMain->RecordAnswer(QStringLiteral("A"));
        FrmMain->RecordAnswer(QStringLiteral("OK"));
        QVERIFY(slotText(FrmMain->CurrentAttempt(), 0, 0).contains(QLatin1String("{AC}<0>")));
    }

    void moving() {
        for (int i = 0; i < 3; ++i)
            bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("q%1").arg(i), {"a", "b"},
                              QStringLiteral("A"));
        // With no paper loaded both directions select the first cell and show nothing.
        const QString placeholder = FrmMain->memQuestion->toPlainText();
        FrmMain->MoveQuestion(MoveDirection::Next);
        QCOMPARE(FrmMain->memQuestion->toPlainText(), placeholder);

        FrmMain->LoadPaper(1, PaperSelector::Normal, kTitle);
        FrmMain->MoveQuestion(MoveDirection::Previous);
        QCOMPARE(shownNo(FrmMain->CurrentAttempt()), QStringLiteral("1"));
        FrmMain->MoveQuestion(MoveDirection::Next);
        FrmMain->MoveQuestion(MoveDirection::Next);
        QCOMPARE(shownNo(FrmMain->CurrentAttempt()), QStringLiteral("3"));
        QVERIFY(memoLines().first().startsWith(QLatin1String("3. ")));
        FrmMain->MoveQuestion(MoveDirection::Next);
        QCOMPARE(shownNo(FrmMain->CurrentAttempt()), QStringLiteral("1"));
        QCOMPARE(FrmMain->sgShow->Col(), 0);
    }

    void revealTogglesKeepTheirState() {
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("q"), {"a", "b"}, QStringLiteral("A"));
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("q2"), {"a", "b"}, QStringLiteral("B"));
        FrmMain->LoadPaper(1, PaperSelector::Normal, kTitle);
        QTest::mouseClick(FrmMain->btnShowAnswer, Qt::LeftButton);
        QTest::mouseClick(FrmMain->btnShowAnalysis, Qt::LeftButton);
        QCOMPARE(FrmMain->btnShowAnswer->text(), QStringLiteral("隐藏答案"));
        QVERIFY(!FrmMain->lblAnswer->isHidden() && !FrmMain->lblAnswerCaption->isHidden());
        QVERIFY(!FrmMain->memAnalysis->isHidden());
        FrmMain->MoveQuestion(MoveDirection::Next);
        QCOMPARE(FrmMain->lblAnswer->text(), QStringLiteral("B"));
        QVERIFY(!FrmMain->lblAnswer->isHidden() && !FrmMain->memAnalysis->isHidden());
        QTest::mouseClick(FrmMain->btnShowAnswer, Qt::LeftButton);
        QTest::mouseClick(FrmMain->btnShowAnalysis, Qt::LeftButton);
        QCOMPARE(FrmMain->btnShowAnalysis->text(), QStringLiteral("显示分析"));
        QVERIFY(FrmMain->lblAnswer->isHidden() && FrmMain->memAnalysis->isHidden());
    }

    void setWrongButton() {
        const int id = bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("q"), {"a", "b"},
                                         QStringLiteral("A"));
        // Before any paper the button does nothing.
        QTest::mouseClick(FrmMain->btnSetWrong, Qt::LeftButton);
        QCOMPARE(FrmMain->btnSetWrong->text(), QStringLiteral("设为易错题"));
        QVERIFY(Dialogs::ShownLog().isEmpty());

        FrmMain->LoadPaper(1, PaperSelector::Normal, kTitle);
        QTest::mouseClick(FrmMain->btnSetWrong, Qt::LeftButton);
        QCOMPARE(FrmMain->btnSetWrong->text(), QStringLiteral("取消易错题"));
        QCOMPARE(FrmMain->gbAnswer->title(), QStringLiteral("【本题已做错 0 次】【易错题】"));
        QCOMPARE(bank->text(QStringLiteral("select isWrong from tb_Single1 where id = %1").arg(id)), QStringLiteral("1"));
        QTest::mouseClick(FrmMain->btnSetWrong, Qt::LeftButton);
        QCOMPARE(FrmMain->btnSetWrong->text(), QStringLiteral("设为易错题"));
        QCOMPARE(FrmMain->gbAnswer->title(), QStringLiteral("【本题已做错 0 次】"));
        QCOMPARE(bank->text(QStringLiteral("select isWrong || '/' || WrongTimes from tb_Single1")), QStringLiteral("0/0"));
    }

    // Table names and ids of the sitting's questions come from the bank; nothing else may reach SQL.
    void hostileSlotReferencesRunNoSql_data() {
        QTest::addColumn<QString>("tbName");
        QTest::newRow("statement in table name") << "tb_Single1 set isWrong=1; --";
        QTest::newRow("condition in table name") << "tb_Multi1 where 1=1 --";
        QTest::newRow("unknown") << "tb_Single9";
    }
    void hostileSlotReferencesRunNoSql() {
        QFETCH(QString, tbName);
        const int id = bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("q"), {"a", "b"},
                                         QStringLiteral("A"));
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("q2"), {"a", "b"}, QStringLiteral("A"));
        bank->exec(QStringLiteral("update tb_Single1 set tbName = ? where id = ?"), {tbName, id});
        FrmMain->ckbAutoNext->setChecked(false);
        // Showing the hostile question is refused before any statement runs.
        QVERIFY_THROWS_EXCEPTION(ESqliteException, FrmMain->LoadPaper(1, PaperSelector::Normal, kTitle));
        FrmMain->RecordAnswer(QStringLiteral("B"));
        FrmMain->SelectNumber(2);
        FrmMain->RecordAnswer(QStringLiteral("B"));
        QVERIFY(FrmMain->SubmitPaper());
        // Only the question with a real table was marked; the hostile one ran nothing.
        QCOMPARE(bank->text(QStringLiteral("select group_concat(id || ':' || isWrong || ':' || WrongTimes) from "
                                           "(select * from tb_Single1 order by id)")),
                 QStringLiteral("%1:0:0,%2:1:1").arg(id).arg(id + 1));
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Multi1 where isWrong <> 0 or WrongTimes <> 0")),
                 0);
    }

    void keysActLikeButtons() {
        bank->addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("m"), {"a", "b", "c"}, QStringLiteral("AC"));
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("s"), {"a", "b"}, QStringLiteral("B"));
        FrmMain->ckbAutoNext->setChecked(false);
        FrmMain->show();
        FrmMain->activateWindow();
        QApplication::setActiveWindow(FrmMain);
        QVERIFY(QTest::qWaitForWindowActive(FrmMain));
        FrmMain->LoadPaper(1, PaperSelector::Normal, kTitle);
        QTest::keyClick(FrmMain, Qt::Key_Right);
        QCOMPARE(shownNo(FrmMain->CurrentAttempt()), QStringLiteral("2"));
        QTest::keyClick(FrmMain, Qt::Key_Left);
        QCOMPARE(shownNo(FrmMain->CurrentAttempt()), QStringLiteral("1"));
        // The multiple-choice question comes second in the sheet, after the single one.
        QTest::keyClick(FrmMain, Qt::Key_B);
        QVERIFY(slotText(FrmMain->CurrentAttempt(), 0, 0).contains(QLatin1String("{B}<1>")));
        QTest::keyClick(FrmMain, Qt::Key_Right);
        QTest::keyClick(FrmMain, Qt::Key_A);
        QTest::keyClick(FrmMain, Qt::Key_C);
        QTest::keyClick(FrmMain, Qt::Key_Return);
        QVERIFY(slotText(FrmMain->CurrentAttempt(), 1, 0).contains(QLatin1String("{AC}<")));
        // A disabled button's key does nothing: the single-choice question has no option C.
        QTest::keyClick(FrmMain, Qt::Key_Left);
        QTest::keyClick(FrmMain, Qt::Key_C);
        QVERIFY(slotText(FrmMain->CurrentAttempt(), 0, 0).contains(QLatin1String("{B}<1>")));
    }

    void fontSizeAndAutoNextSurviveRestart() {
        FrmMain->show();
        FrmMain->cbFontSize->setCurrentIndex(7); // "20 px"
        QCOMPARE(FrmMain->memQuestion->font().pointSize(), 20);
        QCOMPARE(FrmMain->memAnalysis->font().pointSize(), 20);
        QTest::mouseClick(FrmMain->ckbAutoNext, Qt::LeftButton, {}, QPoint(5, FrmMain->ckbAutoNext->height() / 2));
        QVERIFY(!FrmMain->ckbAutoNext->isChecked());
        QCOMPARE(ReadIniString("Main", "FontSize", ""), QStringLiteral("7"));
        QCOMPARE(ReadIniString("Main", "AutoNext", ""), QStringLiteral("0"));

        restartGui();
        FrmMain->show();
        QCOMPARE(FrmMain->cbFontSize->currentText(), QStringLiteral("20 px"));
        QCOMPARE(FrmMain->memQuestion->font().pointSize(), 20);
        QVERIFY(!FrmMain->ckbAutoNext->isChecked());

        // Item 0 stores 0 and keeps the size shown; the next start uses the design fonts.
        FrmMain->cbFontSize->setCurrentIndex(0);
        QCOMPARE(ReadIniString("Main", "FontSize", ""), QStringLiteral("0"));
        QCOMPARE(FrmMain->memQuestion->font().pointSize(), 20);
        restartGui();
        FrmMain->show();
        QCOMPARE(FrmMain->memQuestion->font().pixelSize(), 21);
        QCOMPARE(FrmMain->memAnalysis->font().pixelSize(), 17);
    }

    void bigPicture() {
        bank->addPicture(QStringLiteral("big.jpg"), TestBank::jpeg(640, 480));
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("s"), {"a", "b"}, QStringLiteral("A"),
                          QStringLiteral("1"), 0, QStringLiteral("big.jpg"));
        FrmMain->LoadPaper(1, PaperSelector::Normal, kTitle);
        FrmMain->imgTestClick();
        QVERIFY(FrmBigPic->isVisible());
        QCOMPARE(FrmBigPic->frameGeometry().size(), QSize(640, 510));
        QCOMPARE(FrmBigPic->imgTest->Image().size(), QSize(640, 480));
        QTest::mouseClick(FrmBigPic->imgTest, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!FrmBigPic->isVisible());
    }

    // A picture larger than the screen: the window stays on the screen and scrolls.
    void pictureLargerThanTheScreen() {
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize size = avail.size() + QSize(400, 300);
        bank->addPicture(QStringLiteral("huge.jpg"), TestBank::jpeg(size.width(), size.height()));
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("s"), {"a", "b"}, QStringLiteral("A"),
                          QStringLiteral("1"), 0, QStringLiteral("huge.jpg"));
        FrmMain->LoadPaper(1, PaperSelector::Normal, kTitle);
        FrmMain->imgTestClick();
        QVERIFY(FrmBigPic->isVisible());
        QVERIFY(avail.contains(FrmBigPic->frameGeometry()));
        QCOMPARE(FrmBigPic->imgTest->size(), size); // drawn at its own size, inside a scrolling view
        QVERIFY(FrmBigPic->scroll->horizontalScrollBar()->maximum() > 0);
        QVERIFY(FrmBigPic->scroll->verticalScrollBar()->maximum() > 0);
        FrmBigPic->close();
    }

private:
    int paper = 0;
};

LAW_TEST_MAIN(TestPractice)
#include "tst_practice.moc"

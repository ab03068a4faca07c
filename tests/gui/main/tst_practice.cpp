// Showing questions, answering, moving, the error-prone mark and the display options.
#include "support/GuiTest.h"
#include "support/AttemptText.h"
#include "support/Interaction.h"
#include "support/TestMain.h"

#include "main/BigPicFrm.h"
#include "widgets/Image.h"
#include "main/MainFrm.h"
#include "settings/IniHelper.h"
#include "widgets/SettingsSave.h"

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
#include <QTextCursor>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
const QString kTitle = QStringLiteral("2010综合法律知识真题");

// Splits the question memo's plain text on newlines so that tests compare it line by line. An
// empty memo gives a list holding one empty string, not an empty list.
QStringList memoLines() { return control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText().split(QLatin1Char('\n')); }
} // namespace

// Qt Test runs init before every test function and every data row, and cleanup after it. Each case
// therefore starts with a fresh GUI, a shown main window and one empty paper titled kTitle, with
// no paper loaded into the window yet.
class TestPractice : public GuiTest {
    Q_OBJECT
private slots:
    // The paper is only added to the bank here, not loaded. This lets moving and setWrongButton
    // check how the window behaves before any paper is shown.
    void init() {
        startGui();
        mainWindow()->show();
        // The returned value is kept in paper and passed to every addQuestion, so each question
        // joins this paper and LoadPaper with kTitle finds it.
        paper = bank->addPaper(1, kTitle);
    }
    // Stops the GUI after each row, so no window, setting change or loaded paper carries into the
    // next case.
    void cleanup() {
        stopGui();
    }

    // Each row stores one multiple-choice question and checks the memo lines, the letter buttons,
    // the OK button and both answer labels. Trailing options that are empty or only whitespace
    // (the empty, space and tab in the first row) produce no line. An empty option with a later
    // non-empty one still gets its "A. " line. An empty option between filled ones (D in the last
    // row) is skipped, while the following E is still shown.
    void optionLinesAndButtons_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("lines");
        // Matched with contains(), so "CDEOK" enables all four and "" enables none. With answer
        // "C" the OK button stays off, while "AB" and "ACE" turn it on.
        QTest::addColumn<QString>("enabled"); // which of C, D, E and OK are enabled
        QTest::newRow("two options") << QStringList{"甲", "乙", "", " ", "\t"} << "A"
                                     << QStringList{"1. 题干", "A. 甲", "B. 乙"} << "";
        QTest::newRow("empty A still shown") << QStringList{"", "乙", "丙"} << "C"
                                             << QStringList{"1. 题干", "A. ", "B. 乙", "C. 丙"} << "C";
        // Option text is placed after "C. " exactly as stored, so " 丙 " gives "C.  丙 " with both
        // spaces kept.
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
        mainWindow()->LoadPaper(1, PaperSelector::Normal, kTitle);
        // Compares the whole memo, including the numbered stem line, so missing or extra option
        // lines fail here.
        QCOMPARE(memoLines(), lines);
        QCOMPARE(control<QPushButton>(mainWindow(), "btnC")->isEnabled(), enabled.contains('C'));
        QCOMPARE(control<QPushButton>(mainWindow(), "btnD")->isEnabled(), enabled.contains('D'));
        QCOMPARE(control<QPushButton>(mainWindow(), "btnE")->isEnabled(), enabled.contains('E'));
        // "OK" is looked up as a whole string because the enabled column mixes single letters with
        // this two-letter token.
        QCOMPARE(control<QToolButton>(mainWindow(), "sbtnSelectedOK")->isEnabled(), enabled.contains(QLatin1String("OK")));
        // The correct-answer label is filled as soon as the question is shown, while the
        // user-answer label starts empty.
        QCOMPARE(control<QLabel>(mainWindow(), "lblAnswer")->text(), answer);
        QCOMPARE(control<QLabel>(mainWindow(), "lblUserAnswer")->text(), QString());
    }

    // The single-choice table holds a two-letter answer and the multi-choice table a one-letter
    // one. OK is enabled for the first and disabled for the second, so the button follows the
    // length of the stored answer, not the table.
    void okButtonFollowsAnswerLengthNotTable() {
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("s"), {"a", "b"}, QStringLiteral("AB"));
        bank->addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("m"), {"a", "b"}, QStringLiteral("B"));
        mainWindow()->LoadPaper(1, PaperSelector::Normal, kTitle);
        QVERIFY(control<QToolButton>(mainWindow(), "sbtnSelectedOK")->isEnabled());
        // SelectNumber moves by sheet position, here to the second question.
        mainWindow()->SelectNumber(2);
        QVERIFY(!control<QToolButton>(mainWindow(), "sbtnSelectedOK")->isEnabled());
    }

    // The isWrong and WrongTimes values are spliced into the SQL text unquoted, so "NULL" stores a
    // real SQL NULL. For a NULL count the caption shows nothing between the two spaces. The extra
    // mark in the caption and the "cancel" button text appear only in the row where isWrong is 1.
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
        // arg with two strings fills %1 and %2 in one pass. The following arg(id) then fills the
        // remaining %3.
        bank->exec(QStringLiteral("update tb_Single1 set isWrong = %1, WrongTimes = %2 where id = %3")
                       .arg(isWrong, wrongTimes)
                       .arg(id));
        mainWindow()->LoadPaper(1, PaperSelector::Normal, kTitle);
        // The group box title carries the wrong-answer count and, when marked, the error-prone
        // tag.
        QCOMPARE(control<QGroupBox>(mainWindow(), "gbAnswer")->title(), caption);
        QCOMPARE(control<QPushButton>(mainWindow(), "btnSetWrong")->text(), button);
    }

    // Two items share one case topic whose text has an embedded newline and a picture. The memo
    // shows the case text first, then the numbered item.
    void caseQuestionWithPicture() {
        // The picture is stored under the name that the case topic refers to, so the panel can
        // load it by that name.
        bank->addPicture(QStringLiteral("case.jpg"), TestBank::jpeg(64, 48));
        const int topic = bank->addCaseTopic(1, QStringLiteral("甲公司与乙公司签订合同。\n后发生争议。"),
                                             QStringLiteral("case.jpg"));
        bank->addQuestion(QStringLiteral("tb_CaseItem1"), paper, QStringLiteral("问一"), {"a", "b", "c"},
                          QStringLiteral("A"), QStringLiteral("2"), topic);
        bank->addQuestion(QStringLiteral("tb_CaseItem1"), paper, QStringLiteral("问二"), {"a", "b"},
                          QStringLiteral("AB"), QStringLiteral("2"), topic);
        mainWindow()->LoadPaper(1, PaperSelector::Normal, kTitle);
        // The case text is split at its newline into two lines above "1. 问一" and its three
        // options.
        QCOMPARE(memoLines(), (QStringList{"甲公司与乙公司签订合同。", "后发生争议。", "1. 问一", "A. a", "B. b", "C. c"}));
        QVERIFY(!control<QWidget>(mainWindow(), "pngImg")->isHidden());
        // The image widget holds the decoded picture at the JPEG's own 64×48 size.
        QCOMPARE(control<TImage>(mainWindow(), "imgTest")->Image().size(), QSize(64, 48));
        mainWindow()->SelectNumber(2);
        // mid(2) skips the two case-text lines, which stay at the top for the second item as well.
        QCOMPARE(memoLines().mid(2), (QStringList{"2. 问二", "A. a", "B. b"}));
        QVERIFY(!control<QWidget>(mainWindow(), "pngImg")->isHidden()); // the case text's picture for every question of the case
        // The second item's answer "AB" has two letters, so OK becomes enabled after moving to it.
        QVERIFY(control<QToolButton>(mainWindow(), "sbtnSelectedOK")->isEnabled());
    }

    // Every line of a long question with a picture can be read on a 1366×768
    // screen at every font size: scrolled to the end, no line lies under the panel.
    void pictureNeverHidesText_data() {
        // Rows run from 14 to 30 pixels, seventeen in all, one per font size.
        QTest::addColumn<int>("px");
        for (int px = 14; px <= 30; ++px) // every size the font box offers
            QTest::addRow("%d px", px) << px;
    }
    // Builds a question long enough to need scrolling: a 240-character stem and four options of
    // 160 repeated characters, each with a distinct two-character tail, plus a 300×200 picture.
    // The end of the text is then checked against the picture panel.
    void pictureNeverHidesText() {
        QFETCH(int, px);
        bank->addPicture(QStringLiteral("p.jpg"), TestBank::jpeg(300, 200));
        const QString long1 = QString(160, QChar(0x6CD5)) + QStringLiteral("尾一");
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QString(240, QChar(0x9898)),
                          {long1, long1, long1, QString(160, QChar(0x4E01)) + QStringLiteral("丁尾")},
                          QStringLiteral("A"), QStringLiteral("1"), 0, QStringLiteral("p.jpg"));
        // The window is sized to the stated screen before it is shown again and waited for, so the
        // layout is computed at that size.
        mainWindow()->resize(1366, 768);
        mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        // findData returns -1 when no item carries px. Requiring index > 0 also rejects item 0,
        // which stores 0 rather than a size.
        const int index = control<QComboBox>(mainWindow(), "cbFontSize")->findData(px);
        QVERIFY(index > 0);
        control<QComboBox>(mainWindow(), "cbFontSize")->setCurrentIndex(index);
        // The font is chosen before loading, so the question is laid out at that size from the
        // start.
        mainWindow()->LoadPaper(1, PaperSelector::Normal, kTitle);
        auto* memo = control<QPlainTextEdit>(mainWindow(), "memQuestion");
        auto* panel = control<QWidget>(mainWindow(), "pngImg");
        QVERIFY(panel->isVisible());
        // The first processEvents lets the layout settle so the scroll bar's maximum is final. The
        // second lets the scroll take effect before any cursor rectangle is read.
        QApplication::processEvents();
        memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
        QApplication::processEvents();
        // Each line of the text, in the memo's coordinates, against the panel's place.
        const QRect panelRect = panel->geometry();
        // cursorRect is given in viewport coordinates. Adding the viewport's offset inside the
        // memo moves each rectangle into the memo's own coordinates.
        const QPoint origin = memo->viewport()->mapTo(memo, QPoint(0, 0));
        QTextCursor c(memo->document());
        c.movePosition(QTextCursor::End);
        // The rectangle of the last position, taken after scrolling to the bottom. It must lie
        // inside the viewport and, at the end, clear of the panel.
        const QRect last = memo->cursorRect(c).translated(origin);
        QVERIFY2(memo->viewport()->geometry().contains(memo->cursorRect(c).translated(origin).center()),
                 "the last line cannot be scrolled into view");
        // Visits every character position. Positions on the same line repeat the same rectangle,
        // so each visible line is checked at least once.
        for (c.movePosition(QTextCursor::Start); !c.atEnd(); c.movePosition(QTextCursor::NextCharacter)) {
            const QRect r = memo->cursorRect(c).translated(origin);
            // Only lines within the memo's height must avoid the panel; lines scrolled out of view
            // are skipped.
            if (r.bottom() < 0 || r.top() > memo->height())
                continue; // scrolled away
            // On failure the message gives the cursor position, the line's corner and the panel's
            // rectangle, so the overlap can be located.
            QVERIFY2(!r.intersects(panelRect), qPrintable(QStringLiteral("at %1, line at %2,%3; panel %4,%5 %6x%7")
                                                              .arg(c.position()).arg(r.x()).arg(r.y())
                                                              .arg(panelRect.x()).arg(panelRect.y())
                                                              .arg(panelRect.width()).arg(panelRect.height())));
        }
        QVERIFY(!last.intersects(panelRect));
    }

    // The question speaks of its picture: one that cannot be shown leaves a
    // notice in the panel instead of an empty place.
    void missingOrBadPictureShowsNotice_data() {
        // Three cases: a valid JPEG shows the picture with no notice. No picture row at all shows
        // the missing-picture notice. Bytes that are not a JPEG show the cannot-display notice.
        QTest::addColumn<QByteArray>("stored"); // empty: no picture row
        QTest::addColumn<QString>("notice");
        QTest::newRow("jpeg") << TestBank::jpeg(20, 10) << QString();
        QTest::newRow("no row") << QByteArray() << QStringLiteral("图片缺失");
        QTest::newRow("not a jpeg") << QByteArray("GIF89a not really a picture") << QStringLiteral("图片无法显示");
    }
    void missingOrBadPictureShowsNotice() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, notice);
        // With an empty value no picture row is added, yet the question still names p.jpg.
        if (!stored.isEmpty())
            bank->addPicture(QStringLiteral("p.jpg"), stored);
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("s"), {"a", "b"}, QStringLiteral("A"),
                          QStringLiteral("1"), 0, QStringLiteral("p.jpg"));
        mainWindow()->LoadPaper(1, PaperSelector::Normal, kTitle);
        // The panel is visible in all three cases. It shows either the picture or a notice, never
        // an empty space.
        QVERIFY(!control<QWidget>(mainWindow(), "pngImg")->isHidden());
        QCOMPARE(control<TImage>(mainWindow(), "imgTest")->Notice(), notice);
        // HasImage is true exactly when the notice is empty, so the image and the notice never
        // appear together.
        QCOMPARE(control<TImage>(mainWindow(), "imgTest")->HasImage(), notice.isEmpty());
        // A missing or broken picture must not open a dialog; it is reported only through the
        // panel.
        QVERIFY(Dialogs::ShownLog().isEmpty());
    }

    // The question starts marked error-prone, and auto-next is off so every answer lands on the
    // same question. A wrong answer "A" is recorded with result 0 and leaves isWrong at 1. The
    // right answer "B" then records result 1 and clears isWrong in the bank right away.
    void singleChoiceAnswering() {
        const int id = bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("s"), {"a", "b"},
                                         QStringLiteral("B"));
        bank->exec(QStringLiteral("update tb_Single1 set isWrong = 1 where id = %1").arg(id));
        control<QCheckBox>(mainWindow(), "ckbAutoNext")->setChecked(false);
        mainWindow()->LoadPaper(1, PaperSelector::Normal, kTitle);
        mainWindow()->RecordAnswer(QStringLiteral("A"));
        // The slot text puts the question id in square brackets, the stored answer in parentheses,
        // the given answer in braces and the result in angle brackets, followed by the table name.
        QCOMPARE(slotText(mainWindow()->CurrentAttempt(), 0, 0), QStringLiteral("1.[%1](B)【1】{A}<0>《tb_Single1》〖0〗").arg(id));
        QCOMPARE(bank->text(QStringLiteral("select isWrong from tb_Single1")), QStringLiteral("1"));
        mainWindow()->RecordAnswer(QStringLiteral("B"));
        QCOMPARE(slotText(mainWindow()->CurrentAttempt(), 0, 0), QStringLiteral("1.[%1](B)【1】{B}<1>《tb_Single1》〖0〗").arg(id));
        QCOMPARE(bank->text(QStringLiteral("select isWrong from tb_Single1")), QStringLiteral("0"));
        // The button still reads "cancel" after the bank's mark was cleared. It is refreshed only
        // when the question is shown again.
        QCOMPARE(control<QPushButton>(mainWindow(), "btnSetWrong")->text(), QStringLiteral("取消易错题")); // the mark shown stays until shown again
        mainWindow()->RecordAnswer(QStringLiteral("B"));
        // Answering "B" a second time keeps a single "{B}<1>" entry rather than adding another.
        QVERIFY(slotText(mainWindow()->CurrentAttempt(), 0, 0).contains(QLatin1String("{B}<1>")));
    }

    // Single-choice questions come before multiple-choice ones in the sheet even though the
    // multiple-choice one was added first. That is why it sits at position 2 and slot index 1.
    // Letters toggle: A, D and B give "ABD", shown in letter order whatever the click order, and D
    // again removes it, leaving "AB".
    void multipleChoiceCollectsLetters() {
        const int id = bank->addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("m"),
                                         {"a", "b", "c", "d"}, QStringLiteral("AB"), QStringLiteral("2"));
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("s"), {"a", "b"}, QStringLiteral("A"));
        bank->exec(QStringLiteral("update tb_Multi1 set isWrong = 1"));
        control<QCheckBox>(mainWindow(), "ckbAutoNext")->setChecked(true);
        mainWindow()->LoadPaper(1, PaperSelector::Normal, kTitle);
        mainWindow()->SelectNumber(2); // the multiple-choice question follows the single one
        // The slot text before any letter, used to show that letter clicks alone write nothing
        // into the attempt.
        const QString before = slotText(mainWindow()->CurrentAttempt(), 1, 0);
        mainWindow()->RecordAnswer(QStringLiteral("A"));
        mainWindow()->RecordAnswer(QStringLiteral("D"));
        mainWindow()->RecordAnswer(QStringLiteral("B"));
        QCOMPARE(control<QLabel>(mainWindow(), "lblUserAnswer")->text(), QStringLiteral("ABD"));
        mainWindow()->RecordAnswer(QStringLiteral("D"));
        QCOMPARE(control<QLabel>(mainWindow(), "lblUserAnswer")->text(), QStringLiteral("AB"));
        QCOMPARE(slotText(mainWindow()->CurrentAttempt(), 1, 0), before); // nothing recorded before "选好了"
        QCOMPARE(bank->text(QStringLiteral("select isWrong from tb_Multi1")), QStringLiteral("0"));
        // Only OK writes the collected letters into the slot. With auto-next on, the view then
        // moves on.
        mainWindow()->RecordAnswer(QStringLiteral("OK"));
        QCOMPARE(slotText(mainWindow()->CurrentAttempt(), 1, 0), QStringLiteral("2.[%1](AB)【2】{AB}<2>《tb_Multi1》〖0〗").arg(id));
        // The multiple-choice question is last, so auto-next wraps round to question 1.
        QCOMPARE(shownNo(mainWindow()->CurrentAttempt()), QStringLiteral("1")); // last question wraps to the first
    }

    // OK with no letter chosen records empty braces with result 0. Auto-next then moves from the
    // first question to the second.
    void okWithNothingRecordsEmptyAnswer() {
        bank->addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("m"), {"a", "b"}, QStringLiteral("AB"));
        bank->addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("m2"), {"a", "b"}, QStringLiteral("AB"));
        control<QCheckBox>(mainWindow(), "ckbAutoNext")->setChecked(true);
        mainWindow()->LoadPaper(1, PaperSelector::Normal, kTitle);
        mainWindow()->RecordAnswer(QStringLiteral("OK"));
        QVERIFY(slotText(mainWindow()->CurrentAttempt(), 0, 0).contains(QLatin1String("{}<0>")));
        QCOMPARE(shownNo(mainWindow()->CurrentAttempt()), QStringLiteral("2"));
    }

    // The stored answer is a single space, so OK stays disabled. Each letter click writes the slot
    // at once: clicking B then A leaves "{AB}" in letter order, with result 0 since it does not
    // match the space.
    void emptyCorrectAnswerWritesAtEveryClick() {
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("s"), {"a", "b"}, QStringLiteral(" "));
        control<QCheckBox>(mainWindow(), "ckbAutoNext")->setChecked(false);
        mainWindow()->LoadPaper(1, PaperSelector::Normal, kTitle);
        QVERIFY(!control<QToolButton>(mainWindow(), "sbtnSelectedOK")->isEnabled());
        mainWindow()->RecordAnswer(QStringLiteral("B"));
        mainWindow()->RecordAnswer(QStringLiteral("A"));
        QVERIFY(slotText(mainWindow()->CurrentAttempt(), 0, 0).contains(QLatin1String("{AB}<0>")));
    }

    // The given letters are kept in letter order, so clicking C then A records "AC". That never
    // equals the stored "CA", and the result is 0 even though the same letters were chosen.
    void unorderedStoredAnswerNeverMatches() {
        bank->addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("m"), {"a", "b", "c"}, QStringLiteral("CA"));
        control<QCheckBox>(mainWindow(), "ckbAutoNext")->setChecked(false);
        mainWindow()->LoadPaper(1, PaperSelector::Normal, kTitle);
        mainWindow()->RecordAnswer(QStringLiteral("C"));
        mainWindow()->RecordAnswer(QStringLiteral("A"));
        mainWindow()->RecordAnswer(QStringLiteral("OK"));
        QVERIFY(slotText(mainWindow()->CurrentAttempt(), 0, 0).contains(QLatin1String("{AC}<0>")));
    }

    // Before LoadPaper, moving leaves the memo's starting text unchanged. After loading, Previous
    // at question 1 stays at 1, while Next at the last question wraps to 1.
    void moving() {
        for (int i = 0; i < 3; ++i)
            bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("q%1").arg(i), {"a", "b"},
                              QStringLiteral("A"));
        // With no paper loaded both directions select the first cell and show nothing.
        const QString placeholder = control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText();
        // Nothing is loaded yet, so this Next must not show any question.
        mainWindow()->MoveQuestion(MoveDirection::Next);
        QCOMPARE(control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText(), placeholder);

        mainWindow()->LoadPaper(1, PaperSelector::Normal, kTitle);
        // Moving back from the first question keeps it at 1 rather than wrapping to the end.
        mainWindow()->MoveQuestion(MoveDirection::Previous);
        QCOMPARE(shownNo(mainWindow()->CurrentAttempt()), QStringLiteral("1"));
        mainWindow()->MoveQuestion(MoveDirection::Next);
        mainWindow()->MoveQuestion(MoveDirection::Next);
        QCOMPARE(shownNo(mainWindow()->CurrentAttempt()), QStringLiteral("3"));
        QVERIFY(memoLines().first().startsWith(QLatin1String("3. ")));
        mainWindow()->MoveQuestion(MoveDirection::Next);
        QCOMPARE(shownNo(mainWindow()->CurrentAttempt()), QStringLiteral("1"));
        // After wrapping, the sheet grid's selected column is back at 0 along with the shown
        // number.
        QCOMPARE(control<TStringGrid>(mainWindow(), "sgShow")->Col(), 0);
    }

    // The answer and analysis toggles keep their state across questions. Once shown, the second
    // question appears with its own answer "B" and its analysis visible. Clicking both buttons
    // again hides them and restores the "show" caption.
    void revealTogglesKeepTheirState() {
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("q"), {"a", "b"}, QStringLiteral("A"));
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("q2"), {"a", "b"}, QStringLiteral("B"));
        mainWindow()->LoadPaper(1, PaperSelector::Normal, kTitle);
        QTest::mouseClick(control<QPushButton>(mainWindow(), "btnShowAnswer"), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>(mainWindow(), "btnShowAnalysis"), Qt::LeftButton);
        QCOMPARE(control<QPushButton>(mainWindow(), "btnShowAnswer")->text(), QStringLiteral("隐藏答案"));
        // Showing the answer reveals both the answer label and its caption label.
        QVERIFY(!control<QLabel>(mainWindow(), "lblAnswer")->isHidden() && !control<QLabel>(mainWindow(), "lblAnswerCaption")->isHidden());
        QVERIFY(!control<QPlainTextEdit>(mainWindow(), "memAnalysis")->isHidden());
        mainWindow()->MoveQuestion(MoveDirection::Next);
        QCOMPARE(control<QLabel>(mainWindow(), "lblAnswer")->text(), QStringLiteral("B"));
        QVERIFY(!control<QLabel>(mainWindow(), "lblAnswer")->isHidden() && !control<QPlainTextEdit>(mainWindow(), "memAnalysis")->isHidden());
        QTest::mouseClick(control<QPushButton>(mainWindow(), "btnShowAnswer"), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>(mainWindow(), "btnShowAnalysis"), Qt::LeftButton);
        QCOMPARE(control<QPushButton>(mainWindow(), "btnShowAnalysis")->text(), QStringLiteral("显示分析"));
        QVERIFY(control<QLabel>(mainWindow(), "lblAnswer")->isHidden() && control<QPlainTextEdit>(mainWindow(), "memAnalysis")->isHidden());
    }

    // Before any paper is loaded, clicking leaves the caption unchanged and opens no dialog.
    // Afterwards each click flips the button text, the group title's tag and isWrong in the bank.
    void setWrongButton() {
        const int id = bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("q"), {"a", "b"},
                                         QStringLiteral("A"));
        // Before any paper the button does nothing.
        QTest::mouseClick(control<QPushButton>(mainWindow(), "btnSetWrong"), Qt::LeftButton);
        QCOMPARE(control<QPushButton>(mainWindow(), "btnSetWrong")->text(), QStringLiteral("设为易错题"));
        QVERIFY(Dialogs::ShownLog().isEmpty());

        mainWindow()->LoadPaper(1, PaperSelector::Normal, kTitle);
        QTest::mouseClick(control<QPushButton>(mainWindow(), "btnSetWrong"), Qt::LeftButton);
        QCOMPARE(control<QPushButton>(mainWindow(), "btnSetWrong")->text(), QStringLiteral("取消易错题"));
        QCOMPARE(control<QGroupBox>(mainWindow(), "gbAnswer")->title(), QStringLiteral("【本题已做错 0 次】【易错题】"));
        QCOMPARE(bank->text(QStringLiteral("select isWrong from tb_Single1 where id = %1").arg(id)), QStringLiteral("1"));
        QTest::mouseClick(control<QPushButton>(mainWindow(), "btnSetWrong"), Qt::LeftButton);
        QCOMPARE(control<QPushButton>(mainWindow(), "btnSetWrong")->text(), QStringLiteral("设为易错题"));
        QCOMPARE(control<QGroupBox>(mainWindow(), "gbAnswer")->title(), QStringLiteral("【本题已做错 0 次】"));
        // Concatenating both columns checks in one query that unmarking sets isWrong to 0 and
        // leaves WrongTimes at 0.
        QCOMPARE(bank->text(QStringLiteral("select isWrong || '/' || WrongTimes from tb_Single1")), QStringLiteral("0/0"));
    }

    // Table names and ids of the sitting's questions come from the bank; nothing else may reach SQL.
    void hostileSlotReferencesRunNoSql_data() {
        // Each row stores a table name in the question's tbName column: two rows carry SQL
        // fragments and one names a table the bank does not have.
        QTest::addColumn<QString>("tbName");
        QTest::newRow("statement in table name") << "tb_Single1 set isWrong=1; --";
        QTest::newRow("condition in table name") << "tb_Multi1 where 1=1 --";
        QTest::newRow("unknown") << "tb_Single9";
    }
    // The first question's tbName is replaced through bound parameters, so the text is stored
    // literally. Showing that question throws ESqliteException. Answering it, then answering the
    // second question wrongly and submitting, must mark only the second question: isWrong 1 and
    // WrongTimes 1.
    void hostileSlotReferencesRunNoSql() {
        QFETCH(QString, tbName);
        const int id = bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("q"), {"a", "b"},
                                         QStringLiteral("A"));
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("q2"), {"a", "b"}, QStringLiteral("A"));
        // The values are passed as bound parameters rather than spliced in, so the fragment
        // reaches the column unchanged.
        bank->exec(QStringLiteral("update tb_Single1 set tbName = ? where id = ?"), {tbName, id});
        control<QCheckBox>(mainWindow(), "ckbAutoNext")->setChecked(false);
        // Showing the hostile question is refused before any statement runs.
        QVERIFY_THROWS_EXCEPTION(ESqliteException, mainWindow()->LoadPaper(1, PaperSelector::Normal, kTitle));
        mainWindow()->RecordAnswer(QStringLiteral("B"));
        mainWindow()->SelectNumber(2);
        mainWindow()->RecordAnswer(QStringLiteral("B"));
        // SubmitPaper returns true even though one slot refers to an unusable table.
        QVERIFY(mainWindow()->SubmitPaper());
        // Only the question with a real table was marked; the hostile one ran nothing.
        QCOMPARE(bank->text(QStringLiteral("select group_concat(id || ':' || isWrong || ':' || WrongTimes) from "
                                           "(select * from tb_Single1 order by id)")),
                 QStringLiteral("%1:0:0,%2:1:1").arg(id).arg(id + 1));
        // The fragment in the "condition" row names tb_Multi1. This checks that no row there was
        // changed.
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Multi1 where isWrong <> 0 or WrongTimes <> 0")),
                 0);
    }

    // Key events need an active window, so the window is shown, activated and waited for before
    // keys are sent. Right and Left move between questions, letters answer, and Return acts as OK
    // on the multiple-choice question.
    void keysActLikeButtons() {
        bank->addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("m"), {"a", "b", "c"}, QStringLiteral("AC"));
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("s"), {"a", "b"}, QStringLiteral("B"));
        control<QCheckBox>(mainWindow(), "ckbAutoNext")->setChecked(false);
        mainWindow()->show();
        mainWindow()->activateWindow();
        QApplication::setActiveWindow(mainWindow());
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        mainWindow()->LoadPaper(1, PaperSelector::Normal, kTitle);
        QTest::keyClick(mainWindow(), Qt::Key_Right);
        QCOMPARE(shownNo(mainWindow()->CurrentAttempt()), QStringLiteral("2"));
        QTest::keyClick(mainWindow(), Qt::Key_Left);
        QCOMPARE(shownNo(mainWindow()->CurrentAttempt()), QStringLiteral("1"));
        // The multiple-choice question comes second in the sheet, after the single one.
        QTest::keyClick(mainWindow(), Qt::Key_B);
        QVERIFY(slotText(mainWindow()->CurrentAttempt(), 0, 0).contains(QLatin1String("{B}<1>")));
        QTest::keyClick(mainWindow(), Qt::Key_Right);
        QTest::keyClick(mainWindow(), Qt::Key_A);
        QTest::keyClick(mainWindow(), Qt::Key_C);
        // Return confirms the collected letters "AC" for the multiple-choice question, as OK does.
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        QVERIFY(slotText(mainWindow()->CurrentAttempt(), 1, 0).contains(QLatin1String("{AC}<")));
        // A disabled button's key does nothing: the single-choice question has no option C.
        QTest::keyClick(mainWindow(), Qt::Key_Left);
        // The single-choice question has only options A and B, so C's button is disabled and its
        // key leaves the recorded "{B}<1>" unchanged.
        QTest::keyClick(mainWindow(), Qt::Key_C);
        QVERIFY(slotText(mainWindow()->CurrentAttempt(), 0, 0).contains(QLatin1String("{B}<1>")));
    }

    // Index 7 is the 20 px item and sets point size 20 on both memos. The box is clicked at x = 5,
    // half its height, to toggle auto-next from checked to unchecked. The ini file stores the item
    // index "7" and "0", and both are read back after restartGui.
    void fontSizeAndAutoNextSurviveRestart() {
        mainWindow()->show();
        control<QComboBox>(mainWindow(), "cbFontSize")->setCurrentIndex(7); // "20 px"
        QCOMPARE(control<QPlainTextEdit>(mainWindow(), "memQuestion")->font().pointSize(), 20);
        QCOMPARE(control<QPlainTextEdit>(mainWindow(), "memAnalysis")->font().pointSize(), 20);
        // Clicking at the left edge rather than the centre makes the click land on the check box's
        // indicator.
        QTest::mouseClick(control<QCheckBox>(mainWindow(), "ckbAutoNext"), Qt::LeftButton, {}, QPoint(5, control<QCheckBox>(mainWindow(), "ckbAutoNext")->height() / 2));
        QVERIFY(!control<QCheckBox>(mainWindow(), "ckbAutoNext")->isChecked());
        // The stored value is the combo index, not the pixel size.
        QCOMPARE(ReadIniString("Main", "FontSize", ""), QStringLiteral("7"));
        QCOMPARE(ReadIniString("Main", "AutoNext", ""), QStringLiteral("0"));

        restartGui();
        mainWindow()->show();
        QCOMPARE(control<QComboBox>(mainWindow(), "cbFontSize")->currentText(), QStringLiteral("20 px"));
        QCOMPARE(control<QPlainTextEdit>(mainWindow(), "memQuestion")->font().pointSize(), 20);
        QVERIFY(!control<QCheckBox>(mainWindow(), "ckbAutoNext")->isChecked());

        // Item 0 stores 0 and keeps the size shown; the next start uses the design fonts.
        control<QComboBox>(mainWindow(), "cbFontSize")->setCurrentIndex(0);
        // Choosing item 0 writes 0 but leaves the current font at 20. Only the next start falls
        // back to the design fonts, which are given in pixels: 21 for the question memo and 17 for
        // the analysis.
        QCOMPARE(ReadIniString("Main", "FontSize", ""), QStringLiteral("0"));
        QCOMPARE(control<QPlainTextEdit>(mainWindow(), "memQuestion")->font().pointSize(), 20);
        restartGui();
        mainWindow()->show();
        QCOMPARE(control<QPlainTextEdit>(mainWindow(), "memQuestion")->font().pixelSize(), 21);
        QCOMPARE(control<QPlainTextEdit>(mainWindow(), "memAnalysis")->font().pixelSize(), 17);
    }

    // Settings that cannot be written are said once a run; the choice still applies.
    void unsavedSettingsAreSaidOnce() {
        mainWindow()->show();
        SettingsSave::ResetNotice();
        IniHelper::SetWriteFaultForTesting(IniHelper::WriteFault::DiskFull);
        Dialogs::ClearLog();
        control<QComboBox>(mainWindow(), "cbFontSize")->setCurrentIndex(7);
        control<QCheckBox>(mainWindow(), "ckbAutoNext")->click();
        control<QComboBox>(mainWindow(), "cbFontSize")->setCurrentIndex(6);
        // The fault is cleared before the checks so the reads below are not affected by it.
        IniHelper::SetWriteFaultForTesting(IniHelper::WriteFault::None);
        const QStringList said = ShownTexts(QStringLiteral("box"));
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().startsWith(QStringLiteral("设置无法保存到 ")) &&
                     said.first().endsWith(QStringLiteral("本次的更改只在程序运行期间有效。")),
                 qPrintable(said.first()));
        QCOMPARE(control<QPlainTextEdit>(mainWindow(), "memQuestion")->font().pointSize(), 19);
        // The fallback value comes back, so no font size reached the ini file while writes were
        // failing.
        QCOMPARE(ReadIniString("Main", "FontSize", "(none)"), QStringLiteral("(none)"));
    }

    // Clicking the picture opens the big picture window at the image's 640×480, inside a frame 30
    // px taller. Clicking the picture again at (10, 10) hides the window.
    void bigPicture() {
        bank->addPicture(QStringLiteral("big.jpg"), TestBank::jpeg(640, 480));
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("s"), {"a", "b"}, QStringLiteral("A"),
                          QStringLiteral("1"), 0, QStringLiteral("big.jpg"));
        mainWindow()->LoadPaper(1, PaperSelector::Normal, kTitle);
        mainWindow()->imgTestClick();
        QVERIFY(bigPicWindow()->isVisible());
        QCOMPARE(bigPicWindow()->frameGeometry().size(), QSize(640, 510));
        QCOMPARE(control<TImage>(bigPicWindow(), "imgTest")->Image().size(), QSize(640, 480));
        QTest::mouseClick(control<TImage>(bigPicWindow(), "imgTest"), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!bigPicWindow()->isVisible());
    }

    // A picture larger than the screen: the window stays on the screen and scrolls.
    void pictureLargerThanTheScreen() {
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize size = avail.size() + QSize(400, 300);
        bank->addPicture(QStringLiteral("huge.jpg"), TestBank::jpeg(size.width(), size.height()));
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("s"), {"a", "b"}, QStringLiteral("A"),
                          QStringLiteral("1"), 0, QStringLiteral("huge.jpg"));
        mainWindow()->LoadPaper(1, PaperSelector::Normal, kTitle);
        mainWindow()->imgTestClick();
        QVERIFY(bigPicWindow()->isVisible());
        QVERIFY(avail.contains(bigPicWindow()->frameGeometry()));
        // The image widget is not scaled down: its size equals the picture's.
        QCOMPARE(control<TImage>(bigPicWindow(), "imgTest")->size(), size); // drawn at its own size, inside a scrolling view
        QVERIFY(control<QScrollArea>(bigPicWindow(), "scroll")->horizontalScrollBar()->maximum() > 0);
        QVERIFY(control<QScrollArea>(bigPicWindow(), "scroll")->verticalScrollBar()->maximum() > 0);
        bigPicWindow()->close();
    }

private:
    // Set in init from addPaper and passed to every addQuestion, so all questions join the one
    // loaded paper.
    int paper = 0;
};

LAW_TEST_MAIN(TestPractice)
#include "tst_practice.moc"

// The main window at its first showing, for several Config.ini files: the
// collection button, the font size, automatic advance, the windows, the page bar
// and its pages, and the answer sheet's column layout.
#include "support/GuiTest.h"
#include "support/AttemptText.h"
#include "support/TestMain.h"

#include "main/BigPicFrm.h"
#include "main/KmFrame.h"
#include "main/MainFrm.h"
#include "main/NoBankBox.h"
#include "support/Interaction.h"
#include "authoring/CollectDataFrm.h"
#include "widgets/FrameBar.h"
#include "widgets/StringGrid.h"
#include "review/StatEXamResultFrm.h"
#include "review/StatPaperFrm.h"
#include "review/StatTopicFrm.h"
#include "review/WrongTestFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {
// Column width for a grid width: (width - 17) / 18 with halves to the even neighbour.
int sheetColumnWidth(int gridWidth) {
    // Worked: 692 gives w 675, q 37, remainder 9; twice 9 is exactly 18 and 37 is odd, so 38. 710
    // gives q 38, remainder 9, even, so it stays 38.
    const int w = gridWidth - 17;
    const int q = w / 18;
    // Doubling the remainder compares it with half of 18 in whole numbers; 700 gives remainder 17,
    // doubled 34 > 18, so it rounds up to 38.
    const int twiceRest = 2 * (w % 18);
    if (twiceRest > 18 || (twiceRest == 18 && q % 2 == 1))
        return q + 1;
    return q;
}

QStringList treeTexts(const QTreeWidget* tree) {
    QStringList texts;
    // Only top-level items, and only their first column's text.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    return texts;
}

QList<int> columnWidths(const TStringGrid* grid) {
    QList<int> widths;
    // Widths come in column order, so a comparison against a list of 18 equal values checks every
    // column.
    for (int c = 0; c < grid->ColCount(); ++c)
        widths << grid->ColWidth(c);
    return widths;
}
} // namespace

class TestMainWindow : public GuiTest {
    Q_OBJECT
private slots:
    // Qt runs this after every test function, so each one builds its own windows through showMain
    // or startGui.
    void cleanup() {
        stopGui();
    }

    void collectionButton_data() {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<bool>("visible");
        // Who matches quix in any letter case, with blanks around the value and lower-case section
        // and key names; a longer or empty value, a missing key, another section or no file leave
        // the button hidden.
        QTest::newRow("quix") << QByteArray("[Main]\r\nWho=quix\r\n") << true;
        QTest::newRow("QUIX") << QByteArray("[Main]\r\nWho=QUIX\r\n") << true;
        QTest::newRow("mixed case, blanks, lower-case names") << QByteArray("[main]\r\nwho = QuiX \r\n") << true;
        QTest::newRow("other") << QByteArray("[Main]\r\nWho=someone\r\n") << false;
        QTest::newRow("longer") << QByteArray("[Main]\r\nWho=quixx\r\n") << false;
        QTest::newRow("empty") << QByteArray("[Main]\r\nWho=\r\n") << false;
        QTest::newRow("absent") << QByteArray("[Main]\r\nFontSize=2\r\n") << false;
        QTest::newRow("other section") << QByteArray("[Other]\r\nWho=quix\r\n") << false;
        QTest::newRow("no Config.ini") << QByteArray() << false;
    }
    void collectionButton() {
        QFETCH(QByteArray, config);
        QFETCH(bool, visible);
        QVERIFY(showMain(config));
        // isHidden tests the widget's own hidden flag, not whether its parents are shown.
        QCOMPARE(!control<QPushButton>(mainWindow(), "btnCollectTest")->isHidden(), visible);
        QCOMPARE(control<QPushButton>(mainWindow(), "btnCollectTest")->text(), QStringLiteral("试题采集模块"));
        // The bank manager is the author's too: it stands and goes with the authoring button.
        QCOMPARE(!mainWindow()->findChild<QPushButton*>(QStringLiteral("btnBankManager"))->isHidden(), visible);
    }

    void fontSize_data() {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("points"); // 0: the design fonts stay
        // Item index n shows 13 + n points: 1 gives 14, 5 gives 18, 17 gives 30. No file and a
        // non-number fall back to index 1.
        QTest::newRow("absent") << QByteArray() << 1 << 14;
        QTest::newRow("0") << QByteArray("[Main]\r\nFontSize=0\r\n") << 0 << 0;
        QTest::newRow("1") << QByteArray("[Main]\r\nFontSize=1\r\n") << 1 << 14;
        QTest::newRow("5") << QByteArray("[Main]\r\nFontSize=5\r\n") << 5 << 18;
        QTest::newRow("17") << QByteArray("[Main]\r\nFontSize=17\r\n") << 17 << 30;
        QTest::newRow("abc") << QByteArray("[Main]\r\nFontSize=abc\r\n") << 1 << 14;
        // Outside the list: the default item, and the rest of the start still runs.
        QTest::newRow("99") << QByteArray("[Main]\r\nFontSize=99\r\nAutoNext=0\r\nWho=quix\r\n") << 1 << 14;
        QTest::newRow("-1") << QByteArray("[Main]\r\nFontSize=-1\r\nAutoNext=0\r\nWho=quix\r\n") << 1 << 14;
    }
    void fontSize() {
        QFETCH(QByteArray, config);
        QFETCH(int, index);
        QFETCH(int, points);
        QVERIFY(showMain(config));
        QCOMPARE(control<QComboBox>(mainWindow(), "cbFontSize")->currentIndex(), index);
        // Index 0 is the caption item; the memos keep their design pixel sizes of 21 and 17.
        if (points == 0) {
            QCOMPARE(control<QComboBox>(mainWindow(), "cbFontSize")->currentText(), QStringLiteral("题目字体大小"));
            QCOMPARE(control<QPlainTextEdit>(mainWindow(), "memQuestion")->font().pixelSize(), 21);
            QCOMPARE(control<QPlainTextEdit>(mainWindow(), "memAnalysis")->font().pixelSize(), 17);
        } else {
            // Otherwise both memos take the point size named in the selected item's text.
            QCOMPARE(control<QComboBox>(mainWindow(), "cbFontSize")->currentText(), QString::number(points) + QStringLiteral(" px"));
            QCOMPARE(control<QPlainTextEdit>(mainWindow(), "memQuestion")->font().pointSize(), points);
            QCOMPARE(control<QPlainTextEdit>(mainWindow(), "memAnalysis")->font().pointSize(), points);
        }
        QCOMPARE(control<QPlainTextEdit>(mainWindow(), "memQuestion")->font().family(), QStringLiteral("Tahoma"));
        // Only the rows that also set AutoNext and Who check the rest of the start.
        if (config.contains("AutoNext=0")) {
            QVERIFY(!control<QCheckBox>(mainWindow(), "ckbAutoNext")->isChecked());
            QVERIFY(!control<QPushButton>(mainWindow(), "btnCollectTest")->isHidden());
            // All 18 columns must equal the width computed from the grid's current width.
            QCOMPARE(columnWidths(control<TStringGrid>(mainWindow(), "sgShow")),
                     QList<int>(18, sheetColumnWidth(control<TStringGrid>(mainWindow(), "sgShow")->width())));
        }
    }

    void autoNext_data() {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<bool>("checked");
        // Absent key or file leaves the box checked; any present value other than 1 after trimming
        // unchecks it.
        QTest::newRow("absent") << QByteArray("[Main]\r\nWho=x\r\n") << true;
        QTest::newRow("0") << QByteArray("[Main]\r\nAutoNext=0\r\n") << false;
        QTest::newRow("yes") << QByteArray("[Main]\r\nAutoNext=yes\r\n") << false;
        QTest::newRow("1") << QByteArray("[Main]\r\nAutoNext=1\r\n") << true;
        QTest::newRow("1 in blanks") << QByteArray("[Main]\r\nautonext = 1 \r\n") << true;
        QTest::newRow("no Config.ini") << QByteArray() << true;
    }
    void autoNext() {
        QFETCH(QByteArray, config);
        QFETCH(bool, checked);
        QVERIFY(showMain(config));
        QCOMPARE(control<QCheckBox>(mainWindow(), "ckbAutoNext")->isChecked(), checked);
        QCOMPARE(control<QCheckBox>(mainWindow(), "ckbAutoNext")->text(), QStringLiteral("回答后自动转到下一题"));
    }

    // Reading the settings at the start writes nothing back.
    void startWritesNoSettings_data() {
        QTest::addColumn<QByteArray>("config");
        QTest::newRow("no Config.ini") << QByteArray();
        // A comment line and a Skin key are included so any rewrite of the file would change its
        // bytes.
        QTest::newRow("all keys") << QByteArray("; mine\r\n[Main]\r\nWho=quix\r\nFontSize=17\r\nAutoNext=0\r\nSkin=4\r\n");
        QTest::newRow("bad values") << QByteArray("[Main]\r\nFontSize=abc\r\nAutoNext=yes\r\n");
    }
    void startWritesNoSettings() {
        QFETCH(QByteArray, config);
        QVERIFY(showMain(config));
        // Config.ini lives in the test bank's folder, where showMain wrote it.
        const QString path = QDir(bank->dir()).filePath(QStringLiteral("Config.ini"));
        // Without a file none may be created; with one its bytes must be exactly those written.
        if (config.isEmpty()) {
            QVERIFY(!QFile::exists(path));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), config);
        }
    }

    void windowsAndStartState() {
        QVERIFY(showMain(QByteArray()));
        // The seven windows are in the same order as the captions below.
        const QList<QWidget*> windows = {mainWindow(),     statPaperWindow(), collectWindow(),   wrongTestWindow(),
                                         bigPicWindow(),   statTopicWindow(), examResultWindow()};
        const QStringList captions = {QStringLiteral("澄岭《企业法律顾问执业资格考试（含4科）》  V2.1"),
                                      QStringLiteral("套题统计"),
                                      QStringLiteral("试题采集模块"),
                                      QStringLiteral("错题练习"),
                                      QStringLiteral("图片原图"),
                                      QStringLiteral("试题统计"),
                                      QStringLiteral("学习成绩分析")};
        QStringList got;
        for (QWidget* w : windows) {
            QVERIFY(w);
            got << w->windowTitle();
            // Only the first window in the list, the main one, may be visible.
            QCOMPARE(w->isVisible(), w == windows.first()); // only the main window is shown
        }
        QCOMPARE(got, captions);

        // The bar has six pages, none open at start, and allows all of them to be closed.
        QCOMPARE(control<TFrameBar>(mainWindow(), "sFrameBar1")->Count(), 6);
        QStringList titles;
        for (int i = 0; i < control<TFrameBar>(mainWindow(), "sFrameBar1")->Count(); ++i)
            titles << control<TFrameBar>(mainWindow(), "sFrameBar1")->Title(i);
        QCOMPARE(titles, (QStringList{"综合法律知识", "经济与民商法律知识", "企业管理知识", "企业法律顾问实务",
                                      "统计分析", "界面风格"}));
        QCOMPARE(control<TFrameBar>(mainWindow(), "sFrameBar1")->OpenIndex(), -1);
        QVERIFY(control<TFrameBar>(mainWindow(), "sFrameBar1")->AllowAllClose());

        // The answer sheet is 18 columns by 3 rows, no fixed rows, every cell empty.
        QCOMPARE(control<TStringGrid>(mainWindow(), "sgShow")->ColCount(), 18);
        QCOMPARE(control<TStringGrid>(mainWindow(), "sgShow")->RowCount(), 3);
        QCOMPARE(control<TStringGrid>(mainWindow(), "sgShow")->FixedRows(), 0);
        QCOMPARE(control<TStringGrid>(mainWindow(), "sgShow")->DefaultRowHeight(), 25);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 18; ++c)
                QVERIFY(control<TStringGrid>(mainWindow(), "sgShow")->Cell(c, r).isEmpty());

        QStringList sizes;
        for (int i = 0; i < control<QComboBox>(mainWindow(), "cbFontSize")->count(); ++i)
            sizes << control<QComboBox>(mainWindow(), "cbFontSize")->itemText(i);
        // A caption item, then 14 px to 30 px: 18 items, so a size's index is its pixels minus 13.
        QStringList expectedSizes{QStringLiteral("题目字体大小")};
        for (int px = 14; px <= 30; ++px)
            expectedSizes << QString::number(px) + QStringLiteral(" px");
        QCOMPARE(sizes, expectedSizes);

        // Nothing is loaded: no attempt, no subject, the countdown reads 02:30:00 and its timer is
        // stopped, both submit buttons are disabled.
        QCOMPARE(mainWindow()->CurrentAttempt().count(), 0);
        QVERIFY(!mainWindow()->CurrentAttempt().examMode());
        QVERIFY(mainWindow()->currentSubject().isEmpty());
        QCOMPARE(control<QLabel>(mainWindow(), "lblDJS")->text(), QStringLiteral("02:30:00"));
        QVERIFY(!control<QTimer>(mainWindow(), "Timer1")->isActive());
        QVERIFY(!control<QToolButton>(mainWindow(), "sbtnSubmit")->isEnabled());
        QVERIFY(!control<QToolButton>(mainWindow(), "sbtnSelectedOK")->isEnabled());
        QVERIFY(control<QGroupBox>(mainWindow(), "gbIndex")->title().isEmpty());
        // Answer, analysis, picture and the right and wrong marks stay hidden; a failure names the
        // widget.
        for (QWidget* hidden : std::initializer_list<QWidget*>{control<QLabel>(mainWindow(), "lblAnswerCaption"), control<QLabel>(mainWindow(), "lblAnswer"),
                                                                 control<QPlainTextEdit>(mainWindow(), "memAnalysis"), control<QWidget>(mainWindow(), "pngImg"),
                                                                 control<QLabel>(mainWindow(), "imgRight"), control<QLabel>(mainWindow(), "imgWrong")})
            QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
        // The question memo holds some opening text before any paper loads.
        QVERIFY(!control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText().isEmpty());
        QVERIFY(Dialogs::ShownLog().isEmpty());
    }

    // Another start on the same bank asks for the main window: it comes back
    // from the task bar or from hiding, keeping its maximised state.
    // Started with no bank anywhere: the places looked at are named, and a bank file
    // is asked for until one that exists is given, or the user quits.
    void noBankAsksForAFile_data() {
        // Replies are queued in order and taken by each box as it appears; an empty one cancels
        // the file dialog, and no replies at all closes the choice box.
        QTest::addColumn<QStringList>("replies");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<int>("asked");
        QTest::newRow("quit") << QStringList{"退出"} << false << 1;
        QTest::newRow("box closed") << QStringList{} << false << 1;
        QTest::newRow("a bank file") << QStringList{"打开题库文件…", "@bank"} << true << 1;
        QTest::newRow("cancelled, then quit") << QStringList{"打开题库文件…", "", "退出"} << false << 2;
        // A folder is not accepted as a bank, so the choice is asked a second time.
        QTest::newRow("a folder, then a bank file")
            << QStringList{"打开题库文件…", "@dir", "打开题库文件…", "@bank"} << true << 2;
    }
    void noBankAsksForAFile() {
        startGui();
        QFETCH(QStringList, replies);
        QFETCH(bool, chosen);
        QFETCH(int, asked);
        Dialogs::ClearLog();
        // r is a copy, so replacing the markers leaves the data row untouched.
        for (QString r : replies)
            Dialogs::QueueAnswer(r.replace(QStringLiteral("@bank"), bank->bankPath()).replace(QStringLiteral("@dir"), bank->dir()));
        const QStringList places{QStringLiteral("/work/law.dll"), QStringLiteral("/home/u/.local/share/lawexam/law.dll")};
        // The chosen bank comes back as an absolute path; quitting gives an empty string.
        QCOMPARE(NoBankBox::Ask(places), chosen ? QFileInfo(bank->bankPath()).absoluteFilePath() : QString());
        const QStringList questions = ShownTexts(QStringLiteral("choice"));
        QCOMPARE(questions.size(), asked);
        // The first question lists the places looked at, one per line, in the given order.
        QVERIFY2(questions.first().contains(places[0] + QLatin1Char('\n') + places[1]), qPrintable(questions.first()));
    }

    void bringForwardShowsTheMainWindow_data() {
        QTest::addColumn<QString>("before"); // "minimised", "minimised from maximised", "hidden", "shown"
        QTest::newRow("minimised") << "minimised";
        QTest::newRow("minimised from maximised") << "minimised from maximised";
        QTest::newRow("hidden") << "hidden";
        QTest::newRow("shown") << "shown";
    }
    void bringForwardShowsTheMainWindow() {
        QFETCH(QString, before);
        QVERIFY(showMain(QByteArray()));
        // Only this row maximises first, to check that coming back keeps the maximised state.
        const bool maximised = before == QLatin1String("minimised from maximised");
        if (maximised)
            mainWindow()->setWindowState(Qt::WindowMaximized);
        // The minimised flag is added to the current state so an earlier maximised flag stays.
        if (before.startsWith(QLatin1String("minimised")))
            mainWindow()->setWindowState(mainWindow()->windowState() | Qt::WindowMinimized);
        if (before == QLatin1String("hidden"))
            mainWindow()->hide();
        QCOMPARE(mainWindow()->isMinimized(), before.startsWith(QLatin1String("minimised")));
        theApp().bringForward();
        QVERIFY(mainWindow()->isVisible());
        QVERIFY(!mainWindow()->isMinimized());
        QCOMPARE(mainWindow()->isMaximized(), maximised);
        QVERIFY(Dialogs::ShownLog().isEmpty());
    }

    // Opening another page destroys the subject page; opening it again reads its
    // paper list anew, with nothing selected.
    void subjectPageBuiltAnew() {
        QVERIFY(showMain(QByteArray()));
        // The paper is added after the windows exist; the page reads the list only when it opens.
        bank->addPaper(1, QStringLiteral("2004综合法律知识真题"), 1);
        control<TFrameBar>(mainWindow(), "sFrameBar1")->TitleClicked(0);
        QPointer<TFrameKm> first = qobject_cast<TFrameKm*>(control<TFrameBar>(mainWindow(), "sFrameBar1")->Frame(0));
        QVERIFY(first);
        QCOMPARE(treeTexts(control<QTreeWidget>(first, "tv")), (QStringList{"错题库练习", "随机组卷", "2004综合法律知识真题"}));
        // A selection is made so the rebuilt page can be shown not to carry it over.
        control<QTreeWidget>(first, "tv")->setCurrentItem(control<QTreeWidget>(first, "tv")->topLevelItem(2));

        // Added while the first page is still open, so only a rebuilt page can list it.
        bank->addPaper(1, QStringLiteral("2003综合法律知识模拟"), 0);
        control<TFrameBar>(mainWindow(), "sFrameBar1")->TitleClicked(4);
        QCOMPARE(control<TFrameBar>(mainWindow(), "sFrameBar1")->OpenIndex(), 4);
        // The old page is deleted through deferred deletion; running those posted events lets the
        // guarded pointer become null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        QVERIFY(control<TFrameBar>(mainWindow(), "sFrameBar1")->Frame(4));

        control<TFrameBar>(mainWindow(), "sFrameBar1")->TitleClicked(0);
        auto* second = qobject_cast<TFrameKm*>(control<TFrameBar>(mainWindow(), "sFrameBar1")->Frame(0));
        QVERIFY(second);
        // Opening page 0 again removed page 4: the bar holds one page at a time.
        QVERIFY(!control<TFrameBar>(mainWindow(), "sFrameBar1")->Frame(4));
        QCOMPARE(treeTexts(control<QTreeWidget>(second, "tv")),
                 (QStringList{"错题库练习", "随机组卷", "2004综合法律知识真题", "2003综合法律知识模拟"}));
        QVERIFY(control<QTreeWidget>(second, "tv")->selectedItems().isEmpty());
        QVERIFY(Dialogs::ShownLog().isEmpty());
    }

    // Every column gets the same width, computed from the grid's width.
    void sheetColumnsFollowTheWindow_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("design size") << QSize(1096, 692);
        QTest::newRow("wider") << QSize(1400, 800);
        QTest::newRow("narrower") << QSize(960, 600);
        QTest::newRow("odd width") << QSize(1237, 700);
    }
    void sheetColumnsFollowTheWindow() {
        QFETCH(QSize, size);
        QVERIFY(showMain(QByteArray()));
        mainWindow()->resize(size);
        // Waits until the window manager has applied the size.
        QTRY_COMPARE(mainWindow()->size(), size);
        // Lets the resize run through the layout before the widths are read.
        QCoreApplication::processEvents();
        QCOMPARE(columnWidths(control<TStringGrid>(mainWindow(), "sgShow")), QList<int>(18, sheetColumnWidth(control<TStringGrid>(mainWindow(), "sgShow")->width())));
    }

    // The grid's own width at the rounding edges: halves go to the even neighbour.
    void sheetColumnRounding_data() {
        QTest::addColumn<int>("gridWidth");
        QTest::addColumn<int>("columnWidth");
        // Each row gives the grid width and the expected column width, with the exact quotient in
        // the row name.
        QTest::newRow("exact 37") << 683 << 37;
        QTest::newRow("37.5 to 38") << 692 << 38;
        QTest::newRow("38.5 to 38") << 710 << 38;
        QTest::newRow("36.5 to 36") << 674 << 36;
        QTest::newRow("37.94 to 38") << 700 << 38;
        QTest::newRow("37.39 to 37") << 690 << 37;
    }
    void sheetColumnRounding() {
        QFETCH(int, gridWidth);
        QFETCH(int, columnWidth);
        QVERIFY(showMain(QByteArray()));
        // The helper is checked first, then the window's own layout of a grid set to that width.
        QCOMPARE(sheetColumnWidth(gridWidth), columnWidth);
        control<TStringGrid>(mainWindow(), "sgShow")->resize(gridWidth, control<TStringGrid>(mainWindow(), "sgShow")->height());
        mainWindow()->LayoutAnswerSheet();
        QCOMPARE(columnWidths(control<TStringGrid>(mainWindow(), "sgShow")), QList<int>(18, columnWidth));
    }

private:
    // A bank and Config.ini of the test's own, then the windows, then the first
    // showing. False when any of it could not be done.
    [[nodiscard]] bool showMain(const QByteArray& config) {
        // Each call makes a new bank, replacing any earlier one.
        bank = std::make_unique<TestBank>();
        if (!config.isEmpty()) {
            QFile f(QDir(bank->dir()).filePath(QStringLiteral("Config.ini")));
            // A failed open or a short write counts as failure.
            if (!f.open(QIODevice::WriteOnly) || f.write(config) != config.size())
                return false;
        }
        // The windows are built only after Config.ini is written, since the settings are read
        // during start-up.
        forms = std::make_unique<FormsFixture>();
        if (!mainWindow())
            return false;
        mainWindow()->show();
        // Success needs the window exposed and the main window reporting that its first showing
        // has run.
        return QTest::qWaitForWindowExposed(mainWindow()) && mainWindow()->FormShown();
    }

};

LAW_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

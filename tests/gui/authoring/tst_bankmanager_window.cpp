// The author's road in real windows (run under Xvfb): export a demo paper, change
// a question in the text, import it as a new paper, correct its answer in the
// bank manager, then practise the paper and see the corrected answer.
#include "support/FormsFixture.h"
#include "support/Interaction.h"
#include "support/Screenshot.h"
#include "support/TestBank.h"
#include "support/TestMain.h"

#include "BankBuilder.h"
#include "main/KmFrame.h"
#include "main/MainFrm.h"
#include "authoring/BankManagerFrm.h"
#include "widgets/FrameBar.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {
// Checks the widget is visible and enabled before clicking, so a hidden or disabled button fails
// the test instead of swallowing the click; processEvents then lets the click's effects settle
// before the next step.
void click(QWidget* w) {
    QVERIFY(w->isVisible() && w->isEnabled());
    QTest::mouseClick(w, Qt::LeftButton);
    QApplication::processEvents();
}

// Searches every level of the tree for an exact title match and returns the first hit, or nullptr
// when no item carries that title.
QTreeWidgetItem* paperItem(QTreeWidget* tv, const QString& title) {
    const QList<QTreeWidgetItem*> found = tv->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}
} // namespace

class TestBankManagerWindow : public QObject {
    Q_OBJECT
private slots:
    // Builds a demo bank, then follows one paper from export through a text edit and re-import, a
    // correction in the manager, and practice in the main window, checking each stage.
    void authorsRoad() {
        TestBank bank(false);
        QString error;
        QVERIFY2(
            BankBuilder::BuildDemoBank(bank.bankPath(), QStringLiteral(LAW_DEMO_SOURCE_DIR), false, &error),
            qPrintable(error));
        bank.writeConfig(QStringLiteral("[Main]\r\nWho=QUIX\r\n"));
        FormsFixture forms;
        mainWindow()->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        // The test refuses the offscreen platform, so it needs a real display server such as Xvfb.
        QVERIFY(QGuiApplication::platformName() != QLatin1String("offscreen"));

        auto* open = mainWindow()->findChild<QPushButton*>(QStringLiteral("btnBankManager"));
        QVERIFY(open);
        click(open);
        auto* w = mainWindow()->findChild<TFrmBankManager*>();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTreeWidgetItem* demo = paperItem(control<QTreeWidget>(w, "tvBank"), QStringLiteral("2012综合法律知识真题"));
        QVERIFY(demo);
        control<QTreeWidget>(w, "tvBank")->scrollToItem(demo);
        // Scrolling first puts the item inside the viewport, so the centre of its visual rect is a
        // point that really hits it.
        QTest::mouseClick(control<QTreeWidget>(w, "tvBank")->viewport(), Qt::LeftButton, Qt::NoModifier,
                          control<QTreeWidget>(w, "tvBank")->visualItemRect(demo).center());
        // The paper id kept in the item's UserRole + 1 data must equal the manager's current
        // paper, so the click selected this paper.
        QCOMPARE(w->CurrentPaper(), qint64(demo->data(0, Qt::UserRole + 1).toLongLong()));
        QVERIFY(control<QTableWidget>(w, "twQuestions")->rowCount() > 20);
        TakeScreenshot(w, QStringLiteral("manager_demo_paper"));

        // Export, then change question 1 in the text: its text and (wrongly) its answer.
        const QString file = QDir(bank.dir()).filePath(QStringLiteral("demo.txt"));
        // The path is queued before the click, so the next dialog is answered with it.
        Dialogs::QueueAnswer(file);
        click(control<QPushButton>(w, "btnExport"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(f.readAll());
        f.close();
        // Matches the first answer line: a newline, the answer label, one letter from A to E, then
        // a newline.
        const QRegularExpression firstAnswer(QStringLiteral("\\n答案：([A-E])\\n"));
        const QString right = firstAnswer.match(text).captured(1);
        QVERIFY(!right.isEmpty());
        // Picks a letter different from the right one: A becomes B, and any other letter becomes
        // A.
        const QString wrong = right == QLatin1String("A") ? QStringLiteral("B") : QStringLiteral("A");
        // Six characters are exactly the matched line (newline, three label characters, the
        // letter, newline), so only the letter changes.
        text.replace(firstAnswer.match(text).capturedStart(), 6,
                     QStringLiteral("\n答案：") + wrong + QLatin1Char('\n'));
        // Adding 4 skips the newline, the digit, the dot and the space, so the marker becomes the
        // start of question 1's text.
        text.insert(text.indexOf(QStringLiteral("\n1. ")) + 4, QStringLiteral("（修订）"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        f.close();

        const QString title = QStringLiteral("2012综合法律知识真题（修订）");
        // The three queued answers are used in order: the file to import, the new paper's title,
        // then the confirmation.
        Dialogs::QueueAnswer(file);
        Dialogs::QueueAnswer(title);
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        click(control<QPushButton>(w, "btnImport"));
        QVERIFY(FinishImport(w));
        // No message box may appear; on failure their texts are printed.
        QVERIFY2(ShownTexts(QStringLiteral("box")).isEmpty(),
                 qPrintable(ShownTexts(QStringLiteral("box")).join('\n')));
        QCOMPARE(control<QTreeWidget>(w, "tvBank")->currentItem()->text(0), title);
        // Row 0 is question 1, and column 2 shows its answer, still the wrong letter from the
        // file.
        QCOMPARE(control<QTableWidget>(w, "twQuestions")->item(0, 2)->text(), wrong);
        TakeScreenshot(w, QStringLiteral("manager_imported"));

        // Correct the answer in the manager.
        control<QTableWidget>(w, "twQuestions")->setCurrentCell(0, 1);
        QVERIFY(control<QPlainTextEdit>(w, "edTopic")->toPlainText().startsWith(QStringLiteral("（修订）")));
        control<QLineEdit>(w, "edAnswer")->clear();
        // The answer is typed in lower case, yet the table afterwards shows the upper-case letter.
        QTest::keyClicks(control<QLineEdit>(w, "edAnswer"), right.toLower());
        click(control<QPushButton>(w, "btnSaveQuestion"));
        QCOMPARE(control<QTableWidget>(w, "twQuestions")->item(0, 2)->text(), right);
        QVERIFY(control<QLabel>(w, "lblStatus")->text().contains(QStringLiteral("已保存")));
        TakeScreenshot(w, QStringLiteral("manager_corrected"));

        // The picture of question 3 as stored, and a case question's shared material.
        control<QTableWidget>(w, "twQuestions")->setCurrentCell(2, 1);
        // Row 2 is question 3, whose stored picture name is shown.
        QCOMPARE(control<QLineEdit>(w, "edPicName")->text(), QStringLiteral("km1_court_levels.jpg"));
        click(control<QPushButton>(w, "btnShowPicture"));
        QVERIFY(!control<QLabel>(w, "lblPicture")->pixmap().isNull());
        TakeScreenshot(w, QStringLiteral("manager_picture"));
        // Row 16 is a case question, so the case group and its shared-material label are shown.
        control<QTableWidget>(w, "twQuestions")->setCurrentCell(16, 1);
        QVERIFY(control<QGroupBox>(w, "gbCase")->isVisible());
        QVERIFY(control<QLabel>(w, "lblCaseShared")->text().contains(QStringLiteral("共用")));
        TakeScreenshot(w, QStringLiteral("manager_case"));
        // The manager is closed before the main window is driven again.
        w->close();

        // Practise the new paper: question 1 carries the corrected answer.
        mainWindow()->activateWindow();
        // The first title button opens the first frame, whose tree lists the papers to practise.
        click(control<TFrameBar>(mainWindow(), "sFrameBar1")->TitleButton(0));
        auto* page = qobject_cast<TFrameKm*>(control<TFrameBar>(mainWindow(), "sFrameBar1")->Frame(0));
        QVERIFY(page);
        // Keeps the index of the last top-level item with the new title; it stays -1 when none
        // matches.
        int index = -1;
        for (int i = 0; i < control<QTreeWidget>(page, "tv")->topLevelItemCount(); ++i)
            if (control<QTreeWidget>(page, "tv")->topLevelItem(i)->text(0) == title)
                index = i;
        // The new paper must be found and must not be the first item.
        QVERIFY(index > 0);
        ClickTreeItem(control<QTreeWidget>(page, "tv"), index);
        QApplication::processEvents();
        QCOMPARE(control<QLabel>(mainWindow(), "lblCurrentPage")->text(), QStringLiteral("当前试卷：《%1》").arg(title));
        QVERIFY(control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText().contains(QStringLiteral("（修订）")));
        // The answer of the question being shown must be the corrected letter, not the one
        // imported.
        QCOMPARE(mainWindow()->CurrentAttempt().question(mainWindow()->CurrentAttempt().shown()).answer, right);
        click(control<QPushButton>(mainWindow(), "btnShowAnswer"));
        QVERIFY(control<QLabel>(mainWindow(), "lblAnswer")->text().contains(right));
        TakeScreenshot(mainWindow(), QStringLiteral("practice_corrected"));
    }

    // An exam book's layout saved by a Chinese Windows editor (GB18030): imported,
    // practised, and exported again in the program's own form.
    void examBookFromAChineseEditor() {
        // The format document holds example texts in text-fenced blocks; the second is an input
        // layout and the third the expected export of it.
        QFile doc(QStringLiteral(LAW_DOCS_DIR "/paper-format.md"));
        QVERIFY(doc.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(doc.readAll());
        QStringList examples;
        // Each search restarts one character past the last fence, so every block is found once.
        for (qsizetype at = page.indexOf(QStringLiteral("```text\n")); at >= 0;
             at = page.indexOf(QStringLiteral("```text\n"), at + 1)) {
            // 8 is the length of the opening fence with its newline, so the example starts right
            // after it.
            const qsizetype begin = at + 8;
            examples << page.mid(begin, page.indexOf(QStringLiteral("```"), begin) - begin);
        }
        // Exactly three blocks are expected, so indexes 1 and 2 name fixed examples.
        QCOMPARE(examples.size(), 3);
        // The encoder must exist on this platform, and hasError confirms every character of the
        // example could be encoded.
        QStringEncoder gb18030("GB18030");
        QVERIFY(gb18030.isValid());
        const QByteArray bytes = gb18030(examples[1]);
        QVERIFY(!gb18030.hasError());

        TestBank bank(false);
        QString error;
        QVERIFY2(
            BankBuilder::BuildDemoBank(bank.bankPath(), QStringLiteral(LAW_DEMO_SOURCE_DIR), false, &error),
            qPrintable(error));
        bank.writeConfig(QStringLiteral("[Main]\r\nWho=QUIX\r\n"));
        FormsFixture forms;
        mainWindow()->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        click(mainWindow()->findChild<QPushButton*>(QStringLiteral("btnBankManager")));
        auto* w = mainWindow()->findChild<TFrmBankManager*>();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->SelectPaper(1, 0); // the subject, where an import goes
        QCOMPARE(w->CurrentSubject(), 1);

        const QString file = QDir(bank.dir()).filePath(QStringLiteral("书本.txt"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Raw GB18030 bytes are written, so the import has to recognise the encoding itself.
        f.write(bytes);
        f.close();
        const QString title = QStringLiteral("2015综合法律知识模拟（书本排版）");
        // Clearing the log makes the first confirmation text the one from this import.
        Dialogs::ClearLog();
        Dialogs::QueueAnswer(file);
        Dialogs::QueueAnswer(title);
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        click(control<QPushButton>(w, "btnImport"));
        QVERIFY(FinishImport(w));
        QVERIFY2(ShownTexts(QStringLiteral("box")).isEmpty(),
                 qPrintable(ShownTexts(QStringLiteral("box")).join('\n')));
        // The import's confirmation names the detected encoding on its first line.
        QVERIFY(
            ShownTexts(QStringLiteral("confirm")).value(0).startsWith(QStringLiteral("文件编码：GB18030\n")));
        QCOMPARE(control<QTreeWidget>(w, "tvBank")->currentItem()->text(0), title);
        // Four questions come in; row 2's answer holds three letters, a multiple-answer question.
        QCOMPARE(control<QTableWidget>(w, "twQuestions")->rowCount(), 4);
        QCOMPARE(control<QTableWidget>(w, "twQuestions")->item(2, 2)->text(), QStringLiteral("ABC"));
        TakeScreenshot(w, QStringLiteral("manager_book_imported"));

        const QString exported = QDir(bank.dir()).filePath(QStringLiteral("exported.txt"));
        Dialogs::QueueAnswer(exported);
        click(control<QPushButton>(w, "btnExport"));
        QFile back(exported);
        QVERIFY(back.open(QIODevice::ReadOnly));
        // The export is read as UTF-8 and must equal the third example character for character.
        QCOMPARE(QString::fromUtf8(back.readAll()), examples[2]);
        w->close();

        mainWindow()->activateWindow();
        // As in the first test, the first frame lists the papers; the imported one is found by its
        // title.
        click(control<TFrameBar>(mainWindow(), "sFrameBar1")->TitleButton(0));
        auto* subject = qobject_cast<TFrameKm*>(control<TFrameBar>(mainWindow(), "sFrameBar1")->Frame(0));
        QVERIFY(subject);
        int index = -1;
        for (int i = 0; i < control<QTreeWidget>(subject, "tv")->topLevelItemCount(); ++i)
            if (control<QTreeWidget>(subject, "tv")->topLevelItem(i)->text(0) == title)
                index = i;
        // The paper must be listed, and not as the first item.
        QVERIFY(index > 0);
        ClickTreeItem(control<QTreeWidget>(subject, "tv"), index);
        QApplication::processEvents();
        QVERIFY(control<QPlainTextEdit>(mainWindow(), "memQuestion")
                    ->toPlainText()
                    .contains(QStringLiteral("下列关于法的渊源的表述中")));
        // The question shown first carries answer C.
        QCOMPARE(mainWindow()->CurrentAttempt().question(mainWindow()->CurrentAttempt().shown()).answer,
                 QStringLiteral("C"));
        TakeScreenshot(mainWindow(), QStringLiteral("practice_book"));
    }
};

LAW_TEST_MAIN(TestBankManagerWindow)
#include "tst_bankmanager_window.moc"

// In a real window on the demo bank and on the 108,000-question benchmark bank:
// the random-paper dialog and its sitting, search results opened with Ctrl+F and
// Return, and the wrong-bank list. Screenshots go to LAW_SCREENSHOT_DIR.
#include "support/Interaction.h"
#include "support/Screenshot.h"
#include "support/FormsFixture.h"
#include "support/TestBank.h"
#include "support/TestMain.h"

#include "BankBuilder.h"
#include "support/FormsFixture.h"
#include "main/KmFrame.h"
#include "main/MainFrm.h"
#include "main/RandomPaperDlg.h"
#include "main/SearchFrm.h"
#include "widgets/FrameBar.h"
#include "review/WrongTestFrm.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {
// Opens the subject's frame-bar item, with subject 1 at index 0, before fetching its page. Returns
// null if the page is not a TFrameKm.
TFrameKm* subjectPage(int subject) {
    control<TFrameBar>(mainWindow(), "sFrameBar1")->OpenItem(subject - 1);
    return qobject_cast<TFrameKm*>(control<TFrameBar>(mainWindow(), "sFrameBar1")->Frame(subject - 1));
}

// Draws a random paper through the dialog, taking a screenshot of it on the way.
void randomPaper(const QString& shot, int single, int multi, int cases) {
    // The 300 ms delay gives the modal dialog time to appear and draw before the screenshot. If no
    // TFrmRandomPaper is modal by then, nothing sets the counts or closes it.
    QTimer::singleShot(300, mainWindow(), [=] {
        auto* d = qobject_cast<TFrmRandomPaper*>(QApplication::activeModalWidget());
        if (!d)
            return;
        control<QSpinBox>(d, "sedSingle")->setValue(single);
        control<QSpinBox>(d, "sedMulti")->setValue(multi);
        control<QSpinBox>(d, "sedCase")->setValue(cases);
        // The shot is taken after the counts are set and before OK is pressed, so it shows the
        // chosen counts.
        TakeScreenshot(d, shot);
        control<QPushButton>(d, "btnOK")->click();
    });
    ClickTreeItem(control<QTreeWidget>(subjectPage(1), "tv"), 1);
    // Lets the started sitting paint before the caller checks it or takes a screenshot.
    QApplication::processEvents();
}

TFrmSearch* search(const QString& phrase) {
    // The main window's keys act only while it is the active window.
    if (!MakeActive(mainWindow())) {
        qWarning("the main window did not become active");
        return nullptr;
    }
    QTest::keyClick(mainWindow(), Qt::Key_F, Qt::ControlModifier);
    auto* w = mainWindow()->findChild<TFrmSearch*>();
    if (!w)
        return nullptr;
    if (!QTest::qWaitForWindowActive(w))
        qWarning("the search window did not become active");
    control<QLineEdit>(w, "edtSearch")->setText(phrase);
    QTest::keyClick(control<QLineEdit>(w, "edtSearch"), Qt::Key_Return);
    QApplication::processEvents();
    return w;
}
} // namespace

class TestPracticeScreens : public QObject {
    Q_OBJECT
private slots:
    void demoBank() {
        TestBank bank(false);
        QString error;
        QVERIFY2(BankBuilder::BuildDemoBank(bank.bankPath(), QStringLiteral(LAW_DEMO_SOURCE_DIR), false, &error),
                 qPrintable(error));
        FormsFixture forms;
        mainWindow()->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        // The screenshots need a real platform, so the offscreen platform fails the test.
        QVERIFY(QGuiApplication::platformName() != QLatin1String("offscreen"));

        randomPaper(QStringLiteral("random_dialog"), 5, 5, 4);
        QCOMPARE(mainWindow()->CurrentAttempt().paper().title, QStringLiteral("随机组卷"));
        // Only the start of the range is checked, since the end depends on the demo bank's
        // contents.
        QVERIFY(control<QGroupBox>(mainWindow(), "gbIndex")->title().startsWith(QStringLiteral("单项选择题范围：1~")));
        TakeScreenshot(mainWindow(), QStringLiteral("random_sitting"));

        TFrmSearch* w = search(QStringLiteral("合同"));
        QVERIFY(w);
        QVERIFY(control<QTreeWidget>(w, "lvResult")->topLevelItemCount() > 0);
        QVERIFY(control<QTreeWidget>(w, "lvResult")->topLevelItem(0)->text(3).contains(QStringLiteral("【合同】")));
        TakeScreenshot(w, QStringLiteral("search_results"));
        // Opening the first hit starts a sitting titled after the phrase.
        emit control<QTreeWidget>(w, "lvResult")->itemActivated(control<QTreeWidget>(w, "lvResult")->topLevelItem(0), 0);
        QVERIFY(control<QLabel>(mainWindow(), "lblCurrentPage")->text().contains(QStringLiteral("搜索：合同")));
        w->close();

        // A wrong answer puts a question in the wrong bank; the list shows it.
        mainWindow()->SelectNumber(1);
        const PaperQuestion q = mainWindow()->CurrentAttempt().question(0);
        // B is picked when the right answer has an A, and A when it does not, so the choice is
        // wrong in either case. When the trimmed answer is not one letter, "OK" is recorded as
        // well.
        const QString wrong = q.answer.contains(QLatin1Char('A')) ? QStringLiteral("B") : QStringLiteral("A");
        mainWindow()->RecordAnswer(wrong);
        if (q.answer.trimmed().size() != 1)
            mainWindow()->RecordAnswer(QStringLiteral("OK"));
        QVERIFY(mainWindow()->SubmitPaper());
        int listed = -1;
        // Queued before the wrong-bank click, so it runs inside the modal wrong-test window and
        // closes it with reject, letting that click return.
        QTimer::singleShot(300, wrongTestWindow(), [&] {
            control<QToolButton>(wrongTestWindow(), "btnShowList")->click();
            QApplication::processEvents();
            listed = control<QTreeWidget>(wrongTestWindow(), "lvWrong")->topLevelItemCount();
            TakeScreenshot(wrongTestWindow(), QStringLiteral("wrong_bank_list"));
            wrongTestWindow()->reject();
        });
        // Row 0 is the wrong-bank entry, opened on the page of the subject just submitted.
        ClickTreeItem(control<QTreeWidget>(subjectPage(mainWindow()->CurrentAttempt().paper().subject), "tv"), 0);
        QVERIFY(listed >= 1);
    }

    void benchmarkBank() {
        TestBank bank(false);
        QString error;
        QVERIFY2(BankBuilder::BuildGeneratedBank(bank.bankPath(), 300, false, &error), qPrintable(error));
        FormsFixture forms;
        mainWindow()->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        randomPaper(QStringLiteral("random_dialog_big"), 40, 30, 20);
        // 40 + 30 + 20 = 90 questions, numbered 1~40, 41~70 and 71~90.
        QCOMPARE(mainWindow()->CurrentAttempt().count(), 90);
        QCOMPARE(control<QGroupBox>(mainWindow(), "gbIndex")->title(),
                 QStringLiteral("单项选择题范围：1~40；多项选择题范围：41~70；案例分析题范围：71~90；"));
        TakeScreenshot(mainWindow(), QStringLiteral("random_sitting_big"));
        TFrmSearch* w = search(QStringLiteral("（第71组）"));
        QVERIFY(w);
        // The results stop at 1000 rows, and the label says that there are more and asks for a
        // narrower search.
        QCOMPARE(control<QTreeWidget>(w, "lvResult")->topLevelItemCount(), 1000);
        QCOMPARE(control<QLabel>(w, "lblCount")->text(), QStringLiteral("找到超过 1000 题，只列出前 1000 题，请缩小搜索范围"));
        TakeScreenshot(w, QStringLiteral("search_results_big"));
        // Practice starts from the capped result set.
        control<QPushButton>(w, "btnPractice")->click();
        QVERIFY(mainWindow()->CurrentAttempt().count() > 0);
    }
};

LAW_TEST_MAIN(TestPracticeScreens)
#include "tst_practicescreens.moc"

// The author's whole road: analyse a page, create its paper, save the three
// kinds, load the picture, then practise the paper in the main window.
#include "support/FormsFixture.h"
#include "support/Screenshot.h"
#include "support/TestBank.h"
#include "support/AttemptText.h"
#include "support/TestMain.h"

#include "main/KmFrame.h"
#include "main/MainFrm.h"
#include "widgets/FrameBar.h"
#include "authoring/CollectDataFrm.h"
#include "widgets/Dialogs.h"
#include "widgets/StringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>

class TestCollectFlow : public QObject {
    Q_OBJECT
private slots:
    void analyseSaveAndPractise() {
        TestBank bank;
        bank.writeConfig(QStringLiteral("[Main]\nWho=quix\n"));
        FormsFixture forms;
        mainWindow()->show();
        QVERIFY(!control<QPushButton>(mainWindow(), "btnCollectTest")->isHidden());
        control<QPushButton>(mainWindow(), "btnCollectTest")->click();
        TFrmCollectData* w = collectWindow();
        QVERIFY(w->isVisible());
        QVERIFY(w->windowState() & Qt::WindowMaximized);

        QFile page(QStringLiteral(LAW_TESTS_DIR "/gui/authoring/data/sample_page.html"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        control<QPushButton>(w, "btnCleanMemHtml")->click();
        control<PageMemo>(w, "memHtml")->setPlainText(QString::fromUtf8(page.readAll()));
        TakeScreenshot(w, QStringLiteral("collect_before_analysis"));
        control<QPushButton>(w, "btnHTML")->click();
        TakeScreenshot(w, QStringLiteral("collect_after_analysis"));
        QCOMPARE(control<QLabel>(w, "lblMsg")->text(), QStringLiteral("90"));

        // By hand: the case texts and a picture, and option E where it belongs.
        control<TStringGrid>(w, "sg")->SetCell(2, 71, QStringLiteral("【案例一】甲有限责任公司的股权转让"));
        control<TStringGrid>(w, "sg")->SetCell(11, 71, QStringLiteral("case1.jpg"));
        control<TStringGrid>(w, "sg")->SetCell(2, 81, QStringLiteral("【案例二】乙公司的借款与担保"));
        control<QPushButton>(w, "btnClearE")->click();

        control<QComboBox>(w, "cbKm")->setCurrentIndex(0);
        control<QLineEdit>(w, "edBegin")->setText(QStringLiteral("2015"));
        control<QLineEdit>(w, "edEnd")->setText(QStringLiteral("2015"));
        control<QPushButton>(w, "btnCreatePaper")->click();
        // The new paper is listed at once, ready to save into.
        QCOMPARE(control<QComboBox>(w, "cbPaper")->count(), 1);
        QCOMPARE(control<QComboBox>(w, "cbPaper")->currentText(), QStringLiteral("1.2015综合法律知识真题"));
        control<QComboBox>(w, "cbKmSave")->setCurrentIndex(1);
        control<QComboBox>(w, "cbKmSave")->setCurrentIndex(0);
        QCOMPARE(control<QComboBox>(w, "cbPaper")->currentText(), QStringLiteral("1.2015综合法律知识真题"));
        // Question 5's option A is a checked input: the analysis took the whole
        // element off, so the save has nothing to ask.
        control<QPushButton>(w, "btnSingle")->click();
        QVERIFY2(Dialogs::ShownLog().isEmpty(), qPrintable(Dialogs::ShownLog().value(0).text));
        QCOMPARE(control<QLabel>(w, "lblSave")->text(), QStringLiteral("40"));
        QCOMPARE(bank.text(QStringLiteral("select OpA from tb_Single1 order by ID limit 1 offset 4")),
                 QStringLiteral("诉讼时效的中断只能以书面形式进行"));
        // Clearing column E took option E from the multiple-choice questions
        // whose answer names it: the save names each of them.
        Dialogs::ClearLog();
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        control<QPushButton>(w, "btnMulti")->click();
        QStringList withoutE;
        for (int row : {44, 50, 51, 56, 57, 62, 63, 68, 69})
            withoutE << QStringLiteral("第 %1 行：答案字母 E 没有对应的选项").arg(row);
        QCOMPARE(Dialogs::ShownLog().size(), 1);
        QCOMPARE(Dialogs::ShownLog().first().text, QStringLiteral("以下行可能有误：\r") +
                                                       withoutE.join(QLatin1Char('\r')) +
                                                       QStringLiteral("\r\r仍要保存吗？"));
        Dialogs::ClearLog();
        QCOMPARE(control<QLabel>(w, "lblSave")->text(), QStringLiteral("30"));
        control<QPushButton>(w, "btnCase")->click();
        QCOMPARE(control<QLabel>(w, "lblCaption")->text(), QStringLiteral("案例保存:"));
        QCOMPARE(control<QLabel>(w, "lblSave")->text(), QStringLiteral("20"));
        QCOMPARE(bank.number(QStringLiteral("select count(*) from tb_CaseTopic1")), qint64(2));

        const QString folder = QDir(bank.dir()).filePath(QStringLiteral("pictures"));
        QDir().mkpath(folder);
        QFile picture(folder + QStringLiteral("/case1.jpg"));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.write(TestBank::jpeg(64, 48));
        picture.close();
        Dialogs::QueueAnswer(folder);
        control<QPushButton>(w, "btnPicFolder")->click();
        control<QPushButton>(w, "btnImportPic")->click();
        QCOMPARE(Dialogs::ShownLog().last().text, QStringLiteral("成功导入图片数量:1"));
        for (const Dialogs::Shown& s : Dialogs::ShownLog())
            QVERIFY2(s.kind != QLatin1String("exception") && s.kind != QLatin1String("box"),
                     qPrintable(s.text));

        // The new paper is listed in the navigator and opens from there.
        w->close();
        control<QCheckBox>(mainWindow(), "ckbAutoNext")->setChecked(false);
        control<TFrameBar>(mainWindow(), "sFrameBar1")->TitleClicked(0);
        auto* page1 = qobject_cast<TFrameKm*>(control<TFrameBar>(mainWindow(), "sFrameBar1")->Frame(0));
        QVERIFY(page1);
        QCOMPARE(control<QTreeWidget>(page1, "tv")->topLevelItemCount(), 3);
        QTreeWidgetItem* item = control<QTreeWidget>(page1, "tv")->topLevelItem(2);
        QCOMPARE(item->text(0), QStringLiteral("2015综合法律知识真题"));
        control<QTreeWidget>(page1, "tv")->setCurrentItem(item);
        page1->tvClick();
        QCOMPARE(mainWindow()->CurrentAttempt().count(), 90);
        QCOMPARE(control<QGroupBox>(mainWindow(), "gbIndex")->title(),
                 QStringLiteral("单项选择题范围：1~40；多项选择题范围：41~70；案例分析题范围：71~90；"));
        QVERIFY(control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText().startsWith(
            QStringLiteral("1. 根据我国有关法律的规定，下列关于要约的撤回的表述中，正确的是（ ）。")));
        mainWindow()->RecordAnswer(QStringLiteral("D"));
        QVERIFY2(slotText(mainWindow()->CurrentAttempt(), 0, 0).contains(QStringLiteral("{D}<1>")),
                 qPrintable(slotText(mainWindow()->CurrentAttempt(), 0, 0)));

        // Question 41 is a multiple choice answered A, C, D; question 71 opens the first case.
        mainWindow()->SelectNumber(41);
        for (const char* letter : {"A", "C", "D", "OK"})
            mainWindow()->RecordAnswer(QLatin1String(letter));
        QVERIFY2(slotText(mainWindow()->CurrentAttempt(), 4, 2).contains(QStringLiteral("{ACD}<2>")),
                 qPrintable(slotText(mainWindow()->CurrentAttempt(), 4, 2)));
        // The picture widget shows for question 71 because case1.jpg was imported under the name
        // typed into that row.
        mainWindow()->SelectNumber(71);
        QVERIFY(control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText().startsWith(
            QStringLiteral("【案例一】甲有限责任公司的股权转让")));
        QVERIFY(!control<QWidget>(mainWindow(), "pngImg")->isHidden());
        TakeScreenshot(mainWindow(), QStringLiteral("collected_paper_practised"));
    }
};

// Builds the test's main() around this class through the shared test support.
LAW_TEST_MAIN(TestCollectFlow)
#include "tst_collectflow.moc"

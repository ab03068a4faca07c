// The results history in a real window, in every skin: the whole time text and
// radio buttons that stand out from the ground; bank text with markup shown as
// typed. Leaves screenshots to look at.
#include "support/GuiTest.h"
#include "support/Interaction.h"
#include "support/Screenshot.h"
#include "support/TestMain.h"

#include "app/Forms.h"
#include "app/MainFrm.h"
#include "platform/SkinLooks.h"
#include "platform/SkinManager.h"
#include "platform/StringGrid.h"
#include "review/RadioGroup.h"
#include "review/StatEXamResultFrm.h"
#include "review/StatPaperFrm.h"
#include "review/WrongTestFrm.h"

#include <QMessageBox>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>

#include <cmath>

namespace {
// Linearises each sRGB channel and weights them 0.2126, 0.7152 and 0.0722, so white gives 1 and
// black gives 0.
double luminance(const QColor& c) {
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
// The ratio runs from 1 to 21: white on black gives (1 + 0.05) / (0 + 0.05) = 21.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}
} // namespace

class TestReviewScreens : public GuiTest {
    Q_OBJECT
private slots:
    // Runs before every test function and every data row, so each gets a fresh bank and fresh
    // windows.
    void init() {
        startGui();
    }
    void cleanup() {
        stopGui();
    }

    void historyInEverySkin_data() {
        QTest::addColumn<int>("skin"); // 1..10 as stored
        for (int i = 1; i <= 10; ++i)
            QTest::newRow(qPrintable(TSkinManager::SkinNames().at(i - 1))) << i;
    }
    void historyInEverySkin() {
        QFETCH(int, skin);
        const QString name = TSkinManager::SkinNames().at(skin - 1);
        // Inserts results at 18:20:05, 18:21:05 and 18:22:05 through %1 = i; the check below
        // expects the last of them in row 1.
        for (int i = 0; i < 3; ++i)
            bank->exec(QStringLiteral("insert into tb_ExamResult (Km, TestType, TopicCount, AnswerRight, "
                                      "AnswerWrong, AccuracyRate, CreateDate) values ('经济与民商法律知识', "
                                      "'多项选择题', 30, 20, 10, 0.6667, '2026-12-12 18:2%1:05')")
                           .arg(i));
        FrmMain->sSkinManager1->SetSkinName(name);
        TFrmStatEXamResult* w = FrmStatEXamResult;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->gbKM->Button(2)->click();

        TStringGrid* sg = w->sg;
        // The option is built as the view would build it, so the delegate's width hint for cell
        // (0,0) is the room the whole time text needs; column 0 must be at least that wide.
        QStyleOptionViewItem cellOption;
        cellOption.initFrom(sg);
        cellOption.font = sg->font();
        cellOption.fontMetrics = QFontMetrics(sg->font());
        cellOption.widget = sg;
        const int needed = sg->itemDelegate()->sizeHint(cellOption, sg->model()->index(0, 0)).width();
        QCOMPARE(sg->Cell(0, 1), QStringLiteral("2026-12-12 18:22:05"));
        QVERIFY2(sg->ColWidth(0) >= needed, qPrintable(QStringLiteral("%1 < %2").arg(sg->ColWidth(0)).arg(needed)));

        // Every radio indicator of both groups, checked or not, is outlined at 3:1.
        const QColor ground = ColorsOfSkin(name).window;
        // The window is grabbed once, and each indicator rectangle is mapped into window
        // coordinates so it indexes that image.
        const QImage shot = w->grab().toImage();
        for (TRadioGroup* group : {w->gbKM, w->gbTestType}) {
            for (int i = 0; i < group->Count(); ++i) {
                QRadioButton* b = group->Button(i);
                QStyleOptionButton option;
                option.initFrom(b);
                const QRect box = b->style()
                                      ->subElementRect(QStyle::SE_RadioButtonIndicator, &option, b)
                                      .translated(b->mapTo(w, QPoint()));
                // Counts the indicator's pixels at contrast 3 or more against the skin's window
                // colour. At least two box widths are needed, so a 13-pixel box needs 26 such
                // pixels.
                int outline = 0;
                for (int y = box.top(); y <= box.bottom(); ++y)
                    for (int x = box.left(); x <= box.right(); ++x)
                        outline += contrast(shot.pixelColor(x, y), ground) >= 3.0 ? 1 : 0;
                QVERIFY2(outline >= box.width() * 2,
                         qPrintable(b->text() + QStringLiteral(": %1 pixels").arg(outline)));
            }
        }
        // The skin number is zero-padded to two digits, so skin 3 gives history_skin03.
        TakeScreenshot(w, QStringLiteral("history_skin%1").arg(skin, 2, 10, QLatin1Char('0')));
    }

    // Markup in a paper title and in an error text, on screen: shown as typed.
    void markupOnScreen() {
        // Tags and an entity that must come back from the grid unchanged.
        const QString title = QStringLiteral("2016真题<b>粗</b>&lt;x&gt;<font size=7>大</font>");
        bank->addPaper(1, title);
        FrmStatPaper->resize(900, 300);
        FrmStatPaper->show();
        QVERIFY(QTest::qWaitForWindowExposed(FrmStatPaper));
        QCOMPARE(FrmStatPaper->sg->Cell(0, 1), title);
        TakeScreenshot(FrmStatPaper, QStringLiteral("markup_paper_list"));
        FrmStatPaper->hide();

        // tb_Multi1 is replaced by a view over a table named by the title, so the error from
        // opening the wrong-question window carries the title.
        bank->exec(QStringLiteral("drop table tb_Multi1; create view tb_Multi1 as select * from \"%1\"").arg(title));
        // Clearing the log makes ShownTexts see only the exceptions from this window.
        Dialogs::ClearLog();
        FrmWrongTest->Km = 1;
        FrmWrongTest->show();
        const QStringList errors = ShownTexts(QStringLiteral("exception"));
        QCOMPARE(errors.size(), 1);
        // The box is rebuilt from the logged text and made modeless so it can stay up for the
        // screenshot. Plain-text format keeps the tags from being rendered.
        std::unique_ptr<QMessageBox> box = Dialogs::NewBox(Dialogs::Icon::Error, QStringLiteral("错误"),
                                                           errors.first(), false);
        box->setModal(false);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QVERIFY(box->text().contains(title));
        QCOMPARE(box->textFormat(), Qt::PlainText);
        TakeScreenshot(box.get(), QStringLiteral("markup_error_box_over_wrong_bank"));
    }
};

LAW_TEST_MAIN(TestReviewScreens)
#include "tst_reviewscreens.moc"

// The results history in a real window, in every skin: the whole time text and
// radio buttons that stand out from the ground; bank text with markup shown as
// typed. Leaves screenshots to look at.
#include "support/GuiTest.h"
#include "support/Interaction.h"
#include "support/Screenshot.h"
#include "support/TestMain.h"

#include "support/FormsFixture.h"
#include "main/MainFrm.h"
#include "authoring/ExportPdfFrm.h"
#include "widgets/SkinLooks.h"
#include "widgets/SkinManager.h"
#include "widgets/StringGrid.h"
#include "review/RadioGroup.h"
#include "review/StatEXamResultFrm.h"
#include "review/StatPaperFrm.h"
#include "review/WrongTestFrm.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QListWidget>
#include <QMessageBox>
#include <QTabWidget>
#include <QToolTip>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>

#include <cmath>

namespace {
// Relative luminance in the WCAG manner: each sRGB channel in 0..1 is linearised, with the
// straight segment below 0.04045 and the 2.4-power curve above it, and the channels are then
// weighted 0.2126, 0.7152 and 0.0722; white gives 1.0 and black gives 0.0.
double luminance(const QColor& c) {
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
// Contrast ratio of two colours, in either order, from 1 (same luminance) to 21; for white against
// black it is (1.0 + 0.05) / (0.0 + 0.05) = 21. The radio check below asks for at least 3.0.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}
} // namespace

// QtTest calls init before and cleanup after every test function and every data row, so each case
// starts its own GUI with startGui and ends it with stopGui.
class TestReviewScreens : public GuiTest {
    Q_OBJECT
private slots:
    void init() {
        startGui();
    }
    void cleanup() {
        stopGui();
    }

    // One row per skin, tagged with the skin's name. The value is the stored number 1..10, so skin
    // - 1 indexes SkinNames; the list must hold at least ten names.
    void historyInEverySkin_data() {
        QTest::addColumn<int>("skin"); // 1..10 as stored
        for (int i = 1; i <= 10; ++i)
            QTest::newRow(qPrintable(TSkinManager::SkinNames().at(i - 1))) << i;
    }
    void historyInEverySkin() {
        QFETCH(int, skin);
        const QString name = TSkinManager::SkinNames().at(skin - 1);
        // Three results that differ only in the minute: %1 follows "18:2", so i = 0, 1, 2 give
        // 18:20:05, 18:21:05 and 18:22:05.
        for (int i = 0; i < 3; ++i)
            bank->exec(QStringLiteral("insert into tb_ExamResult (Km, TestType, TopicCount, AnswerRight, "
                                      "AnswerWrong, AccuracyRate, CreateDate) values ('经济与民商法律知识', "
                                      "'多项选择题', 30, 20, 10, 0.6667, '2026-12-12 18:2%1:05')")
                           .arg(i));
        // The skin is set before the window is fetched and shown, so the grab below is painted in
        // that skin.
        control<TSkinManager>(mainWindow(), "sSkinManager1")->SetSkinName(name);
        TFrmStatEXamResult* w = examResultWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The grid checks and the indicator scan below come after this click on the third choice
        // of gbKM.
        control<TRadioGroup>(w, "gbKM")->Button(2)->click();

        TStringGrid* sg = control<TStringGrid>(w, "sg");
        // Builds a view-item option that matches the grid's own widget, font and metrics, so the
        // delegate's size hint gives the width the cell text needs without eliding.
        QStyleOptionViewItem cellOption;
        cellOption.initFrom(sg);
        cellOption.font = sg->font();
        cellOption.fontMetrics = QFontMetrics(sg->font());
        cellOption.widget = sg;
        const int needed = sg->itemDelegate()->sizeHint(cellOption, sg->model()->index(0, 0)).width();
        // Column 0 of the first data row must hold the full time of the latest insert (18:22:05),
        // not a cut-down form of it.
        QCOMPARE(sg->Cell(0, 1), QStringLiteral("2026-12-12 18:22:05"));
        // On failure the message gives both numbers, such as "120 < 134", meaning the column is 14
        // pixels too narrow.
        QVERIFY2(sg->ColWidth(0) >= needed, qPrintable(QStringLiteral("%1 < %2").arg(sg->ColWidth(0)).arg(needed)));

        // Every radio indicator of both groups, checked or not, is outlined at 3:1.
        const QColor ground = ColorsOfSkin(name).window;
        // The window is grabbed once, so every indicator is read from the same frame in window
        // coordinates.
        const QImage shot = w->grab().toImage();
        for (TRadioGroup* group : {control<TRadioGroup>(w, "gbKM"), control<TRadioGroup>(w, "gbTestType")}) {
            for (int i = 0; i < group->Count(); ++i) {
                QRadioButton* b = group->Button(i);
                QStyleOptionButton option;
                option.initFrom(b);
                // The style gives the indicator rectangle in the button's coordinates; shifting it
                // by the button's offset inside w lets it index the grabbed image.
                const QRect box = b->style()
                                      ->subElementRect(QStyle::SE_RadioButtonIndicator, &option, b)
                                      .translated(b->mapTo(w, QPoint()));
                // Counts the pixels inside the indicator box that reach a 3:1 contrast against the
                // ground.
                int outline = 0;
                for (int y = box.top(); y <= box.bottom(); ++y)
                    for (int x = box.left(); x <= box.right(); ++x)
                        outline += contrast(shot.pixelColor(x, y), ground) >= 3.0 ? 1 : 0;
                // At least twice the box width is required: for a 13-pixel box that is 26 pixels,
                // roughly two lines of outline, whether the button is checked or not.
                QVERIFY2(outline >= box.width() * 2,
                         qPrintable(b->text() + QStringLiteral(": %1 pixels").arg(outline)));
            }
        }
        // The skin number is padded to two digits, so skin 3 gives history_skin03.
        TakeScreenshot(w, QStringLiteral("history_skin%1").arg(skin, 2, 10, QLatin1Char('0')));
    }

    // Markup in a paper title and in an error text, on screen: shown as typed.
    void markupOnScreen() {
        // The title holds real tags, an escaped entity and a font tag, so any HTML rendering or
        // entity decoding would change the text.
        const QString title = QStringLiteral("2016真题<b>粗</b>&lt;x&gt;<font size=7>大</font>");
        bank->addPaper(1, title);
        statPaperWindow()->resize(900, 300);
        statPaperWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(statPaperWindow()));
        // The grid cell must equal the title character for character: no tags are taken as markup
        // and &lt; stays as typed.
        QCOMPARE(control<TStringGrid>(statPaperWindow(), "sg")->Cell(0, 1), title);
        TakeScreenshot(statPaperWindow(), QStringLiteral("markup_paper_list"));
        statPaperWindow()->hide();

        // tb_Multi1 becomes a view over a table named by the title, which the test never creates,
        // so reading the multiple-choice bank fails and the engine's error text holds the title.
        bank->exec(QStringLiteral("drop table tb_Multi1; create view tb_Multi1 as select * from \"%1\"").arg(title));
        // The log is cleared first, so ShownDetails sees only what this subject's opening
        // produced.
        Dialogs::ClearLog();
        wrongTestWindow()->setSubject(1);
        wrongTestWindow()->show();
        // The engine's words, which name the table, are behind the details button.
        const QStringList errors = ShownDetails(QStringLiteral("exception"));
        // Exactly one error detail must appear; a second would mean the failure was reported
        // again.
        QCOMPARE(errors.size(), 1);
        // The box is rebuilt from the logged detail and made non-modal, so it can be shown, waited
        // on and grabbed without blocking the test.
        std::unique_ptr<QMessageBox> box = Dialogs::NewBox(Dialogs::Icon::Error, QStringLiteral("错误"),
                                                           errors.first(), false);
        box->setModal(false);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QVERIFY(box->text().contains(title));
        // With plain text format the tags in the title show as typed instead of being rendered.
        QCOMPARE(box->textFormat(), Qt::PlainText);
        TakeScreenshot(box.get(), QStringLiteral("markup_error_box_over_wrong_bank"));
    }

    // Sittings and the progress chart on screen; hovering a point names its sitting.
    void sittingsAndChartOnScreen() {
        // The sittings table is created here; each sitting points at its results through
        // FirstResult and LastResult.
        bank->exec(QStringLiteral("create table tb_Sitting (ID integer primary key, Km text, Selector integer, "
                                  "Title text, SatAt text, Score real, FullMarks real, AnswerRight integer, "
                                  "TopicCount integer, FirstResult integer, LastResult integer)"));
        // The rates for each of the four dates, one per kind in the order of kinds below.
        const double rates[][3] = {{0.5, 0.3, 0.4}, {0.6, 0.4, 0.45}, {0.55, 0.5, 0.6}, {0.75, 0.6, 0.65}};
        const char* kinds[] = {"单项选择题", "多项选择题", "案例分析题"};
        for (int d = 0; d < 4; ++d) {
            // Dates step by five days: d = 0..3 gives the 10th, 15th, 20th and 25th.
            const QString at = QStringLiteral("2026-11-%1 20:00:00").arg(10 + 5 * d);
            // IDs are d*3+k+1, so date d owns results d*3+1 to d*3+3; for d = 1 these are 4, 5 and
            // 6.
            for (int k = 0; k < 3; ++k)
                bank->exec(QStringLiteral("insert into tb_ExamResult (ID, Km, TestType, TopicCount, AnswerRight, "
                                          "AnswerWrong, AccuracyRate, CreateDate) values (%1, '综合法律知识', '%2', "
                                          "20, 10, 10, %3, '%4')")
                               .arg(d * 3 + k + 1)
                               .arg(QString::fromUtf8(kinds[k]))
                               .arg(rates[d][k])
                               .arg(at));
            // FirstResult and LastResult match the three IDs just inserted for that date. The
            // score is 60+10d and the title ends in d+1 after a literal <b> tag.
            bank->exec(QStringLiteral("insert into tb_Sitting (Km, Selector, Title, SatAt, Score, FullMarks, "
                                      "AnswerRight, TopicCount, FirstResult, LastResult) values ('综合法律知识', 0, "
                                      "'2025年模拟<b>卷</b>%1', '%2', %3, 150, 50, 90, %4, %5)")
                           .arg(d + 1)
                           .arg(at)
                           .arg(60 + 10 * d)
                           .arg(d * 3 + 1)
                           .arg(d * 3 + 3));
        }
        TFrmStatEXamResult* w = examResultWindow();
        w->resize(760, 600);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Tab 1 holds the sittings grid.
        control<QTabWidget>(w, "tabs")->setCurrentIndex(1);
        // The first data row shows the sitting inserted last (d = 3), with its title unrendered.
        QCOMPARE(control<TStringGrid>(w, "sgSitting")->Cell(2, 1), QStringLiteral("2025年模拟<b>卷</b>4"));
        const QModelIndex cell = control<TStringGrid>(w, "sgSitting")->model()->index(0, 0);
        QStyleOptionViewItem option;
        option.initFrom(control<TStringGrid>(w, "sgSitting"));
        option.widget = control<TStringGrid>(w, "sgSitting");
        // The sittings grid's first column must be at least as wide as the delegate's hint for the
        // first model cell.
        QVERIFY(control<TStringGrid>(w, "sgSitting")->ColWidth(0) >= control<TStringGrid>(w, "sgSitting")->itemDelegate()->sizeHint(option, cell).width());
        TakeScreenshot(w, QStringLiteral("history_sittings"));
        control<TRadioGroup>(w, "gbKM")->Button(1)->click(); // one subject: a line per kind
        control<QTabWidget>(w, "tabs")->setCurrentIndex(2);
        QVERIFY(QTest::qWaitForWindowExposed(control<QChartView>(w, "chartView")));
        QChart* chart = control<QChartView>(w, "chartView")->chart();
        // The new chart is laid out in the view before a point has a place on the screen.
        QTRY_COMPARE(chart->size(), QSizeF(control<QChartView>(w, "chartView")->viewport()->size()));
        QApplication::processEvents();
        // One line series per kind, three in all, once a single subject is chosen.
        QCOMPARE(chart->series().size(), 3);
        // Point 3 of the first series is the fourth date, 2026-11-25, which belongs to the sitting
        // whose title ends in 4.
        auto* single = static_cast<QLineSeries*>(chart->series().first());
        // The data point is mapped to scene coordinates through its series and then to view
        // coordinates, which is where the mouse must move.
        const QPoint at = control<QChartView>(w, "chartView")->mapFromScene(chart->mapToPosition(single->at(3), single));
        QTest::mouseMove(control<QChartView>(w, "chartView")->viewport(), at);
        QTRY_VERIFY(QToolTip::isVisible());
        // In the tooltip the title's tags appear escaped as &lt;b&gt;, so the rich-text tooltip
        // shows them as typed.
        QVERIFY2(QToolTip::text().contains(QStringLiteral("2025年模拟&lt;b&gt;卷&lt;/b&gt;4")), qPrintable(QToolTip::text()));
        // The tooltip also names the time of that sitting, d = 3.
        QVERIFY(QToolTip::text().contains(QStringLiteral("2026-11-25 20:00:00")));
        TakeScreenshot(w, QStringLiteral("history_chart"));
    }

    // The print window over the main window: the wrong bank, then the papers as typed.
    void exportWindowOnScreen() {
        bank->addPaper(1, QStringLiteral("2016真题<b>粗</b>"));
        mainWindow()->show();
        // A stack-built window with the main window as parent; it is destroyed when the test
        // function returns.
        TFrmExportPdf w(mainWindow());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Two list entries: the wrong bank comes first, and then the one paper, whose text must
        // keep its tags.
        QCOMPARE(control<QListWidget>(&w, "lstPapers")->count(), 2);
        QCOMPARE(control<QListWidget>(&w, "lstPapers")->item(1)->text(), QStringLiteral("2016真题<b>粗</b>"));
        TakeScreenshot(&w, QStringLiteral("export_pdf_window"));
    }
};

LAW_TEST_MAIN(TestReviewScreens)
#include "tst_reviewscreens.moc"

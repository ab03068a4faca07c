// The main window on a small or scaled screen: every control stays on the screen
// and the navigator's titles stay whole. The screen is set up outside the test
// (one run per screen): LAW_SCREEN names its size in pixels and the scale it is
// shown at, e.g. "1366x768@1.5", so a run on another screen fails instead of
// checking nothing.
#include "support/GuiTest.h"
#include "support/TestMain.h"

#include "main/MainFrm.h"
#include "widgets/FormFrame.h"
#include "widgets/FrameBar.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QToolButton>

namespace {
const QString kTitle = QStringLiteral("2010综合法律知识真题");

// Every visible control a hand reaches for.
QList<QWidget*> controls(QWidget* window) {
    QList<QWidget*> found;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisible() && (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)))
            found << w;
    return found;
}

QString describe(const QWidget* w) {
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    return QStringLiteral("%1 '%2'").arg(w->objectName(), b ? b->text() : QString());
}
} // namespace

class TestScreenFit : public GuiTest {
    Q_OBJECT
private slots:
    void initTestCase() {
        const QString spec = qEnvironmentVariable("LAW_SCREEN");
        const auto m = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)@([0-9.]+)$")).match(spec);
        QVERIFY2(m.hasMatch(), "LAW_SCREEN is not set to WIDTHxHEIGHT@SCALE");
        const double scale = m.captured(3).toDouble();
        const QSize logical(int(m.captured(1).toInt() / scale), int(m.captured(2).toInt() / scale));
        const QSize avail = QGuiApplication::primaryScreen()->availableGeometry().size();
        QVERIFY2(qAbs(avail.width() - logical.width()) <= 1 && qAbs(avail.height() - logical.height()) <= 1,
                 qPrintable(QStringLiteral("the screen is %1x%2, not %3")
                                .arg(avail.width())
                                .arg(avail.height())
                                .arg(spec)));
    }
    void cleanup() { stopGui(); }

    // The candidate sees 导出PDF, the author 试题采集模块 and 题库管理; a paper
    // shows the answer panel's controls, a submitted one the sheet's filter.
    void controlsStayOnScreen_data() {
        QTest::addColumn<QString>("config");
        QTest::addColumn<int>("stage");      // 0 nothing loaded, 1 a paper, 2 submitted
        QTest::addColumn<bool>("maximized"); // else fitted to the screen, as without a window manager
        for (const char* who : {"", "Who=QUIX\r\n"})
            for (int stage = 0; stage <= 2; ++stage)
                for (bool maximized : {true, false})
                    QTest::addRow("%s stage %d %s", *who ? "author" : "candidate", stage,
                                  maximized ? "maximized" : "fitted")
                        << QStringLiteral("[Main]\r\n") + QString::fromLatin1(who) << stage << maximized;
    }
    void controlsStayOnScreen() {
        QFETCH(QString, config);
        QFETCH(int, stage);
        QFETCH(bool, maximized);
        startGui();
        bank->writeConfig(config);
        const int paper = bank->addPaper(1, kTitle);
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("单选"), {"a", "b", "c", "d"},
                          QStringLiteral("A"), QStringLiteral("1"), 0);
        bank->addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("多选"),
                          {"a", "b", "c", "d", "e"}, QStringLiteral("AB"), QStringLiteral("2"), 0);
        restartGui(); // the windows read Config.ini as they start
        FitToScreen(mainWindow());
        if (maximized)
            mainWindow()->showMaximized();
        else
            mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        if (stage >= 1)
            mainWindow()->LoadPaper(1, PaperSelector::Normal, kTitle);
        if (stage >= 2)
            QVERIFY(mainWindow()->SubmitPaper());
        QApplication::processEvents();

        const QRect avail = mainWindow()->screen()->availableGeometry();
        QVERIFY2(avail.contains(mainWindow()->frameGeometry()),
                 qPrintable(QStringLiteral("window %1x%2 on a screen of %3x%4")
                                .arg(mainWindow()->frameGeometry().width())
                                .arg(mainWindow()->frameGeometry().height())
                                .arg(avail.width())
                                .arg(avail.height())));
        const QList<QWidget*> shown = controls(mainWindow());
        QVERIFY(shown.size() > 15);
        for (QWidget* w : shown) {
            const QRect global(w->mapToGlobal(QPoint(0, 0)), w->size());
            QVERIFY2(avail.contains(global),
                     qPrintable(describe(w) + QStringLiteral(" lies off the screen")));
            // Not cut by the group or window around it either.
            QVERIFY2(w->visibleRegion().boundingRect() == w->rect(),
                     qPrintable(describe(w) + QStringLiteral(" is cut")));
        }
        // Nor lying over each other where rows wrapped.
        for (QWidget* a : shown)
            for (QWidget* b : shown)
                if (a < b && !a->isAncestorOf(b) && !b->isAncestorOf(a))
                    QVERIFY2(!QRect(a->mapToGlobal(QPoint(0, 0)), a->size())
                                  .intersects(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())),
                             qPrintable(describe(a) + QStringLiteral(" lies over ") + describe(b)));
        for (const char* name : {"sbtnSubmit", "sbtnSelectedOK", "cbFontSize"})
            QVERIFY2(shown.contains(control<QWidget>(mainWindow(), name)), name);
        QVERIFY(shown.contains(
            control<QWidget>(mainWindow(), config.contains("QUIX") ? "btnBankManager" : "btnExportPdf")));

        // The navigator's titles are read whole.
        auto* bar = control<TFrameBar>(mainWindow(), "sFrameBar1");
        for (int i = 0; i < bar->Count(); ++i) {
            QToolButton* title = bar->TitleButton(i);
            QVERIFY2(title->width() >= title->sizeHint().width(),
                     qPrintable(bar->Title(i) + QStringLiteral(" is cut")));
        }
    }
};

LAW_TEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"

// The skin page and the stored skin: which skin the program starts with, and a
// click restyling every open window at once.
#include "support/GuiTest.h"
#include "support/Interaction.h"
#include "support/TestMain.h"

#include "support/FormsFixture.h"
#include "main/MainFrm.h"
#include "widgets/FrameBar.h"
#include "widgets/SkinLooks.h"
#include "widgets/SkinManager.h"
#include "review/SkinFrame.h"
#include "review/StatTopicFrm.h"
#include "settings/IniHelper.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {
// Index of the skin page in the frame bar; pageNodes and every click test depend on it.
const int kSkinPage = 5;

// Opens the page and then fetches its frame. qobject_cast yields null if that frame is not a
// TFrameSkin, which pageNodes checks.
TFrameSkin* openSkinPage() {
    control<TFrameBar>(mainWindow(), "sFrameBar1")->OpenItem(kSkinPage);
    return qobject_cast<TFrameSkin*>(control<TFrameBar>(mainWindow(), "sFrameBar1")->Frame(kSkinPage));
}

// Clicks the tree node at index the way a user would, so the page's own click handling runs.
void clickNode(TFrameSkin* page, int index) { ClickTreeItem(control<QTreeWidget>(page, "tv"), index); }

QString storedSkin() {
    return ReadIniString(QStringLiteral("Main"), QStringLiteral("Skin"), QStringLiteral("<none>"));
}
} // namespace

class TestSkinPage : public GuiTest {
    Q_OBJECT
private slots:
    void init() {
        startGui();
    }
    void cleanup() {
        stopGui();
    }

    // Only stored values 1..10 choose a skin, such as 7 for Vista and 10 for Cold. A missing file,
    // a missing key, a non-number, 0 or 11 all start in TheFrog.
    void skinAtStart_data() {
        QTest::addColumn<QString>("config"); // empty: no Config.ini at all
        QTest::addColumn<QString>("skin");
        QTest::newRow("no settings file") << ""
                                          << "TheFrog (internal)";
        QTest::newRow("no Skin key") << "[Main]\r\nFontSize=1\r\n"
                                     << "TheFrog (internal)";
        QTest::newRow("seven") << "[Main]\r\nSkin=7\r\n"
                               << "Vista (internal)";
        QTest::newRow("ten") << "[Main]\r\nSkin=10\r\n"
                             << "Cold (internal)";
        QTest::newRow("not a number") << "[Main]\r\nSkin=Wood\r\n"
                                      << "TheFrog (internal)";
        QTest::newRow("zero") << "[Main]\r\nSkin=0\r\n"
                              << "TheFrog (internal)";
        QTest::newRow("eleven") << "[Main]\r\nSkin=11\r\n"
                                << "TheFrog (internal)";
    }
    // The file is written before the main window is shown, so startup reads it; the application's
    // style sheet must also be the chosen skin's sheet.
    void skinAtStart() {
        QFETCH(QString, config);
        QFETCH(QString, skin);
        if (!config.isEmpty())
            bank->writeConfig(config);
        mainWindow()->show();
        QCOMPARE(control<TSkinManager>(mainWindow(), "sSkinManager1")->SkinName(), skin);
        QCOMPARE(qApp->styleSheet(), LookOfSkin(skin).styleSheet);
    }

    void outOfRangeKeepsTheActiveSkin_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("0") << "0";
        QTest::newRow("11") << "11";
        QTest::newRow("-1") << "-1";
    }
    // Unlike at startup, an out-of-range value read later by ApplySkin leaves the active skin
    // (Garnet) in place instead of falling back to TheFrog.
    void outOfRangeKeepsTheActiveSkin() {
        QFETCH(QString, value);
        mainWindow()->show();
        control<TSkinManager>(mainWindow(), "sSkinManager1")->SetSkinName(QStringLiteral("Garnet (internal)"));
        WriteIniString(QStringLiteral("Main"), QStringLiteral("Skin"), value);
        mainWindow()->ApplySkin();
        QCOMPARE(control<TSkinManager>(mainWindow(), "sSkinManager1")->SkinName(), QStringLiteral("Garnet (internal)"));
    }

    // The node numbers 01..10 match the values stored for them, 1..10.
    void pageNodes() {
        TFrameSkin* page = openSkinPage();
        QVERIFY(page);
        const QStringList texts = {"01.清新绿意", "02.石榴红", "03.典雅木板", "04.水下世界",  "05.雪花飞舞",
                                   "06.蓝宝石",   "07.Vista",  "08.Windows8", "09.AndroidOS", "10.Cold"};
        QCOMPARE(control<QTreeWidget>(page, "tv")->topLevelItemCount(), texts.size());
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(control<QTreeWidget>(page, "tv")->topLevelItem(i)->text(0), texts[i]);
        QCOMPARE(control<QTreeWidget>(page, "tv")->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(control<QTreeWidget>(page, "tv")->frameShape(), QFrame::NoFrame);
    }

    // Rows use SkinNames indices 0..9; clicking node i must store i + 1.
    void clickRestylesOpenWindows_data() {
        QTest::addColumn<int>("node");
        for (int i = 0; i < 10; ++i)
            QTest::newRow(qPrintable(TSkinManager::SkinNames().at(i))) << i;
    }
    void clickRestylesOpenWindows() {
        QFETCH(int, node);
        const QString name = TSkinManager::SkinNames().at(node);
        // Start from a skin other than the one clicked.
        bank->writeConfig(QStringLiteral("[Main]\r\nSkin=%1\r\n").arg(node == 0 ? 2 : 1));
        mainWindow()->show();
        statTopicWindow()->show();
        // Kept so that the check at the end can show that the open window really changed colour.
        const QColor before = statTopicWindow()->palette().color(QPalette::Window);

        TFrameSkin* page = openSkinPage();
        clickNode(page, node);
        // Events are let through so the restyle reaches windows that are already shown before
        // their palettes are read.
        QCoreApplication::processEvents();

        const SkinLook look = LookOfSkin(name);
        // The stored value is the node plus one; node 4 stores "5".
        QCOMPARE(storedSkin(), QString::number(node + 1));
        QCOMPARE(control<TSkinManager>(mainWindow(), "sSkinManager1")->SkinName(), name);
        QCOMPARE(qApp->styleSheet(), look.styleSheet);
        QCOMPARE(QApplication::palette().color(QPalette::Window), look.palette.color(QPalette::Window));
        // Windows already on screen follow at once.
        QCOMPARE(statTopicWindow()->palette().color(QPalette::Window), look.palette.color(QPalette::Window));
        QCOMPARE(mainWindow()->palette().color(QPalette::Window), look.palette.color(QPalette::Window));
        QVERIFY(before != statTopicWindow()->palette().color(QPalette::Window));
        // The question text stays black on white whatever the skin.
        const QImage memo = control<QPlainTextEdit>(mainWindow(), "memQuestion")->viewport()->grab().toImage();
        QCOMPARE(memo.pixelColor(memo.width() - 3, memo.height() - 3), QColor(Qt::white));
    }

    // The nodes stay where they were when a click restyles the windows, so that the
    // next click lands on the node the user aims at.
    void rowSpacingStaysFixed_data() {
        // Each row gives the stored skin at startup and the node clicked first. The "same skin"
        // row clicks node 0 while skin 1 is active.
        QTest::addColumn<int>("startSkin");
        QTest::addColumn<int>("node");
        QTest::newRow("first click, to a dark skin") << 1 << 8;
        QTest::newRow("first click, same skin") << 1 << 0;
        QTest::newRow("first click, from a dark skin") << 9 << 2;
        QTest::newRow("first click, glossy skin") << 3 << 6;
    }
    void rowSpacingStaysFixed() {
        QFETCH(int, startSkin);
        QFETCH(int, node);
        bank->writeConfig(QStringLiteral("[Main]\r\nSkin=%1\r\n").arg(startSkin));
        mainWindow()->show();
        TFrameSkin* page = openSkinPage();
        QCoreApplication::processEvents();
        // Collects the on-screen rectangle of every top-level node, in order, for before-and-after
        // comparison.
        auto rects = [page] {
            QList<QRect> r;
            for (int i = 0; i < control<QTreeWidget>(page, "tv")->topLevelItemCount(); ++i)
                r << control<QTreeWidget>(page, "tv")->visualItemRect(control<QTreeWidget>(page, "tv")->topLevelItem(i));
            return r;
        };
        const QList<QRect> before = rects();
        // A nonzero height keeps the comparison from passing on empty rectangles.
        QVERIFY(before.first().height() > 0);
        clickNode(page, node);
        QCoreApplication::processEvents();
        QCOMPARE(rects(), before);
        // The second node is five away, wrapping at ten (node 8 gives 3), so it is never the first
        // node.
        clickNode(page, (node + 5) % 10);
        QCoreApplication::processEvents();
        QCOMPARE(rects(), before);
    }

    // The Skin key is set to 9 between two clicks on node 2. After the second click the stored
    // value must read "3", and the skin and style sheet must be as they were after the first
    // click.
    void sameNodeAgainChangesNothing() {
        mainWindow()->show();
        TFrameSkin* page = openSkinPage();
        clickNode(page, 2);
        QCOMPARE(control<TSkinManager>(mainWindow(), "sSkinManager1")->SkinName(), QStringLiteral("Wood (internal)"));
        const QString sheet = qApp->styleSheet();
        bank->writeConfig(QStringLiteral("[Main]\r\nSkin=9\r\n"));
        clickNode(page, 2);
        QCOMPARE(storedSkin(), QStringLiteral("3"));
        QCOMPARE(control<TSkinManager>(mainWindow(), "sSkinManager1")->SkinName(), QStringLiteral("Wood (internal)"));
        QCOMPARE(qApp->styleSheet(), sheet);
    }

    // With no Config.ini written the program runs in TheFrog; after a handler call with nothing
    // selected, the file, the skin and the sheet must all be unchanged.
    void clickWithoutSelectionDoesNothing() {
        mainWindow()->show();
        TFrameSkin* page = openSkinPage();
        const QString config = bank->readConfig();
        const QString sheet = qApp->styleSheet();
        // Below the last node: nothing gets selected.
        QTest::mouseClick(control<QTreeWidget>(page, "tv")->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(5, control<QTreeWidget>(page, "tv")->viewport()->height() - 2));
        // A current item with an empty selection, so tvClick is reached with a node current but
        // none selected.
        control<QTreeWidget>(page, "tv")->setCurrentItem(control<QTreeWidget>(page, "tv")->topLevelItem(4));
        control<QTreeWidget>(page, "tv")->clearSelection();
        page->tvClick();
        QCOMPARE(bank->readConfig(), config);
        QCOMPARE(control<TSkinManager>(mainWindow(), "sSkinManager1")->SkinName(), QStringLiteral("TheFrog (internal)"));
        QCOMPARE(qApp->styleSheet(), sheet);
    }

};

LAW_TEST_MAIN(TestSkinPage)
#include "tst_skinpage.moc"

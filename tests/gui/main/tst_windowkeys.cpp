// The main window's answer and move keys (A–E, Return, Enter, Left, Right) act on
// the sitting only while the main window is the active window: typed in any other
// window of the program they stay there. Built twice: offscreen, and in a real X
// window under Xvfb, where activation goes through the window system.
#include "support/GuiTest.h"
#include "support/Interaction.h"
#include "support/TestMain.h"

#include "main/BigPicFrm.h"
#include "support/FormsFixture.h"
#include "main/KmFrame.h"
#include "main/MainFrm.h"
#include "main/RandomPaperDlg.h"
#include "main/SearchFrm.h"
#include "authoring/ExportPdfFrm.h"
#include "authoring/CollectDataFrm.h"
#include "widgets/FrameBar.h"
#include "review/StatEXamResultFrm.h"
#include "review/StatFrame.h"
#include "review/StatPaperFrm.h"
#include "review/StatTopicFrm.h"
#include "review/WrongTestFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <vector>

namespace {
const QString kTitle = QStringLiteral("键位卷");
const QStringList kFive{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"),
                        QStringLiteral("丁"), QStringLiteral("戊")};

enum class Other {
    Search,
    WrongBank,
    ResultHistory,
    PaperStatistics,
    QuestionStatistics,
    RandomPaper,
    Collection,
    BankManager,
    PdfExport,
    BigPicture,
};
} // namespace
Q_DECLARE_METATYPE(Other)
namespace {

const Qt::Key kKeys[] = {Qt::Key_A,      Qt::Key_B,     Qt::Key_C,    Qt::Key_D,    Qt::Key_E,
                         Qt::Key_Return, Qt::Key_Enter, Qt::Key_Left, Qt::Key_Right};

// What the keys could change in the sitting behind.
struct Sitting {
    int answered;
    int shown;
    QString pending;
    bool operator==(const Sitting& o) const {
        return answered == o.answered && shown == o.shown && pending == o.pending;
    }
};
Sitting sitting() {
    const Attempt& a = mainWindow()->CurrentAttempt();
    return {a.answeredCount(), a.shown(), a.pending()};
}
char* toString(const Sitting& s) {
    return QTest::toString(
        QStringLiteral("answered %1, shown %2, pending '%3'").arg(s.answered).arg(s.shown).arg(s.pending));
}

bool makeActive(QWidget* w) {
    w->raise();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

// Every key typed where the user types in that window, then at the window itself.
void typeInto(QWidget* window) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != window)
        focus = window->focusWidget();
    for (QWidget* target : {focus, window}) {
        if (!target)
            continue;
        for (Qt::Key key : kKeys) {
            if (!window->isVisible())
                return; // Return or Enter closed a dialog: nothing left to type into
            QTest::keyClick(target, key);
        }
    }
}

QWidget* visibleWindow(const QString& objectName) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == objectName)
            return w;
    return nullptr;
}

TFrameStat* statPage() {
    control<TFrameBar>(mainWindow(), "sFrameBar1")->OpenItem(4);
    return qobject_cast<TFrameStat*>(control<TFrameBar>(mainWindow(), "sFrameBar1")->Frame(4));
}
QTreeWidget* subjectTree() {
    control<TFrameBar>(mainWindow(), "sFrameBar1")->OpenItem(0);
    auto* page = qobject_cast<TFrameKm*>(control<TFrameBar>(mainWindow(), "sFrameBar1")->Frame(0));
    return page ? control<QTreeWidget>(page, "tv") : nullptr;
}

// Opens the window as the main window does and runs check in it (inside a modal
// dialog's own loop for the modal ones); false when it never came up.
// With settle false the keys come at once, before the window's activation has
// reached the program: the main window is still the active one then.
bool withOther(Other which, bool settle, const std::function<void(QWidget*)>& check) {
    bool ran = false;
    auto run = [&](QWidget* w) {
        if (!w || !w->isVisible() || (settle && !makeActive(w)))
            return;
        check(w);
        ran = true;
    };
    // A modal dialog: checked from within its loop, then dismissed.
    auto inModal = [&](const std::function<void(QWidget*)>& prepare, const std::function<void()>& open) {
        QTimer::singleShot(0, mainWindow(), [&] {
            QWidget* d = QApplication::activeModalWidget();
            if (!d)
                return;
            if (prepare)
                prepare(d);
            run(d);
            if (d->isVisible())
                d->close();
        });
        open();
    };
    switch (which) {
    case Other::Search:
        QTest::keyClick(mainWindow(), Qt::Key_F, Qt::ControlModifier);
        run(mainWindow()->findChild<TFrmSearch*>());
        break;
    case Other::WrongBank:
        inModal(nullptr, [] { ClickTreeItem(subjectTree(), 0); });
        break;
    case Other::ResultHistory:
        ClickTreeItem(control<QTreeWidget>(statPage(), "sTreeView1"), 0);
        run(examResultWindow());
        break;
    case Other::PaperStatistics:
        ClickTreeItem(control<QTreeWidget>(statPage(), "sTreeView1"), 1);
        run(statPaperWindow());
        break;
    case Other::QuestionStatistics:
        ClickTreeItem(control<QTreeWidget>(statPage(), "sTreeView1"), 2);
        run(statTopicWindow());
        break;
    case Other::RandomPaper:
        // Nothing to draw: Return accepting the dialog leaves the sitting as it is.
        inModal(
            [](QWidget* d) {
                auto* dlg = qobject_cast<TFrmRandomPaper*>(d);
                if (!dlg)
                    return;
                control<QSpinBox>(dlg, "sedSingle")->setValue(0);
                control<QSpinBox>(dlg, "sedMulti")->setValue(0);
                control<QSpinBox>(dlg, "sedCase")->setValue(0);
            },
            [] { ClickTreeItem(subjectTree(), 1); });
        break;
    case Other::Collection:
        mainWindow()->btnCollectTestClick();
        run(collectWindow());
        break;
    case Other::BankManager:
        if (auto* b = mainWindow()->findChild<QPushButton*>(QStringLiteral("btnBankManager")))
            b->click();
        run(visibleWindow(QStringLiteral("FrmBankManager")));
        break;
    case Other::PdfExport:
        inModal(nullptr, [] {
            if (auto* b = mainWindow()->findChild<QToolButton*>(QStringLiteral("btnExportPdf")))
                b->click();
        });
        break;
    case Other::BigPicture: {
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        bigPicWindow()->ShowPicture(picture, mainWindow()->geometry().center());
        run(bigPicWindow());
        break;
    }
    }
    return ran;
}
} // namespace

class TestWindowKeys : public GuiTest {
    Q_OBJECT
private:
    std::vector<std::unique_ptr<QSignalSpy>> clicks;

    // Two multiple-choice questions after a single one; the sitting stands on the
    // first multiple-choice one with A chosen and not yet confirmed, so that every
    // key has something to do there.
    void startSitting() {
        const int paper = bank->addPaper(1, kTitle);
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("单"), kFive,
                          QStringLiteral("A"));
        bank->addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("多一"), kFive,
                          QStringLiteral("AB"));
        bank->addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("多二"), kFive,
                          QStringLiteral("CD"));
        control<QCheckBox>(mainWindow(), "ckbAutoNext")->setChecked(false);
        mainWindow()->LoadPaper(1, PaperSelector::Normal, kTitle);
        mainWindow()->SelectNumber(2);
        mainWindow()->RecordAnswer(QStringLiteral("A"));
        clicks.clear();
        for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
                 control<QPushButton>(mainWindow(), "btnA"), control<QPushButton>(mainWindow(), "btnB"), control<QPushButton>(mainWindow(), "btnC"), control<QPushButton>(mainWindow(), "btnD"), control<QPushButton>(mainWindow(), "btnE"),
                 control<QToolButton>(mainWindow(), "sbtnSelectedOK"), control<QPushButton>(mainWindow(), "btnPre"), control<QPushButton>(mainWindow(), "btnNext")})
            clicks.push_back(std::make_unique<QSignalSpy>(b, &QAbstractButton::clicked));
    }
    int clickCount() const {
        int n = 0;
        for (const auto& spy : clicks)
            n += spy->count();
        return n;
    }

private slots:
    void init() {
        startGui();
        mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        QVERIFY(makeActive(mainWindow()));
        startSitting();
        QCOMPARE(sitting(), (Sitting{0, 1, QStringLiteral("A")}));
        QVERIFY(control<QToolButton>(mainWindow(), "sbtnSelectedOK")->isEnabled());
    }
    void cleanup() {
        clicks.clear();
        stopGui();
    }

    void keysInAnotherWindowLeaveTheSitting_data() {
        QTest::addColumn<Other>("other");
        QTest::addColumn<bool>("settle");
        const struct {
            const char* name;
            Other other;
        } windows[] = {
            {"search", Other::Search},
            {"wrong bank", Other::WrongBank},
            {"result history", Other::ResultHistory},
            {"paper statistics", Other::PaperStatistics},
            {"question statistics", Other::QuestionStatistics},
            {"random paper", Other::RandomPaper},
            {"collection", Other::Collection},
            {"bank manager", Other::BankManager},
            {"pdf export", Other::PdfExport},
            {"full-size picture", Other::BigPicture},
        };
        for (const auto& w : windows) {
            QTest::addRow("%s, active", w.name) << w.other << true;
            QTest::addRow("%s, just shown", w.name) << w.other << false;
        }
    }
    void keysInAnotherWindowLeaveTheSitting() {
        QFETCH(Other, other);
        QFETCH(bool, settle);
        const Sitting before = sitting();
        QVERIFY(withOther(other, settle, [](QWidget* w) { typeInto(w); }));
        QCOMPARE(sitting(), before);
        QCOMPARE(clickCount(), 0);
    }

    // Esc closes every other window, from wherever the focus is in it; the main
    // window stays, and Esc there closes nothing.
    void escapeClosesTheWindow_data() {
        QTest::addColumn<Other>("other");
        QTest::newRow("search") << Other::Search;
        QTest::newRow("wrong bank") << Other::WrongBank;
        QTest::newRow("result history") << Other::ResultHistory;
        QTest::newRow("paper statistics") << Other::PaperStatistics;
        QTest::newRow("question statistics") << Other::QuestionStatistics;
        QTest::newRow("random paper") << Other::RandomPaper;
        QTest::newRow("collection") << Other::Collection;
        QTest::newRow("bank manager") << Other::BankManager;
        QTest::newRow("pdf export") << Other::PdfExport;
        QTest::newRow("full-size picture") << Other::BigPicture;
    }
    void escapeClosesTheWindow() {
        QFETCH(Other, other);
        bool closed = false;
        QVERIFY(withOther(other, true, [&](QWidget* w) {
            QWidget* focus = w->focusWidget() ? w->focusWidget() : w;
            QTest::keyClick(focus, Qt::Key_Escape);
            closed = !w->isVisible();
        }));
        QVERIFY(closed);
        QVERIFY(mainWindow()->isVisible());
        QTest::keyClick(mainWindow(), Qt::Key_Escape);
        QVERIFY(mainWindow()->isVisible());
        QCOMPARE(clickCount(), 0);
    }

    // The search box keeps its own keys: letters, arrows and Return go to the box.
    void searchBoxKeepsItsKeys_data() {
        QTest::addColumn<bool>("settle");
        QTest::newRow("active") << true;
        QTest::newRow("just shown") << false;
    }
    void searchBoxKeepsItsKeys() {
        QFETCH(bool, settle);
        QVERIFY(withOther(Other::Search, settle, [](QWidget* w) {
            auto* search = qobject_cast<TFrmSearch*>(w);
            QVERIFY(search);
            control<QLineEdit>(search, "edtSearch")->clear();
            QTest::keyClicks(control<QLineEdit>(search, "edtSearch"), QStringLiteral("abcde"));
            QTest::keyClick(control<QLineEdit>(search, "edtSearch"), Qt::Key_Left);
            QTest::keyClick(control<QLineEdit>(search, "edtSearch"), Qt::Key_Backspace);
            QCOMPARE(control<QLineEdit>(search, "edtSearch")->text(), QStringLiteral("abce"));
            QTest::keyClick(control<QLineEdit>(search, "edtSearch"), Qt::Key_Return);
            QCOMPARE(control<QLabel>(search, "lblCount")->text(), QStringLiteral("找到 0 题"));
        }));
        QCOMPARE(sitting(), (Sitting{0, 1, QStringLiteral("A")}));
        QCOMPARE(clickCount(), 0);
    }

    // Back in the main window the same keys act again.
    void keysActAgainInTheMainWindow() {
        QVERIFY(withOther(Other::Search, true, [](QWidget*) {}));
        QVERIFY(makeActive(mainWindow()));
        QTest::keyClick(mainWindow(), Qt::Key_B);
        QCOMPARE(sitting().pending, QStringLiteral("AB"));
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        QCOMPARE(sitting().answered, 1);
        QTest::keyClick(mainWindow(), Qt::Key_Right);
        QCOMPARE(sitting().shown, 2);
        QTest::keyClick(mainWindow(), Qt::Key_Left);
        QCOMPARE(sitting().shown, 1);
    }
};

LAW_TEST_MAIN(TestWindowKeys)
#include "tst_windowkeys.moc"

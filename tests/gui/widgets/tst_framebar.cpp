// The page bar: at most one page open, a page's frame made at each opening and
// destroyed at its closing.
#include "support/TestMain.h"

#include "widgets/FrameBar.h"

#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

namespace {
// A bar of six pages that counts the frames it made and the frames destroyed.
struct CountingBar {
    QVector<int> created = QVector<int>(6, 0);
    int destroyed = 0;
    TFrameBar bar; // last, so its frames go while the counters still live
    CountingBar() {
        for (int i = 0; i < 6; ++i)
            bar.AddItem(QStringLiteral("页%1").arg(i), QIcon(), [this, i] {
                ++created[i];
                auto* frame = new QLabel(QStringLiteral("frame %1 #%2").arg(i).arg(created[i]));
                QObject::connect(frame, &QObject::destroyed, &bar, [this] { ++destroyed; });
                return frame;
            });
    }
    int checkedButtons() const {
        int n = 0;
        for (int i = 0; i < bar.Count(); ++i)
            n += bar.TitleButton(i)->isChecked() ? 1 : 0;
        return n;
    }
};
} // namespace

class TestFrameBar : public QObject {
    Q_OBJECT
private slots:
    void titles() {
        CountingBar b;
        QCOMPARE(b.bar.Count(), 6);
        QCOMPARE(b.bar.Title(2), QStringLiteral("页2"));
        QCOMPARE(b.bar.TitleButton(2)->text(), QStringLiteral("页2"));
        QCOMPARE(b.bar.OpenIndex(), -1);
        QCOMPARE(b.created, QVector<int>(6, 0)); // nothing is made before a page opens
    }

    void clicks_data() {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<int>("open");
        QTest::addColumn<int>("frames");    // frames made in all
        QTest::addColumn<int>("destroyed"); // frames destroyed in all
        QTest::newRow("open one") << QList<int>{0} << 0 << 1 << 0;
        QTest::newRow("open another") << QList<int>{0, 4} << 4 << 2 << 1;
        QTest::newRow("close the open one") << QList<int>{0, 0} << -1 << 1 << 1;
        QTest::newRow("reopen builds anew") << QList<int>{0, 4, 0} << 0 << 3 << 2;
        QTest::newRow("all closed after several") << QList<int>{1, 2, 3, 3} << -1 << 3 << 3;
        QTest::newRow("out of range ignored") << QList<int>{5, 6, -1} << 5 << 1 << 0;
    }
    void clicks() {
        QFETCH(QList<int>, clicks);
        QFETCH(int, open);
        QFETCH(int, frames);
        QFETCH(int, destroyed);
        CountingBar b;
        for (int i : clicks)
            b.bar.TitleClicked(i);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(b.bar.OpenIndex(), open);
        int made = 0;
        for (int n : b.created)
            made += n;
        QCOMPARE(made, frames);
        QCOMPARE(b.destroyed, destroyed);
        QCOMPARE(b.checkedButtons(), open >= 0 ? 1 : 0);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(b.bar.Frame(i) != nullptr, i == open);
            QCOMPARE(b.bar.TitleButton(i)->isChecked(), i == open);
        }
        if (open >= 0)
            QCOMPARE(b.bar.Frame(open)->parentWidget(), &b.bar);
    }

    void reopenedFrameIsNew() {
        CountingBar b;
        b.bar.TitleClicked(1);
        auto* first = qobject_cast<QLabel*>(b.bar.Frame(1));
        QVERIFY(first);
        first->setText(QStringLiteral("changed by the user"));
        b.bar.TitleClicked(1);
        b.bar.TitleClicked(1);
        auto* second = qobject_cast<QLabel*>(b.bar.Frame(1));
        QVERIFY(second);
        QCOMPARE(second->text(), QStringLiteral("frame 1 #2"));
    }

    // A page closed from inside one of its own handlers (a click in its tree that
    // reaches the bar) must outlive that handler.
    void pageClosedFromItsOwnHandlerLivesUntilTheHandlerEnds() {
        CountingBar b;
        b.bar.TitleClicked(2);
        QPointer<QWidget> frame = b.bar.Frame(2);
        QVERIFY(frame);
        b.bar.TitleClicked(2);
        QVERIFY(frame);            // still there for the handler that closed it
        QVERIFY(!frame->isVisible());
        QCOMPARE(b.bar.Frame(2), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!frame);
        QCOMPARE(b.destroyed, 1);
    }

    void buttonClickOpensAndCloses() {
        CountingBar b;
        QSignalSpy opened(&b.bar, &TFrameBar::pageOpened);
        QSignalSpy closed(&b.bar, &TFrameBar::pageClosed);
        b.bar.TitleButton(3)->click();
        QCOMPARE(b.bar.OpenIndex(), 3);
        b.bar.TitleButton(5)->click();
        b.bar.TitleButton(5)->click();
        QCOMPARE(b.bar.OpenIndex(), -1);
        QCOMPARE(b.checkedButtons(), 0);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(closed.size(), 2);
        QCOMPARE(closed.at(0).at(0).toInt(), 3);
        QCOMPARE(closed.at(1).at(0).toInt(), 5);
    }

    void withoutAllClosedTheOpenPageStays() {
        CountingBar b;
        b.bar.SetAllowAllClose(false);
        b.bar.TitleClicked(2);
        b.bar.TitleClicked(2);
        QCOMPARE(b.bar.OpenIndex(), 2);
        QCOMPARE(b.checkedButtons(), 1);
        b.bar.TitleClicked(0); // another page still replaces it
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(b.bar.OpenIndex(), 0);
        QCOMPARE(b.destroyed, 1);
        QVERIFY(!b.bar.AllowAllClose());
    }
};

LAW_TEST_MAIN(TestFrameBar)
#include "tst_framebar.moc"

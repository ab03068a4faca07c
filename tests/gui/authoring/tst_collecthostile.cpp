// Pages built to hurt the analysis: a 10 MB paste, and a page that makes the lazy
// patterns backtrack. The analysis ends with its rows or with a clear error, and
// the window keeps handling events while it runs.
#include "support/TestBank.h"
#include "support/FormsFixture.h"
#include "support/Interaction.h"
#include "support/TestMain.h"

#include "authoring/CollectDataFrm.h"
#include "authoring/PageMemo.h"
#include "widgets/Dialogs.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMessageBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>

namespace {
QString oneQuestion(int n) {
    return QStringLiteral("<b>%1.</b>&nbsp;&nbsp;题干%1<br>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;A:<input value='A'>"
                          "&nbsp;&nbsp;甲<br>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;B:<input value='B'>&nbsp;&nbsp;乙<br>"
                          "参考答案:&nbsp;A&nbsp;题目分值:1<br>详细解答:解析%1</font><br>\n")
        .arg(n);
}

} // namespace

class TestCollectHostile : public QObject {
    Q_OBJECT
private slots:
    void tenMegabytePage() {
        TestBank bank;
        TFrmCollectData w;
        const QString filler = QStringLiteral("<p>与试题无关的页面内容，用来把粘贴的文本撑大。</p>\n");
        QString page;
        page.reserve(10 * 1024 * 1024);
        for (int n = 1; n <= 3; ++n) {
            while (page.size() < n * 3 * 1024 * 1024)
                page += filler;
            page += oneQuestion(n);
        }
        control<PageMemo>(&w, "memHtml")->setPlainText(page);
        bool ticked = false;
        QTimer::singleShot(0, &w, [&] { ticked = true; });
        control<QPushButton>(&w, "btnHTML")->click();
        QVERIFY(ticked); // events ran while the page was analysed
        QCOMPARE(control<TStringGrid>(&w, "sg")->RowCount(), 5);
        QCOMPARE(control<TStringGrid>(&w, "sg")->Cell(3, 3), QStringLiteral("题干3"));
        QCOMPARE(control<TStringGrid>(&w, "sg")->Cell(10, 2), QStringLiteral("解析2"));
        QVERIFY(ShownTexts(QStringLiteral("exception")).isEmpty());
    }

    // Thousands of answer labels whose closing word stands only at the very end:
    // from the first label the lazy part must run over the whole page. It does so
    // once, in linear time, and the result is the one long match it should be.
    void backtrackingPage() {
        TestBank bank;
        TFrmCollectData w;
        QString page = oneQuestion(1);
        const QString trap = QStringLiteral("参考答案") + QString(200, QLatin1Char('x'));
        for (int i = 0; i < 20000; ++i)
            page += trap;
        page += QStringLiteral("题目分值");
        control<PageMemo>(&w, "memHtml")->setPlainText(page);
        control<QPushButton>(&w, "btnHTML")->click();
        QVERIFY(ShownTexts(QStringLiteral("exception")).isEmpty());
        QCOMPARE(control<TStringGrid>(&w, "sg")->RowCount(), 3);
        QCOMPARE(control<TStringGrid>(&w, "sg")->Cell(9, 1), QStringLiteral("A"));
        const QString swallowed = control<TStringGrid>(&w, "sg")->Cell(9, 2);
        // The label before the swallowed run goes with the clean-up; the rest stays.
        QVERIFY(swallowed.startsWith(QStringLiteral("xxx")));
        QCOMPARE(swallowed.size(), 20000 * trap.size() - 4);
    }

    // The memo gives back exactly the page it was given, however its long lines
    // are shown, and a paste lands where the cursor stood.
    void pageMemoKeepsThePage_data() {
        QTest::addColumn<QString>("page");
        const int piece = PageMemo::kPieceLength;
        const QString pair = QString::fromUtf8("\xF0\xA0\xAE\xB7"); // one character, two UTF-16 units
        QTest::newRow("short lines") << QStringLiteral("<b>1.</b>\n\n甲\n");
        QTest::newRow("one long line") << QString(piece * 2 + 7, QLatin1Char('x'));
        QTest::newRow("exactly one piece") << QString(piece, QLatin1Char('y'));
        QTest::newRow("pair across a cut") << QString(piece - 1, QLatin1Char('a')) + pair + QString(piece, QLatin1Char('b'));
        QTest::newRow("long lines between breaks")
            << QStringLiteral("\n") + QString(piece + 1, QLatin1Char('c')) + QStringLiteral("\n\n") +
                   QString(piece * 3, QLatin1Char('d')) + QStringLiteral("\n");
    }
    void pageMemoKeepsThePage() {
        QFETCH(QString, page);
        PageMemo memo;
        memo.SetPageText(page);
        QCOMPARE(memo.PageText(), page);
        // No block is longer than a piece (a pair may add one unit).
        for (QTextBlock b = memo.document()->begin(); b.isValid(); b = b.next())
            QVERIFY(b.text().size() <= PageMemo::kPieceLength + 1);
        // Typing inside the third shown line lands in the page at the same place.
        if (memo.document()->blockCount() > 2) {
            QTextCursor c(memo.document()->findBlockByNumber(2));
            c.movePosition(QTextCursor::Right);
            const int before = memo.PageText().size();
            memo.setTextCursor(c);
            QTest::keyClicks(&memo, QStringLiteral("Z"));
            QCOMPARE(memo.PageText().size(), before + 1);
            QCOMPARE(memo.PageText().remove(QLatin1Char('Z')), page);
        }
    }

    void pasteIntoAPage() {
        const QString head = QString(3000, QLatin1Char('h'));
        const QString tail = QString(3000, QLatin1Char('t'));
        PageMemo memo;
        memo.SetPageText(head + tail);
        // Cursor between head and tail, in the second shown piece.
        QTextCursor c = memo.textCursor();
        c.setPosition(3000 + 1); // one piece break lies before it
        memo.setTextCursor(c);
        const QString pasted = QStringLiteral("<b>粘贴</b>") + QString(2500, QLatin1Char('p'));
        QGuiApplication::clipboard()->setText(pasted);
        memo.paste();
        QCOMPARE(memo.PageText(), head + pasted + tail);
    }

    // A page of one enormous line pastes and analyses like the same page with breaks.
    void unbrokenPagePasted() {
        TestBank bank;
        TFrmCollectData w;
        QString page;
        for (int n = 1; n <= 400; ++n)
            page += oneQuestion(n);
        page.replace(QLatin1Char('\n'), QLatin1Char(' '));
        QVERIFY(page.size() > 20 * PageMemo::kPieceLength);
        QGuiApplication::clipboard()->setText(page);
        control<PageMemo>(&w, "memHtml")->paste();
        QCOMPARE(control<PageMemo>(&w, "memHtml")->PageText(), page);
        control<QPushButton>(&w, "btnHTML")->click();
        QCOMPARE(control<TStringGrid>(&w, "sg")->RowCount(), 402);
        QCOMPARE(control<TStringGrid>(&w, "sg")->Cell(3, 400), QStringLiteral("题干400"));
        QCOMPARE(control<TStringGrid>(&w, "sg")->Cell(10, 400), QStringLiteral("解析400"));
    }

    // Text from the bank or the page is shown as it is written, never as markup.
    void markupShownAsText() {
        TestBank bank;
        const QString markup = QStringLiteral("<img src='/etc/hostname'><b>粗</b>&lt;i&gt;");
        bank.addPaper(1, markup);
        TFrmCollectData w;
        w.setWindowState(Qt::WindowNoState);
        w.resize(1100, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(control<QComboBox>(&w, "cbPaper")->itemText(0), QStringLiteral("1.") + markup);
        QCOMPARE(w.windowTitle(), QStringLiteral("试题采集模块"));

        // Grid cells and the row view: the tags are drawn as characters.
        control<TStringGrid>(&w, "sg")->SetRowCount(4);
        control<TStringGrid>(&w, "sg")->SetCell(3, 1, QStringLiteral("<b>粗</b>"));
        control<TStringGrid>(&w, "sg")->SetCell(3, 2, QStringLiteral("粗"));
        control<TStringGrid>(&w, "sg")->SetRow(1);
        QCOMPARE(control<QPlainTextEdit>(&w, "memLine")->toPlainText().split(QLatin1Char('\n')).at(2), QStringLiteral("【题目】<b>粗</b>"));
        control<TStringGrid>(&w, "sg")->SetRow(3);
        const QImage image = control<TStringGrid>(&w, "sg")->viewport()->grab().toImage();
        auto ink = [&](int row) {
            const QRect r = control<TStringGrid>(&w, "sg")->CellRect(3, row);
            const QColor base = image.pixelColor(r.right() - 2, r.bottom() - 2);
            int n = 0;
            for (int y = r.top() + 1; y < r.bottom(); ++y)
                for (int x = r.left() + 1; x < r.right() - 1; ++x)
                    n += image.pixelColor(x, y) != base;
            return n;
        };
        QVERIFY2(ink(1) > 2 * ink(2), qPrintable(QStringLiteral("%1 / %2").arg(ink(1)).arg(ink(2))));

        // A message naming bank text: a real box, in plain text.
        bank.addCaseTopic(1, QStringLiteral("案例"), markup + QStringLiteral(".jpg"));
        QString boxText;
        Qt::TextFormat boxFormat = Qt::AutoText;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box) {
                boxText = box->text();
                boxFormat = box->textFormat();
                box->accept();
            }
        });
        Dialogs::SetTestMode(false);
        w.btnImportPicClick();
        Dialogs::SetTestMode(true);
        QCOMPARE(boxFormat, Qt::PlainText);
        QVERIFY2(boxText.contains(QStringLiteral("\"") + markup + QStringLiteral(".jpg\"")), qPrintable(boxText));
    }
};

LAW_TEST_MAIN(TestCollectHostile)
#include "tst_collecthostile.moc"

// Pages built to hurt the analysis: a 10 MB paste, and a page that makes the lazy
// patterns backtrack. The analysis ends with its rows or with a clear error, and
// the window keeps handling events while it runs.
#include "support/TestBank.h"
#include "support/Interaction.h"
#include "support/TestMain.h"

#include "collect/CollectDataFrm.h"
#include "platform/Dialogs.h"
#include "platform/StringGrid.h"

#include <QPlainTextEdit>
#include <QPushButton>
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
        w.memHtml->setPlainText(page);
        bool ticked = false;
        QTimer::singleShot(0, &w, [&] { ticked = true; });
        w.btnHTML->click();
        QVERIFY(ticked); // events ran while the page was analysed
        QCOMPARE(w.sg->RowCount(), 5);
        QCOMPARE(w.sg->Cell(3, 3), QStringLiteral("题干3"));
        QCOMPARE(w.sg->Cell(10, 2), QStringLiteral("解析2"));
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
        w.memHtml->setPlainText(page);
        w.btnHTML->click();
        QVERIFY(ShownTexts(QStringLiteral("exception")).isEmpty());
        QCOMPARE(w.sg->RowCount(), 3);
        QCOMPARE(w.sg->Cell(9, 1), QStringLiteral("A"));
        const QString swallowed = w.sg->Cell(9, 2);
        // The label before the swallowed run goes with the clean-up; the rest stays.
        QVERIFY(swallowed.startsWith(QStringLiteral("xxx")));
        QCOMPARE(swallowed.size(), 20000 * trap.size() - 4);
    }
};

LAW_TEST_MAIN(TestCollectHostile)
#include "tst_collecthostile.moc"

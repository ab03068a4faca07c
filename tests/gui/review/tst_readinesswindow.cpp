// 备考评估 as the candidate opens it from the statistics page: each subject's
// sentence as plain text, the weekly chart with the pass line from the
// settings, and 数据不足 where the log or the bank cannot say more.
#include "support/GuiTest.h"
#include "support/Interaction.h"
#include "support/TestMain.h"

#include "bank/AnswerLog.h"
#include "bank/BankTransaction.h"
#include "main/MainFrm.h"
#include "review/ReadinessFrm.h"
#include "review/StatFrame.h"
#include "support/FormsFixture.h"
#include "widgets/FrameBar.h"

#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QTreeWidget>

namespace {
const int kStatPage = 4;

// Opens the statistics page through the frame bar, clicks item 3 of its tree and returns the
// readiness form found anywhere under the main window, or nullptr when the page is not a
// TFrameStat or no such form exists; the caller checks the result with QVERIFY.
TFrmReadiness* openReadiness() {
    control<TFrameBar>(mainWindow(), "sFrameBar1")->OpenItem(kStatPage);
    auto* page = qobject_cast<TFrameStat*>(control<TFrameBar>(mainWindow(), "sFrameBar1")->Frame(kStatPage));
    if (!page)
        return nullptr;
    ClickTreeItem(control<QTreeWidget>(page, "sTreeView1"), 3);
    // findChild searches recursively and returns the first match.
    return mainWindow()->findChild<TFrmReadiness*>();
}

// Collects the line series of the chart view named chartView<subject>, in the chart's own series
// order and skipping any other series type; the test reads the first as the weekly data and the
// second as the pass line.
QList<QLineSeries*> lines(TFrmReadiness* w, int subject) {
    QList<QLineSeries*> out;
    for (QAbstractSeries* s :
         control<QChartView>(w, qPrintable(QStringLiteral("chartView%1").arg(subject)))->chart()->series())
        if (auto* l = qobject_cast<QLineSeries*>(s))
            out << l;
    return out;
}
} // namespace

class TestReadinessWindow : public GuiTest {
    Q_OBJECT
private slots:
    // Each test function gets a fresh GUI, so no form or bank state carries over.
    void init() { startGui(); }
    void cleanup() { stopGui(); }

    // Subject 1: a real paper of 10 singles at 1 point and 5 multiples at 2 (20
    // points), 60 answers today, 45 of them right; subject 2: a real paper and
    // too few answers; subjects 3 and 4: no real paper.
    void sentencesAndCharts() {
        // PassShare scales the full score into the pass line: 0.75 × 20 points gives the 15 the
        // sentence and the chart expect.
        bank->writeConfig(QStringLiteral("[Readiness]\r\nPassShare=0.75\r\n"));
        const QStringList ops{QStringLiteral("甲"), QStringLiteral("乙")};
        // Subject 1's full score: 10 singles worth "1" plus 5 multiples worth "2", 10 + 10 = 20.
        const int law = bank->addPaper(1, QStringLiteral("真题"), 1);
        for (int i = 0; i < 10; ++i)
            bank->addQuestion(QStringLiteral("tb_Single1"), law, QStringLiteral("单"), ops,
                              QStringLiteral("A"), "1");
        for (int i = 0; i < 5; ++i)
            bank->addQuestion(QStringLiteral("tb_Multi1"), law, QStringLiteral("多"), ops,
                              QStringLiteral("AB"), "2");
        // Subject 2 has a paper with one single; only its answer count matters here.
        const int economy = bank->addPaper(2, QStringLiteral("真题"), 1);
        bank->addQuestion(QStringLiteral("tb_Single2"), economy, QStringLiteral("单"), ops,
                          QStringLiteral("A"), "1");
        // Subject 3 gets a paper too, but with another title and 0 as the last argument, and the
        // window still reports no real paper for it.
        bank->addPaper(3, QStringLiteral("模拟"), 0);
        // Every entry is stamped now, so all fall inside the 30 days and into the weekly window
        // ending today.
        const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        QVector<AnswerLog::Entry> log;
        // 40 single answers with 30 right give a rate of 0.75 for the singles.
        for (int i = 0; i < 40; ++i)
            log.push_back({QStringLiteral("tb_Single1"), QStringLiteral("1"), 1, 0, QStringLiteral("A"),
                           i < 30, 10, 0, now});
        // 20 multiple answers with 15 right also give 0.75; together 60 answers and 45 right.
        for (int i = 0; i < 20; ++i)
            log.push_back({QStringLiteral("tb_Multi1"), QStringLiteral("1"), 1, 1, QStringLiteral("AB"),
                           i < 15, 10, 0, now});
        // 49 answers, all right, which the window still reports as too few.
        for (int i = 0; i < 49; ++i)
            log.push_back({QStringLiteral("tb_Single2"), QStringLiteral("1"), 2, 0, QStringLiteral("A"), true,
                           10, 0, now});
        {
            // The log reaches the bank through this transaction and its Commit, all before the
            // window is opened.
            BankTransaction t;
            // The callback returns no schedule for any entry.
            AnswerLog::Append(t, log, [](const std::optional<AnswerLog::Schedule>&, const AnswerLog::Entry&) {
                return std::nullopt;
            });
            t.Commit();
        }
        // The main window is shown first so that isVisible can hold for the form opened inside it.
        mainWindow()->show();
        TFrmReadiness* w = openReadiness();
        QVERIFY(w);
        QVERIFY(w->isVisible());

        // 10 × 0.75 + 10 × 0.75 = 15 expected of 20; the pass line is 75 % of 20.
        auto* sentence = control<QLabel>(w, "lblSentence1");
        // Plain text format keeps the sentence from being read as markup.
        QCOMPARE(sentence->textFormat(), Qt::PlainText);
        // Only the prefix and the suffix are fixed; the predicted figure between them is not
        // compared.
        QVERIFY2(sentence->text().startsWith(QStringLiteral("按近30天的正确率，综合法律知识预计 ")),
                 qPrintable(sentence->text()));
        QVERIFY2(sentence->text().endsWith(QStringLiteral(" 分（及格线 15 分）")),
                 qPrintable(sentence->text()));
        QList<QLineSeries*> law1 = lines(w, 1);
        QCOMPARE(law1.size(), 2);
        // Only the window ending today has the answers: one point, at 15.
        QCOMPARE(law1[0]->count(), 1);
        QCOMPARE(law1[0]->at(0).y(), 15.0);
        // The pass line has two points, both at 15, so it runs flat across the chart.
        QCOMPARE(law1[1]->at(0).y(), 15.0);
        QCOMPARE(law1[1]->at(1).y(), 15.0);

        QVERIFY(control<QLabel>(w, "lblSentence2")
                    ->text()
                    .contains(QStringLiteral("数据不足（近30天作答 49 题")));
        // first() needs at least one series, so subject 2 still has its data series, with no
        // points in it.
        QCOMPARE(lines(w, 2).first()->count(), 0);
        for (int subject : {3, 4}) {
            QVERIFY(control<QLabel>(w, qPrintable(QStringLiteral("lblSentence%1").arg(subject)))
                        ->text()
                        .contains(QStringLiteral("还没有本科目的真题试卷")));
            // Subjects 3 and 4 have no line series at all.
            QVERIFY(lines(w, subject).isEmpty());
        }
    }
};

LAW_TEST_MAIN(TestReadinessWindow)
#include "tst_readinesswindow.moc"

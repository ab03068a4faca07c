// Changes the author makes in 题库管理 and in the collection window, seen by the
// views that are open at the time: the navigator's subject page, the collection
// window's paper list and a sitting on the answer sheet.
#include "support/GuiTest.h"
#include "support/Interaction.h"
#include "support/TestMain.h"

#include "authoring/BankManagerFrm.h"
#include "authoring/CollectDataFrm.h"
#include "main/KmFrame.h"
#include "main/LawApp.h"
#include "bank/AnswerLog.h"
#include "bank/BankTransaction.h"
#include "practice/ReviewPaper.h"
#include "main/MainFrm.h"
#include "widgets/FrameBar.h"

#include <QCheckBox>
#include <QDate>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {
QStringList itemTexts(QTreeWidget* tv) {
    QStringList texts;
    for (int i = 0; i < tv->topLevelItemCount(); ++i)
        texts << tv->topLevelItem(i)->text(0);
    return texts;
}

QStringList comboTexts(QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

QTreeWidget* subjectTree() {
    control<TFrameBar>(mainWindow(), "sFrameBar1")->OpenItem(0);
    auto* page = qobject_cast<TFrameKm*>(control<TFrameBar>(mainWindow(), "sFrameBar1")->Frame(0));
    return page ? control<QTreeWidget>(page, "tv") : nullptr;
}

// What the candidate must never see: the engine's own words about a missing row.
bool engineWordsShown() {
    for (const Dialogs::Shown& s : Dialogs::ShownLog())
        if (s.kind == QLatin1String("exception") || s.text.contains(QLatin1String("Not found")) ||
            s.text.contains(QLatin1String("Empty dataset")))
            return true;
    return control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText().contains(QLatin1String("Not found"));
}
} // namespace

class TestOpenViews : public GuiTest {
    Q_OBJECT
    int first = 0;
    int second = 0;
    int single = 0;
    int multi = 0;
    int caseItem = 0;

    TFrmBankManager* manager() {
        TFrmBankManager* w = theApp().openBankManager();
        w->SelectPaper(1, first);
        return w;
    }

private slots:
    void init() {
        startGui();
        first = bank->addPaper(1, QStringLiteral("甲卷"));
        second = bank->addPaper(1, QStringLiteral("乙卷"));
        const QStringList opts{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")};
        single = bank->addQuestion(QStringLiteral("tb_Single1"), first, QStringLiteral("甲卷单选"), opts,
                                   QStringLiteral("A"));
        multi = bank->addQuestion(QStringLiteral("tb_Multi1"), first, QStringLiteral("甲卷多选"), opts,
                                  QStringLiteral("AB"), QStringLiteral("2"));
        const int topic = bank->addCaseTopic(1, QStringLiteral("甲卷案例"));
        caseItem = bank->addQuestion(QStringLiteral("tb_CaseItem1"), first, QStringLiteral("甲卷小题"), opts,
                                     QStringLiteral("C"), QStringLiteral("2"), topic);
        bank->addQuestion(QStringLiteral("tb_Single1"), second, QStringLiteral("乙卷单选"), opts,
                          QStringLiteral("B"));
        restartGui(); // the windows read the bank as the program starts
        mainWindow()->show();
        Dialogs::ClearLog();
    }
    void cleanup() { stopGui(); }

    // The open page lists the new title, and a click on it shows the renamed
    // paper's own questions; the collection window's list follows too.
    void renameSeenByOpenViews() {
        QTreeWidget* tv = subjectTree();
        QVERIFY(tv);
        QVERIFY(itemTexts(tv).contains(QStringLiteral("甲卷")));
        TFrmCollectData* collect = collectWindow();
        QVERIFY(comboTexts(control<QComboBox>(collect, "cbPaper")).contains(QStringLiteral("%1.甲卷").arg(first)));

        // The second paper takes the first one's old title after it is freed.
        TFrmBankManager* w = manager();
        Dialogs::QueueAnswer(QStringLiteral("丙卷"));
        QTest::mouseClick(control<QPushButton>(w, "btnRename"), Qt::LeftButton);
        w->SelectPaper(1, second);
        Dialogs::QueueAnswer(QStringLiteral("甲卷"));
        QTest::mouseClick(control<QPushButton>(w, "btnRename"), Qt::LeftButton);
        QCOMPARE(bank->text(QStringLiteral("select Title from tb_Paper1 where id = %1").arg(second)),
                 QStringLiteral("甲卷"));

        const QStringList titles = itemTexts(tv);
        QCOMPARE(titles.mid(2), (QStringList{QStringLiteral("丙卷"), QStringLiteral("甲卷")}));
        ClickTreeItem(tv, 2);
        QCOMPARE(mainWindow()->CurrentAttempt().paper().title, QStringLiteral("丙卷"));
        QCOMPARE(mainWindow()->CurrentAttempt().count(), 3);
        QVERIFY(control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText().contains(QStringLiteral("甲卷单选")));
        ClickTreeItem(tv, 3);
        QCOMPARE(mainWindow()->CurrentAttempt().count(), 1);
        QVERIFY(control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText().contains(QStringLiteral("乙卷单选")));

        const QStringList listed = comboTexts(control<QComboBox>(collect, "cbPaper"));
        QVERIFY(listed.contains(QStringLiteral("%1.丙卷").arg(first)));
        QVERIFY(listed.contains(QStringLiteral("%1.甲卷").arg(second)));
        QVERIFY(!engineWordsShown());

        // The paper being practised is the page's current item; reading the list
        // again leaves nothing current rather than 随机组卷 above it.
        QCOMPARE(tv->indexOfTopLevelItem(tv->currentItem()), 3);
        w->SelectPaper(1, first);
        Dialogs::QueueAnswer(QStringLiteral("丁卷"));
        QTest::mouseClick(control<QPushButton>(w, "btnRename"), Qt::LeftButton);
        QCOMPARE(itemTexts(tv).mid(2), (QStringList{QStringLiteral("丁卷"), QStringLiteral("甲卷")}));
        QVERIFY(!tv->currentItem());
    }

    // The paper being sat is renamed: the sitting, its caption and its saved copy
    // take the new title; renaming another paper, or a random set drawn from the
    // paper, leaves them as they are.
    void openSittingFollowsRename() {
        QTreeWidget* tv = subjectTree();
        ClickTreeItem(tv, 2); // 甲卷
        QCOMPARE(mainWindow()->CurrentAttempt().paper().title, QStringLiteral("甲卷"));
        QLabel* caption = control<QLabel>(mainWindow(), "lblCurrentPage");

        TFrmBankManager* w = manager();
        Dialogs::QueueAnswer(QStringLiteral("丙卷"));
        QTest::mouseClick(control<QPushButton>(w, "btnRename"), Qt::LeftButton);
        QCOMPARE(mainWindow()->CurrentAttempt().paper().title, QStringLiteral("丙卷"));
        QVERIFY(caption->property("fullText").toString().contains(QStringLiteral("《丙卷》")));
        QCOMPARE(bank->text(QStringLiteral("select Title from tb_Attempt")), QStringLiteral("丙卷"));

        w->SelectPaper(1, second);
        Dialogs::QueueAnswer(QStringLiteral("戊卷"));
        QTest::mouseClick(control<QPushButton>(w, "btnRename"), Qt::LeftButton);
        QCOMPARE(mainWindow()->CurrentAttempt().paper().title, QStringLiteral("丙卷"));
        QVERIFY(caption->property("fullText").toString().contains(QStringLiteral("《丙卷》")));

        // A set of one question of 丙卷 under a title of its own.
        Paper part = mainWindow()->CurrentAttempt().paper();
        part.title = QStringLiteral("搜索结果");
        part.questions.resize(1);
        QVERIFY(mainWindow()->BeginPracticeWith(part, part.title));
        w->SelectPaper(1, first);
        Dialogs::QueueAnswer(QStringLiteral("己卷"));
        QTest::mouseClick(control<QPushButton>(w, "btnRename"), Qt::LeftButton);
        QCOMPARE(mainWindow()->CurrentAttempt().paper().title, QStringLiteral("搜索结果"));
        QVERIFY(!engineWordsShown());
    }

    // A question due for review puts 今日复习 after the wrong bank; it is sat like
    // a paper, and once answered right it is no longer due, so the item goes.
    void todaysReviewOnTheSubjectPage() {
        QTreeWidget* tv = subjectTree();
        const QStringList before = itemTexts(tv);
        QVERIFY(!before.join(QLatin1Char(' ')).contains(ReviewPaper::kTitle));
        {
            BankTransaction t;
            AnswerLog::Entry wrong{QStringLiteral("tb_Multi1"), QString::number(multi), 1, 1, QStringLiteral("A"),
                                   false, 30, 0, QStringLiteral("2024-01-02 09:00:00")};
            AnswerLog::Append(t, {wrong}, [](const std::optional<AnswerLog::Schedule>&, const AnswerLog::Entry&) {
                AnswerLog::Schedule s;
                s.stage = 1;
                s.stability = 0.5;
                s.difficulty = 6;
                s.last = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
                s.due = QDate::currentDate().toString(Qt::ISODate);
                return std::optional<AnswerLog::Schedule>(s);
            });
            t.Commit();
        }
        QVERIFY(!control<QLabel>(mainWindow(), "lblReviewDue")->isVisible());
        theApp().bankChanged();
        QCOMPARE(itemTexts(tv).at(1), QStringLiteral("今日复习（1 题）"));
        QVERIFY(control<QLabel>(mainWindow(), "lblReviewDue")->isVisible());
        QCOMPARE(control<QLabel>(mainWindow(), "lblReviewDue")->text(), QStringLiteral("今日待复习 1 题"));
        QCOMPARE(itemTexts(tv).mid(2), before.mid(1)); // 随机组卷 and the papers follow

        ClickTreeItem(tv, 1);
        QCOMPARE(mainWindow()->CurrentAttempt().paper().title, ReviewPaper::kTitle);
        QCOMPARE(mainWindow()->CurrentAttempt().count(), 1);
        QVERIFY(control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText().contains(QStringLiteral("甲卷多选")));
        mainWindow()->RecordAnswer(QStringLiteral("A"));
        mainWindow()->RecordAnswer(QStringLiteral("B"));
        mainWindow()->RecordAnswer(QStringLiteral("OK"));
        mainWindow()->SubmitPaper();
        QCOMPARE(itemTexts(tv), before);
        QVERIFY(!control<QLabel>(mainWindow(), "lblReviewDue")->isVisible());
        QVERIFY(bank->text(QStringLiteral("select Due from tb_Schedule")) > QDate::currentDate().toString(Qt::ISODate));
        QVERIFY(!engineWordsShown());
    }

    // A paper made in the collection window is offered by the navigator and by
    // the window's own list of papers to save into, which keeps its choice.
    void paperCreatedInCollectionWindowIsListed() {
        QTreeWidget* tv = subjectTree();
        TFrmCollectData* collect = collectWindow();
        control<QComboBox>(collect, "cbKmSave")->setCurrentIndex(0);
        const int chosen = int(comboTexts(control<QComboBox>(collect, "cbPaper")).indexOf(QStringLiteral("%1.乙卷").arg(second)));
        QVERIFY(chosen >= 0);
        control<QComboBox>(collect, "cbPaper")->setCurrentIndex(chosen);
        control<QComboBox>(collect, "cbKm")->setCurrentIndex(0);
        control<QLineEdit>(collect, "edBegin")->setText(QStringLiteral("2031"));
        control<QLineEdit>(collect, "edEnd")->setText(QStringLiteral("2031"));
        control<QPushButton>(collect, "btnCreatePaper")->click();
        const QString title = bank->text(QStringLiteral("select Title from tb_Paper1 order by id desc limit 1"));
        QVERIFY(title.startsWith(QStringLiteral("2031")));
        QVERIFY(itemTexts(tv).contains(title));
        const int id = int(bank->number(QStringLiteral("select max(id) from tb_Paper1")));
        QVERIFY(comboTexts(control<QComboBox>(collect, "cbPaper")).contains(QStringLiteral("%1.%2").arg(id).arg(title)));
        QCOMPARE(control<QComboBox>(collect, "cbPaper")->currentText(), QStringLiteral("%1.乙卷").arg(second));
    }

    // A question deleted while it is on the sheet leaves the sitting; the rest
    // keep their answers and practice goes on.
    void questionDeletedFromOpenSitting_data() {
        QTest::addColumn<int>("shownBefore"); // question number on display when it is deleted
        QTest::addColumn<int>("deleted");     // question number the author deletes (sheet order)
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("shownAfter"); // text of the question then on display
        QTest::newRow("the one shown") << 2 << 2 << QStringLiteral("本题已从题库删除") << QStringLiteral("甲卷小题");
        QTest::newRow("the last one shown") << 3 << 3 << QStringLiteral("本题已从题库删除")
                                            << QStringLiteral("甲卷多选");
        QTest::newRow("another one") << 3 << 1 << QStringLiteral("有 1 道题已从题库删除")
                                     << QStringLiteral("甲卷小题");
    }
    void questionDeletedFromOpenSitting() {
        QFETCH(int, shownBefore);
        QFETCH(int, deleted);
        QFETCH(QString, said);
        QFETCH(QString, shownAfter);
        control<QCheckBox>(mainWindow(), "ckbAutoNext")->setChecked(false);
        mainWindow()->BeginPractice(1, PaperSelector::Normal, QStringLiteral("甲卷"));
        mainWindow()->SelectNumber(1);
        mainWindow()->RecordAnswer(QStringLiteral("A"));
        mainWindow()->SelectNumber(shownBefore);

        TFrmBankManager* w = manager();
        w->SelectQuestion(deleted - 1);
        Dialogs::ClearLog();
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        QTest::mouseClick(control<QPushButton>(w, "btnDeleteQuestion"), Qt::LeftButton);

        const Attempt& a = mainWindow()->CurrentAttempt();
        QCOMPARE(a.count(), 2);
        QVERIFY(ShownTexts(QStringLiteral("box")).value(0).startsWith(said));
        QVERIFY(!engineWordsShown());
        QVERIFY(control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText().contains(shownAfter));
        // The answer given to the first question stays with it while it is there.
        QCOMPARE(a.answeredCount(), deleted == 1 ? 0 : 1);
        QVERIFY(control<QToolButton>(mainWindow(), "sbtnSubmit")->isEnabled());
        // Moving on works without the engine's words.
        mainWindow()->SelectNumber(1);
        mainWindow()->SelectNumber(2);
        QVERIFY(!engineWordsShown());
    }

    // The whole paper deleted: the sitting ends, nothing is kept for resuming and
    // nothing can be handed in.
    void paperDeletedEndsOpenSitting() {
        mainWindow()->BeginPractice(1, PaperSelector::Normal, QStringLiteral("甲卷"));
        mainWindow()->RecordAnswer(QStringLiteral("A"));
        TFrmBankManager* w = manager();
        Dialogs::ClearLog();
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        QTest::mouseClick(control<QPushButton>(w, "btnDeletePaper"), Qt::LeftButton);

        QVERIFY(!mainWindow()->CurrentAttempt().hasPaper());
        QVERIFY(ShownTexts(QStringLiteral("box")).value(0).startsWith(QStringLiteral("本试卷已从题库删除")));
        QVERIFY(control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText().startsWith(QStringLiteral("本试卷已从题库删除")));
        QVERIFY(!engineWordsShown());
        QVERIFY(!control<QToolButton>(mainWindow(), "sbtnSubmit")->isEnabled());
        QVERIFY(!control<QPushButton>(mainWindow(), "btnA")->isEnabled());
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Attempt")), 0);
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_ExamResult")), 0);
        // The navigator no longer offers it.
        QVERIFY(!itemTexts(subjectTree()).contains(QStringLiteral("甲卷")));
    }

    // Handing in after a deletion records results for the questions still there.
    void noResultRowsForDeletedQuestions() {
        control<QCheckBox>(mainWindow(), "ckbAutoNext")->setChecked(false);
        mainWindow()->BeginPractice(1, PaperSelector::Normal, QStringLiteral("甲卷"));
        mainWindow()->SelectNumber(1);
        mainWindow()->RecordAnswer(QStringLiteral("A"));
        TFrmBankManager* w = manager();
        w->SelectQuestion(2); // the case question
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        QTest::mouseClick(control<QPushButton>(w, "btnDeleteQuestion"), Qt::LeftButton);
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_CaseItem1")), 0);

        QVERIFY(mainWindow()->SubmitPaper());
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_ExamResult")), 2);
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_ExamResult where TestType = '案例分析题'")),
                 0);
        QCOMPARE(bank->number(QStringLiteral("select sum(TopicCount) from tb_ExamResult")), 2);
        QVERIFY(!engineWordsShown());
    }
};

LAW_TEST_MAIN(TestOpenViews)
#include "tst_openviews.moc"

// The bank manager window as the author uses it: choose, edit, refuse, delete,
// export and import, with every question answered through the dialog seam.
#include "support/GuiTest.h"
#include "support/Interaction.h"
#include "support/TestMain.h"

#include "support/FormsFixture.h"
#include "main/MainFrm.h"
#include "authoring/BankManagerFrm.h"
#include "authoring/CollectDataFrm.h"
#include "widgets/StringGrid.h"
#include "bank/BankBackups.h"
#include "bank/AnswerLog.h"
#include "bank/BankTransaction.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <csignal>
#include <sys/resource.h>
#include <QTreeWidget>

namespace {
// Gives an empty string when the file cannot be opened, so a missing export fails the caller's
// comparison instead of stopping here.
QString readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
// On failure, QVERIFY inside this void helper only returns from the helper; the calling test goes
// on, and its later checks fail instead.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
// A paper file of n single-choice questions titled 大卷.
QByteArray manyQuestions(int n) {
    // Every question has two options and answer A, so n questions make 4n + 2 lines.
    QString text = QStringLiteral("试卷：大卷\n【单项选择题】\n");
    for (int i = 1; i <= n; ++i)
        text += QStringLiteral("%1. 题 %1\nA. 甲\nB. 乙\n答案：A\n").arg(i);
    return text.toUtf8();
}
// The buttons that change the bank, which wait while an import runs.
const char* const kWriting[] = {"btnRename",       "btnToggleShow",     "btnToggleReal", "btnDeletePaper",
                                "btnRemovePictures", "btnImport",       "btnToGrid",     "btnSaveQuestion",
                                "btnDeleteQuestion", "btnReplacePicture", "btnRestore"};
} // namespace

// Qt Test calls init before and cleanup after each test slot, so every test starts with a fresh
// window over the same two papers and four questions.
class TestBankManager : public GuiTest {
    Q_OBJECT
    int paper = 0;
    // Id of the second paper, added with two zeros. The tree shows it as a hidden mock paper, it
    // holds no questions, and its title 旧卷 serves as a title in use.
    int hidden = 0;
    // Owned by the test and deleted in cleanup before the GUI is stopped.
    TFrmBankManager* w = nullptr;

private slots:
    void init() {
        startGui();
        // The title carries markup so the tree, the backup list and the messages can show that
        // they print it as plain text.
        paper = bank->addPaper(1, QStringLiteral("<b>2012</b>综合法律知识真题"), 1);
        hidden = bank->addPaper(1, QStringLiteral("旧卷"), 0, 0);
        const QStringList opts{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")};
        // The multiple-choice question is added before the single one, yet the sheet lists the
        // single first, so its order does not follow insertion.
        bank->addQuestion(QStringLiteral("tb_Multi1"), paper, QStringLiteral("多选"), opts,
                          QStringLiteral("AB"), "2");
        bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("单选"), opts,
                          QStringLiteral("C"));
        // Both case items share this topic, which the case box reports and which a paper delete
        // removes once unused.
        const int topic = bank->addCaseTopic(1, QStringLiteral("材料"));
        bank->addQuestion(QStringLiteral("tb_CaseItem1"), paper, QStringLiteral("小题1"), opts,
                          QStringLiteral("A"), "2", topic);
        bank->addQuestion(QStringLiteral("tb_CaseItem1"), paper, QStringLiteral("小题2"), opts,
                          QStringLiteral("B"), "2", topic);
        w = theApp().openBankManager();
        w->SelectPaper(1, paper);
    }
    void cleanup() {
        delete w;
        stopGui();
    }

    // Four top-level items, the first being this subject with its two papers.
    void treeAndSheetOrder() {
        QCOMPARE(control<QTreeWidget>(w, "tvBank")->topLevelItemCount(), 4);
        QTreeWidgetItem* km1 = control<QTreeWidget>(w, "tvBank")->topLevelItem(0);
        QCOMPARE(km1->text(0), QStringLiteral("综合法律知识"));
        QCOMPARE(km1->childCount(), 2);
        QCOMPARE(km1->child(0)->text(0),
                 QStringLiteral("<b>2012</b>综合法律知识真题")); // as text, not markup
        QCOMPARE(km1->child(1)->text(1), QStringLiteral("模拟 · 隐藏"));
        // The hidden paper is drawn in another colour than the visible one.
        QVERIFY(km1->child(1)->foreground(0).color() != km1->child(0)->foreground(0).color());
        QCOMPARE(control<QTableWidget>(w, "twQuestions")->rowCount(), 4);
        QStringList topics;
        for (int r = 0; r < 4; ++r)
            topics << control<QTableWidget>(w, "twQuestions")->item(r, 1)->text();
        QCOMPARE(topics, (QStringList{"单选", "多选", "小题1", "小题2"}));
        // Row 2 is the first case item, so the case group and its shared-topic note show, the note
        // as plain text.
        w->SelectQuestion(2);
        QVERIFY(control<QGroupBox>(w, "gbCase")->isVisibleTo(w));
        QVERIFY(control<QLabel>(w, "lblCaseShared")->text().contains(QStringLiteral("2 道小题共用")));
        QCOMPARE(control<QLabel>(w, "lblCaseShared")->textFormat(), Qt::PlainText);
    }

    // 作答统计: the chosen paper's questions from the answer log, worst first,
    // read when the tab is shown; a double click edits the question.
    void itemStatsTab() {
        // Ids are read from the bank rather than assumed, since each table numbers its own rows.
        const QString single = QString::number(bank->number(QStringLiteral("select id from tb_Single1")));
        const QString multi = QString::number(bank->number(QStringLiteral("select id from tb_Multi1")));
        const QString item1 = QString::number(bank->number(QStringLiteral("select min(id) from tb_CaseItem1")));
        // Builds one log entry in which only table, id, kind, given answer, correctness and
        // seconds vary; the other fields stay fixed.
        auto entry = [](const QString& table, const QString& id, int kind, const char* given, bool right, int seconds) {
            return AnswerLog::Entry{table,  id,      1, kind, QString::fromLatin1(given),
                                    right,  seconds, 0, QStringLiteral("2026-05-01 10:00:00")};
        };
        {
            BankTransaction t;
            // The callback answers std::nullopt for every entry, whatever schedule it is given.
            AnswerLog::Append(t,
                              {entry(QStringLiteral("tb_Single1"), single, 0, "C", true, 10),
                               entry(QStringLiteral("tb_Single1"), single, 0, "A", false, 20),
                               entry(QStringLiteral("tb_Single1"), single, 0, "A", false, 30),
                               entry(QStringLiteral("tb_Single1"), single, 0, "B", false, 40),
                               entry(QStringLiteral("tb_Multi1"), multi, 1, "AB", true, 5),
                               entry(QStringLiteral("tb_Multi1"), multi, 1, "AB", true, 6),
                               entry(QStringLiteral("tb_CaseItem1"), item1, 2, "C", false, 60)},
                              [](const std::optional<AnswerLog::Schedule>&, const AnswerLog::Entry&) {
                                  return std::nullopt;
                              });
            // Committed before the tab is shown, as the tab reads the log only then.
            t.Commit();
        }
        auto* stats = control<QTableWidget>(w, "twItemStats");
        QCOMPARE(stats->rowCount(), 0); // not read until shown
        control<QTabWidget>(w, "tabQuestions")->setCurrentIndex(1);
        // Showing the tab reads the log: all four questions of the paper get a row, answered or
        // not.
        QCOMPARE(stats->rowCount(), 4);
        QStringList headers;
        for (int c = 0; c < stats->columnCount(); ++c)
            headers << stats->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, (QStringList{"题号", "题型", "答案", "作答次数", "正确率", "易错选项", "平均用时", "题干"}));
        // Worst first: case item 1 at 0% (one wrong answer C, 60 s), then the single at 25% (4
        // tries, 1 right; A wrong twice beats B once; (10+20+30+40)/4 = 25.0 s), then the multiple
        // at 100% ((5+6)/2 = 5.5 s, no wrong choice), and the unanswered item last with dashes.
        const QVector<QStringList> expected{{"3", "案例", "A", "1", "0.0%", "C（1 次）", "60.0 秒", "小题1"},
                                            {"1", "单选", "C", "4", "25.0%", "A（2 次）", "25.0 秒", "单选"},
                                            {"2", "多选", "AB", "2", "100.0%", "—", "5.5 秒", "多选"},
                                            {"4", "案例", "B", "0", "—", "—", "—", "小题2"}};
        for (int r = 0; r < 4; ++r) {
            QStringList cells;
            for (int c = 0; c < stats->columnCount(); ++c)
                cells << stats->item(r, c)->text();
            QCOMPARE(cells, expected[r]);
        }
        // Another paper empties the list and refills it while the tab is shown.
        w->SelectPaper(1, hidden);
        QCOMPARE(stats->rowCount(), 0);
        w->SelectPaper(1, paper);
        QCOMPARE(stats->rowCount(), 4);

        // Row 1 of the statistics is the single question; the double click returns to the question
        // tab with that question, row 0 there, loaded into the editor.
        const QRect cell = stats->visualItemRect(stats->item(1, 2));
        QTest::mouseClick(stats->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(stats->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QCOMPARE(control<QTabWidget>(w, "tabQuestions")->currentIndex(), 0);
        QCOMPARE(control<QTableWidget>(w, "twQuestions")->currentRow(), 0);
        QCOMPARE(control<QPlainTextEdit>(w, "edTopic")->toPlainText(), QStringLiteral("单选"));
    }

    void refusedEditLeavesBankAndSaysWhy() {
        // Two letters for a single-choice question are refused and the bank keeps C; lower-case b
        // is stored upper-case, and the sheet row updates and stays selected.
        w->SelectQuestion(0);
        control<QLineEdit>(w, "edAnswer")->setText(QStringLiteral("AB"));
        QTest::mouseClick(control<QPushButton>(w, "btnSaveQuestion"), Qt::LeftButton);
        QCOMPARE(bank->text(QStringLiteral("select Answer from tb_Single1")), QStringLiteral("C"));
        QVERIFY(ShownTexts(QStringLiteral("box")).value(0).contains(QStringLiteral("一个字母")));
        control<QLineEdit>(w, "edAnswer")->setText(QStringLiteral("b"));
        QTest::mouseClick(control<QPushButton>(w, "btnSaveQuestion"), Qt::LeftButton);
        QCOMPARE(bank->text(QStringLiteral("select Answer from tb_Single1")), QStringLiteral("B"));
        QCOMPARE(control<QTableWidget>(w, "twQuestions")->item(0, 2)->text(), QStringLiteral("B"));
        QCOMPARE(control<QTableWidget>(w, "twQuestions")->currentRow(), 0);
    }

    // What only looks wrong is stored and named after the save; a picture name
    // outside the folder is refused as the other routes refuse it, in the same words.
    void doubtfulEditIsStoredAndNamed() {
        w->SelectQuestion(1); // 多选, options A–C
        // A full-width letter is stored as plain C; the save goes through and the box names the
        // doubt that a multiple-choice answer has one letter.
        control<QLineEdit>(w, "edAnswer")->setText(QStringLiteral("Ｃ"));
        QTest::mouseClick(control<QPushButton>(w, "btnSaveQuestion"), Qt::LeftButton);
        QCOMPARE(bank->text(QStringLiteral("select Answer from tb_Multi1")), QStringLiteral("C"));
        QCOMPARE(ShownTexts(QStringLiteral("box")),
                 QStringList{QStringLiteral("第 2 题已保存，以下各处可能有误：\n多选题只有一个答案字母")});
        // The log is cleared so the next box is read from index 0.
        Dialogs::ClearLog();
        // A name leading out of the picture folder refuses the whole save: PicName stays empty,
        // and the box lists the earlier doubt first, then the refusal.
        control<QLineEdit>(w, "edPicName")->setText(QStringLiteral("../x.jpg"));
        QTest::mouseClick(control<QPushButton>(w, "btnSaveQuestion"), Qt::LeftButton);
        QCOMPARE(bank->text(QStringLiteral("select PicName from tb_Multi1")), QString());
        const QString box = ShownTexts(QStringLiteral("box")).value(0);
        QVERIFY2(box.contains(QStringLiteral("多选题只有一个答案字母\n"
                                             "图片名称“../x.jpg”不在图片目录之内：应为图片目录中的文件名")),
                 qPrintable(box));
    }

    // The import shows what only looks wrong, with its line, before it asks.
    void importNamesDoubtsBeforeItAsks() {
        const QString file = QDir(bank->dir()).filePath(QStringLiteral("doubts.txt"));
        writeFile(file, "试卷：疑问\n【单项选择题】\n1. 题&nbsp;干\nA. 甲\nB. 乙\nC. 丙\nD. 丁\nE. 戊\n答案：ｂ\n");
        // Answers are taken in the order asked: the file, then the title.
        Dialogs::QueueAnswer(file);
        Dialogs::QueueAnswer(QStringLiteral("疑问"));
        QTest::mouseClick(control<QPushButton>(w, "btnImport"), Qt::LeftButton); // no answer queued to the question: No
        QVERIFY(FinishImport(w));
        const QString asked = ShownTexts(QStringLiteral("confirm")).value(0);
        QVERIFY2(asked.contains(QStringLiteral("第 3 行：四个选项的单选题填了选项E\n第 3 行：题目中留有网页标记“&nbsp;”")),
                 qPrintable(asked));
        // Declining the confirmation stores nothing under that title.
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Paper1 where Title = '疑问'")), 0);
    }

private:
    // Imports a file of count questions into the chosen subject, answering the
    // file, title and summary questions; the import then runs in the background.
    void startImport(int count) {
        const QString file = QDir(bank->dir()).filePath(QStringLiteral("big.txt"));
        writeFile(file, manyQuestions(count));
        Dialogs::QueueAnswer(file);
        // An empty title keeps the file's own, 大卷, and yes accepts the summary; the click returns
        // while the import carries on.
        Dialogs::QueueAnswer(QString());
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        control<QPushButton>(w, "btnImport")->click();
    }

private slots:
    // While the file is read and stored the window answers, its writing buttons
    // wait and the bar shows how far it is; after, the new paper is shown.
    void importRunsBesideTheWindowThenShowsThePaper() {
        // A backup is made and selected and a question chosen, so that every writing button,
        // restore included, starts enabled.
        BankBackups::Make(QStringLiteral("之前"));
        w->RefreshBackups();
        control<QListWidget>(w, "lstBackups")->setCurrentRow(0);
        w->SelectQuestion(0);
        for (const char* name : kWriting)
            QVERIFY2(control<QPushButton>(w, name)->isEnabled(), name);
        // 300 questions keep the import running long enough to see its state.
        startImport(300);
        QVERIFY(w->isImporting());
        for (const char* name : kWriting)
            QVERIFY2(!control<QPushButton>(w, name)->isEnabled(), name);
        // Export only reads, so it stays enabled while the import runs.
        QVERIFY(control<QPushButton>(w, "btnExport")->isEnabled()); // reading the bank goes on
        QVERIFY(control<QProgressBar>(w, "pbImport")->isVisibleTo(w));
        QVERIFY(control<QPushButton>(w, "btnCancelImport")->isEnabled());
        QVERIFY(FinishImport(w));
        // No message box follows a clean import; on failure the boxes shown are printed.
        QVERIFY2(ShownTexts(QStringLiteral("box")).isEmpty(), qPrintable(ShownTexts(QStringLiteral("box")).join('\n')));
        QCOMPARE(control<QTreeWidget>(w, "tvBank")->currentItem()->text(0), QStringLiteral("大卷"));
        QCOMPARE(control<QTableWidget>(w, "twQuestions")->rowCount(), 300);
        // Row 299 is the last of the 300 questions.
        QCOMPARE(control<QTableWidget>(w, "twQuestions")->item(299, 1)->text(), QStringLiteral("题 300"));
        QVERIFY(!control<QProgressBar>(w, "pbImport")->isVisibleTo(w));
        QVERIFY(!control<QPushButton>(w, "btnCancelImport")->isVisibleTo(w));
        // Backup and question are chosen again before the same buttons are checked enabled.
        control<QListWidget>(w, "lstBackups")->setCurrentRow(0);
        w->SelectQuestion(0);
        for (const char* name : kWriting)
            QVERIFY2(control<QPushButton>(w, name)->isEnabled(), name);
    }

    // Stopped by 取消 or by closing the window: nothing is asked or stored, and
    // the buttons work again.
    void stoppedImportStoresNothing_data() {
        QTest::addColumn<bool>("close");
        QTest::newRow("取消") << false;
        QTest::newRow("closing the window") << true;
    }
    // Either way the bank keeps its two papers, no question is asked and the status names the
    // cancel.
    void stoppedImportStoresNothing() {
        QFETCH(bool, close);
        startImport(300);
        QVERIFY(w->isImporting());
        if (close)
            QVERIFY(w->close());
        else
            control<QPushButton>(w, "btnCancelImport")->click();
        QVERIFY(FinishImport(w));
        QCOMPARE(ShownTexts(QStringLiteral("confirm")), QStringList());
        QCOMPARE(ShownTexts(QStringLiteral("box")), QStringList());
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Paper1")), 2);
        QCOMPARE(control<QLabel>(w, "lblStatus")->text(), QStringLiteral("已取消导入，题库保持原样"));
        QVERIFY(control<QPushButton>(w, "btnImport")->isEnabled());
        Dialogs::ClearLog();
    }

    // Typed changes are not dropped by a click elsewhere without asking.
    void unsavedEditsAreAskedFor() {
        // The score shows 1, so typing 5 makes 15; answering no keeps the row and the typed 15.
        w->SelectQuestion(0);
        QTest::keyClicks(control<QLineEdit>(w, "edScore"), QStringLiteral("5"));
        Dialogs::QueueAnswer(QStringLiteral("no"));
        control<QTableWidget>(w, "twQuestions")->setCurrentCell(1, 0);
        QCOMPARE(ShownTexts(QStringLiteral("confirm")).size(), 1);
        QCOMPARE(control<QTableWidget>(w, "twQuestions")->currentRow(), 0);
        QCOMPARE(control<QLineEdit>(w, "edScore")->text(), QStringLiteral("15"));
        Dialogs::QueueAnswer(QStringLiteral("no"));
        // Choosing another tree item is asked about the same way and, declined, leaves the current
        // paper chosen.
        control<QTreeWidget>(w, "tvBank")->setCurrentItem(control<QTreeWidget>(w, "tvBank")->topLevelItem(2));
        QCOMPARE(w->CurrentPaper(), qint64(paper));
        QCOMPARE(control<QLineEdit>(w, "edScore")->text(), QStringLiteral("15"));
        // Answering yes drops the edit and moves on: the bank still holds score 1.
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        control<QTableWidget>(w, "twQuestions")->setCurrentCell(1, 0);
        QCOMPARE(control<QPlainTextEdit>(w, "edTopic")->toPlainText(), QStringLiteral("多选"));
        QCOMPARE(bank->text(QStringLiteral("select Score from tb_Single1")), QStringLiteral("1"));
        // Moving on after showing a question asks nothing; closing with changes asks.
        control<QTableWidget>(w, "twQuestions")->setCurrentCell(2, 0);
        // A count of three shows that moving from row 1 to row 2 with nothing typed asked nothing.
        QCOMPARE(ShownTexts(QStringLiteral("confirm")).size(), 3);
        QTest::keyClicks(control<QLineEdit>(w, "edAnswer"), QStringLiteral("B"));
        Dialogs::QueueAnswer(QStringLiteral("no"));
        // With a typed answer, a declined close keeps the window open.
        QVERIFY(!w->close());
        QCOMPARE(ShownTexts(QStringLiteral("confirm")).size(), 4);
    }

    // Closing the program asks the same; told to stay, the program stays open.
    void closingTheProgramKeepsUnsavedEdits() {
        // Both windows are shown so closing the main window reaches the manager's question. No
        // keeps both open with 15 still typed, yes closes both, for two confirmations in all.
        mainWindow()->show();
        w->show();
        w->SelectQuestion(0);
        QTest::keyClicks(control<QLineEdit>(w, "edScore"), QStringLiteral("5"));
        Dialogs::QueueAnswer(QStringLiteral("no"));
        QVERIFY(!mainWindow()->close());
        QVERIFY(mainWindow()->isVisible());
        QVERIFY(w->isVisible());
        QCOMPARE(control<QLineEdit>(w, "edScore")->text(), QStringLiteral("15"));
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        QVERIFY(mainWindow()->close());
        QVERIFY(!w->isVisible());
        QCOMPARE(ShownTexts(QStringLiteral("confirm")).size(), 2);
    }

    // The confirmation counts the paper's 4 questions. Declined, nothing changes; accepted, the
    // paper and its now unused case topic are gone and the subject lists one paper.
    void deletePaperAsksWithCount() {
        Dialogs::QueueAnswer(QStringLiteral("no"));
        QTest::mouseClick(control<QPushButton>(w, "btnDeletePaper"), Qt::LeftButton);
        QVERIFY(ShownTexts(QStringLiteral("confirm")).value(0).contains(QStringLiteral("4 道题目")));
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Paper1")), 2);
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        QTest::mouseClick(control<QPushButton>(w, "btnDeletePaper"), Qt::LeftButton);
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Paper1")), 1);
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_CaseTopic1")), 0);
        QCOMPARE(control<QTreeWidget>(w, "tvBank")->topLevelItem(0)->childCount(), 1);
    }

    // The delete is preceded by a backup the manager lists; 恢复 asks, backs up
    // the bank as it is, and brings the paper back.
    void deleteIsBackedUpAndRestored() {
        // The delete's backup is named after the paper's title, markup included as typed.
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        QTest::mouseClick(control<QPushButton>(w, "btnDeletePaper"), Qt::LeftButton);
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Paper1")), 1);
        auto* list = control<QListWidget>(w, "lstBackups");
        QCOMPARE(list->count(), 1);
        QVERIFY(list->item(0)->text().contains(QStringLiteral("删除试卷“<b>2012</b>综合法律知识真题”")));
        list->setCurrentRow(0);
        Dialogs::QueueAnswer(QStringLiteral("no"));
        // Restore asks first; a declined restore changes neither the bank nor the list.
        QTest::mouseClick(control<QPushButton>(w, "btnRestore"), Qt::LeftButton);
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Paper1")), 1); // asked, declined
        QCOMPARE(list->count(), 1);
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        // An accepted restore first backs up the bank as it stands, so the list grows to two with
        // that backup on top, and the paper and both case items return.
        QTest::mouseClick(control<QPushButton>(w, "btnRestore"), Qt::LeftButton);
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Paper1")), 2);
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_CaseItem1")), 2);
        QCOMPARE(control<QTreeWidget>(w, "tvBank")->topLevelItem(0)->childCount(), 2);
        QCOMPARE(list->count(), 2); // the bank before the restore was kept too
        QVERIFY(list->item(0)->text().contains(QStringLiteral("恢复")));
    }

    // Without a backup the paper is not deleted, and the author is told why.
    void failedBackupRefusesTheDelete() {
        // A plain file stands where the backup folder's parent should be, so the folder cannot be
        // made and the backup fails.
        const QString blocker = QDir(bank->dir()).filePath(QStringLiteral("blocker"));
        writeFile(blocker, "not a folder");
        BankBackups::SetFolder(blocker + QStringLiteral("/backups"));
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        QTest::mouseClick(control<QPushButton>(w, "btnDeletePaper"), Qt::LeftButton);
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Paper1")), 2);
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_CaseItem1")), 2);
        // The last dialog shown names the failed backup and says the delete was not done.
        const QString said = Dialogs::ShownLog().last().text;
        QVERIFY2(said.contains(QStringLiteral("无法备份题库")) && said.contains(QStringLiteral("未执行")), qPrintable(said));
    }

    // Titles are substituted once: placeholders typed into a title stay as typed.
    void deletePaperMessagesKeepTheTitle_data() {
        // The titles carry QString::arg placeholders and a bare percent sign; the confirmation and
        // the status must show them exactly as stored.
        QTest::addColumn<QString>("title");
        QTest::newRow("first placeholder") << "第%1卷";
        QTest::newRow("both, reversed") << "%2%1";
        QTest::newRow("a percent sign") << "100%把握";
    }
    void deletePaperMessagesKeepTheTitle() {
        QFETCH(QString, title);
        // The title is changed straight in the table, then the tree is refreshed and the paper
        // chosen again so the window reads it.
        bank->exec(QStringLiteral("update tb_Paper1 set Title = ? where id = ?"), {title, paper});
        w->RefreshTree();
        w->SelectPaper(1, paper);
        Dialogs::ClearLog();
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        QTest::mouseClick(control<QPushButton>(w, "btnDeletePaper"), Qt::LeftButton);
        // Only the first line of the confirmation is compared exactly.
        QCOMPARE(ShownTexts(QStringLiteral("confirm")).value(0).section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("删除试卷“") + title + QStringLiteral("”和它的 4 道题目（以及不再使用的案例材料）？"));
        // The author is told the way back, not that there is none.
        QVERIFY(ShownTexts(QStringLiteral("confirm")).value(0).contains(QStringLiteral("可在下方“备份”中恢复")));
        QCOMPARE(control<QLabel>(w, "lblStatus")->text(),
                 QStringLiteral("已删除试卷“") + title + QStringLiteral("”和 4 道题目"));
    }

    void renameShowAndReal() {
        // The hidden paper's title is already used, so the rename is refused with a box.
        Dialogs::QueueAnswer(QStringLiteral("旧卷")); // in use
        QTest::mouseClick(control<QPushButton>(w, "btnRename"), Qt::LeftButton);
        QVERIFY(ShownTexts(QStringLiteral("box")).value(0).contains(QStringLiteral("已有名为")));
        // Each toggle writes 0 to its column while the choice stays on the paper, and the
        // real-paper button then offers to set it back.
        QTest::mouseClick(control<QPushButton>(w, "btnToggleShow"), Qt::LeftButton);
        QCOMPARE(bank->number(QStringLiteral("select isShow from tb_Paper1 where id = %1").arg(paper)), 0);
        QCOMPARE(w->CurrentPaper(), qint64(paper)); // the choice stays on the paper
        QTest::mouseClick(control<QPushButton>(w, "btnToggleReal"), Qt::LeftButton);
        QCOMPARE(bank->number(QStringLiteral("select isReal from tb_Paper1 where id = %1").arg(paper)), 0);
        QCOMPARE(control<QPushButton>(w, "btnToggleReal")->text(), QStringLiteral("设为真题"));
    }

    void exportThenImportIntoAnotherSubject() {
        // Export, then import that file into subject 2 under a new title.
        const QString file = QDir(bank->dir()).filePath(QStringLiteral("paper.txt"));
        Dialogs::QueueAnswer(file);
        QTest::mouseClick(control<QPushButton>(w, "btnExport"), Qt::LeftButton);
        const QString text = readFile(file);
        // The export opens with the title line, markup kept, and the category line.
        QVERIFY(text.startsWith(QStringLiteral("试卷：<b>2012</b>综合法律知识真题\n类别：真题\n")));

        // Subject 2 is chosen with 0 for the paper, and the import then stores its paper there.
        w->SelectPaper(2, 0);
        Dialogs::QueueAnswer(file);
        Dialogs::QueueAnswer(QStringLiteral("导入的试卷"));
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        QTest::mouseClick(control<QPushButton>(w, "btnImport"), Qt::LeftButton);
        QVERIFY(FinishImport(w));
        QVERIFY2(ShownTexts(QStringLiteral("box")).isEmpty(),
                 qPrintable(ShownTexts(QStringLiteral("box")).join('\n')));
        QCOMPARE(bank->text(QStringLiteral("select Title from tb_Paper2")), QStringLiteral("导入的试卷"));
        // Both case items travel with the file, and afterwards the window shows subject 2 with the
        // four imported questions.
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_CaseItem2")), 2);
        QCOMPARE(w->CurrentSubject(), 2);
        QCOMPARE(control<QTableWidget>(w, "twQuestions")->rowCount(), 4);
    }

    // A disk that fills at the last bytes: the export says it failed and an older
    // file of that name keeps what it held.
    void exportToAFullDiskKeepsTheOldFile() {
        // A first export to another name measures the file, so the limit below can be set just
        // short of it.
        const QString probe = QDir(bank->dir()).filePath(QStringLiteral("probe.txt"));
        Dialogs::QueueAnswer(probe);
        QTest::mouseClick(control<QPushButton>(w, "btnExport"), Qt::LeftButton);
        const qint64 size = QFileInfo(probe).size();
        QVERIFY(size > 100);
        const QString file = QDir(bank->dir()).filePath(QStringLiteral("paper.txt"));
        writeFile(file, "older");
        Dialogs::ClearLog();
        Dialogs::QueueAnswer(file);
        rlimit saved{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails as on a full disk
        rlimit limited = saved;
        // Ten bytes short of the measured size, so the export fails only at its last bytes.
        limited.rlim_cur = rlim_t(size - 10);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        QTest::mouseClick(control<QPushButton>(w, "btnExport"), Qt::LeftButton);
        // The limit is restored before any check, since a failed QCOMPARE returns at once and
        // would leave it in force.
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &saved), 0);
        // The earlier file keeps its content after the failed export.
        QCOMPARE(readFile(file), QStringLiteral("older"));
        const QStringList said = ShownTexts(QStringLiteral("box"));
        QCOMPARE(said.size(), 1);
        // Exactly one box, naming the write failure, and no success in the status.
        QVERIFY2(said.first().startsWith(QStringLiteral("无法写入文件")), qPrintable(said.first()));
        QVERIFY(!control<QLabel>(w, "lblStatus")->text().startsWith(QStringLiteral("已导出")));
    }

    void malformedFileNamesItsLine() {
        const QString file = QDir(bank->dir()).filePath(QStringLiteral("bad.txt"));
        writeFile(file, "试卷：x\n【单项选择题】\n1. 题\nA. 甲\n答案：B\n");
        Dialogs::QueueAnswer(file);
        QTest::mouseClick(control<QPushButton>(w, "btnImport"), Qt::LeftButton);
        QVERIFY(FinishImport(w));
        QVERIFY(ShownTexts(QStringLiteral("box")).value(0).contains(QStringLiteral("第 5 行")));
        writeFile(file, QByteArray("\xff\xfe\x00\x00", 4)); // UTF-32, which no accepted encoding reads
        Dialogs::QueueAnswer(file);
        QTest::mouseClick(control<QPushButton>(w, "btnImport"), Qt::LeftButton);
        QVERIFY(FinishImport(w));
        QVERIFY(ShownTexts(QStringLiteral("box")).value(1).contains(QStringLiteral("UTF-8")));
        // Neither refused file stored a paper.
        QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Paper1")), 2);
    }

    // What a Chinese Windows editor saves is read, and the summary says how; a
    // title in use is refused before the author is asked to confirm anything.
    void importNamesTheEncodingAndRefusesATitleInUseFirst_data() {
        // The title column is what the author types; an empty one keeps the file's title.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("encoding"); // empty: refused before the confirmation
        // "试卷：甲\n【单项选择题】\n1. 题\nA. 甲\nB. 乙\n答案：Ａ\n" in GBK
        const QByteArray gbk(
            "\xca\xd4\xbe\xed\xa3\xba\xbc\xd7\n\xa1\xbe\xb5\xa5\xcf\xee\xd1\xa1\xd4\xf1"
            "\xcc\xe2\xa1\xbf\n1. \xcc\xe2\nA. \xbc\xd7\nB. \xd2\xd2\n\xb4\xf0\xb0\xb8\xa3\xba\xa3\xc1\n");
        QTest::newRow("GBK, new title") << gbk << QStringLiteral("新卷") << QStringLiteral("GB18030");
        // A hidden paper's title still counts as in use.
        QTest::newRow("GBK, the title of a hidden paper") << gbk << QStringLiteral("旧卷") << QString();
        QTest::newRow("UTF-8, the file's title kept, in use")
            << QStringLiteral("试卷：旧卷\n【单项选择题】\n1. 题\nA. 甲\nB. 乙\n答案：A\n").toUtf8()
            << QString() << QString();
    }
    void importNamesTheEncodingAndRefusesATitleInUseFirst() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, title);
        QFETCH(QString, encoding);
        const QString file = QDir(bank->dir()).filePath(QStringLiteral("editor.txt"));
        writeFile(file, bytes);
        Dialogs::ClearLog();
        Dialogs::QueueAnswer(file);
        Dialogs::QueueAnswer(title);
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        QTest::mouseClick(control<QPushButton>(w, "btnImport"), Qt::LeftButton);
        QVERIFY(FinishImport(w));
        // Refused rows show no confirmation, only a box naming the title in use, and store
        // nothing.
        if (encoding.isEmpty()) {
            QVERIFY(ShownTexts(QStringLiteral("confirm")).isEmpty());
            QVERIFY(ShownTexts(QStringLiteral("box")).value(0).contains(QStringLiteral("已有名为“旧卷”")));
            QCOMPARE(bank->number(QStringLiteral("select count(*) from tb_Paper1")), 2);
            return;
        }
        // The summary opens with the encoding, then the title read from the file, 甲, though the
        // paper is stored under the typed title.
        QVERIFY(ShownTexts(QStringLiteral("confirm"))
                    .value(0)
                    .startsWith(QStringLiteral("文件编码：") + encoding + QStringLiteral("\n试卷：甲")));
        // The full-width answer Ａ is stored as A.
        QCOMPARE(
            bank->text(QStringLiteral("select Topic || OpA || OpB || Answer from tb_Single1 where PaperID = "
                                      "(select id from tb_Paper1 where Title = '新卷')")),
            QStringLiteral("题甲乙A"));
    }

    // The other road: the file's questions in the collection grid, stored there
    // with that window's own save commands.
    void sendToCollectGridThenSave() {
        const QString file = QDir(bank->dir()).filePath(QStringLiteral("paper.txt"));
        // Two single-choice questions and one case with two items and a picture.
        writeFile(file,
                  "试卷：网格\n【单项选择题】\n1. 单\nA. 甲\nB. 乙\n答案：B\n2. 单二\nA. 甲\nB. 乙\n答案：A\n"
                  "【案例分析题】\n【案例】\n材料\n图片：m.jpg\n1. 小一\nA. 甲\nB. 乙\n答案：A\n"
                  "2. 小二\nA. 甲\nB. 乙\n答案：AB\n");
        Dialogs::QueueAnswer(file);
        QTest::mouseClick(control<QPushButton>(w, "btnToGrid"), Qt::LeftButton);
        QVERIFY(FinishImport(w));
        TFrmCollectData* c = collectWindow();
        // Grid row 0 holds no question, so four questions make five rows; columns 2, 3, 9 and 11
        // hold material, stem, answer and picture.
        QCOMPARE(control<TStringGrid>(c, "sg")->RowCount(), 5);
        QCOMPARE(control<TStringGrid>(c, "sg")->Cell(3, 2), QStringLiteral("单二"));
        QCOMPARE(control<TStringGrid>(c, "sg")->Cell(2, 3), QStringLiteral("材料"));
        QCOMPARE(control<TStringGrid>(c, "sg")->Cell(11, 3), QStringLiteral("m.jpg"));
        QCOMPARE(control<TStringGrid>(c, "sg")->Cell(9, 4), QStringLiteral("AB"));
        // The ranges follow the rows: singles 1 to 2, cases 3 to 4.
        QCOMPARE(control<QComboBox>(c, "cbSingleEnd")->currentText(), QStringLiteral("2"));
        QCOMPARE(control<QComboBox>(c, "cbMultiBegin")->currentText(), QStringLiteral("3"));
        QCOMPARE(control<QComboBox>(c, "cbMultiEnd")->currentText(), QStringLiteral("2")); // no multiple choice: nothing to save
        QCOMPARE(control<QComboBox>(c, "cbCaseBegin")->currentText(), QStringLiteral("3"));
        QCOMPARE(control<QComboBox>(c, "cbCaseEnd")->currentText(), QStringLiteral("4"));

        // The target paper is found in the list by the id that opens its entry text.
        const int target = bank->addPaper(1, QStringLiteral("目标"));
        c->FillPaperList();
        for (int i = 0; i < control<QComboBox>(c, "cbPaper")->count(); ++i)
            if (control<QComboBox>(c, "cbPaper")->itemText(i).startsWith(QString::number(target) + QLatin1Char('.')))
                control<QComboBox>(c, "cbPaper")->setCurrentIndex(i);
        // Each save command stores its range into the chosen paper; the empty multiple-choice
        // range stores none.
        control<QPushButton>(c, "btnSingle")->click();
        control<QPushButton>(c, "btnMulti")->click();
        control<QPushButton>(c, "btnCase")->click();
        QCOMPARE(
            bank->number(QStringLiteral("select count(*) from tb_Single1 where PaperID = %1").arg(target)),
            2);
        QCOMPARE(
            bank->number(QStringLiteral("select count(*) from tb_Multi1 where PaperID = %1").arg(target)), 0);
        // Both case items share one topic, which keeps the picture name.
        QCOMPARE(
            bank->number(QStringLiteral("select count(distinct TopicID) from tb_CaseItem1 where PaperID = %1")
                             .arg(target)),
            1);
        QCOMPARE(bank->text(QStringLiteral("select PicName from tb_CaseTopic1 order by ID desc limit 1")),
                 QStringLiteral("m.jpg"));
    }

    // A bank held by another writer: the change is not made and the author is told why.
    void lockedBankSaysWhy() {
        w->SelectQuestion(0);
        control<QLineEdit>(w, "edAnswer")->setText(QStringLiteral("A"));
        {
            // A second transaction on the same file holds the bank during the click and releases
            // it when the block ends.
            BankTransaction other(bank->bankPath());
            QTest::mouseClick(control<QPushButton>(w, "btnSaveQuestion"), Qt::LeftButton);
        }
        const QString box = ShownTexts(QStringLiteral("box")).value(0);
        QVERIFY2(box.contains(QStringLiteral("题库保持原样")) && box.contains(QStringLiteral("占用")),
                 qPrintable(box));
        // The answer stays C.
        QCOMPARE(bank->text(QStringLiteral("select Answer from tb_Single1")), QStringLiteral("C"));
    }

    void replaceAndSeePicture() {
        // For a case item the new picture goes to the material's name field and is shown at once;
        // after the save it is stored by name with its bytes in tb_Pic.
        w->SelectQuestion(2); // a case item: the picture is the material's
        const QString file = QDir(bank->dir()).filePath(QStringLiteral("c.jpg"));
        writeFile(file, TestBank::jpeg(40, 20));
        Dialogs::QueueAnswer(file);
        QTest::mouseClick(control<QPushButton>(w, "btnReplacePicture"), Qt::LeftButton);
        QCOMPARE(control<QLineEdit>(w, "edCasePicName")->text(), QStringLiteral("c.jpg"));
        QVERIFY(!control<QLabel>(w, "lblPicture")->pixmap().isNull());
        QTest::mouseClick(control<QPushButton>(w, "btnSaveQuestion"), Qt::LeftButton);
        QCOMPARE(bank->text(QStringLiteral("select PicName from tb_CaseTopic1")), QStringLiteral("c.jpg"));
        QCOMPARE(bank->number(QStringLiteral("select length(Pic) > 0 from tb_Pic where PicName = 'c.jpg'")),
                 1);
    }
};

LAW_TEST_MAIN(TestBankManager)
#include "tst_bankmanager.moc"

// Papers and wrong banks printed to PDF: what pdftotext reads back from the file.
#include "support/GuiTest.h"
#include "support/Interaction.h"
#include "support/TestMain.h"

#include "main/MainFrm.h"
#include "authoring/ExportPdfFrm.h"
#include "authoring/PaperPdf.h"
#include "widgets/Dialogs.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include <csignal>
#include <sys/resource.h>

namespace {
const QStringList kOps{QStringLiteral("甲选项"), QStringLiteral("乙选项"), QStringLiteral("丙选项"),
                       QStringLiteral("丁选项")};

QByteArray jpeg() {
    QImage img(120, 60, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPG");
    return bytes;
}

// The PDF's text as pdftotext reads it, pages separated by form feeds; spaces
// left out, as it may drop or add them between Chinese characters.
QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("pdftotext failed: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput()).remove(QLatin1Char(' '));
}

// Starts the export of the chosen item and waits for its end; true when the file was written.
bool exportAndWait(TFrmExportPdf& w) {
    QSignalSpy done(&w, &TFrmExportPdf::exportFinished);
    if (!w.ExportSelected())
        return false;
    if (!done.wait(120000))
        return false;
    return done.first().first().toBool();
}

// Where each piece appears in text, -1 when missing.
QList<int> positions(const QString& text, const QStringList& pieces) {
    QList<int> out;
    for (const QString& s : pieces)
        out << int(text.indexOf(s));
    return out;
}
} // namespace

class TestExportPdf : public GuiTest {
    Q_OBJECT
private slots:
    void initTestCase() {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-v")});
        QVERIFY2(p.waitForFinished(10000), "pdftotext (poppler-utils) is needed");
    }
    void init() {
        startGui();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        paper = bank->addPaper(2, QStringLiteral("2023年<b>真题</b>"));
        const int other = bank->addPaper(2, QStringLiteral("第二卷"));
        bank->addPicture(QStringLiteral("p1.jpg"), jpeg());
        const int topic = bank->addCaseTopic(2, QStringLiteral("甲公司与乙公司签订买卖合同。"), QStringLiteral("p1.jpg"));
        bank->addQuestion(QStringLiteral("tb_Single2"), paper, QStringLiteral("合同成立的时间是"), kOps,
                          QStringLiteral("B"), QStringLiteral("1"), 0, QString(), QStringLiteral("承诺生效时合同成立"));
        bank->addQuestion(QStringLiteral("tb_Multi2"), paper, QStringLiteral("下列属于要式合同的是"), kOps,
                          QStringLiteral("AC"), QStringLiteral("2"), 0, QStringLiteral("p1.jpg"),
                          QStringLiteral("法律规定须书面形式"));
        bank->addQuestion(QStringLiteral("tb_CaseItem2"), paper, QStringLiteral("该合同是否有效"), kOps,
                          QStringLiteral("D"), QStringLiteral("2"), topic, QString(), QStringLiteral("有效"));
        const int wrongElsewhere = bank->addQuestion(QStringLiteral("tb_Single2"), other, QStringLiteral("错过的题"),
                                                     kOps, QStringLiteral("A"));
        const int wrongOrphan = bank->addQuestion(QStringLiteral("tb_Single2"), 999, QStringLiteral("孤立的题"), kOps,
                                                  QStringLiteral("A"));
        bank->exec(QStringLiteral("update tb_Single2 set isWrong = 1 where id in (%1, %2)")
                       .arg(wrongElsewhere)
                       .arg(wrongOrphan));
    }
    void cleanup() {
        stopGui();
    }

    void paperText_data() {
        QTest::addColumn<bool>("answers");
        QTest::newRow("questions only") << false;
        QTest::newRow("with answers and analyses") << true;
    }
    void paperText() {
        QFETCH(bool, answers);
        TFrmExportPdf w;
        control<QComboBox>(&w, "cbSubject")->setCurrentIndex(1);
        QCOMPARE(control<QListWidget>(&w, "lstPapers")->count(), 3);
        QCOMPARE(control<QListWidget>(&w, "lstPapers")->item(0)->text(), QStringLiteral("错题库"));
        control<QListWidget>(&w, "lstPapers")->setCurrentRow(1);
        QCOMPARE(control<QListWidget>(&w, "lstPapers")->currentItem()->text(), QStringLiteral("2023年<b>真题</b>"));
        control<QCheckBox>(&w, "cbAnswers")->setChecked(answers);
        const QString path = dir->filePath(QStringLiteral("out.pdf"));
        Dialogs::ClearLog();
        Dialogs::QueueAnswer(path);
        QVERIFY(exportAndWait(w));
        QCOMPARE(Dialogs::ShownLog().first().kind, QStringLiteral("file"));
        QCOMPARE(Dialogs::ShownLog().first().text, QStringLiteral("2023年_b_真题__b_.pdf"));

        const QString text = pdfText(path);
        // In reading order: title, kinds, questions with options, the case before its item, the page number.
        const QList<int> at = positions(
            text, {"2023年<b>真题</b>", "单项选择题", "1.合同成立的时间是", "A.甲选项", "D.丁选项", "多项选择题",
                   "2.下列属于要式合同的是", "案例分析题", "甲公司与乙公司签订买卖合同。", "3.该合同是否有效",
                   "第1页/共1页"});
        QVERIFY2(!at.contains(-1), qPrintable(text));
        QVERIFY2(std::is_sorted(at.begin(), at.end() - 1), qPrintable(text));
        QCOMPARE(text.contains(QStringLiteral("参考答案与解析")), answers);
        QCOMPARE(text.contains(QStringLiteral("承诺生效时合同成立")), answers);
        QCOMPARE(text.contains(QStringLiteral("2.答案：AC")), answers);
        QVERIFY(!text.contains(QStringLiteral("错过的题")));
        // The picture of the multiple-choice question and the one of the case text.
        QProcess images;
        images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
        QVERIFY(images.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(images.readAllStandardOutput()).count(QStringLiteral(" image ")), 2);
        if (qEnvironmentVariableIsSet("LAW_SCREENSHOT_DIR"))
            QFile::copy(path, QDir(qEnvironmentVariable("LAW_SCREENSHOT_DIR")).filePath(QStringLiteral("paper.pdf")));
    }

    void wrongBankAsPracticeLoadsIt() {
        TFrmExportPdf w;
        control<QComboBox>(&w, "cbSubject")->setCurrentIndex(1);
        control<QListWidget>(&w, "lstPapers")->setCurrentRow(0);
        const QString path = dir->filePath(QStringLiteral("wrong.pdf"));
        Dialogs::QueueAnswer(path);
        QVERIFY(exportAndWait(w));
        const QString text = pdfText(path);
        QVERIFY2(text.contains(QStringLiteral("经济与民商法律知识错题库")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("1.错过的题")));
        QVERIFY(!text.contains(QStringLiteral("孤立的题"))); // its paper is gone
        QVERIFY(!text.contains(QStringLiteral("合同成立的时间是")));
    }

    void nothingToPrintOrCancelled_data() {
        QTest::addColumn<int>("subject");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty wrong bank") << 0 << "x.pdf" << "message";
        QTest::newRow("save cancelled") << 1 << "" << "file";
    }
    void nothingToPrintOrCancelled() {
        QFETCH(int, subject);
        QFETCH(QString, file);
        QFETCH(QString, shown);
        TFrmExportPdf w;
        control<QComboBox>(&w, "cbSubject")->setCurrentIndex(subject);
        control<QListWidget>(&w, "lstPapers")->setCurrentRow(0);
        Dialogs::ClearLog();
        Dialogs::QueueAnswer(file.isEmpty() ? QString() : dir->filePath(file));
        QVERIFY(!exportAndWait(w));
        QCOMPARE(Dialogs::ShownLog().size(), 1);
        QCOMPARE(Dialogs::ShownLog().first().kind, shown);
        QVERIFY(QDir(dir->path()).entryList(QDir::Files).isEmpty());
    }

    // A PDF that cannot be written whole is reported as such, and a file of the
    // same name keeps what it held.
    void failedWriteKeepsTheOldFile_data() {
        QTest::addColumn<QString>("target"); // in the test folder unless absolute
        QTest::addColumn<qint64>("sizeLimit"); // bytes a file may grow to; 0: none
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full part way") << "out.pdf" << qint64(3000) << "磁盘空间不足";
        // Full only at the very end: the last buffered bytes are what fails.
        QTest::newRow("disk full at the last bytes") << "out.pdf" << qint64(-10) << "磁盘空间不足";
        QTest::newRow("folder missing") << "gone/out.pdf" << qint64(0) << "无法在该位置创建文件";
        QTest::newRow("a device, not a file") << "/dev/full" << qint64(0) << "不是一个普通文件";
    }
    void failedWriteKeepsTheOldFile() {
        QFETCH(QString, target);
        QFETCH(qint64, sizeLimit);
        QFETCH(QString, reason);
        const QString path = QDir::isAbsolutePath(target) ? target : dir->filePath(target);
        const bool inFolder = !QDir::isAbsolutePath(target) && !target.contains(QLatin1Char('/'));
        if (inFolder) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the PDF exported last week");
        }
        TFrmExportPdf w;
        control<QComboBox>(&w, "cbSubject")->setCurrentIndex(1);
        control<QListWidget>(&w, "lstPapers")->setCurrentRow(1);
        control<QCheckBox>(&w, "cbAnswers")->setChecked(true);
        Dialogs::ClearLog();
        Dialogs::QueueAnswer(path);
        rlimit saved{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        if (sizeLimit < 0) {
            // The whole file's size, less a few bytes: measured by writing it elsewhere first.
            const QString probe = dir->filePath(QStringLiteral("whole.pdf"));
            Dialogs::ClearLog(); // forgets the answer queued above
            Dialogs::QueueAnswer(probe);
            QVERIFY(exportAndWait(w));
            sizeLimit += QFileInfo(probe).size();
            QVERIFY(QFile::remove(probe));
            Dialogs::ClearLog();
            Dialogs::QueueAnswer(path);
        }
        if (sizeLimit > 0) {
            // Writing past the limit fails as on a full disk (the signal it would raise is ignored).
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limited = saved;
            limited.rlim_cur = rlim_t(sizeLimit);
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        }
        const bool exported = exportAndWait(w);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &saved), 0);
        QVERIFY(!exported);
        QCOMPARE(Dialogs::ShownLog().size(), 2); // the file choice, then why it failed
        const Dialogs::Shown& told = Dialogs::ShownLog().last();
        QCOMPARE(told.icon, Dialogs::Icon::Error);
        QVERIFY2(told.text.contains(reason) && told.text.contains(path), qPrintable(told.text));
        QVERIFY(!told.text.contains(QStringLiteral("已导出")));
        if (inFolder) {
            QVERIFY2(told.text.contains(QStringLiteral("原有的同名文件保持不变")), qPrintable(told.text));
            QFile old(path);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("the PDF exported last week"));
            // Nothing of the attempt is left beside it.
            QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("out.pdf")});
        }
        QVERIFY(QFileInfo(QStringLiteral("/dev/full")).isFile() == false);
    }

    // The suggested file name is the title with characters that would change the
    // path, or how the name reads, taken out.
    void suggestedFileName_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("suggested");
        QTest::newRow("path characters") << "2024/真题:A*" << "2024_真题_A_.pdf";
        QTest::newRow("a direction override") << QStringLiteral("合同\u202Efdp.exe") << "合同fdp.exe.pdf";
        QTest::newRow("isolates and marks") << QStringLiteral("\u2067卷\u2069\u200F") << "卷.pdf";
        QTest::newRow("nothing left") << QStringLiteral("\u202E ") << "试卷.pdf";
    }
    void suggestedFileName() {
        QFETCH(QString, title);
        QFETCH(QString, suggested);
        bank->exec(QStringLiteral("update tb_Paper2 set Title = ? where id = ?"), {title, paper});
        TFrmExportPdf w;
        control<QComboBox>(&w, "cbSubject")->setCurrentIndex(1);
        control<QListWidget>(&w, "lstPapers")->setCurrentRow(1);
        Dialogs::ClearLog();
        Dialogs::QueueAnswer(QString());
        QVERIFY(!exportAndWait(w));
        QCOMPARE(Dialogs::ShownLog().first().kind, QStringLiteral("file"));
        QCOMPARE(Dialogs::ShownLog().first().text, suggested);
    }

    // Long papers: every page carries the title and its number.
    void titleAndNumberOnEveryPage() {
        const int big = bank->addPaper(1, QStringLiteral("长卷"));
        for (int i = 0; i < 80; ++i)
            bank->addQuestion(QStringLiteral("tb_Single1"), big, QStringLiteral("第%1题题干").arg(i + 1), kOps,
                              QStringLiteral("A"));
        const QString path = dir->filePath(QStringLiteral("long.pdf"));
        PaperPdf::Write(path, QStringLiteral("长卷"), BankEditor::Questions(1, big), true);
        QStringList pages = pdfText(path).split(QLatin1Char('\f'));
        if (pages.last().trimmed().isEmpty())
            pages.removeLast();
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        for (int p = 0; p < pages.size(); ++p) {
            QVERIFY2(pages[p].contains(QStringLiteral("长卷")), qPrintable(pages[p]));
            QVERIFY2(pages[p].contains(QStringLiteral("第%1页/共%2页").arg(p + 1).arg(pages.size())),
                     qPrintable(pages[p]));
        }
        QVERIFY(pages.last().contains(QStringLiteral("80.答案：A")));
    }

    // A long export goes on beside the window and can be stopped: nothing is
    // written then, and an older file of that name stays.
    void longExportCanBeCancelled() {
        const int big = bank->addPaper(2, QStringLiteral("长卷"));
        const QString analysis(100000, QChar(0x6CD5));
        for (int i = 0; i < 10; ++i)
            bank->addQuestion(QStringLiteral("tb_Single2"), big, QStringLiteral("第%1题").arg(i + 1), kOps,
                              QStringLiteral("A"), QStringLiteral("1"), 0, QString(), analysis);
        const QString path = dir->filePath(QStringLiteral("long.pdf"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("older");
        }
        TFrmExportPdf w;
        control<QComboBox>(&w, "cbSubject")->setCurrentIndex(1);
        control<QListWidget>(&w, "lstPapers")->setCurrentRow(3);
        QCOMPARE(control<QListWidget>(&w, "lstPapers")->currentItem()->text(), QStringLiteral("长卷"));
        QSignalSpy done(&w, &TFrmExportPdf::exportFinished);
        Dialogs::ClearLog();
        Dialogs::QueueAnswer(path);
        QVERIFY(w.ExportSelected());
        QVERIFY(w.Exporting());
        QVERIFY(!control<QPushButton>(&w, "btnExport")->isEnabled()); // no second export meanwhile
        QVERIFY(!w.ExportSelected());
        QTest::keyClick(&w, Qt::Key_Escape); // stops the export; the window stays
        QVERIFY(!w.isHidden() || !w.isVisible());
        QVERIFY(done.wait(120000));
        QCOMPARE(done.first().first().toBool(), false);
        QVERIFY(!w.Exporting());
        QVERIFY(control<QPushButton>(&w, "btnExport")->isEnabled());
        QCOMPARE(ShownTexts(QStringLiteral("box")), QStringList{QStringLiteral("已取消导出，没有写入任何文件。")});
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("older"));
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("long.pdf")});
    }

    // The writer counts its pages as it goes and stops at a request before the next one.
    void progressAndStop() {
        const QVector<BankEditor::QuestionInfo> qs = BankEditor::Questions(2, paper);
        const PaperPdf::Content content = PaperPdf::Prepare(qs, true);
        PaperPdf::Progress progress;
        const QString path = dir->filePath(QStringLiteral("p.pdf"));
        PaperPdf::Write(path, QStringLiteral("卷"), content, &progress);
        QVERIFY(progress.total > 0);
        QCOMPARE(progress.pages.load(), progress.total.load());
        PaperPdf::Progress stopped;
        stopped.cancel = true;
        const QString other = dir->filePath(QStringLiteral("q.pdf"));
        QVERIFY_THROWS_EXCEPTION(PaperPdf::Cancelled, PaperPdf::Write(other, QStringLiteral("卷"), content, &stopped));
        QVERIFY(!QFile::exists(other));
        QCOMPARE(stopped.pages.load(), 0);
    }

    // A paragraph of hundreds of thousands of characters is printed whole.
    void longTextPrintedWhole() {
        BankEditor::QuestionInfo q;
        q.kind = QuestionKind::Single;
        q.topic = QStringLiteral("题干");
        q.options = QStringList{QStringLiteral("甲"), QStringLiteral("乙")};
        q.answer = QStringLiteral("A");
        QString analysis;
        for (int i = 0; analysis.size() < 30000; ++i)
            analysis += QStringLiteral("第%1句。").arg(i);
        q.analysis = analysis + QStringLiteral("\n末行ZZ");
        const QString path = dir->filePath(QStringLiteral("t.pdf"));
        PaperPdf::Write(path, QStringLiteral("TT"), {q}, true);
        // The text alone, without the title and page number at each page's ends.
        const QString text = pdfText(path)
                                 .remove(QRegularExpression(QStringLiteral("第\\d+页/共\\d+页")))
                                 .remove(QStringLiteral("TT"))
                                 .remove(QLatin1Char('\n'))
                                 .remove(QLatin1Char('\f'));
        QVERIFY(text.contains(QStringLiteral("解析：第0句。第1句。")));
        QVERIFY(text.contains(QStringLiteral("第2999句。第3000句。")));
        QVERIFY(text.endsWith(QStringLiteral("末行ZZ")) || text.contains(QStringLiteral("末行ZZ第")));
        int sentences = 0;
        for (int i = 0; text.contains(QStringLiteral("第%1句。").arg(i)); ++i)
            ++sentences;
        QCOMPARE(sentences, int(analysis.count(QStringLiteral("句。"))));
    }

    // On the top line for candidates; with the authoring buttons shown it gives
    // way to them (the bank manager has its own), so the paper title keeps its room.
    void buttonOnTheMainWindow() {
        auto* b = mainWindow()->findChild<QToolButton*>(QStringLiteral("btnExportPdf"));
        QVERIFY(b);
        QCOMPARE(b->text(), QStringLiteral("导出PDF"));
        QVERIFY(control<QPushButton>(mainWindow(), "btnCollectTest")->isHidden());
        QVERIFY(!b->isHidden());
        control<QPushButton>(mainWindow(), "btnCollectTest")->show();
        QVERIFY(b->isHidden());
        control<QPushButton>(mainWindow(), "btnCollectTest")->hide();
        QVERIFY(!b->isHidden());
    }

private:
    std::unique_ptr<QTemporaryDir> dir; // a fresh one for each test
    int paper = 0;
};

LAW_TEST_MAIN(TestExportPdf)
#include "tst_exportpdf.moc"

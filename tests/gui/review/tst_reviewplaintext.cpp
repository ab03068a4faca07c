// Bank text that looks like markup is shown literally by the review windows, the
// fills from the bank and the message boxes, and never makes the program open a
// file named in it. The file is a FIFO: whoever opens it for reading is seen by a
// watcher that opens the other end (which also frees the reader).
#include "support/GuiTest.h"
#include "support/Interaction.h"
#include "support/TestMain.h"

#include "support/FormsFixture.h"
#include "widgets/SGridHelper.h"
#include "text/StringHelper.h"
#include "widgets/StringGrid.h"
#include "review/StatEXamResultFrm.h"
#include "review/StatPaperFrm.h"
#include "review/WrongTestFrm.h"
#include "bank/SqliteHelper.h"
#include "bank/Questions.h"
#include "widgets/SqliteWidgets.h"
#include "authoring/BankManagerFrm.h"
#include "authoring/PaperPdf.h"
#include "main/RandomPaperDlg.h"
#include "main/MainFrm.h"
#include "main/SearchFrm.h"
#include "practice/RandomPaper.h"

#include <QChartView>
#include <QComboBox>
#include <QLegendMarker>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Polls a FIFO from a background thread and records, once and for good, whether any reader ever
// had it open; the thread runs from construction until the destructor joins it.
class FifoWatch {
public:
    explicit FifoWatch(const QString& path) : m_path(QFile::encodeName(path)) {
        // The thread starts in the constructor body, after every member, including both atomics,
        // has been initialized.
        m_thread = std::thread([this] {
            while (!m_stop) {
                // Succeeds only while someone has the FIFO open for reading.
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    m_opened = true;
                    ::close(fd);
                }
                ::usleep(1000);
            }
        });
    }
    // Setting the stop flag before the join lets the loop end within one poll.
    ~FifoWatch() {
        m_stop = true;
        m_thread.join();
    }
    // Stays true once set; a reader seen at any moment counts.
    bool opened() const { return m_opened; }

private:
    QByteArray m_path;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_thread;
};

// Each value picks one branch in markupShownLiterally and is passed as an int data column.
enum Shown {
    PaperList,
    ResultsGrid,
    FilledTree,
    FilledCombo,
    FilledGrid,
    ErrorBox,
    MessageBox,
    ChartLegend,
    SearchHits,
    ManagerTree,
    PdfText,
    RandomDialog
};

// What a rich-text item shows once its markup is read: the text a reader sees.
QString seenAsRichText(const QString& html) {
    return QTextDocumentFragment::fromHtml(html).toPlainText();
}
} // namespace

class TestReviewPlainText : public GuiTest {
    Q_OBJECT
private slots:
    void init() {
        startGui();
    }
    void cleanup() {
        stopGui();
    }

    void markupShownLiterally_data() {
        QTest::addColumn<int>("where");
        QTest::addColumn<QString>("markup"); // %1: the FIFO's path
        const QString img = QStringLiteral("<img src=\"%1\">");
        // Mixes a tag, escaped entities and an image, so both the markup and the entities must
        // come out as typed.
        const QString mixed = QStringLiteral("2015真题<b>粗</b>&lt;x&gt;<img src=\"%1\">");
        QTest::newRow("paper list title") << int(PaperList) << mixed;
        QTest::newRow("paper list, image only") << int(PaperList) << QStringLiteral("真题") + img;
        QTest::newRow("results history subject") << int(ResultsGrid) << mixed;
        QTest::newRow("tree filled from the bank") << int(FilledTree) << mixed;
        QTest::newRow("combo filled from the bank") << int(FilledCombo) << mixed;
        QTest::newRow("grid filled from the bank") << int(FilledGrid) << mixed;
        QTest::newRow("error box naming a table of the bank") << int(ErrorBox) << mixed;
        // Starts with a tag that Qt's automatic format detection takes as rich text, so the box
        // must set plain text itself.
        QTest::newRow("error box, rich text tag first") << int(ErrorBox) << QStringLiteral("<qt>") + img;
        QTest::newRow("message box, text from the bank first") << int(MessageBox) << mixed;
        QTest::newRow("message box, image only") << int(MessageBox) << img;
        QTest::newRow("accuracy chart legend") << int(ChartLegend) << mixed;
        QTest::newRow("accuracy chart legend, image only") << int(ChartLegend) << img;
        QTest::newRow("search results") << int(SearchHits) << mixed;
        QTest::newRow("bank manager tree") << int(ManagerTree) << mixed;
        QTest::newRow("PDF of a paper") << int(PdfText) << mixed;
        QTest::newRow("random paper drawn from a paper") << int(RandomDialog) << mixed;
    }
    void markupShownLiterally() {
        QFETCH(int, where);
        QFETCH(QString, markup);
        // The FIFO has an image's name, so anything that loads the image named in the markup opens
        // it for reading.
        const QString fifo = bank->dir() + QStringLiteral("/picture.jpg");
        // mkfifo returns 0 only when it created the file.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        markup = markup.arg(fifo);
        // The watch is started before any widget sees the text and lives until the end of the
        // function, past the painting.
        FifoWatch watch(fifo);

        QString shown;                // the text as the widget holds it
        QWidget* painted = nullptr;   // the widget that is painted with it
        std::unique_ptr<QWidget> own; // widgets of the test's own
        switch (Shown(where)) {
        case PaperList:
            bank->addPaper(1, markup);
            statPaperWindow()->show();
            // Row 1, the first below the header, holds the paper's title.
            shown = control<TStringGrid>(statPaperWindow(), "sg")->Cell(0, 1);
            painted = statPaperWindow();
            break;
        case ResultsGrid:
            // The markup is bound as a parameter into the subject column, which column 1 of the
            // grid shows.
            bank->exec(QStringLiteral("insert into tb_ExamResult (Km, TestType, TopicCount, AnswerRight, "
                                      "AnswerWrong, AccuracyRate, CreateDate) values (?, '单项选择题', 2, 1, 1, "
                                      "0.5, '2026-12-12 18:27:05')"),
                       {markup});
            examResultWindow()->show();
            shown = control<TStringGrid>(examResultWindow(), "sg")->Cell(1, 1);
            painted = examResultWindow();
            break;
        case FilledTree: {
            bank->addPaper(1, markup);
            auto* tree = new QTreeWidget;
            own.reset(tree);
            // The fill reports 1, the one paper added.
            QCOMPARE(FillTreeView(tree, [] { return Papers::shownTitles(Subject::Law); }, 10, 11), 1);
            shown = tree->topLevelItem(0)->text(0);
            painted = tree;
            break;
        }
        case FilledCombo: {
            bank->addPaper(1, markup);
            auto* combo = new QComboBox;
            own.reset(combo);
            const auto read = [] {
                QVector<ComboItem> items;
                for (const PaperRow& paper : Papers::list(Subject::Law))
                    items.push_back({QStringLiteral("7"), paper.title});
                return items;
            };
            QCOMPARE(FillComboBox(combo, read), 1);
            // Each item reads as the key "7", a dot and the title, so two characters are cut off.
            shown = combo->itemText(0).mid(2); // after "7."
            painted = combo;
            break;
        }
        case FilledGrid: {
            bank->addPaper(1, markup);
            auto* grid = new TStringGrid;
            own.reset(grid);
            grid->SetColCount(1);
            // Reads the title column straight from the table into cell (0, 0) of a one-column
            // grid.
            auto table = QueryTable(QStringLiteral("select Title from tb_Paper1"));
            FillGridFromTable(grid, table.get(), 0, 0);
            shown = grid->Cell(0, 0);
            painted = grid;
            break;
        }
        case ErrorBox: {
            // A wrong-bank table of the bank that is a view over a table named by the markup.
            bank->exec(QStringLiteral("drop table tb_Multi2; create view tb_Multi2 as select * from %1")
                           .arg(QLatin1Char('"') + QString(markup).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"')));
            Dialogs::ClearLog();
            wrongTestWindow()->setSubject(2);
            wrongTestWindow()->show();
            // The engine's words, which name the table, are behind the details button.
            const QStringList errors = ShownDetails(QStringLiteral("exception"));
            QCOMPARE(errors.size(), 1);
            QVERIFY2(errors.first().contains(markup), qPrintable(errors.first()));
            // The details are shown again in a new box, whose labels must each keep plain text
            // format.
            auto* box = Dialogs::NewBox(Dialogs::Icon::Error, QStringLiteral("错误"), errors.first(), false).release();
            own.reset(box);
            QCOMPARE(box->textFormat(), Qt::PlainText);
            const auto labels = box->findChildren<QLabel*>();
            for (QLabel* label : labels)
                if (label->text().contains(markup)) {
                    QCOMPARE(label->textFormat(), Qt::PlainText);
                    shown = label->text();
                }
            // Cuts the markup out of the label, so the final check passes only if it appears there
            // verbatim; no label with it leaves shown empty and the check fails.
            shown = shown.mid(int(shown.indexOf(markup)), int(markup.size()));
            painted = box;
            break;
        }
        case MessageBox: {
            auto* box = Dialogs::NewBox(Dialogs::Icon::None, QString(), markup, true).release();
            own.reset(box);
            // With true as the last argument the box must make No its default button.
            QCOMPARE(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::No));
            shown = box->text();
            painted = box;
            break;
        }
        case ChartLegend: {
            // Under 全部 the subject column of the results is what the chart's legend names.
            for (const char* at : {"2026-12-10 09:00:00", "2026-12-12 18:27:05"})
                bank->exec(QStringLiteral("insert into tb_ExamResult (Km, TestType, TopicCount, AnswerRight, "
                                          "AnswerWrong, AccuracyRate, CreateDate) values (?, '单项选择题', 2, 1, "
                                          "1, 0.5, ?)"),
                           {markup, QString::fromLatin1(at)});
            examResultWindow()->show();
            // Tab 2 holds the accuracy chart.
            control<QTabWidget>(examResultWindow(), "tabs")->setCurrentIndex(2);
            QChart* chart = control<QChartView>(examResultWindow(), "chartView")->chart();
            const QList<QLegendMarker*> markers = chart->legend()->markers();
            QCOMPARE(markers.size(), 1);
            shown = seenAsRichText(markers.first()->label());
            painted = examResultWindow();
            break;
        }
        case SearchHits: {
            const int paper = bank->addPaper(1, markup);
            bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("合同") + markup,
                              {markup, QStringLiteral("乙")}, QStringLiteral("A"));
            auto* search = new TFrmSearch;
            own.reset(search);
            control<QLineEdit>(search, "edtSearch")->setText(QStringLiteral("合同"));
            search->Search();
            auto* hits = control<QTreeWidget>(search, "lvResult");
            QCOMPARE(hits->topLevelItemCount(), 1);
            QCOMPARE(hits->topLevelItem(0)->text(1), markup);
            shown = markup;
            // Column 3 still holds the literal <img, so the question's text is kept as characters
            // and not rendered as an image.
            QVERIFY2(hits->topLevelItem(0)->text(3).contains(QStringLiteral("<img")),
                     qPrintable(hits->topLevelItem(0)->text(3)));
            painted = search;
            break;
        }
        case ManagerTree: {
            const int paper = bank->addPaper(1, markup);
            TFrmBankManager* manager = theApp().openBankManager();
            manager->SelectPaper(1, paper);
            const QTreeWidgetItem* current = control<QTreeWidget>(manager, "tvBank")->currentItem();
            QVERIFY(current);
            shown = current->text(0);
            painted = manager;
            break;
        }
        case PdfText: {
            BankEditor::QuestionInfo q;
            q.kind = QuestionKind::Single;
            q.topic = markup;
            q.options = {markup, QStringLiteral("乙")};
            q.answer = QStringLiteral("A");
            q.analysis = markup;
            QStringList pictures;
            QTextDocument doc;
            doc.setHtml(PaperPdf::Html({q}, true, &pictures));
            // No picture is collected from the markup.
            QVERIFY(pictures.isEmpty());
            const QString text = doc.toPlainText();
            // The markup appears once each in the topic, the first option and the analysis.
            QCOMPARE(text.count(markup), 3);
            shown = markup;
            // Writing lays the document out, which would load any image it names.
            PaperPdf::Write(bank->dir() + QStringLiteral("/paper.pdf"), markup, {q}, true);
            // A non-empty file shows the write went through the layout.
            QVERIFY(QFileInfo(bank->dir() + QStringLiteral("/paper.pdf")).size() > 0);
            // The main window is used only to take the common painting step below.
            painted = mainWindow();
            break;
        }
        case RandomDialog: {
            // A random paper drawn from a paper whose title and text are markup, then practised.
            const int paper = bank->addPaper(1, markup);
            bank->addQuestion(QStringLiteral("tb_Single1"), paper, markup, {markup, QStringLiteral("乙")},
                              QStringLiteral("A"));
            auto* dialog = new TFrmRandomPaper(QStringLiteral("企业法律实务"), RandomPaper::Counts{1, 0, 0});
            own.reset(dialog);
            // Draws from subject 1 with the dialog's counts and preference; exactly one question
            // is there to draw.
            const RandomPaper::Result drawn = RandomPaper::Draw(1, dialog->counts(), dialog->preference(), 7);
            QCOMPARE(drawn.paper.count(), 1);
            mainWindow()->show();
            QVERIFY(mainWindow()->BeginPracticeWith(drawn.paper, RandomPaper::kTitle));
            // The question text box must show the markup as characters.
            shown = control<QPlainTextEdit>(mainWindow(), "memQuestion")->toPlainText();
            QVERIFY2(shown.contains(markup), qPrintable(shown));
            shown = markup;
            painted = mainWindow();
            break;
        }
        }

        QCOMPARE(shown, markup);
        // A real size and an exposed window make the widget lay out and paint its text.
        painted->resize(900, 500);
        painted->show();
        QVERIFY(QTest::qWaitForWindowExposed(painted));
        // grab renders the widget now, so any image load the text caused has happened before the
        // watch is checked.
        const QImage image = painted->grab().toImage();
        QVERIFY(!image.isNull());
        // A reader of the FIFO at any point means some part of the program loaded the file named
        // in the markup.
        QVERIFY2(!watch.opened(), "the file named in the text was opened");
    }
};

LAW_TEST_MAIN(TestReviewPlainText)
#include "tst_reviewplaintext.moc"

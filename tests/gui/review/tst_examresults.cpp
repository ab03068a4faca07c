// The results history window: filters, average accuracy, clearing.
#include "support/GuiTest.h"
#include "support/Interaction.h"
#include "support/TestMain.h"

#include "support/FormsFixture.h"
#include "main/MainFrm.h"
#include "bank/AnswerLog.h"
#include "bank/BankTransaction.h"
#include "bank/Sittings.h"
#include "widgets/SkinManager.h"
#include "text/StringHelper.h"
#include "widgets/StringGrid.h"
#include "review/RadioGroup.h"
#include "review/ReviewQueries.h"
#include "review/StatEXamResultFrm.h"
#include "bank/SqliteHelper.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDateTimeAxis>
#include <QHeaderView>
#include <QLineSeries>
#include <QTabWidget>
#include <QLabel>
#include <QStyleOptionViewItem>
#include <QRadioButton>
#include <QToolButton>

namespace {
// The text each radio group shows selected when the window is created. As a filter value it adds
// no condition on its column, as the "no filter" row of queryLines_data shows.
const QString kAll = QStringLiteral("全部");
// Subject and kind texts that the tests use both as stored Km/TestType values and as filter
// values. The query compares them with "=", so they must match the stored text exactly.
const QString kKm1 = QStringLiteral("综合法律知识");
const QString kKm3 = QStringLiteral("企业管理知识");
const QString kSingle = QStringLiteral("单项选择题");
const QString kCase = QStringLiteral("案例分析题");

// Reads every column of one row of grid "sg" as shown text. Row 0 is the header row, because the
// grid has one fixed row.
QStringList gridRow(int row) {
    QStringList cells;
    for (int c = 0; c < control<TStringGrid>(examResultWindow(), "sg")->ColCount(); ++c)
        cells << control<TStringGrid>(examResultWindow(), "sg")->Cell(c, row);
    return cells;
}

// The listed rows' subject and kind, top to bottom.
QStringList listed() {
    // Starts at row 1 to skip the header. An empty history still leaves one blank data row, so
    // "nothing listed" comes back as {"/"}, not as an empty list.
    QStringList rows;
    for (int r = 1; r < control<TStringGrid>(examResultWindow(), "sg")->RowCount(); ++r)
        rows << control<TStringGrid>(examResultWindow(), "sg")->Cell(1, r) + QLatin1Char('/') + control<TStringGrid>(examResultWindow(), "sg")->Cell(2, r);
    return rows;
}

// Counts the texts ShownTexts returns for "confirm". Tests expect exactly 1 after a button that
// asks before acting.
int confirmCount() { return int(ShownTexts(QStringLiteral("confirm")).size()); }

// One sitting as a submission records it: its result rows (kind:rate) and its row in tb_Sitting.
void addSitting(TestBank& bank, const QString& subject, const QString& title, const QString& at,
                const QStringList& kindRates, const QString& score) {
    // "if not exists" lets several addSitting calls in one test share the table. The columns are
    // the ones the sitting list, the deletion and the chart tests read back.
    bank.exec(QStringLiteral("create table if not exists tb_Sitting (ID integer primary key, Km text, Selector "
                             "integer, Title text, SatAt text, Score real, FullMarks real, AnswerRight integer, "
                             "TopicCount integer, FirstResult integer, LastResult integer)"));
    // Takes the next result ID before inserting, so FirstResult..LastResult spans exactly the rows
    // added below. This relies on new rows taking consecutive IDs after the current maximum. On an
    // empty table ifnull gives 1, so two kinds give the range 1..2.
    const qint64 first = bank.number(QStringLiteral("select ifnull(max(ID), 0) + 1 from tb_ExamResult"));
    // Each entry is "kind:rate", for example kSingle + ":0.5". p[0] becomes TestType and p[1] is
    // spliced unquoted as AccuracyRate. Every row gets 4 questions, 2 right and 2 wrong.
    for (const QString& kr : kindRates) {
        const QStringList p = kr.split(QLatin1Char(':'));
        bank.exec(QStringLiteral("insert into tb_ExamResult (Km, TestType, TopicCount, AnswerRight, AnswerWrong, "
                                 "AccuracyRate, CreateDate) values ('%1', '%2', 4, 2, 2, %3, '%4')")
                      .arg(subject, p[0], p[1], at));
    }
    // The score is "got/full": "10/20" stores Score 10 and FullMarks 20, and the sitting list
    // shows it back as "10/20". AnswerRight and TopicCount are fixed at 3 and 4 for every sitting,
    // and every sitting row the tests expect shows 75.00.
    const QStringList sc = score.split(QLatin1Char('/'));
    bank.exec(QStringLiteral("insert into tb_Sitting (Km, Selector, Title, SatAt, Score, FullMarks, AnswerRight, "
                             "TopicCount, FirstResult, LastResult) values ('%1', 0, '%2', '%3', %4, %5, 3, 4, %6, "
                             "%7)")
                  .arg(subject, title, at, sc[0], sc[1])
                  .arg(first)
                  .arg(first + kindRates.size() - 1));
}

// Returns each data row of "sgSitting" as its cells joined by '|'. An empty list yields one blank
// row, which with six columns reads "|||||".
QStringList sittingRows() {
    QStringList rows;
    TStringGrid* g = control<TStringGrid>(examResultWindow(), "sgSitting");
    for (int r = 1; r < g->RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g->ColCount(); ++c)
            cells << g->Cell(c, r);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Series name: number of points.
QStringList chartSeries() {
    QStringList out;
    // Gives "name:points" for each series, for example "综合法律知识:2" for a line with two days. The
    // static cast assumes that every series on the chart is a QLineSeries.
    for (QAbstractSeries* s : control<QChartView>(examResultWindow(), "chartView")->chart()->series())
        out << s->name() + QLatin1Char(':') + QString::number(static_cast<QLineSeries*>(s)->count());
    return out;
}
} // namespace

// Each test slot runs between startGui in init and stopGui in cleanup. The tests insert their own
// rows and expect no rows left from an earlier test; emptyHistory depends on that.
class TestExamResults : public GuiTest {
    Q_OBJECT
private slots:
    void init() {
        startGui();
    }
    void cleanup() {
        stopGui();
    }

    // filter holds the lines expected between the from clause and the order by, and values holds
    // the bound parameters in order. A column left at kAll adds no line, and the second condition
    // starts with "and" instead of "where".
    void queryLines_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("filter");
        QTest::addColumn<QVariantList>("values");
        QTest::newRow("no filter") << kAll << kAll << QStringList() << QVariantList();
        QTest::newRow("subject") << kKm3 << kAll << QStringList{" where Km = ?"} << QVariantList{kKm3};
        QTest::newRow("kind") << kAll << kCase << QStringList{" where TestType = ?"} << QVariantList{kCase};
        QTest::newRow("both") << kKm1 << kSingle << QStringList{" where Km = ?", " and TestType = ?"}
                              << QVariantList{kKm1, kSingle};
        // A quote is a value like any other: bound, never spliced into the text.
        QTest::newRow("quote bound") << QStringLiteral("a'b") << kAll << QStringList{" where Km = ?"}
                                     << QVariantList{QStringLiteral("a'b")};
    }
    void queryLines() {
        QFETCH(QString, subject);
        QFETCH(QString, kind);
        QFETCH(QStringList, filter);
        QFETCH(QVariantList, values);
        // In SQLite, substr(CreateDate,0,20) yields the first 19 characters, which drops anything
        // after the seconds. AccuracyRate is stored as a fraction and listed times 100, rounded to
        // 2 places.
        QStringList lines{
            " select substr(CreateDate,0,20), Km, TestType, TopicCount, AnswerRight, AnswerWrong, ",
            " Round( AccuracyRate * 100, 2) as AccuracyRate ", " from  tb_ExamResult "};
        // Every line, the last one included, ends in "\r\n". That is why the expected text is the
        // join plus one more "\r\n".
        lines << filter << " order by ID desc ";
        QCOMPARE(ResultRows::examResultsQuery(ReviewQueries::Filter(subject, kind)), lines.join("\r\n") + "\r\n");
        QCOMPARE(ResultRows::examResultsValues(ReviewQueries::Filter(subject, kind)), values);
    }

    // Checked before the window is shown. The average label reads "0" here but "0 %" once showing
    // has built the list, as emptyHistory checks.
    void layoutAtCreation() {
        TFrmStatEXamResult* w = examResultWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("学习成绩分析"));
        QCOMPARE(control<TRadioGroup>(w, "gbKM")->title(), QStringLiteral("考试科目"));
        // Five subject items, with index 0 being kAll. The filter tests rely on index 1 being kKm1
        // and index 3 being kKm3. In gbTestType, index 1 is kSingle and index 3 is kCase.
        QCOMPARE(control<TRadioGroup>(w, "gbKM")->Count(), 5);
        QCOMPARE(control<TRadioGroup>(w, "gbKM")->Button(4)->text(), QStringLiteral("企业法律顾问实务"));
        QCOMPARE(control<TRadioGroup>(w, "gbKM")->ItemText(), kAll);
        QCOMPARE(control<TRadioGroup>(w, "gbTestType")->title(), QStringLiteral("试题类型"));
        QCOMPARE(control<TRadioGroup>(w, "gbTestType")->Count(), 4);
        QCOMPARE(control<TRadioGroup>(w, "gbTestType")->ItemText(), kAll);
        QCOMPARE(control<QLabel>(w, "lblAllAccuracyRate")->text(), QStringLiteral("0"));
        QVERIFY(control<QLabel>(w, "lblAllAccuracyRate")->font().bold());
        QCOMPARE(control<QToolButton>(w, "sbtnClear")->text(), QStringLiteral("清空记录"));
        QCOMPARE(control<TStringGrid>(w, "sg")->ColCount(), 7);
        QCOMPARE(control<TStringGrid>(w, "sg")->FixedRows(), 1);
        QCOMPARE(control<TStringGrid>(w, "sg")->selectionBehavior(), QAbstractItemView::SelectRows);
    }

    // With no rows the grid keeps the header plus one blank data row (RowCount 2) instead of
    // dropping to one row.
    void emptyHistory() {
        examResultWindow()->show();
        QCOMPARE(gridRow(0), (QStringList{"学习时间", "考试科目", "试题类型", "试题数量", "答对数量",
                                          "答错数量", "正确率%"}));
        // Designed widths of the seven columns, in column order.
        const int widths[] = {130, 130, 100, 70, 70, 70, 70};
        for (int c = 0; c < 7; ++c)
            QCOMPARE(control<TStringGrid>(examResultWindow(), "sg")->ColWidth(c), widths[c]);
        QCOMPARE(control<TStringGrid>(examResultWindow(), "sg")->RowCount(), 2);
        QCOMPARE(gridRow(1).join(QString()), QString());
        QCOMPARE(control<QLabel>(examResultWindow(), "lblAllAccuracyRate")->text(), QStringLiteral("0 %"));
    }

    // The average is the plain mean of the listed rates. In "half and whole", (50 + 100) / 2 =
    // 75.00 although the rows hold 10 and 40 questions. Listed rates drop trailing zeros ("100",
    // "0", "80") and the average keeps two decimals. In "shortest forms", (80 + 66.67 + 0) / 3 =
    // 48.89.
    void rowsAndAverage_data() {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QList<double>>("rates");
        QTest::addColumn<QStringList>("shown"); // column 6, newest first
        QTest::addColumn<QString>("average");
        // Each row weighs the same, whatever its number of questions.
        QTest::newRow("half and whole")
            << QList<int>{10, 40} << QList<double>{0.5, 1} << QStringList{"100", "50"} << "75.00 %";
        QTest::newRow("one third") << QList<int>{3} << QList<double>{1.0 / 3} << QStringList{"33.33"}
                                   << "33.33 %";
        QTest::newRow("shortest forms") << QList<int>{5, 3, 1} << QList<double>{0.8, 2.0 / 3, 0}
                                        << QStringList{"0", "66.67", "80"} << "48.89 %";
    }
    void rowsAndAverage() {
        QFETCH(QList<int>, counts);
        QFETCH(QList<double>, rates);
        QFETCH(QStringList, shown);
        QFETCH(QString, average);
        // Rates are written with 17 significant digits so that 1/3 and 2/3 reach the bank whole
        // before the query rounds them. The day is i + 1 after a fixed '0', so the last row
        // inserted has both the latest date and the highest ID. A data row must stay under ten
        // entries for the dates to stay valid.
        for (int i = 0; i < rates.size(); ++i)
            bank->exec(QStringLiteral(
                           "insert into tb_ExamResult (Km, TestType, TopicCount, AnswerRight, AnswerWrong, "
                           "AccuracyRate, CreateDate) values ('综合法律知识', '单项选择题', %1, 0, 0, %2, "
                           "'2024-03-0%3 08:09:10')")
                           .arg(counts[i])
                           .arg(QString::number(rates[i], 'g', 17))
                           .arg(i + 1));
        examResultWindow()->show();
        QStringList column;
        for (int r = 1; r < control<TStringGrid>(examResultWindow(), "sg")->RowCount(); ++r)
            column << control<TStringGrid>(examResultWindow(), "sg")->Cell(6, r);
        QCOMPARE(column, shown);
        QCOMPARE(control<QLabel>(examResultWindow(), "lblAllAccuracyRate")->text(), average);
        // Newest first, the date cut to its 19 characters.
        QCOMPARE(control<TStringGrid>(examResultWindow(), "sg")->Cell(0, 1), QStringLiteral("2024-03-0%1 08:09:10").arg(rates.size()));
        // Column 3 is TopicCount; the newest row is the last one inserted, so it holds
        // counts.last().
        QCOMPARE(control<TStringGrid>(examResultWindow(), "sg")->Cell(3, 1), QString::number(counts.last()));
    }

    // AverageAccuracyText works on the rows' accuracy texts. A trailing '%' is ignored, so "50%"
    // and "25" average to 37.50. Text that is not a number throws std::runtime_error instead of
    // counting as zero.
    void averageStripsPercentSign() {
        const auto rated = [](const QString& rate) {
            ExamResultRow row;
            row.accuracy = rate;
            return row;
        };
        QCOMPARE(ReviewQueries::AverageAccuracyText({rated("50%"), rated("25")}), QStringLiteral("37.50"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ReviewQueries::AverageAccuracyText({rated("abc")}));
    }

    // subject and kind are button indexes into gbKM and gbTestType. The rows come newest first, so
    // they appear in reverse insertion order. Index 2 of each group matches none of the inserted
    // rows, which leaves the single blank row "/".
    void filters_data() {
        QTest::addColumn<int>("subject");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("all") << 0 << 0
                             << QStringList{"企业管理知识/案例分析题", "企业管理知识/单项选择题",
                                            "综合法律知识/案例分析题", "综合法律知识/单项选择题"};
        QTest::newRow("one subject, all kinds")
            << 3 << 0 << QStringList{"企业管理知识/案例分析题", "企业管理知识/单项选择题"};
        QTest::newRow("all subjects, case kind")
            << 0 << 3 << QStringList{"企业管理知识/案例分析题", "综合法律知识/案例分析题"};
        QTest::newRow("subject and kind") << 1 << 1 << QStringList{"综合法律知识/单项选择题"};
        QTest::newRow("nothing matches") << 2 << 2 << QStringList{"/"};
    }
    void filters() {
        QFETCH(int, subject);
        QFETCH(int, kind);
        QFETCH(QStringList, rows);
        // All four rows have rate 0.5, so any non-empty listing averages "50.00 %" and an empty
        // one shows "0 %".
        for (const char* row : {"'综合法律知识', '单项选择题'", "'综合法律知识', '案例分析题'",
                                "'企业管理知识', '单项选择题'", "'企业管理知识', '案例分析题'"})
            bank->exec(QStringLiteral("insert into tb_ExamResult (Km, TestType, TopicCount, AnswerRight, "
                                      "AnswerWrong, AccuracyRate, CreateDate) values (") +
                       QString::fromUtf8(row) + QStringLiteral(", 4, 2, 2, 0.5, '2024-01-01 00:00:00')"));
        examResultWindow()->show();
        // A click on either group rebuilds the list at once.
        control<TRadioGroup>(examResultWindow(), "gbKM")->Button(subject)->click();
        control<TRadioGroup>(examResultWindow(), "gbTestType")->Button(kind)->click();
        QCOMPARE(listed(), rows);
        QCOMPARE(control<QLabel>(examResultWindow(), "lblAllAccuracyRate")->text(),
                 rows == QStringList{"/"} ? QStringLiteral("0 %") : QStringLiteral("50.00 %"));
    }

    // The list is rebuilt only when the window is shown or a filter is clicked. A row inserted
    // while the window is open stays unlisted until then.
    void rebuiltOnShowingAndClicksOnly() {
        examResultWindow()->show();
        QCOMPARE(listed(), QStringList{"/"});
        const QString insert =
            QStringLiteral("insert into tb_ExamResult (Km, TestType, TopicCount, AnswerRight, "
                           "AnswerWrong, AccuracyRate, CreateDate) values ('企业管理知识', "
                           "'单项选择题', 1, 1, 0, 1, '2024-01-01 00:00:00')");
        bank->exec(insert);
        QCOMPARE(listed(), QStringList{"/"}); // open window: not yet
        // Button 0 is already selected, yet clicking it again still rebuilds the list and picks up
        // the new row.
        control<TRadioGroup>(examResultWindow(), "gbKM")->Button(0)->click();
        QCOMPARE(listed(), QStringList{"企业管理知识/单项选择题"});
        bank->exec(insert);
        examResultWindow()->hide();
        examResultWindow()->show();
        QCOMPARE(listed().size(), 2);
        // The filters keep their selection between openings.
        control<TRadioGroup>(examResultWindow(), "gbKM")->Button(1)->click();
        examResultWindow()->hide();
        examResultWindow()->show();
        QCOMPARE(control<TRadioGroup>(examResultWindow(), "gbKM")->ItemIndex(), 1);
        QCOMPARE(listed(), QStringList{"/"});
    }

    void clearing_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("yes") << "yes" << true;
        QTest::newRow("no") << "no" << false;
    }
    // The queued answer replies to the next confirmation. "yes" deletes every result row and then
    // shows a message, so two dialogs are logged. "no" keeps the row and shows nothing more.
    void clearing() {
        QFETCH(QString, answer);
        QFETCH(bool, cleared);
        bank->exec(
            QStringLiteral("insert into tb_ExamResult (Km, TestType, TopicCount, AnswerRight, AnswerWrong, "
                           "AccuracyRate, CreateDate) values ('企业管理知识', '单项选择题', 2, 1, 1, 0.5, "
                           "'2024-01-01 00:00:00')"));
        examResultWindow()->show();
        // Empties the log so that ShownLog holds only the dialogs raised by this click.
        Dialogs::ClearLog();
        Dialogs::QueueAnswer(answer);
        control<QToolButton>(examResultWindow(), "sbtnClear")->click();

        QCOMPARE(confirmCount(), 1);
        QCOMPARE(Dialogs::ShownLog().first().text, QStringLiteral("清空后数据无法恢复，真的要清空吗？"));
        QCOMPARE(bank->number("select count(*) from tb_ExamResult"), cleared ? 0 : 1);
        QCOMPARE(Dialogs::ShownLog().size(), cleared ? 2 : 1);
        if (cleared) {
            QCOMPARE(Dialogs::ShownLog().last().kind, QStringLiteral("message"));
            QCOMPARE(Dialogs::ShownLog().last().text, QStringLiteral("清除记录成功！"));
            QCOMPARE(listed(), QStringList{"/"});
            QCOMPARE(control<QLabel>(examResultWindow(), "lblAllAccuracyRate")->text(), QStringLiteral("0 %"));
        } else {
            QCOMPARE(listed(), QStringList{"企业管理知识/单项选择题"});
        }
    }

    // Clearing also empties tb_Sitting. The sitting grid goes back to its blank row and the chart
    // has no series left.
    void clearingForgetsTheSittingsToo() {
        addSitting(*bank, kKm1, QStringLiteral("甲卷"), QStringLiteral("2024-05-01 09:00:00"),
                   {kSingle + QStringLiteral(":0.5")}, QStringLiteral("10/20"));
        examResultWindow()->show();
        QCOMPARE(sittingRows().size(), 1);
        Dialogs::QueueAnswer(QStringLiteral("yes"));
        control<QToolButton>(examResultWindow(), "sbtnClear")->click();
        QCOMPARE(bank->number("select count(*) from tb_Sitting"), 0);
        QCOMPARE(sittingRows(), QStringList{"|||||"});
        QVERIFY(chartSeries().isEmpty());
    }

    // The time column shows the whole "yyyy-MM-dd hh:mm:ss" in every skin, also with
    // a wider font than the one the described width was chosen for.
    void timeColumnShowsTheWholeTime_data() {
        // One row per skin at the grid's own font, plus one skin at 14 points, wider than the font
        // the 130 width was designed for.
        QTest::addColumn<QString>("skin");
        QTest::addColumn<int>("pointSize"); // 0: the default font
        for (const QString& name : TSkinManager::SkinNames())
            QTest::newRow(qPrintable(name)) << name << 0;
        QTest::newRow("AndroidOS, large font") << QStringLiteral("AndroidOS (internal)") << 14;
    }
    void timeColumnShowsTheWholeTime() {
        QFETCH(QString, skin);
        QFETCH(int, pointSize);
        // The skin is set on the main window's skin manager before the results grid is used, so
        // the grid is styled before it is measured.
        control<TSkinManager>(mainWindow(), "sSkinManager1")->SetSkinName(skin);
        TStringGrid* sg = control<TStringGrid>(examResultWindow(), "sg");
        if (pointSize > 0) {
            QFont f = sg->font();
            f.setPointSize(pointSize);
            sg->setFont(f);
        }
        // The stored time carries milliseconds; the substr in the query cuts it to "2026-12-12
        // 18:27:05".
        bank->exec("insert into tb_ExamResult (Km, TestType, TopicCount, AnswerRight, AnswerWrong, "
                   "AccuracyRate, CreateDate) values ('综合法律知识', '单项选择题', 2, 1, 1, 0.5, "
                   "'2026-12-12 18:27:05.123')");
        examResultWindow()->show();
        QCOMPARE(sg->Cell(0, 1), QStringLiteral("2026-12-12 18:27:05"));
        // Model row 0 is the first data row, which the grid calls row 1, because the header lives
        // in the view's header and not in the model.
        const QModelIndex cell = sg->model()->index(0, 0); // the header row is the view's header
        QCOMPARE(cell.data().toString(), sg->Cell(0, 1));
        // The style option is built from the grid's own font and widget, so the delegate's size
        // hint is the width the cell text really needs in this skin and font.
        QStyleOptionViewItem option;
        option.initFrom(sg);
        option.font = sg->font();
        option.fontMetrics = QFontMetrics(sg->font());
        option.widget = sg;
        const int needed = sg->itemDelegate()->sizeHint(option, cell).width();
        // The column must be wide enough for the text and never narrower than the designed 130.
        QVERIFY2(sg->ColWidth(0) >= needed, qPrintable(QStringLiteral("%1 < %2").arg(sg->ColWidth(0)).arg(needed)));
        QVERIFY(sg->ColWidth(0) >= 130);
    }

    // A filter click refreshes the rows but keeps the widths the user dragged.
    void filterClickKeepsDraggedWidths() {
        bank->exec("insert into tb_ExamResult (Km, TestType, TopicCount, AnswerRight, AnswerWrong, "
                   "AccuracyRate, CreateDate) values ('综合法律知识', '单项选择题', 2, 1, 1, 0.5, "
                   "'2026-12-12 18:27:05')");
        examResultWindow()->show();
        TStringGrid* sg = control<TStringGrid>(examResultWindow(), "sg");
        // The width the window fitted to the time text, read back after showing.
        const int fitted = sg->ColWidth(0);
        sg->horizontalHeader()->resizeSection(0, fitted + 90);
        sg->horizontalHeader()->resizeSection(2, 222);
        sg->horizontalHeader()->resizeSection(6, 40);
        // Real mouse clicks on subject 1 and then subject 0 end on kAll, so the row is listed
        // again after two refreshes.
        for (int i : {1, 0}) {
            QRadioButton* b = control<TRadioGroup>(examResultWindow(), "gbKM")->Button(i);
            QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
        }
        QCOMPARE(control<TRadioGroup>(examResultWindow(), "gbKM")->ItemIndex(), 0);
        QCOMPARE(listed(), QStringList{"综合法律知识/单项选择题"});
        QCOMPARE(sg->ColWidth(0), fitted + 90);
        QCOMPARE(sg->ColWidth(2), 222);
        QCOMPARE(sg->ColWidth(6), 40);
        // Narrowed below its text, the time column is fitted again at the next refresh.
        sg->horizontalHeader()->resizeSection(0, 30);
        control<TRadioGroup>(examResultWindow(), "gbTestType")->Button(1)->click();
        QCOMPARE(sg->ColWidth(0), fitted);
    }

    // Sittings are listed newest first. Titles appear as raw text, tags included, and the last
    // column (time) stays empty because nothing was logged. Subject index 4 has no sittings.
    void sittingsListedAndFiltered_data() {
        QTest::addColumn<int>("subject");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("all subjects")
            << 0
            << QStringList{"2024-05-02 09:00:00|企业管理知识|2023年真题|61.5/100|75.00|",
                           "2024-05-01 09:00:00|综合法律知识|模拟卷 <b>一</b>|10/20|75.00|"};
        QTest::newRow("one subject") << 1
                                     << QStringList{"2024-05-01 09:00:00|综合法律知识|模拟卷 <b>一</b>|10/20|75.00|"};
        QTest::newRow("none of that subject") << 4 << QStringList{"|||||"};
    }
    void sittingsListedAndFiltered() {
        QFETCH(int, subject);
        QFETCH(QStringList, rows);
        addSitting(*bank, kKm1, QStringLiteral("模拟卷 <b>一</b>"), QStringLiteral("2024-05-01 09:00:00"),
                   {kSingle + QStringLiteral(":0.5"), kCase + QStringLiteral(":1")}, QStringLiteral("10/20"));
        addSitting(*bank, kKm3, QStringLiteral("2023年真题"), QStringLiteral("2024-05-02 09:00:00"),
                   {kSingle + QStringLiteral(":0.25")}, QStringLiteral("61.5/100"));
        examResultWindow()->show();
        control<TRadioGroup>(examResultWindow(), "gbKM")->Button(subject)->click();
        QCOMPARE(sittingRows(), rows);
        // Deleting is enabled only while at least one sitting is listed.
        QCOMPARE(control<QToolButton>(examResultWindow(), "sbtnDeleteSitting")->isEnabled(), rows.first() != QLatin1String("|||||"));
        QCOMPARE(control<QTabWidget>(examResultWindow(), "tabs")->count(), 3);
    }

    // The by-sitting list adds up each sitting's logged time, and a selected
    // sitting names its slowest questions (one of them since deleted); a sitting
    // from before answers were logged shows no time.
    void sittingTimeFromTheLog() {
        addSitting(*bank, kKm1, QStringLiteral("甲卷"), QStringLiteral("2024-05-01 09:00:00"),
                   {kSingle + QStringLiteral(":0.5")}, QStringLiteral("10/20"));
        addSitting(*bank, kKm1, QStringLiteral("乙卷"), QStringLiteral("2024-05-02 09:00:00"),
                   {kSingle + QStringLiteral(":0.5")}, QStringLiteral("10/20"));
        // The older sitting's ID. Every log entry below is tied to it, so only 甲卷 gets a time.
        const qint64 older = bank->number("select min(ID) from tb_Sitting");
        const int paper = bank->addPaper(1, QStringLiteral("甲卷"));
        const QStringList ops{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")};
        const int quick = bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("快题"), ops, "A");
        const int slow = bank->addQuestion(QStringLiteral("tb_Single1"), paper,
                                           QStringLiteral("<b>慢题</b>的题干很长很长很长很长很长很长很长很长很长很长"), ops, "A");
        const int gone = bank->addQuestion(QStringLiteral("tb_Single1"), paper, QStringLiteral("删掉的题"), ops, "A");
        {
            // The entries are appended inside the transaction and committed before the window is
            // shown. The callback gives no schedule for any entry.
            BankTransaction t;
            // Each entry carries the question's table and id, its seconds and the older sitting's
            // ID.
            const auto entry = [&](int id, int seconds) {
                return AnswerLog::Entry{"tb_Single1", QString::number(id), 1, 0, "A", true, seconds, older,
                                        "2024-05-01 09:00:00"};
            };
            // 5 + 200 + 100 = 305 seconds, which the list shows as 5分5秒. 305 / 3 is about 101.7
            // seconds, shown rounded as 1分42秒.
            AnswerLog::Append(t, {entry(quick, 5), entry(slow, 200), entry(gone, 100)},
                              [](const std::optional<AnswerLog::Schedule>&, const AnswerLog::Entry&) {
                                  return std::optional<AnswerLog::Schedule>();
                              });
            t.Commit();
        }
        // Deleted after logging, so one entry points to a question the bank no longer holds. It is
        // still counted, but named by a placeholder.
        bank->exec(QStringLiteral("delete from tb_Single1 where id = %1").arg(gone));
        examResultWindow()->show();
        // Tab 1 is the sitting list and tab 2 is the chart.
        control<QTabWidget>(examResultWindow(), "tabs")->setCurrentIndex(1);
        QCOMPARE(sittingRows(), (QStringList{"2024-05-02 09:00:00|综合法律知识|乙卷|10/20|75.00|",
                                             "2024-05-01 09:00:00|综合法律知识|甲卷|10/20|75.00|5分5秒"}));
        QLabel* time = control<QLabel>(examResultWindow(), "lblSittingTime");
        // Row 2 is the older sitting, 甲卷, because row 1 holds the newer 乙卷. The slowest questions
        // come in falling time: 200 s, 100 s, then 5 s. The long stem is cut and ends in "…".
        control<TStringGrid>(examResultWindow(), "sgSitting")->SetRow(2);
        QCOMPARE(time->text(), QStringLiteral("作答用时 5分5秒（3 题，平均每题 1分42秒）。最慢的题：3分20秒 "
                                              "<b>慢题</b>的题干很长很长很长很长很长很长…；1分40秒 "
                                              "（试题已不在题库中）；5秒 快题。"));
        // Plain text, so the stem's tags appear as written instead of being rendered.
        QCOMPARE(time->textFormat(), Qt::PlainText);
        // 乙卷 has no log entries, so a sentence replaces the time.
        control<TStringGrid>(examResultWindow(), "sgSitting")->SetRow(1);
        QCOMPARE(time->text(), QStringLiteral("这次没有记下每题的用时。"));
    }

    void deletingASitting_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("yes") << "yes" << true;
        QTest::newRow("no") << "no" << false;
    }
    // 甲卷 owns two result rows and 乙卷 owns one, three in all. Deleting 甲卷 removes its
    // FirstResult..LastResult range and leaves one row. "no" keeps all three.
    void deletingASitting() {
        QFETCH(QString, answer);
        QFETCH(bool, deleted);
        addSitting(*bank, kKm1, QStringLiteral("甲卷"), QStringLiteral("2024-05-01 09:00:00"),
                   {kSingle + QStringLiteral(":0.5"), kCase + QStringLiteral(":1")}, QStringLiteral("10/20"));
        addSitting(*bank, kKm1, QStringLiteral("乙卷"), QStringLiteral("2024-05-02 09:00:00"),
                   {kSingle + QStringLiteral(":0.25")}, QStringLiteral("5/20"));
        examResultWindow()->show();
        control<QTabWidget>(examResultWindow(), "tabs")->setCurrentIndex(1);
        control<TStringGrid>(examResultWindow(), "sgSitting")->SetRow(2); // the older one, 甲卷
        Dialogs::ClearLog();
        Dialogs::QueueAnswer(answer);
        control<QToolButton>(examResultWindow(), "sbtnDeleteSitting")->click();
        QCOMPARE(confirmCount(), 1);
        // The confirmation names the sitting by its time and title.
        QVERIFY(Dialogs::ShownLog().first().text.contains(QStringLiteral("2024-05-01 09:00:00 甲卷")));
        QCOMPARE(bank->number("select count(*) from tb_ExamResult"), deleted ? 1 : 3);
        QCOMPARE(sittingRows().size(), deleted ? 1 : 2);
        QVERIFY(sittingRows().first().contains(QStringLiteral("乙卷")));
        // The other views follow at once.
        QCOMPARE(listed().size(), deleted ? 1 : 3);
        // Under 全部 one line per subject, one point per day.
        QCOMPARE(chartSeries(), deleted ? QStringList{"综合法律知识:1"} : QStringList{"综合法律知识:2"});
    }

    // The rows are kKm1 on 05-01 (single and case) and on 05-03 (single), plus a kKm3 single row
    // on 05-02 that has no sitting. Under kAll, kKm1 has two days and kKm3 one. For kKm1 alone,
    // single has two days and case one. Subject index 2 has no rows, so no series.
    void chartFollowsTheFilters_data() {
        QTest::addColumn<int>("subject");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("series");
        // Under 全部 a line per subject; for one subject a line per kind; a point per day.
        QTest::newRow("all") << 0 << 0 << QStringList{"综合法律知识:2", "企业管理知识:1"};
        QTest::newRow("subject") << 3 << 0 << QStringList{"单项选择题:1"};
        QTest::newRow("one subject's kinds") << 1 << 0 << QStringList{"单项选择题:2", "案例分析题:1"};
        QTest::newRow("kind") << 0 << 3 << QStringList{"综合法律知识:1"};
        QTest::newRow("nothing") << 2 << 0 << QStringList();
    }
    void chartFollowsTheFilters() {
        QFETCH(int, subject);
        QFETCH(int, kind);
        QFETCH(QStringList, series);
        addSitting(*bank, kKm1, QStringLiteral("甲卷"), QStringLiteral("2024-05-01 09:00:00"),
                   {kSingle + QStringLiteral(":0.5"), kCase + QStringLiteral(":1")}, QStringLiteral("10/20"));
        addSitting(*bank, kKm1, QStringLiteral("乙卷"), QStringLiteral("2024-05-03 09:00:00"),
                   {kSingle + QStringLiteral(":0.75")}, QStringLiteral("15/20"));
        // A row of an older bank, with no sitting: still on the chart.
        bank->exec("insert into tb_ExamResult (Km, TestType, TopicCount, AnswerRight, AnswerWrong, "
                   "AccuracyRate, CreateDate) values ('企业管理知识', '单项选择题', 2, 1, 1, 0.5, "
                   "'2024-05-02 10:00:00')");
        examResultWindow()->show();
        control<QTabWidget>(examResultWindow(), "tabs")->setCurrentIndex(2);
        control<TRadioGroup>(examResultWindow(), "gbKM")->Button(subject)->click();
        control<TRadioGroup>(examResultWindow(), "gbTestType")->Button(kind)->click();
        QCOMPARE(chartSeries(), series);
        // The empty-chart label is visible exactly when there is no series.
        QCOMPARE(control<QLabel>(examResultWindow(), "lblChartEmpty")->isVisible(), series.isEmpty());
    }

    // An empty value means only one sitting. The others put a second sitting 12 hours, a day, a
    // week or a month after the first.
    void chartTicksTellTheirTimesApart_data() {
        QTest::addColumn<QString>("last");
        QTest::newRow("one sitting") << QString();
        QTest::newRow("same day") << "2024-05-01 21:00:00";
        QTest::newRow("next day") << "2024-05-02 09:00:00";
        QTest::newRow("a week") << "2024-05-08 09:00:00";
        QTest::newRow("a month") << "2024-06-01 09:00:00";
    }
    void chartTicksTellTheirTimesApart() {
        QFETCH(QString, last);
        addSitting(*bank, kKm1, QStringLiteral("甲卷"), QStringLiteral("2024-05-01 09:00:00"),
                   {kSingle + QStringLiteral(":0.5")}, QStringLiteral("10/20"));
        if (!last.isEmpty())
            addSitting(*bank, kKm1, QStringLiteral("乙卷"), last, {kSingle + QStringLiteral(":0.75")},
                       QStringLiteral("15/20"));
        examResultWindow()->show();
        control<QTabWidget>(examResultWindow(), "tabs")->setCurrentIndex(2);
        const auto axes = control<QChartView>(examResultWindow(), "chartView")->chart()->axes(Qt::Horizontal);
        QCOMPARE(axes.size(), 1);
        auto* x = qobject_cast<QDateTimeAxis*>(axes.first());
        QVERIFY(x);
        // The ticks' texts as the axis writes them: no two alike, every point between the ends.
        const qint64 from = x->min().toMSecsSinceEpoch();
        const qint64 to = x->max().toMSecsSinceEpoch();
        QVERIFY(x->tickCount() >= 2);
        QStringList ticks;
        for (int i = 0; i < x->tickCount(); ++i)
            ticks << QDateTime::fromMSecsSinceEpoch(from + (to - from) * i / (x->tickCount() - 1)).toString(x->format());
        QCOMPARE(QSet<QString>(ticks.cbegin(), ticks.cend()).size(), ticks.size());
        // The strict comparisons mean no point may lie on either end of the axis.
        for (QAbstractSeries* s : control<QChartView>(examResultWindow(), "chartView")->chart()->series())
            for (const QPointF& p : static_cast<QLineSeries*>(s)->points())
                QVERIFY(p.x() > from && p.x() < to);
    }

    // 总正确率 weighs each listed row the same; 按题数 each question.
    void rateByQuestionsBesideTheAverage() {
        // The first row is 2 questions, 2 right, rate 1. The second is 98 questions, 49 right,
        // rate 0.5. By row the average is (100 + 50) / 2 = 75.00. By question it is (2 + 49) / (2
        // + 98) = 51.00.
        for (const char* values : {"2, 2, 0, 1, '2024-03-01 08:00:00'", "98, 49, 49, 0.5, '2024-03-02 08:00:00'"})
            bank->exec(QStringLiteral("insert into tb_ExamResult (Km, TestType, TopicCount, AnswerRight, AnswerWrong, "
                                      "AccuracyRate, CreateDate) values ('综合法律知识', '单项选择题', ") +
                       QString::fromLatin1(values) + QLatin1Char(')'));
        examResultWindow()->show();
        QCOMPARE(control<QLabel>(examResultWindow(), "lblAllAccuracyRate")->text(), QStringLiteral("75.00 %"));
        QCOMPARE(control<QLabel>(examResultWindow(), "lblQuestionAccuracyRate")->text(), QStringLiteral("51.00 %"));
        // It follows the filters like the list.
        control<TRadioGroup>(examResultWindow(), "gbKM")->Button(2)->click();
        QCOMPARE(control<QLabel>(examResultWindow(), "lblQuestionAccuracyRate")->text(), QStringLiteral("0 %"));
    }

    // The check box adds a dashed 7-day average to every line, by questions over the window.
    void movingAverageOnRequest() {
        addSitting(*bank, kKm1, QStringLiteral("甲卷"), QStringLiteral("2024-05-01 09:00:00"),
                   {kSingle + QStringLiteral(":0.5")}, QStringLiteral("10/20"));
        addSitting(*bank, kKm1, QStringLiteral("乙卷"), QStringLiteral("2024-05-03 09:00:00"),
                   {kSingle + QStringLiteral(":0.5")}, QStringLiteral("10/20"));
        // Only TopicCount and AnswerRight change, and AccuracyRate stays 0.5. The day points of
        // 100 and 0 show that the chart computes them from these counts. IDs 1 and 2 are the rows
        // the two addSitting calls created in an empty table.
        bank->exec("update tb_ExamResult set TopicCount = 4, AnswerRight = 4 where ID = 1");
        bank->exec("update tb_ExamResult set TopicCount = 12, AnswerRight = 0 where ID = 2");
        examResultWindow()->show();
        control<QTabWidget>(examResultWindow(), "tabs")->setCurrentIndex(2);
        QCOMPARE(chartSeries(), QStringList{"综合法律知识:2"});
        control<QCheckBox>(examResultWindow(), "ckbMovingAverage")->setChecked(true);
        // Each average is a second series named after its line with " 7日平均" added, and it has as
        // many points as its line.
        QCOMPARE(chartSeries(), (QStringList{"综合法律知识:2", "综合法律知识 7日平均:2"}));
        const QList<QAbstractSeries*> series = control<QChartView>(examResultWindow(), "chartView")->chart()->series();
        auto* day = static_cast<QLineSeries*>(series[0]);
        auto* mean = static_cast<QLineSeries*>(series[1]);
        QCOMPARE(day->at(0).y(), 100.0);
        QCOMPARE(day->at(1).y(), 0.0);
        QCOMPARE(mean->at(0).y(), 100.0);
        // 05-01 and 05-03 fall within one 7-day window, so the second point is (4 + 0) / (4 + 12)
        // = 25%.
        QCOMPARE(mean->at(1).y(), 25.0); // 4 of 16, not the mean of 100 and 0
        QCOMPARE(mean->pen().style(), Qt::DashLine);
        QCOMPARE(mean->pen().color(), day->pen().color());
        // Unchecking removes the average series again.
        control<QCheckBox>(examResultWindow(), "ckbMovingAverage")->setChecked(false);
        QCOMPARE(chartSeries(), QStringList{"综合法律知识:2"});
    }

    // Every line keeps its colour when the averages are drawn beside the lines.
    void linesKeepTheirColoursWithAverages() {
        addSitting(*bank, kKm1, QStringLiteral("甲卷"), QStringLiteral("2024-05-01 09:00:00"),
                   {kSingle + QStringLiteral(":0.5")}, QStringLiteral("10/20"));
        addSitting(*bank, QStringLiteral("经济与民商法律知识"), QStringLiteral("乙卷"),
                   QStringLiteral("2024-05-02 09:00:00"), {kSingle + QStringLiteral(":0.5")}, QStringLiteral("10/20"));
        examResultWindow()->show();
        control<QTabWidget>(examResultWindow(), "tabs")->setCurrentIndex(2);
        auto colours = [] {
            QStringList out;
            for (QAbstractSeries* s : control<QChartView>(examResultWindow(), "chartView")->chart()->series())
                out << static_cast<QLineSeries*>(s)->color().name();
            return out;
        };
        // Two subjects give two lines in two different colours.
        const QStringList plain = colours();
        QCOMPARE(plain.size(), 2);
        QVERIFY(plain[0] != plain[1]);
        control<QCheckBox>(examResultWindow(), "ckbMovingAverage")->setChecked(true);
        const QStringList withAverages = colours();
        // With averages on, each line is followed by its own average, and both keep the line's
        // colour.
        QCOMPARE(withAverages, (QStringList{plain[0], plain[0], plain[1], plain[1]}));
    }

    // An empty bank raises no dialog. The chart stays empty, and a plain-text sentence stands in
    // its place.
    void emptyBankShowsAnEmptyChartAndASentence() {
        Dialogs::ClearLog();
        examResultWindow()->show();
        control<QTabWidget>(examResultWindow(), "tabs")->setCurrentIndex(2);
        QVERIFY(Dialogs::ShownLog().isEmpty()); // no error
        QVERIFY(chartSeries().isEmpty());
        QVERIFY(control<QLabel>(examResultWindow(), "lblChartEmpty")->isVisible());
        QVERIFY(!control<QLabel>(examResultWindow(), "lblChartEmpty")->text().isEmpty());
        QCOMPARE(control<QLabel>(examResultWindow(), "lblChartEmpty")->textFormat(), Qt::PlainText);
        QVERIFY(!control<QToolButton>(examResultWindow(), "sbtnDeleteSitting")->isEnabled());
    }
};

LAW_TEST_MAIN(TestExamResults)
#include "tst_examresults.moc"

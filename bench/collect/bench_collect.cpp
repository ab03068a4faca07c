// Costs of the collection window, offscreen: pasting 10 MB without a line break
// into the page memo, analysing the pasted source of a 100-question test page
// (about 300 KB) and of a 2,400-question page, and storing 100 rows (40
// single-choice, 30 multiple-choice and 30 case questions, one command each)
// into a bank of its own, and 100 rows in one command.
#include "BenchUtil.h"
#include "authoring/CollectDataFrm.h"
#include "authoring/PageMemo.h"
#include "widgets/Dialogs.h"
#include "widgets/LawApplication.h"
#include "widgets/StringGrid.h"
#include "bank/BankSchema.h"
#include "settings/IniHelper.h"
#include "bank/SqliteHelper.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using bench::print;
using bench::timeIt;

namespace {
// A page in the online test markup, padded with the layout and script markup
// such pages carry around each question.
QString testPage(int questions) {
    // Six non-breaking spaces go before each option line, ahead of its letter and checkbox.
    const QString six = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;");
    QString page = QStringLiteral("<html><head><meta charset='utf-8'><title>模拟测试</title></head><body>\n");
    for (int n = 1; n <= questions; ++n) {
        const QString no = QString::number(n);
        page += QStringLiteral("<table class='item' width='100%' cellpadding='2'><tr><td>\n");
        page += QStringLiteral("<b>") + no +
                QStringLiteral(".</b>&nbsp;&nbsp;根据我国有关法律的规定，下列关于合同订立与效力的表述中，"
                               "符合法律规定的是（ ）。第") +
                no + QStringLiteral("题<br>");
        // Questions 1 to 40 get four options (A to D) and the rest get five; for example, n = 41
        // writes options A to E.
        const int options = n <= 40 ? 4 : 5;
        for (int i = 0; i < options; ++i) {
            // The letter comes from 'A' plus the option's index, so i = 2 gives 'C'.
            const QString letter = QString(QLatin1Char(char('A' + i)));
            page += six + letter + QStringLiteral(":<input type='checkbox' name='q") + no +
                    QStringLiteral("' value='") + letter +
                    QStringLiteral("'>&nbsp;&nbsp;当事人可以约定合同的成立时间与生效条件，选项") + letter +
                    QStringLiteral("<br>\n");
        }
        // Every question carries the same spaced reference answer "A C", and the check after the
        // first analysis expects "AC" at column 9 of row 90.
        page +=
            QStringLiteral("<font color='#0000FF'>参考答案:&nbsp;A C&nbsp;&nbsp;题目分值:2分</font><br>\n");
        page += QStringLiteral(
            "<font color='#008000'>详细解答:本题考查合同的订立。依照法律规定，要约到达受要约人时生效，"
            "承诺生效时合同成立。<br>故本题答案为AC。</font><br>\n");
        page += QStringLiteral("</td></tr></table>\n");
        // Layout and script markup of the page around the question.
        for (int k = 0; k < 12; ++k)
            page += QStringLiteral("<div class='toolbar' style='display:none' id='tb") + no +
                    QLatin1Char('_') + QString::number(k) + QStringLiteral("'><span onclick=\"mark(") + no +
                    QStringLiteral(", this)\">标记本题</span><input type='hidden' name='t") + no +
                    QStringLiteral("' value='0'></div>\n");
    }
    page += QStringLiteral("</body></html>\n");
    return page;
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    LawApplication app(argc, argv);
    Dialogs::SetTestMode(true);
    // SQL errors go to stderr, so a save that fails shows its reason before the final count check
    // reports the shortfall.
    SqliteHelper::SetErrorReporter(
        [](const QString& m) { std::fprintf(stderr, "bench_collect: %s\n", qPrintable(m)); });
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    IniHelper::SetConfigDirForTesting(dir.path());
    QString error;
    // The bank starts empty, so the row counts at the end come only from the saves timed below.
    if (!BankSchema::CreateEmptyBank(dir.filePath(QStringLiteral("law.dll")), false, &error)) {
        std::fprintf(stderr, "bench_collect: %s\n", qPrintable(error));
        return 1;
    }

    TFrmCollectData w;
    // The window's controls, looked up once by their names.
    auto* cbCaseEnd = w.findChild<QComboBox*>(QStringLiteral("cbCaseEnd"));
    auto* cbMultiBegin = w.findChild<QComboBox*>(QStringLiteral("cbMultiBegin"));
    auto* cbMultiEnd = w.findChild<QComboBox*>(QStringLiteral("cbMultiEnd"));
    auto* edBegin = w.findChild<QLineEdit*>(QStringLiteral("edBegin"));
    auto* edEnd = w.findChild<QLineEdit*>(QStringLiteral("edEnd"));
    auto* memHtml = w.findChild<PageMemo*>(QStringLiteral("memHtml"));
    auto* sg = w.findChild<TStringGrid*>(QStringLiteral("sg"));
    // The window is shown and its pending events handled before any timing, so the first paste
    // does not carry the cost of the first show.
    w.show();
    QCoreApplication::processEvents();

    {
        // A page that is one 10 MB line: pasted, then shown.
        QString unbroken;
        const QString piece = QStringLiteral("<td class='c'>甲乙丙丁&nbsp;ABCD</td>");
        // The loop stops at the first length of at least 10 Mi characters, so it overshoots by
        // less than one piece; the reserve covers that overshoot.
        unbroken.reserve(10 * 1024 * 1024 + piece.size());
        while (unbroken.size() < 10 * 1024 * 1024)
            unbroken += piece;
        QGuiApplication::clipboard()->setText(unbroken);
        // Each run first empties the memo and flushes events untimed, so every timed paste goes
        // into an empty memo.
        print("paste_10mb_ms", timeIt(
                                   3, [&] { memHtml->clear(); QCoreApplication::processEvents(); },
                                   [&] {
                                       memHtml->setFocus();
                                       memHtml->paste();
                                       memHtml->repaint();
                                       QCoreApplication::processEvents();
                                   }));
        // Comparing the whole page text shows that the paste kept every character of the unbroken
        // line.
        if (memHtml->PageText() != unbroken) {
            std::fprintf(stderr, "bench_collect: the pasted page differs\n");
            return 1;
        }
        memHtml->clear();
    }

    const QString page = testPage(100);
    // Reported in KB of the page's UTF-8 bytes, not in characters.
    print("page_kb", page.toUtf8().size() / 1024.0);

    // Clearing the memo and loading the page happen in the untimed step, so only the analyse
    // button's work is measured.
    print("analyse_page_ms", timeIt(
                                 7,
                                 [&] {
                                     w.btnCleanMemHtmlClick();
                                     memHtml->setPlainText(page);
                                     QCoreApplication::processEvents();
                                 },
                                 [&] { w.btnHTMLClick(); }));
    // The grid holds two rows beyond the question rows: 100 questions give 102 rows, and 2,400
    // give 2,402.
    if (sg->RowCount() != 102 || sg->Cell(9, 90) != QLatin1String("AC")) {
        std::fprintf(stderr, "bench_collect: unexpected analysis (%d rows)\n", sg->RowCount());
        return 1;
    }

    const QString big = testPage(2400);
    print("analyse_2400_ms", timeIt(
                                 3,
                                 [&] {
                                     w.btnCleanMemHtmlClick();
                                     memHtml->setPlainText(big);
                                     QCoreApplication::processEvents();
                                 },
                                 [&] { w.btnHTMLClick(); }));
    if (sg->RowCount() != 2402) {
        std::fprintf(stderr, "bench_collect: unexpected analysis (%d rows)\n", sg->RowCount());
        return 1;
    }
    // The 2,400-question analysis replaced the grid, so the 100-question page is analysed again to
    // hold the rows that are saved below.
    w.btnCleanMemHtmlClick();
    memHtml->setPlainText(page);
    w.btnHTMLClick();

    // Four-option single choices: option E belongs to the later questions.
    for (int r = 1; r <= 40; ++r)
        sg->SetCell(8, r, QString());
    // Case names are set at rows 71, 81 and 91, and the case end is set to 100, so questions 71 to
    // 100 fall under three names.
    sg->SetCell(2, 71, QStringLiteral("案例一"));
    sg->SetCell(2, 81, QStringLiteral("案例二"));
    sg->SetCell(2, 91, QStringLiteral("案例三"));
    cbCaseEnd->setEditText(QStringLiteral("100"));
    edBegin->setText(QStringLiteral("2015"));
    edEnd->setText(QStringLiteral("2015"));
    // The paper is created and the paper list filled before any SaveRange call.
    w.btnCreatePaperClick();
    w.FillPaperList();
    // One save command of 100 rows, then the paper as the author saves it: three commands.
    cbMultiBegin->setEditText(QStringLiteral("1"));
    cbMultiEnd->setEditText(QStringLiteral("100"));
    print("save_rows_ms", timeIt(7, nullptr, [&] { w.SaveRange(2); }));
    // The same command for one row: what the commit itself costs on this disk.
    cbMultiEnd->setEditText(QStringLiteral("1"));
    print("save_one_row_ms", timeIt(7, nullptr, [&] { w.SaveRange(2); }));
    // The multiple-choice range is narrowed to rows 41 to 70 for the whole-paper save of three
    // commands.
    cbMultiBegin->setEditText(QStringLiteral("41"));
    cbMultiEnd->setEditText(QStringLiteral("70"));
    print("save_paper_ms", timeIt(7, nullptr, [&] {
              w.SaveRange(1);
              w.SaveRange(2);
              w.SaveRange(3);
          }));
    // The expected total is 700 + 7 + 700, summed over the three tables. That is seven runs of 100
    // rows, seven runs of one row, and seven whole-paper saves that together add 700 rows.
    const int stored =
        int(QueryTable(QStringLiteral("select count(*) from tb_Single1"))->FieldAsInteger(0)) +
        int(QueryTable(QStringLiteral("select count(*) from tb_Multi1"))->FieldAsInteger(0)) +
        int(QueryTable(QStringLiteral("select count(*) from tb_CaseItem1"))->FieldAsInteger(0));
    // The check also fails if any dialog was logged during the run, even when the count matches.
    if (stored != 7 * 100 + 7 + 7 * 100 || !Dialogs::ShownLog().isEmpty()) {
        std::fprintf(stderr, "bench_collect: %d rows stored\n", stored);
        return 1;
    }
    return 0;
}

/*
 * Shows the titles of the papers in an eight-column grid: columns 0 to 3 hold the real papers of
 * subjects 1 to 4, and columns 4 to 7 hold the mock papers of the same subjects. Each showing
 * started by the program runs FormShow, which runs ShowPapers. ShowPapers clears the grid,
 * rewrites the headers, then stacks every title under the column its row names. If the query
 * fails, the grid drops back to the headers and one empty row, and the error goes on to the
 * caller.
 */
#include "review/StatPaperFrm.h"
#include "widgets/EscapeCloses.h"

#include "bank/Vocabulary.h"
#include "bank/ResultRows.h"
#include "widgets/Dialogs.h"
#include "widgets/StringGrid.h"
#include "bank/SqliteHelper.h"

#include <QShowEvent>
#include <QVBoxLayout>

#include <array>

namespace {
// Four subjects, each with a real column and a mock column.
constexpr int kColumns = 8;
}

TFrmStatPaper::TFrmStatPaper(QWidget* parent) : QWidget(parent) {
    EscapeCloses::Install(this);
    setObjectName(QStringLiteral("FrmStatPaper"));
    setWindowTitle(QStringLiteral("套题统计"));
    resize(1240, 600);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    sg = new TStringGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(kColumns);
    // The fixed header row plus one empty body row.
    sg->SetRowCount(2);
    sg->SetFixedRows(1);
    sg->SetRowSelect(true);
    l->addWidget(sg);
}

void TFrmStatPaper::ShowMaximisedOver(const QWidget* owner) {
    // Only a hidden window is moved: the centre of its restored geometry is put on the owner's
    // centre, so showing it again leaves it where it is.
    if (owner && !isVisible())
        move(owner->geometry().center() - QPoint(width() / 2, height() / 2));
    showMaximized();
}

void TFrmStatPaper::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, e.g. restoring from the task bar; only
    // a showing by the program reloads the titles.
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TFrmStatPaper::FormShow() {
    try {
        ShowPapers();
    } catch (...) {
        // Only the headers: titles of an earlier showing or another bank must not stay.
        sg->ClearCells();
        ShowHeaders();
        sg->SetRowCount(2);
        throw;
    }
}

void TFrmStatPaper::ShowHeaders() {
    // Real papers of the four subjects, then mock papers; widths fit the names.
    static const int widths[4] = {135, 170, 140, 160};
    for (int c = 0; c < kColumns; ++c) {
        // c % 4 + 1 gives subjects 1..4 in both halves: column 5 is the mock column of subject 2,
        // with width widths[1].
        const QString subject = Vocabulary::subjectName(c % 4 + 1);
        sg->SetCell(c, 0, (c < 4 ? QStringLiteral("【真题】") : QStringLiteral("【模拟】")) + subject);
        sg->SetColWidth(c, widths[c % 4]);
    }
}

void TFrmStatPaper::ShowPapers() {
    // Titles of an earlier showing must not linger below the new lists.
    sg->ClearCells();
    ShowHeaders();

    const QVector<PaperTitleRow> rows = ResultRows::paperTitles();
    // Enough rows for every title landing in one column, plus the header; shorter columns leave
    // blank cells below their last title. E.g. 3 titles all in list 0 give 4 rows.
    sg->SetRowCount(int(rows.size()) + 1);
    // filled[c] is the last body row used in column c, so the first title of a column lands on row
    // 1.
    std::array<int, kColumns> filled{};
    for (const PaperTitleRow& r : rows) {
        // A row whose list lies outside 0..7 is skipped rather than written off the grid.
        if (r.list >= 0 && r.list < kColumns) {
            ++filled[r.list];
            sg->SetCell(r.list, filled[r.list], r.title);
        }
    }
}

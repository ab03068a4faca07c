/*
 * Lists the question kinds in a three-column grid (ID, kind, count), then adds a separator row and
 * a total row below them. Every showing started by the program runs FormShow. FormShow runs
 * ShowCounts, which writes the headers, fills the body from ResultRows::kindCounts and sums the
 * count column read back from the grid. Any failure, including a count cell that is not an
 * integer, leaves only the headers and one blank row, and the error is rethrown.
 */
#include "review/StatTopicFrm.h"
#include "widgets/EscapeCloses.h"

#include "bank/ResultRows.h"
#include "widgets/FormFrame.h"
#include "widgets/SGridHelper.h"
#include "widgets/Dialogs.h"
#include "widgets/StringGrid.h"
#include "bank/SqliteHelper.h"

#include <QShowEvent>
#include <QVBoxLayout>

#include <stdexcept>

TFrmStatTopic::TFrmStatTopic(QWidget* parent) : QWidget(parent) {
    EscapeCloses::Install(this);
    setObjectName(QStringLiteral("FrmStatTopic"));
    setWindowTitle(QStringLiteral("试题统计"));
    resize(644, 442);
    InitFormFrame(this); // centres on the desktop, so after the size is known
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    sg = new TStringGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(3);
    sg->SetRowCount(2);
    sg->SetFixedRows(1);
    sg->SetRowSelect(true);
    l->addWidget(sg);
}

void TFrmStatTopic::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only a showing by the program recounts; a spontaneous show from the window system keeps the
    // grid as it is.
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TFrmStatTopic::ShowHeaders() {
    static const struct {
        const char* header;
        int width;
    } columns[] = {{"ID", 60}, {"试题类型", 333}, {"试题数量", 200}};
    for (int c = 0; c < 3; ++c) {
        sg->SetCell(c, 0, QString::fromUtf8(columns[c].header));
        sg->SetColWidth(c, columns[c].width);
    }
}

void TFrmStatTopic::ShowEmpty() {
    sg->ClearCells();
    ShowHeaders();
    // The header row and one blank body row.
    sg->SetRowCount(2);
}

void TFrmStatTopic::FormShow() {
    // A failed count leaves no figure of an earlier showing or another bank behind.
    try {
        ShowCounts();
    } catch (...) {
        ShowEmpty();
        throw;
    }
}

void TFrmStatTopic::ShowCounts() {
    ShowHeaders();
    // One string row per kind: its number, its name and its total, in the order kindCounts returns
    // them.
    QVector<QStringList> cells;
    for (const KindCountRow& r : ResultRows::kindCounts())
        cells << QStringList{QString::number(r.number), r.name, QString::number(r.total)};
    FillGridFromRows(sg, cells, 0, 1);

    // The total is read back from the grid text rather than from the rows, so it adds up exactly
    // what is shown. A body cell that does not parse throws std::runtime_error quoting the cell,
    // which FormShow turns into an empty grid.
    qint64 total = 0;
    for (int r = 1; r < sg->RowCount(); ++r) {
        bool ok = false;
        // Spaces around the figure are allowed: " 12 " parses as 12.
        const qint64 count = sg->Cell(2, r).trimmed().toLongLong(&ok);
        if (!ok)
            throw std::runtime_error(
                (QStringLiteral("'") + sg->Cell(2, r) + QStringLiteral("' is not a valid integer value"))
                    .toStdString());
        total += count;
    }
    // last is the first row after the body: with 3 kinds RowCount is 4, rows 4 and 5 are added and
    // RowCount becomes 6.
    const int last = sg->RowCount();
    sg->SetRowCount(last + 2);
    // Both new rows are blanked in every column, so only the separator and the total appear, both
    // in column 1.
    for (int c = 0; c < sg->ColCount(); ++c) {
        sg->SetCell(c, last, QString());
        sg->SetCell(c, last + 1, QString());
    }
    sg->SetCell(1, last, QStringLiteral("___________________________________________"));
    sg->SetCell(1, last + 1, QStringLiteral("试题总量：") + QString::number(total));
}

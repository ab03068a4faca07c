// Analysis of the pasted page: nine extraction passes, then the clean-up.
#include "CollectDataFrm.h"

#include "CollectRules.h"
#include "platform/StringGrid.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>

// Writes every match of pattern into column, one per row from row 1, numbering the rows in the
// serial column and showing the running count in lblMsg. It then grows the grid by two rows and
// fixes row 0 again, since SetGridRows may have freed it while the grid was small.
void TFrmCollectData::ExtractColumn(const QString& pattern, int column) {
    const QStringList matches = CollectRules::FindMatches(pattern, memHtml->toPlainText());
    const int n = int(matches.size());
    for (int k = 1; k <= n; ++k) {
        // The counter repaints and the window stays usable during a long page.
        QCoreApplication::processEvents();
        SetGridRows(k);
        sg->SetCell(CollectRules::ColSerial, k, QString::number(k));
        sg->SetCell(column, k, matches[k - 1]);
        lblMsg->setText(QString::number(k));
    }
    SetGridRows(sg->RowCount() + 2);
    sg->SetFixedRows(1);
}

// Passes run in the CollectRules order, each over the same pasted text, and the cleaning runs once
// at the end.
void TFrmCollectData::btnHTMLClick() {
    for (const CollectRules::ExtractPass& pass : CollectRules::ExtractPasses())
        ExtractColumn(pass.pattern, pass.column);
    CleanUpGrid();
    sg->SetRow(sg->RowCount() - 1);
}

void TFrmCollectData::CleanUpGrid() {
    static const int columns[] = {
        CollectRules::ColNumber, CollectRules::ColTopic,  CollectRules::ColOpA,
        CollectRules::ColOpB,    CollectRules::ColOpC,    CollectRules::ColOpD,
        CollectRules::ColOpE,    CollectRules::ColAnswer, CollectRules::ColAnalysis};
    for (int r = 1; r < sg->RowCount(); ++r)
        for (int c : columns)
            sg->SetCell(c, r, CollectRules::CleanCell(c, sg->Cell(c, r)));
}

// Analysis of the pasted page: nine extraction passes, then the clean-up.
#include "authoring/CollectDataFrm.h"

#include "authoring/CollectRules.h"
#include "authoring/PageMemo.h"
#include "widgets/StringGrid.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>

#include <algorithm>
#include <exception>

// About once per frame: the counter moves at the screen's pace, and repainting
// no longer dominates the analysis as it did after every match.
bool TFrmCollectData::Pump() {
    if (m_pumpClock.elapsed() < m_pumpIntervalMs)
        return !m_cancelled;
    const QPointer<TFrmCollectData> self(this);
    QCoreApplication::processEvents();
    if (!self)
        return false;
    m_pumpClock.restart();
    return !m_cancelled;
}

void TFrmCollectData::ExtractColumn(const QString& pattern, int column) {
    const QStringList matches = CollectRules::FindMatches(pattern, memHtml->PageText());
    const int n = int(matches.size());
    if (n > 0)
        SetGridRows(1);
    for (int k = 1; k <= n; ++k) {
        sg->SetCell(CollectRules::ColSerial, k, QString::number(k));
        sg->SetCell(column, k, matches[k - 1]);
    }
    if (n > 0) {
        SetGridRows(n);
        lblMsg->setText(QString::number(n));
    }
    SetGridRows(sg->RowCount() + 2);
    sg->SetFixedRows(1);
}

void TFrmCollectData::btnHTMLClick() {
    AnalysePage(memHtml->PageText());
}

void TFrmCollectData::AnalysePage(const QString& html) {
    if (m_busy)
        return;
    const QVector<CollectRules::ExtractPass>& passes = CollectRules::ExtractPasses();
    const QPointer<TFrmCollectData> self(this);
    SetBusy(true);
    constexpr int kSteps = 1000; // progress steps per pass
    pbAnalyse->setRange(0, int(passes.size()) * kSteps);
    pbAnalyse->setValue(0);
    pbAnalyse->show();
    m_passCounts.clear();
    m_shortColumns.clear();
    bool finished = true;
    try {
        for (int p = 0; p < passes.size() && finished; ++p) {
            // Every pass reads the same text, whatever happens to the memo meanwhile.
            const QStringList matches = CollectRules::FindMatches(passes[p].pattern, html);
            const int column = passes[p].column;
            const int n = int(matches.size());
            if (!Pump()) {
                if (!self)
                    return;
                finished = false;
                break;
            }
            // Rows are written as the matches come; the grid and the counter are
            // brought up to date only when the window repaints.
            if (n > 0)
                SetGridRows(1);
            for (int k = 1; k <= n; ++k) {
                sg->SetCell(CollectRules::ColSerial, k, QString::number(k));
                sg->SetCell(column, k, matches[k - 1]);
                if (m_pumpClock.elapsed() >= m_pumpIntervalMs) {
                    SetGridRows(k);
                    lblMsg->setText(QString::number(k));
                    pbAnalyse->setValue(p * kSteps + int(qint64(k) * kSteps / n));
                    if (!Pump()) {
                        if (!self)
                            return;
                        finished = false;
                        break;
                    }
                }
            }
            if (!finished)
                break;
            if (n > 0) {
                SetGridRows(n);
                lblMsg->setText(QString::number(n));
            }
            SetGridRows(sg->RowCount() + 2);
            sg->SetFixedRows(1);
            m_passCounts << n;
        }
    } catch (...) {
        if (self)
            SetBusy(false);
        throw;
    }
    if (finished) {
        CleanUpGrid();
        MarkShortColumns();
        sg->SetRow(sg->RowCount() - 1);
    }
    SetBusy(false);
}

void TFrmCollectData::MarkShortColumns() {
    static const char* const names[] = {"题号", "题目", "A", "B", "C", "D", "E", "答案", "详解"};
    const QVector<CollectRules::ExtractPass>& passes = CollectRules::ExtractPasses();
    const int most = m_passCounts.isEmpty() ? 0 : *std::max_element(m_passCounts.begin(), m_passCounts.end());
    QStringList parts;
    QStringList shortNames;
    for (int p = 0; p < m_passCounts.size(); ++p) {
        const bool isShort = m_passCounts[p] < most;
        if (isShort) {
            m_shortColumns << passes[p].column;
            shortNames << QString::fromUtf8(names[p]);
        }
        parts << QString::fromUtf8(names[p]) + QLatin1Char(' ') + QString::number(m_passCounts[p]);
    }
    // The short columns first: the label may be cut at the window's width.
    QString text = QStringLiteral("匹配：") + parts.join(QStringLiteral("，"));
    if (!shortNames.isEmpty())
        text = QStringLiteral("不足：") + shortNames.join(QStringLiteral("、")) + QStringLiteral("；") + text;
    lblPassCounts->setText(text);
    lblPassCounts->setToolTip(text); // fixed words and numbers only
    lblPassCounts->setStyleSheet(shortNames.isEmpty() ? QString() : QStringLiteral("color: #b00000;"));
    sg->Repaint();
}

// Only the cells this analysis wrote up to the last row: a cell kept from an
// earlier page, or one cleaned by an earlier analysis, is not cleaned again (a second clean-up would
// take "2013年" off "2013年修订" as if it were a question number).
void TFrmCollectData::CleanUpGrid() {
    const QVector<CollectRules::ExtractPass>& passes = CollectRules::ExtractPasses();
    for (int p = 0; p < passes.size() && p < m_passCounts.size(); ++p) {
        const int column = passes[p].column;
        for (int r = 1; r <= m_passCounts[p] && r < sg->RowCount(); ++r)
            sg->SetCell(column, r, CollectRules::CleanCell(column, sg->Cell(column, r)));
    }
}

void TFrmCollectData::FillGridRows(const QVector<QStringList>& rows) {
    const int n = int(rows.size());
    ClearDataCells();
    SetGridRows(n + 1);
    for (int r = 1; r <= n; ++r)
        for (int c = 0; c < CollectRules::ColumnCount; ++c)
            sg->SetCell(c, r, c < rows[r - 1].size() ? rows[r - 1][c] : QString());
    if (n > 0) {
        sg->SetFixedRows(1);
        sg->SetRow(1);
    }
}

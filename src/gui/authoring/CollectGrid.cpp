// Preparing and correcting the collection grid: reset, numbering, added rows,
// clearing option E, the row view and moving to a row.
#include "authoring/CollectDataFrm.h"

#include "authoring/CollectRules.h"
#include "authoring/PageMemo.h"
#include "authoring/SheetRows.h"
#include "widgets/Dialogs.h"
#include "widgets/StringGrid.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <exception>
#include <initializer_list>

using namespace CollectRules;

void TFrmCollectData::btnCleanMemHtmlClick() {
    if (m_busy) {
        // Pressed during an analysis: it stops at its next repaint and the
        // reset follows, so the grid never holds half of one page.
        m_cancelled = true;
        m_resetPending = true;
        return;
    }
    ResetAll();
}

void TFrmCollectData::ResetAll() {
    memHtml->clear();
    memLine->clear();
    lblSave->setText(QStringLiteral("0"));
    lblPassCounts->clear();
    lblPassCounts->setToolTip(QString());
    m_shortColumns.clear();
    ClearDataCells();
    SetGridRows(1);
}

void TFrmCollectData::ClearDataCells() {
    // Every stored data cell goes, also those beyond the row count (surplus
    // matches of an earlier page), or a later page would show them again.
    QStringList header;
    for (int c = 0; c < ColumnCount; ++c)
        header << sg->Cell(c, 0);
    sg->ClearCells();
    for (int c = 0; c < ColumnCount; ++c)
        sg->SetCell(c, 0, header[c]);
}

void TFrmCollectData::SetBusy(bool on) {
    m_busy = on;
    // While an analysis fills the grid nothing else may change the grid, the
    // memo or the bank; only the reset stays, as the way to stop it.
    for (QWidget* wdg : std::initializer_list<QWidget*>{
             btnPicFolder, btnImportPic, btnSgAddRow, btnClearE, btnImportSheet, btnHTML, gbCreateList, gbSaveData,
             sg})
        wdg->setEnabled(!on);
    memHtml->setReadOnly(on);
    btnCleanMemHtml->setToolTip(on ? QStringLiteral("停止分析并重置所有组件") : QString());
    if (on) {
        m_cancelled = false;
        m_resetPending = false;
        m_pumpClock.start();
        return;
    }
    pbAnalyse->hide();
    if (m_resetPending) {
        m_resetPending = false;
        m_cancelled = false;
        ResetAll();
    }
}

void TFrmCollectData::btnExamIDClick() {
    sg->SetRowCount(91);
    for (int r = 1; r <= 90; ++r)
        sg->SetCell(ColNumber, r, QString::number(r));
}

void TFrmCollectData::btnSgAddRowClick() {
    sg->SetRowCount(sg->RowCount() + 1);
}

void TFrmCollectData::btnClearEClick() {
    for (int r = 1; r < sg->RowCount(); ++r)
        sg->SetCell(ColOpE, r, QString());
}

void TFrmCollectData::sgClick() {
    const int r = sg->Row();
    if (r == 0)
        return;
    // The picture name comes before the analysis, which is the longest text.
    const struct {
        const char* label;
        int column;
    } lines[] = {{"【题号】", ColNumber},  {"【案例】", ColCase},    {"【题目】", ColTopic},
                 {"【选项A】", ColOpA},    {"【选项B】", ColOpB},    {"【选项C】", ColOpC},
                 {"【选项D】", ColOpD},    {"【选项E】", ColOpE},    {"【答案】", ColAnswer},
                 {"【图片】", ColPicName}, {"【详解】", ColAnalysis}};
    QStringList text;
    for (const auto& line : lines)
        text << QString::fromUtf8(line.label) + sg->Cell(line.column, r);
    memLine->clear();
    memLine->setPlainText(text.join(QLatin1Char('\n')));
    memLine->moveCursor(QTextCursor::Start);
    memLine->verticalScrollBar()->setValue(0);
}

void TFrmCollectData::menuFirstLineClick() {
    sg->SetRow(1);
}

void TFrmCollectData::menuLastLineClick() {
    sg->SetRow(sg->RowCount() - 1);
}

void TFrmCollectData::menuNLineClick() {
    try {
        const QString answer = Dialogs::InputBox(
            QStringLiteral("前往第 n 条记录"),
            QStringLiteral("输入 1-") + QString::number(sg->RowCount() - 1) + QStringLiteral(" 范围的数字："),
            QStringLiteral("1"));
        if (answer == QLatin1String("0"))
            return;
        sg->SetRow(ToWholeNumber(answer));
    } catch (const std::exception&) {
        // A wrong number or a row outside the grid leaves the current row.
    }
}

void TFrmCollectData::TakeRows(const QVector<QStringList>& rows, int singles, int multis, int cases) {
    sg->ClearCells();
    const QStringList header = CollectRules::HeaderTexts();
    for (int c = 0; c < CollectRules::ColumnCount; ++c)
        sg->SetCell(c, 0, header[c]);
    sg->SetRowCount(int(rows.size()) + 1);
    sg->SetFixedRows(1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < CollectRules::ColumnCount; ++c)
            sg->SetCell(c, r + 1, rows[r].value(c));
    // The save ranges of the three kinds; an empty kind gets an end before its begin.
    const int multiBegin = singles + 1, caseBegin = multiBegin + multis;
    const QPair<QComboBox*, int> ranges[] = {
        {cbSingleBegin, 1},         {cbSingleEnd, singles},       {cbMultiBegin, multiBegin},
        {cbMultiEnd, caseBegin - 1}, {cbCaseBegin, caseBegin}, {cbCaseEnd, caseBegin + cases - 1}};
    for (const auto& range : ranges)
        range.first->setCurrentText(QString::number(range.second));
    show();
    raise();
    activateWindow();
}

void TFrmCollectData::btnImportSheetClick() {
    const QString caption = QStringLiteral("导入表格");
    const QString path = Dialogs::OpenFileName(
        caption, QStringLiteral("表格 (*.csv *.xlsx);;CSV 文件 (*.csv);;Excel 工作簿 (*.xlsx);;所有文件 (*)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Dialogs::MessageBox(caption, QStringLiteral("无法读取文件“%1”：%2").arg(path, file.errorString()),
                            Dialogs::Icon::Warning);
        return;
    }
    SheetRows::Sheet sheet;
    try {
        sheet = SheetRows::read(QFileInfo(path).fileName(), file.readAll());
    } catch (const ImportRefused& e) {
        Dialogs::MessageBox(caption, QStringLiteral("文件“%1”没有读入：%2").arg(path, e.message()),
                            Dialogs::Icon::Warning);
        return;
    }
    if (!Dialogs::ConfirmYesNo(caption, SheetRows::summary(sheet) +
                                            QStringLiteral("\n\n放入采集表格？表格中现有的内容会被替换；"
                                                           "核对后用“单选”“多选”“案例”按钮保存。")))
        return;
    m_shortColumns.clear();
    lblPassCounts->clear();
    lblPassCounts->setToolTip(QString());
    FillGridRows(sheet.rows);
    lblMsg->setText(QString::number(sheet.rows.size()));
    sgClick();
}

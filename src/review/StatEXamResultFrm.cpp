/*
 * Shows the history of exam results in a grid filtered by two radio groups, subject and question
 * kind. The average accuracy sits above the grid, next to a button that empties the records.
 * Showing the window and clicking either group all lead to ShowExamResults. It queries with both
 * groups' item texts, fills the grid below its fixed header row, widens the time column and sets
 * the average. Clearing asks for confirmation first, runs the delete statement and then refills.
 * Every handler runs wrapped in Guarded.
 */
#include "StatEXamResultFrm.h"

#include "RadioGroup.h"
#include "ReviewSql.h"
#include "common/SGridHelper.h"
#include "platform/Dialogs.h"
#include "platform/StringGrid.h"
#include "storage/SqliteHelper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Header text and starting width of the seven grid columns, in grid order; the loops below run
// over indexes 0..6.
const struct {
    const char* header;
    int width;
} kColumns[] = {{"学习时间", 130}, {"考试科目", 130}, {"试题类型", 100}, {"试题数量", 70},
                {"答对数量", 70},  {"答错数量", 70},  {"正确率%", 70}};
} // namespace

TFrmStatEXamResult::TFrmStatEXamResult(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmStatEXamResult"));
    setWindowTitle(QStringLiteral("学习成绩分析"));
    resize(688, 512);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);

    gbKM = new TRadioGroup(QStringLiteral("考试科目"), 5,
                           {ReviewSql::AllItem(), QStringLiteral("综合法律知识"),
                            QStringLiteral("经济与民商法律知识"), QStringLiteral("企业管理知识"),
                            QStringLiteral("企业法律顾问实务")},
                           this);
    gbKM->setObjectName(QStringLiteral("gbKM"));
    // Both groups start on item 0, ReviewSql::AllItem(); its text goes into the query like any
    // other item.
    gbKM->SetItemIndex(0);
    l->addWidget(gbKM);

    gbTestType = new TRadioGroup(QStringLiteral("试题类型"), 5,
                                 {ReviewSql::AllItem(), QStringLiteral("单项选择题"),
                                  QStringLiteral("多项选择题"), QStringLiteral("案例分析题")},
                                 this);
    gbTestType->setObjectName(QStringLiteral("gbTestType"));
    gbTestType->SetItemIndex(0);
    l->addWidget(gbTestType);

    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("总正确率:"), this);
    caption->setTextFormat(Qt::PlainText);
    row->addWidget(caption);
    lblAllAccuracyRate = new QLabel(QStringLiteral("0"), this);
    lblAllAccuracyRate->setTextFormat(Qt::PlainText);
    lblAllAccuracyRate->setObjectName(QStringLiteral("lblAllAccuracyRate"));
    QFont bold = lblAllAccuracyRate->font();
    bold.setBold(true);
    lblAllAccuracyRate->setFont(bold);
    row->addWidget(lblAllAccuracyRate);
    row->addStretch(1);
    sbtnClear = new QToolButton(this);
    sbtnClear->setObjectName(QStringLiteral("sbtnClear"));
    sbtnClear->setText(QStringLiteral("清空记录"));
    sbtnClear->setMinimumSize(90, 28);
    row->addWidget(sbtnClear);
    l->addLayout(row);

    sg = new TStringGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(7);
    // One fixed header row plus one empty data row until a query fills the grid.
    sg->SetRowCount(2);
    sg->SetFixedRows(1);
    sg->SetRowSelect(true);
    // Set once: a refresh (a filter click) keeps the widths the user dragged.
    for (int c = 0; c < 7; ++c)
        sg->SetColWidth(c, kColumns[c].width);
    l->addWidget(sg, 1);

    // Each handler is wrapped in Guarded, which also receives the error that ShowExamResults
    // rethrows.
    gbKM->OnClick = [this] { Guarded([this] { gbKMClick(); }); };
    gbTestType->OnClick = [this] { Guarded([this] { gbTestTypeClick(); }); };
    connect(sbtnClear, &QToolButton::clicked, this, [this] { Guarded([this] { sbtnClearClick(); }); });
}

void TFrmStatEXamResult::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window restored from the task bar was not hidden; only a real showing rebuilds.
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TFrmStatEXamResult::FormShow() {
    ShowExamResults();
}
void TFrmStatEXamResult::gbKMClick() {
    ShowExamResults();
}
void TFrmStatEXamResult::gbTestTypeClick() {
    ShowExamResults();
}

// Called before every fill and again after ClearCells, which empties row 0 as well.
void TFrmStatEXamResult::ShowHeaders() {
    for (int c = 0; c < 7; ++c)
        sg->SetCell(c, 0, QString::fromUtf8(kColumns[c].header));
}

void TFrmStatEXamResult::FitTimeColumn() {
    // The whole "yyyy-MM-dd hh:mm:ss" text, whatever the skin's font and padding; a
    // column the user made wider stays as it is.
    const int before = sg->ColWidth(0);
    // Example: start at 130 with contents needing 150, and the column becomes 150. If the user
    // dragged it to 200 and contents need 150, it stays 200. If contents need only 110, the
    // kColumns width of 130 is the floor.
    sg->resizeColumnToContents(0);
    sg->SetColWidth(0, std::max({before, sg->ColWidth(0), kColumns[0].width}));
}

void TFrmStatEXamResult::ShowExamResults() {
    ShowHeaders();
    try {
        // The query takes the selected text of both groups; a failure in the query or the fill
        // jumps to the catch.
        auto table = QueryTable(ReviewSql::ExamResultsQuery(gbKM->ItemText(), gbTestType->ItemText()));
        FillGridFromTable(sg, table.get(), 0, 1);
        FitTimeColumn();
        // The average comes from the same table the grid shows.
        lblAllAccuracyRate->setText(ReviewSql::AverageAccuracyText(*table) + QStringLiteral(" %"));
        sbtnClear->setEnabled(true);
    } catch (...) {
        // No rows and no average of an earlier filter or bank; nothing to clear that was not read.
        sg->ClearCells();
        ShowHeaders();
        // Back to the two-row state the constructor creates.
        sg->SetRowCount(2);
        lblAllAccuracyRate->clear();
        sbtnClear->setEnabled(false);
        // Rethrown so the Guarded caller still receives the error.
        throw;
    }
}

void TFrmStatEXamResult::sbtnClearClick() {
    if (!Dialogs::ConfirmYesNo(QStringLiteral("确认"), QStringLiteral("清空后数据无法恢复，真的要清空吗？")))
        return;
    // The refill runs after the delete, so the grid and the average already show the emptied state
    // when the message appears.
    ExecSql(ReviewSql::ClearExamResultsStatement());
    ShowExamResults();
    Dialogs::ShowMessage(QStringLiteral("清除记录成功！"));
}

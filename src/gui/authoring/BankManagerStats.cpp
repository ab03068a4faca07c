// The bank manager's 作答统计 tab: the chosen paper's questions as candidates
// answered them, worst first, read from the answer log when the tab is shown.
#include "authoring/BankManagerFrm.h"

#include "review/ItemStats.h"
#include "widgets/Dialogs.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QTableWidget>

namespace {
// Turns CR and LF into spaces, so that a topic of several lines fits the single-line rows (word
// wrap is off), and keeps at most its first 120 characters; "A\r\nB" becomes "A  B".
QString firstLine(QString s) {
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s.left(120);
}
} // namespace

void TFrmBankManager::buildItemStats(QTabWidget* tabs) {
    // Starts with no rows and the eight columns named below; ShowItemStats sets the row count each
    // time it runs.
    twItemStats = new QTableWidget(0, 8, tabs);
    twItemStats->setObjectName(QStringLiteral("twItemStats"));
    // The figures first, the text last: in a narrow pane the figures stay in view.
    twItemStats->setHorizontalHeaderLabels({QStringLiteral("题号"), QStringLiteral("题型"),
                                            QStringLiteral("答案"), QStringLiteral("作答次数"),
                                            QStringLiteral("正确率"), QStringLiteral("易错选项"),
                                            QStringLiteral("平均用时"), QStringLiteral("题干")});
    twItemStats->setToolTip(
        QStringLiteral("正确率从低到高；易错选项：答错时选得最多的错误字母。双击一行（或回车）编辑该题。"));
    twItemStats->setSelectionBehavior(QAbstractItemView::SelectRows);
    twItemStats->setSelectionMode(QAbstractItemView::SingleSelection);
    twItemStats->setEditTriggers(QAbstractItemView::NoEditTriggers);
    twItemStats->setWordWrap(false);
    twItemStats->verticalHeader()->setVisible(false);
    QHeaderView* h = twItemStats->horizontalHeader();
    // Columns 0 to 6 hold short figures and fit their contents. The topic column can be dragged,
    // starts at 320 px and, as the last section, also takes up the spare width.
    for (int c = 0; c < 7; ++c)
        h->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    h->setSectionResizeMode(7, QHeaderView::Interactive);
    h->resizeSection(7, 320);
    h->setStretchLastSection(true);
    tabs->addTab(twItemStats, QStringLiteral("作答统计"));
    connect(tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // Index 1 is this tab, added after the questions tab. The figures are read again each time
        // the tab is chosen, so they follow whatever paper is chosen at that moment.
        if (index == 1)
            Guarded([this] { ShowItemStats(); });
    });
    // A double click or Enter on a row opens that question in the editor.
    connect(twItemStats, &QTableWidget::activated, this, [this](const QModelIndex& index) {
        const int row = index.row();
        // Column 0 holds the 1-based 题号, so minus one gives the row in m_questions and twQuestions
        // ("3" gives row 2). A row with no item gives -1, and a number outside the current
        // question list is ignored.
        const int sheetRow = twItemStats->item(row, 0) ? twItemStats->item(row, 0)->text().toInt() - 1 : -1;
        if (sheetRow < 0 || sheetRow >= m_questions.size())
            return;
        // Goes back to the 试题 tab and selects the same question there.
        tabQuestions->setCurrentIndex(0);
        twQuestions->setCurrentCell(sheetRow, 0);
    });
}

void TFrmBankManager::ShowItemStats() {
    // Emptied first, so that with no paper chosen the tab is left blank.
    twItemStats->setRowCount(0);
    if (!CurrentPaper())
        return;
    QVector<ItemStats::Question> questions;
    questions.reserve(m_questions.size());
    // Each question is numbered 1.. in sheet order and passes its id as text, with its table and
    // its answer.
    for (int r = 0; r < m_questions.size(); ++r)
        questions.push_back(
            {r + 1, m_questions[r].table, QString::number(m_questions[r].id), m_questions[r].answer});
    const QVector<ItemStats::Item> items =
        ItemStats::ofPaper(Subject(CurrentSubject()), CurrentPaper(), questions);
    twItemStats->setRowCount(int(items.size()));
    for (int r = 0; r < items.size(); ++r) {
        const ItemStats::Item& item = items[r];
        // item.question.number is the 1-based number given above, so minus one finds the
        // question's row in m_questions.
        const BankEditor::QuestionInfo& q = m_questions[item.question.number - 1];
        // A question nobody has answered shows "—" for both its share and its time. Otherwise a
        // share of 0.375 is shown as "37.5%", and 12.34 seconds as "12.3 秒".
        const bool answered = item.answered > 0;
        const QStringList cells{
            QString::number(item.question.number),
            kindName(q.kind),
            q.answer,
            QString::number(item.answered),
            answered ? QString::number(100.0 * item.share(), 'f', 1) + QLatin1Char('%') : QStringLiteral("—"),
            item.misleading.isEmpty()
                ? QStringLiteral("—")
                : QStringLiteral("%1（%2 次）").arg(item.misleading).arg(item.misleadingTimes),
            answered ? QString::number(item.seconds, 'f', 1) + QStringLiteral(" 秒") : QStringLiteral("—"),
            firstLine(q.topic)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* cell = new QTableWidgetItem(cells[c]);
            // Every column except the topic text is centred.
            if (c != 7)
                cell->setTextAlignment(Qt::AlignCenter);
            twItemStats->setItem(r, c, cell);
        }
    }
}

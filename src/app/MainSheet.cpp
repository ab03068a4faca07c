// The answer sheet: loading a paper into the two grids, selection, painting.
#include "MainFrm.h"

#include "common/SGridHelper.h"
#include "common/StringHelper.h"
#include "platform/Fonts.h"
#include "platform/StringGrid.h"
#include "storage/SqliteHelper.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QPainter>

// Matches by substring in this order, so a numbered name such as "tb_Multi3" gives Multi; a name
// containing none of the three gives None, which the sheet's counters skip.
QuestionKind KindOfTable(const QString& table) {
    if (table.contains(QLatin1String("tb_Single")))
        return QuestionKind::Single;
    if (table.contains(QLatin1String("tb_Multi")))
        return QuestionKind::Multi;
    if (table.contains(QLatin1String("tb_CaseItem")))
        return QuestionKind::Case;
    return QuestionKind::None;
}

// Builds one statement of three selects joined by union, one per question table of subject km; for
// km 2 these are tb_Paper2 with tb_Single2, tb_Multi2 and tb_CaseItem2. Column T numbers the table
// 1 to 3. A Normal selector keeps the rows of the paper with the quoted title; any other selector
// keeps the rows flagged isWrong in every paper of the subject.
QString TFrmMain::PaperQuery(int km, PaperSelector selector, const QString& title) {
    const QString N = QString::number(km);
    const QString condition = selector == PaperSelector::Normal
                                  ? QStringLiteral(" and a.Title =") + StringHelper::QuotedStr(title)
                                  : QStringLiteral(" and isWrong = 1 ");
    QStringList lines;
    const char* tables[] = {"tb_Single", "tb_Multi", "tb_CaseItem"};
    for (int t = 0; t < 3; ++t) {
        if (t > 0)
            lines << QStringLiteral(" union ");
        lines << QStringLiteral(" select %1 as T, b.id as id, Answer, Score, TopicID, tbName ").arg(t + 1)
              << QStringLiteral(" from tb_Paper") + N + QStringLiteral(" a, ") + QLatin1String(tables[t]) + N +
                     QStringLiteral(" b ")
              << QStringLiteral(" where a.id = b.PaperID ") << condition;
    }
    return StringHelper::JoinLines(lines);
}

// Pairs the query's rows, in their order, with the non-blank cells of the visible grid read row by
// row, and stores an encoded slot for each in the same cell of the hidden grid. Both grids are
// first renumbered for the new topic count, which also decides which cells are blank.
void TFrmMain::LoadPaper(int km, PaperSelector selector, const QString& title) {
    auto table = QueryTable(PaperQuery(km, selector, title));
    FTopicCount = table->RowCount();
    FillSheetNumbers(sgShow, FTopicCount, sgShow->ColCount());
    FillSheetNumbers(sgHide, FTopicCount, sgHide->ColCount());
    // An empty result leaves the sheet with no selection, no shown question and a blank range
    // caption.
    if (FTopicCount == 0) {
        gbIndex->setTitle(QString());
        return;
    }
    int counts[3] = {0, 0, 0}; // single, multiple, case
    for (int r = 0; r < sgShow->RowCount(); ++r) {
        QCoreApplication::processEvents();
        for (int c = 0; c < sgShow->ColCount(); ++c) {
            if (StringHelper::Trim(sgShow->Cell(c, r)).isEmpty())
                continue;
            if (table->Eof())
                break; // a load started meanwhile may have renumbered the sheet
            const QString tbName = table->FieldAsString(QStringLiteral("tbName"));
            // Hidden cell "5" with id 37, answer B, score 1, table tb_Single2 and topic 0 gives
            // "5.[37](B)【1】{}<0>《tb_Single2》〖0〗"; the "{}" and "<0>" markers are what
            // SheetCellColor tests.
            const QString slot = sgHide->Cell(c, r) + QLatin1Char('.') + QLatin1Char('[') +
                                 table->FieldAsString(QStringLiteral("id")) + QStringLiteral("](") +
                                 table->FieldAsString(QStringLiteral("Answer")) + QStringLiteral(")【") +
                                 table->FieldAsString(QStringLiteral("Score")) + QStringLiteral("】{}<0>《") +
                                 tbName + QStringLiteral("》〖") + table->FieldAsString(QStringLiteral("TopicID")) +
                                 QStringLiteral("〗");
            sgHide->SetCell(c, r, slot);
            const QuestionKind kind = KindOfTable(tbName);
            if (kind != QuestionKind::None)
                ++counts[int(kind)];
            table->Next();
        }
        // The caption is rebuilt after each grid row from the running counts and numbers the kinds
        // one after the other: counts 60, 20 and 10 give 1~60, 61~80 and 81~90.
        const int single = counts[0], multi = counts[1], cases = counts[2];
        QString caption;
        if (single > 0)
            caption += QStringLiteral("单项选择题范围：1~%1；").arg(single);
        if (multi > 0)
            caption += QStringLiteral("多项选择题范围：%1~%2；").arg(single + 1).arg(single + multi);
        if (cases > 0)
            caption += QStringLiteral("案例分析题范围：%1~%2；").arg(single + multi + 1).arg(single + multi + cases);
        gbIndex->setTitle(caption);
    }
    SelectNumber(1);
    DecodeSlot(sgHide->Col(), sgHide->Row());
    ShowQuestion();
}

// Maps a 1-based number to a cell row by row and moves both grids there; with 10 columns, number
// 23 gives column 2, row 2.
void TFrmMain::SelectNumber(int n) {
    const int c = (n - 1) % kSheetColumns;
    const int r = (n - 1) / kSheetColumns;
    sgShow->SetCol(c);
    sgShow->SetRow(r);
    sgHide->SetCol(c);
    sgHide->SetRow(r);
}

// In exam mode 1, a slot still holding its load-time "<0>" marker, or an empty slot, is red and
// any other is green. In other modes, the "{}" marker or emptiness gives teal and the rest olive.
QColor TFrmMain::SheetCellColor(int col, int row) const {
    const QString h = sgHide->Cell(col, row);
    if (FExamMode == 1) {
        if (h.contains(QLatin1String("<0>")) || h.isEmpty())
            return QColor(255, 0, 0);
        return QColor(0, 128, 0);
    }
    if (h.contains(QLatin1String("{}")) || h.isEmpty())
        return QColor(0, 128, 128);
    return QColor(128, 128, 0);
}

void TFrmMain::sgShowDrawCell(int col, int row, const QRect& rect, QPainter& painter) {
    QRect r = rect;
    // The fill reaches 4 pixels left of the cell rectangle, while the frame drawn below stays
    // inside it.
    r.setLeft(r.left() - 4);
    painter.fillRect(r, SheetCellColor(col, row));
    painter.setFont(TahomaFont(13));
    painter.setPen(Qt::white);
    painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, sgShow->Cell(col, row));
    // The fill tells the state; a frame tells the candidate where they are.
    if (col == sgShow->Col() && row == sgShow->Row()) {
        painter.setPen(QPen(QColor(255, 215, 0), 2));
        painter.drawRect(rect.adjusted(1, 1, -2, -2));
    }
}

// Only mirrors the chosen cell onto the hidden grid; decoding and showing the question happen in
// sgHideSelectCell.
void TFrmMain::sgShowSelectCell(int col, int row, bool& canSelect) {
    sgHide->SetCol(col);
    sgHide->SetRow(row);
    canSelect = true;
}

void TFrmMain::sgHideSelectCell(int col, int row, bool& canSelect) {
    DecodeSlot(col, row);
    ShowQuestion();
    canSelect = true;
}

// Answering and moving through the paper.
#include "MainFrm.h"

#include "common/StringHelper.h"
#include "platform/StringGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

// The slot is decoded again from sgHide's current cell so the FSlot fields match the question on
// screen. A one-letter answer replaces the shown choice. Otherwise the clicked letter is toggled
// and the result rebuilt in A to E order: shown "CA" plus "B" gives "ABC", and "AB" plus "A" gives
// "B". A choice of "OK" is appended and then filtered out, so it leaves the letters unchanged.
void TFrmMain::RecordAnswer(const QString& choice) {
    DecodeSlot(sgHide->Col(), sgHide->Row());
    const int answerLength = int(StringHelper::Trim(FSlotAnswer).size());
    if (answerLength == 1) {
        lblUserAnswer->setText(choice);
    } else {
        const QString shown = lblUserAnswer->text();
        const QString given =
            shown.contains(choice) ? StringHelper::ReplaceFirst(shown, choice, QString()) : shown + choice;
        QString ordered;
        for (const char* letter : {"A", "B", "C", "D", "E"})
            if (given.contains(QLatin1String(letter)))
                ordered += QLatin1String(letter);
        lblUserAnswer->setText(ordered);
    }

    // The slot stores the given answer between braces and the earned points between angle
    // brackets; the old and new tokens are built so each can be swapped in place.
    const QString oldGiven = QLatin1Char('{') + FSlotUserAnswer + QLatin1Char('}');
    const QString newGiven = QLatin1Char('{') + lblUserAnswer->text() + QLatin1Char('}');
    const QString oldEarned = QLatin1Char('<') + FSlotEarned + QLatin1Char('>');
    QString newEarned;
    // Full score only when the shown letters equal the answer exactly; a correct answer also
    // clears the question's error-prone mark.
    if (lblUserAnswer->text() == FSlotAnswer) {
        newEarned = QLatin1Char('<') + FSlotScore + QLatin1Char('>');
        ClearWrongFlag(FSlotId, FSlotTable);
    } else {
        newEarned = QStringLiteral("<0>");
    }

    // Single-answer questions commit on every click. For multi-letter answers the clicks only
    // change the label until OK writes the slot back and may advance.
    if (answerLength < 2 || choice == QLatin1String("OK")) {
        QString slot = StringHelper::ReplaceFirst(FCurrentSlot, oldGiven, newGiven);
        slot = StringHelper::ReplaceFirst(slot, oldEarned, newEarned);
        sgHide->SetCell(sgHide->Col(), sgHide->Row(), slot);
        sgShow->Repaint();
        if (ckbAutoNext->isChecked())
            MoveQuestion(MoveDirection::Next);
    }
}

// Without a current slot, the move starts at question 1. Previous stops at 1, and Next wraps from
// the last question to the first, e.g. 50 of 50 goes to 1.
void TFrmMain::MoveQuestion(MoveDirection direction) {
    int no = FSlotNo.toInt();
    if (FCurrentSlot.isEmpty()) {
        no = 1;
    } else if (direction == MoveDirection::Previous) {
        if (no >= 2)
            --no;
    } else {
        if (no < FTopicCount)
            ++no;
        else
            no = 1;
    }
    FSlotNo = QString::number(no);
    SelectNumber(no);
    ShowQuestion();
}

// The button's own caption holds the shown or hidden state; any other caption leaves everything
// unchanged.
void TFrmMain::btnShowAnswerClick() {
    if (btnShowAnswer->text() == QStringLiteral("显示答案")) {
        btnShowAnswer->setText(QStringLiteral("隐藏答案"));
        lblAnswerCaption->show();
        lblAnswer->show();
    } else if (btnShowAnswer->text() == QStringLiteral("隐藏答案")) {
        btnShowAnswer->setText(QStringLiteral("显示答案"));
        lblAnswerCaption->hide();
        lblAnswer->hide();
    }
}

void TFrmMain::btnShowAnalysisClick() {
    if (btnShowAnalysis->text() == QStringLiteral("显示分析")) {
        btnShowAnalysis->setText(QStringLiteral("隐藏分析"));
        memAnalysis->show();
        memAnalysis->raise();
    } else if (btnShowAnalysis->text() == QStringLiteral("隐藏分析")) {
        btnShowAnalysis->setText(QStringLiteral("显示分析"));
        memAnalysis->hide();
    }
}

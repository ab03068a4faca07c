// The countdown, the submission and its score report.
#include "MainFrm.h"

#include "common/ExamClock.h"
#include "common/SGridHelper.h"
#include "common/StringHelper.h"
#include "platform/StringGrid.h"
#include "storage/SqliteHelper.h"

#include <QDateTime>
#include <QLabel>
#include <QTimer>
#include <QToolButton>


namespace {
// Each heading line of the score report ends with a Windows line break.
const QString kEol = QStringLiteral("\r\n");

// Counts for one question kind; SubmitPaper keeps three, indexed by the QuestionKind value 0 to 2.
struct Tally {
    int count = 0;
    double points = 0;
    int right = 0;
    int wrong = 0;
};
} // namespace

// ExamClock::Tick returns the next countdown text; reaching exactly 00:00:00 submits the paper.
void TFrmMain::Timer1Timer() {
    lblDJS->setText(ExamClock::Tick(lblDJS->text()));
    if (lblDJS->text() == QLatin1String("00:00:00"))
        SubmitPaper();
}

void TFrmMain::sbtnSubmitClick() { SubmitPaper(); }

// FExamMode is set first so later question displays show the right and wrong marks. The button and
// timer are stopped so the paper is not submitted twice. Every cell of sgHide is then decoded into
// the FSlot fields and tallied by the kind of its source table.
void TFrmMain::SubmitPaper() {
    FExamMode = 1;
    sbtnSubmit->setEnabled(false);
    Timer1->stop();

    Tally tally[3];
    for (int c = 0; c < sgHide->ColCount(); ++c) {
        for (int r = 0; r < sgHide->RowCount(); ++r) {
            FCurrentSlot = sgHide->Cell(c, r);
            FSlotEarned = TextBetween(FCurrentSlot, QStringLiteral("<"), QStringLiteral(">"));
            FSlotId = TextBetween(FCurrentSlot, QStringLiteral("["), QStringLiteral("]"));
            FSlotTable = TextBetween(FCurrentSlot, QStringLiteral("《"), QStringLiteral("》"));
            FSlotAnswer = TextBetween(FCurrentSlot, QStringLiteral("("), QStringLiteral(")"));
            FSlotUserAnswer = TextBetween(FCurrentSlot, QStringLiteral("{"), QStringLiteral("}"));
            // Only answered questions whose answer differs get the error-prone flag and an extra
            // error count; unanswered ones are still counted in the tally.
            if (!FSlotUserAnswer.isEmpty() && FSlotUserAnswer != FSlotAnswer) {
                SetWrongFlag(FSlotId, FSlotTable);
                AddWrongTime(FSlotId, FSlotTable);
            }
            const QuestionKind kind = KindOfTable(FSlotTable);
            if (kind == QuestionKind::None)
                continue;
            Tally& k = tally[int(kind)];
            ++k.count;
            // A score that is not a number (a damaged bank row) earns nothing
            // rather than stopping the submission half-way.
            double earned = 0;
            if (StringHelper::TryStrToFloat(FSlotEarned, &earned))
                k.points += earned;
            // Only an earned text of exactly 0 counts as wrong; every other earned text counts as
            // right.
            if (FSlotEarned == QLatin1String("0"))
                ++k.wrong;
            else
                ++k.right;
        }
    }
    // The walk leaves the current question behind; nothing is current until a
    // cell of the sheet is selected again.
    FCurrentSlot.clear();
    FSlotId.clear();
    FSlotAnswer.clear();
    FSlotUserAnswer.clear();
    FSlotEarned.clear();
    FSlotTable.clear();

    static const char* headings[] = {"【单项选择题】共 ", "【多项选择题】共 ", "【案例分析题】共 "};
    static const char* kinds[] = {"单项选择题", "多项选择题", "案例分析题"};
    QStringList lines;
    double total = 0;
    // The total adds every kind's points. Kinds without questions get no report line and no saved
    // result, so the accuracy division never divides by zero: 32 right of 40 gives 0.8.
    for (int i = 0; i < 3; ++i) {
        const Tally& k = tally[i];
        total += k.points;
        if (k.count <= 0)
            continue;
        const double accuracy = double(k.right) / k.count;
        lines << QString::fromUtf8(headings[i]) + QString::number(k.count) + QStringLiteral(" 题，得分 ") +
                     StringHelper::FloatToStr(k.points) + QStringLiteral("。其中答对 ") + QString::number(k.right) +
                     QStringLiteral(" 题，答错 ") + QString::number(k.wrong) + QStringLiteral(" 题。") + kEol;
        SaveExamResult(FCurrentKm, QString::fromUtf8(kinds[i]), k.count, k.right, k.wrong, accuracy);
    }
    // A rule of 53 underscores separates the kind lines from the total.
    lines << QString(53, QLatin1Char('_')) + kEol;
    lines << QStringLiteral("【考试总分】") + StringHelper::FloatToStr(total);
    ShowInfoBox(StringHelper::JoinLines(lines));
    sgShow->Repaint();
}

// Builds one insert into tb_ExamResult from fragments joined by JoinLines. Texts are quoted with
// QuotedStr, numbers are written as digits and the creation time as local date and time, in the
// same order as the column list. ExecSql's result is not checked.
void TFrmMain::SaveExamResult(const QString& km, const QString& kind, int count, int right, int wrong,
                              double accuracy) {
    QStringList lines;
    lines << QStringLiteral(" insert into tb_ExamResult ") << QStringLiteral("( Km, TestType, ")
          << QStringLiteral(" TopicCount, AnswerRight, ") << QStringLiteral(" AnswerWrong, AccuracyRate, ")
          << QStringLiteral(" CreateDate )   values( ")
          << StringHelper::QuotedStr(km) + QLatin1Char(',') + StringHelper::QuotedStr(kind) + QLatin1Char(',')
          << QString::number(count) + QLatin1Char(',') + QString::number(right) + QLatin1Char(',')
          << QString::number(wrong) + QLatin1Char(',') + StringHelper::FloatToStr(accuracy) + QLatin1Char(',')
          << StringHelper::QuotedStr(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))) +
                 QLatin1Char(')');
    ExecSql(StringHelper::JoinLines(lines));
}

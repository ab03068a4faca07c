// The countdown, the submission and its score report.
#include "main/MainFrm.h"

#include "practice/AttemptStore.h"
#include "practice/ExamReport.h"
#include "widgets/SGridHelper.h"
#include "widgets/Dialogs.h"
#include "widgets/StringGrid.h"
#include "bank/BankTransaction.h"

#include <QDateTime>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

namespace {
// The remaining time is written to the bank at least this often.
constexpr int kSaveEverySeconds = 10;
} // namespace

void TFrmMain::showRemaining() {
    const int left = m_attempt.remainingSeconds();
    lblDJS->setText(m_attempt.remainingText());
    // The last minutes are shown in red, with a short notice that steals no input.
    lblDJS->setStyleSheet(left <= 5 * 60 ? QStringLiteral("color: #d00000;") : QString());
    if (left == 5 * 60 || left == 60) {
        lblTimeNotice->setText(left == 60 ? QStringLiteral("距离交卷只剩 1 分钟！") : QStringLiteral("距离交卷还有 5 分钟。"));
        lblTimeNotice->show();
        QTimer::singleShot(5000, lblTimeNotice, [label = lblTimeNotice] { label->hide(); });
    }
}

void TFrmMain::SetRemaining(int seconds) {
    m_attempt.SetRemainingSeconds(seconds);
    showRemaining();
}

void TFrmMain::Timer1Timer() {
    const bool timeUp = m_attempt.Tick();
    showRemaining();
    if (timeUp) {
        SubmitPaper();
        return;
    }
    if (++m_ticksSinceSave >= kSaveEverySeconds) {
        m_ticksSinceSave = 0;
        persist([this] { AttemptStore::SaveProgress(m_attempt); });
    }
}

void TFrmMain::sbtnSubmitClick() {
    const int open = m_attempt.count() - m_attempt.answeredCount();
    const QString question = open > 0 ? QStringLiteral("还有 %1 题未作答，确定交卷吗？").arg(open)
                                      : QStringLiteral("确定交卷吗？");
    if (askWithClockStopped([&] { return Dialogs::ConfirmYesNo(QStringLiteral("提示"), question); }))
        SubmitPaper();
}

bool TFrmMain::SubmitPaper() {
    Timer1->stop();
    const ExamReport report = ScoreAttempt(m_attempt);
    try {
        AttemptStore::Submit(m_attempt, report, QDateTime::currentDateTime());
    } catch (const ESqliteException& e) {
        // Nothing was stored: the paper stays open and can be submitted again.
        Dialogs::MessageBoxWithDetails(
            QStringLiteral("提示"),
            QStringLiteral("交卷失败，成绩没有保存：%1。\n试卷仍未交卷，请稍后再次交卷。").arg(BankErrors::Reason(e)),
            e.message(), Dialogs::Icon::Warning);
        sbtnSubmit->setEnabled(true);
        if (m_attempt.remainingSeconds() > 0 && !m_paused)
            Timer1->start();
        return false;
    }
    m_attempt.MarkSubmitted();
    setPaused(false);
    updateControls();
    ShowInfoBox(report.boxText());
    sgShow->Repaint();
    return true;
}

// The countdown, the submission and its score report.
#include "main/MainFrm.h"

#include "widgets/Dialogs.h"
#include "widgets/SGridHelper.h"
#include "widgets/StringGrid.h"

#include <QLabel>
#include <QTimer>
#include <QToolButton>

void TFrmMain::showRemaining() {
    const int left = m_session.attempt().remainingSeconds();
    lblDJS->setText(m_session.attempt().remainingText());
    // The last minutes are shown in red, with a short notice that steals no input.
    lblDJS->setStyleSheet(left <= 5 * 60 ? QStringLiteral("color: #d00000;") : QString());
    if (left == 5 * 60 || left == 60) {
        lblTimeNotice->setText(left == 60 ? QStringLiteral("距离交卷只剩 1 分钟！")
                                          : QStringLiteral("距离交卷还有 5 分钟。"));
        lblTimeNotice->show();
        QTimer::singleShot(5000, lblTimeNotice, [label = lblTimeNotice] { label->hide(); });
    }
}

void TFrmMain::SetRemaining(int seconds) {
    m_session.setRemaining(seconds);
}

// At zero the session submits the paper itself: no question is asked then.
void TFrmMain::Timer1Timer() {
    act([this] { m_session.tick(); });
}

void TFrmMain::sbtnSubmitClick() {
    const Attempt& a = m_session.attempt();
    const int open = a.count() - a.answeredCount();
    const QString question = open > 0 ? QStringLiteral("还有 %1 题未作答，确定交卷吗？").arg(open)
                                      : QStringLiteral("确定交卷吗？");
    if (askWithClockStopped([&] { return Dialogs::ConfirmYesNo(QStringLiteral("提示"), question); }))
        SubmitPaper();
}

bool TFrmMain::SubmitPaper() {
    bool stored = false;
    act([&] { stored = m_session.submit(); });
    return stored;
}

void TFrmMain::showSubmitted(const ExamReport& report) {
    updateControls();
    ShowInfoBox(report.boxText());
    sgShow->Repaint();
}

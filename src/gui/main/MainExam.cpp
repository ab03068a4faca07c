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
    // The last minutes are shown in red; the warnings come as a banner (noticeChanged).
    lblDJS->setStyleSheet(left <= 5 * 60 ? QStringLiteral("color: #d00000;") : QString());
}

void TFrmMain::SetRemaining(int seconds) {
    m_session.setRemaining(seconds);
}

// At zero the session submits the paper itself: no question is asked then.
void TFrmMain::Timer1Timer() {
    act([this] { m_session.tick(); });
}

void TFrmMain::sbtnSubmitClick() {
    const QString question = m_session.submitQuestion();
    if (askWithClockStopped([&] { return Dialogs::ConfirmYesNo(QStringLiteral("提示"), question); }))
        SubmitPaper();
}

bool TFrmMain::SubmitPaper() {
    bool stored = false;
    act([&] { stored = m_session.submit(); });
    return stored;
}

void TFrmMain::showSubmitted(const ExamReport& report) {
    frmBanner->hide();
    updateControls();
    ShowInfoBox(report.boxText());
    sgShow->Repaint();
}

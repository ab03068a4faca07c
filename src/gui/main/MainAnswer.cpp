// Answering and moving through the paper.
#include "main/MainFrm.h"

#include "widgets/StringGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

// The letter, or "OK" from 选好了, goes to the session inside act, so a failure while redrawing is
// rethrown only after the session has recorded the click.
void TFrmMain::RecordAnswer(const QString& choice) {
    act([&] { m_session.recordAnswer(choice, ckbAutoNext->isChecked()); });
    // A refused click must not leave its button checked.
    showChosenLetters();
}

void TFrmMain::MoveQuestion(MoveDirection direction) {
    act([&] { m_session.move(direction); });
}

// The toggle is kept even where updateControls hides the answer anyway: a mock exam before
// submission.
void TFrmMain::btnShowAnswerClick() {
    m_answerShown = !m_answerShown;
    btnShowAnswer->setText(m_answerShown ? QStringLiteral("隐藏答案") : QStringLiteral("显示答案"));
    updateControls();
}

void TFrmMain::btnShowAnalysisClick() {
    m_analysisShown = !m_analysisShown;
    btnShowAnalysis->setText(m_analysisShown ? QStringLiteral("隐藏分析") : QStringLiteral("显示分析"));
    updateControls();
    // The analysis shares the sheet's grid cell and covers it, so it is raised above it.
    if (m_analysisShown)
        memAnalysis->raise();
}

void TFrmMain::sbtnPauseClick() {
    act([this] { m_session.setPaused(!m_session.paused()); });
}

// Runs from the session's pausedChanged handler, before updateControls.
void TFrmMain::showPaused() {
    const bool paused = m_session.paused();
    sbtnPause->setText(paused ? QStringLiteral("继续") : QStringLiteral("暂停"));
    memQuestion->setVisible(!paused);
    pnlPaused->setVisible(paused);
}

// Answering and moving through the paper.
#include "main/MainFrm.h"

#include "practice/AttemptStore.h"
#include "widgets/Dialogs.h"
#include "widgets/StringGrid.h"
#include "bank/BankTransaction.h"
#include "bank/SqliteHelper.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

void TFrmMain::persist(const std::function<void()>& save) {
    if (m_persistFailed)
        return;
    try {
        save();
    } catch (const ESqliteException& e) {
        // Practice goes on; the candidate hears once that it is not being kept.
        m_persistFailed = true;
        Dialogs::MessageBox(QStringLiteral("提示"),
                            QStringLiteral("本次作答无法保存到题库（%1），程序意外退出后将不能继续本次作答。")
                                .arg(BankErrors::Reason(e)),
                            Dialogs::Icon::Warning);
    }
}

void TFrmMain::RecordAnswer(const QString& choice) {
    const Attempt::Recorded r = m_attempt.RecordAnswer(choice, ckbAutoNext->isChecked());
    lblUserAnswer->setText(m_attempt.pending());
    if (r.written >= 0 && !m_attempt.examMode() && !m_persistFailed) {
        persist([&] { AttemptStore::SaveAnswer(m_attempt, r.written, r.matched == r.written); });
        if (r.matched >= 0 && r.matched != r.written) {
            const PaperQuestion& q = m_attempt.question(r.matched);
            ClearWrongFlag(q.id, q.table);
        }
    } else if (r.matched >= 0) {
        const PaperQuestion& q = m_attempt.question(r.matched);
        ClearWrongFlag(q.id, q.table);
    }
    if (r.moved) {
        syncSheetCursor();
        ShowQuestion();
    } else {
        sgShow->Repaint();
    }
}

void TFrmMain::MoveQuestion(MoveDirection direction) {
    m_attempt.Move(direction);
    syncSheetCursor();
    ShowQuestion();
}

void TFrmMain::btnShowAnswerClick() {
    if (btnShowAnswer->text() == QStringLiteral("显示答案")) {
        btnShowAnswer->setText(QStringLiteral("隐藏答案"));
    } else if (btnShowAnswer->text() == QStringLiteral("隐藏答案")) {
        btnShowAnswer->setText(QStringLiteral("显示答案"));
    }
    updateControls();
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

void TFrmMain::sbtnPauseClick() { setPaused(!m_paused); }

void TFrmMain::setPaused(bool paused) {
    if (paused == m_paused || (paused && !Timer1->isActive()))
        return; // only a running countdown can be paused
    m_paused = paused;
    sbtnPause->setText(paused ? QStringLiteral("继续") : QStringLiteral("暂停"));
    memQuestion->setVisible(!paused);
    if (paused) {
        Timer1->stop();
        persist([this] { AttemptStore::SaveProgress(m_attempt); });
    } else if (m_attempt.hasPaper() && !m_attempt.examMode()) {
        Timer1->start();
    }
    updateControls();
    if (!paused)
        ShowQuestion(); // the buttons of the question shown come back with it
}

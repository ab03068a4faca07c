// Changes to the bank made by other windows (题库管理, the collection window): the
// navigator lists the papers as they are now, and an open sitting loses the
// questions that were deleted, or ends when its whole paper was.
#include "main/MainFrm.h"

#include "main/KmFrame.h"
#include "practice/AttemptStore.h"
#include "practice/BankPresence.h"
#include "widgets/Dialogs.h"
#include "widgets/Image.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

void TFrmMain::refreshFromBank() {
    for (TFrameKm* page : findChildren<TFrameKm*>())
        page->refill();
    if (!m_attempt.hasPaper())
        return;
    const QVector<int> gone = BankPresence::missingQuestions(m_attempt.paper());
    if (gone.isEmpty())
        return;
    if (gone.size() == m_attempt.count()) {
        // Nothing of the paper is left to answer or to score: the sitting ends here
        // and is not offered for resuming.
        const QString text = QStringLiteral("本试卷已从题库删除，本次练习已结束。");
        setSitting(Attempt());
        setPaused(false);
        AttemptStore::Discard();
        showSitting();
        pngImg->hide();
        imgRight->hide();
        imgWrong->hide();
        memAnalysis->clear();
        memQuestion->setPlainText(text);
        Dialogs::MessageBox(QStringLiteral("提示"), text, Dialogs::Icon::Information);
        return;
    }
    const bool shownGone = gone.contains(m_attempt.shown());
    setSitting(BankPresence::withoutQuestions(m_attempt, gone));
    if (!m_attempt.examMode())
        persist([this] { AttemptStore::Save(m_attempt); });
    showSitting();
    if (m_paused) {
        // The countdown stays stopped until the candidate goes on.
        Timer1->stop();
        updateControls();
    }
    const QString rest = QStringLiteral("本卷还有 %1 题，练习继续。").arg(m_attempt.count());
    Dialogs::MessageBox(QStringLiteral("提示"),
                        shownGone ? QStringLiteral("本题已从题库删除。") + rest
                                  : QStringLiteral("有 %1 道题已从题库删除。").arg(gone.size()) + rest,
                        Dialogs::Icon::Information);
}

// Changes to the bank made by other windows (题库管理, the collection window): the
// navigator lists the papers as they are now, and an open sitting loses the
// questions that were deleted, or ends when its whole paper was.
#include "main/MainFrm.h"

#include "practice/ReviewPaper.h"
#include "bank/SqliteHelper.h"

#include <QDate>

#include "main/KmFrame.h"
#include "widgets/Dialogs.h"
#include "widgets/Image.h"

#include <QLabel>
#include <QPlainTextEdit>

void TFrmMain::showReviewDue() {
    // A bank that cannot be read says nothing here; the pages report it.
    int due = 0;
    try {
        due = ReviewPaper::DueCount(0, QDate::currentDate());
    } catch (const ESqliteException&) {
        due = 0;
    }
    lblReviewDue->setText(QStringLiteral("今日待复习 %1 题").arg(due));
    lblReviewDue->setVisible(due > 0);
}

void TFrmMain::refreshFromBank() {
    for (TFrameKm* page : findChildren<TFrameKm*>())
        page->refill();
    showReviewDue();
    PracticeSession::Removed removed;
    bool renamed = false;
    act([this, &removed, &renamed] {
        removed = m_session.removeMissingQuestions();
        renamed = m_session.followPaperTitle();
    });
    if (renamed)
        setCurrentPageText(m_session.attempt().paper().title);
    if (removed.count == 0)
        return;
    if (removed.paperGone) {
        const QString text = QStringLiteral("本试卷已从题库删除，本次练习已结束。");
        setPictureShown(false);
        imgRight->hide();
        imgWrong->hide();
        memAnalysis->clear();
        clearNote();
        memQuestion->setPlainText(text);
        Dialogs::MessageBox(QStringLiteral("提示"), text, Dialogs::Icon::Information);
        return;
    }
    const QString rest = QStringLiteral("本卷还有 %1 题，练习继续。").arg(m_session.attempt().count());
    Dialogs::MessageBox(QStringLiteral("提示"),
                        removed.shownGone ? QStringLiteral("本题已从题库删除。") + rest
                                          : QStringLiteral("有 %1 道题已从题库删除。").arg(removed.count) + rest,
                        Dialogs::Icon::Information);
}

// The error-prone mark of a question row.
#include "main/MainFrm.h"

#include "text/StringHelper.h"

#include <QGroupBox>
#include <QPushButton>

void TFrmMain::ClearWrongFlag(const QString& id, const QString& table) {
    PracticeSession::clearWrongMark(id, table);
}

void TFrmMain::btnSetWrongClick() {
    // Nothing is on display before a paper is loaded or right after submission.
    if (m_session.attempt().shown() < 0)
        return;
    const bool marked = !m_markedWrong;
    showWrongMarkCaption(marked);
    const QString mark = QStringLiteral("【易错题】");
    gbAnswer->setTitle(marked ? gbAnswer->title() + mark
                              : StringHelper::ReplaceFirst(gbAnswer->title(), mark, QString()));
    m_session.setWrongMark(marked);
}

void TFrmMain::showWrongMarkCaption(bool marked) {
    m_markedWrong = marked;
    btnSetWrong->setText(marked ? QStringLiteral("取消易错题") : QStringLiteral("设为易错题"));
}

// The error-prone mark of a question row.
#include "main/MainFrm.h"

#include "text/StringHelper.h"
#include "bank/Questions.h"
#include "bank/SqliteHelper.h"

#include <QGroupBox>
#include <QPushButton>

namespace {
// A failed write of the mark is reported and practice goes on.
void writeMark(const QString& table, const QString& id, bool wrong) {
    try {
        Questions::setWrong(table, id, wrong);
    } catch (const ESqliteException& e) {
        SqliteHelper::ReportError(e.message());
    }
}
} // namespace

void TFrmMain::ClearWrongFlag(const QString& id, const QString& table) { writeMark(table, id, false); }

void TFrmMain::btnSetWrongClick() {
    // Nothing is on display before a paper is loaded or right after submission.
    if (m_attempt.shown() < 0)
        return;
    const PaperQuestion& q = m_attempt.question(m_attempt.shown());
    const QString mark = QStringLiteral("【易错题】");
    std::optional<bool> wrong;
    if (btnSetWrong->text() == QStringLiteral("设为易错题")) {
        wrong = true;
        btnSetWrong->setText(QStringLiteral("取消易错题"));
        gbAnswer->setTitle(gbAnswer->title() + mark);
    } else if (btnSetWrong->text() == QStringLiteral("取消易错题")) {
        wrong = false;
        btnSetWrong->setText(QStringLiteral("设为易错题"));
        gbAnswer->setTitle(StringHelper::ReplaceFirst(gbAnswer->title(), mark, QString()));
    }
    if (wrong)
        writeMark(q.table, q.id, *wrong);
}

// The error-prone mark of a question row.
#include "main/MainFrm.h"

#include "text/StringHelper.h"
#include "bank/BankSchema.h"
#include "bank/SqliteHelper.h"

#include <QGroupBox>
#include <QPushButton>

namespace {
// Table and id come from the bank; a reference that is not a question table and
// a whole number never reaches SQL.
bool validReference(const QString& id, const QString& table) {
    if (BankSchema::IsQuestionTable(table) && BankSchema::IsWholeNumber(id))
        return true;
    SqliteHelper::ReportError(QStringLiteral("Invalid question reference: table \"%1\", id \"%2\"").arg(table, id));
    return false;
}
} // namespace

void TFrmMain::ClearWrongFlag(const QString& id, const QString& table) {
    if (!validReference(id, table))
        return;
    ExecSql(StringHelper::JoinLines(
                {QStringLiteral(" update ") + table, QStringLiteral(" set isWrong = 0 "), QStringLiteral(" where id = ?")}),
            {id});
}

void TFrmMain::btnSetWrongClick() {
    // Nothing is on display before a paper is loaded or right after submission.
    if (m_attempt.shown() < 0)
        return;
    const PaperQuestion& q = m_attempt.question(m_attempt.shown());
    const QString mark = QStringLiteral("【易错题】");
    QString setClause;
    if (btnSetWrong->text() == QStringLiteral("设为易错题")) {
        setClause = QStringLiteral(" set isWrong = 1 ");
        btnSetWrong->setText(QStringLiteral("取消易错题"));
        gbAnswer->setTitle(gbAnswer->title() + mark);
    } else if (btnSetWrong->text() == QStringLiteral("取消易错题")) {
        setClause = QStringLiteral(" set isWrong = 0 ");
        btnSetWrong->setText(QStringLiteral("设为易错题"));
        gbAnswer->setTitle(StringHelper::ReplaceFirst(gbAnswer->title(), mark, QString()));
    }
    if (validReference(q.id, q.table))
        ExecSql(StringHelper::JoinLines({QStringLiteral(" update ") + q.table, setClause,
                                              QStringLiteral(" where ID = ?")}),
                     {q.id});
}

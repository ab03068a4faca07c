// The error-prone mark and error count of a question row.
#include "MainFrm.h"

#include "storage/BankSchema.h"
#include "storage/SqliteHelper.h"

#include <QGroupBox>
#include <QPushButton>

namespace {
const QString kEol = QStringLiteral("\r\n");

// Table and id come from the answer sheet, which holds what the bank gave; a
// reference that is not a question table and a whole number never reaches SQL.
bool validReference(const QString& id, const QString& table) {
    if (BankSchema::IsQuestionTable(table) && BankSchema::IsWholeNumber(id))
        return true;
    SqliteHelper::ReportError(QStringLiteral("Invalid question reference: table \"%1\", id \"%2\"").arg(table, id));
    return false;
}

void updateRow(const QString& id, const QString& table, const QString& setClause) {
    if (!validReference(id, table))
        return;
    ExecSql(QStringLiteral(" update ") + table + kEol + setClause + kEol + QStringLiteral(" where id = ") + id + kEol);
}
} // namespace

void TFrmMain::SetWrongFlag(const QString& id, const QString& table) {
    updateRow(id, table, QStringLiteral(" set isWrong = 1 "));
}

void TFrmMain::ClearWrongFlag(const QString& id, const QString& table) {
    updateRow(id, table, QStringLiteral(" set isWrong = 0 "));
}

void TFrmMain::AddWrongTime(const QString& id, const QString& table) {
    updateRow(id, table, QStringLiteral(" set WrongTimes = WrongTimes + 1 "));
}

void TFrmMain::btnSetWrongClick() {
    // Nothing is on display before a paper is loaded or right after submission.
    if (FSlotId.isEmpty() || FSlotTable.isEmpty())
        return;
    QString sql = QStringLiteral(" update ") + FSlotTable + kEol;
    if (btnSetWrong->text() == QStringLiteral("设为易错题")) {
        sql += QStringLiteral(" set isWrong = 1 ") + kEol;
        btnSetWrong->setText(QStringLiteral("取消易错题"));
        gbAnswer->setTitle(gbAnswer->title() + QStringLiteral("【易错题】"));
    } else if (btnSetWrong->text() == QStringLiteral("取消易错题")) {
        sql += QStringLiteral(" set isWrong = 0 ") + kEol;
        btnSetWrong->setText(QStringLiteral("设为易错题"));
        QString caption = gbAnswer->title();
        const int at = int(caption.indexOf(QStringLiteral("【易错题】")));
        if (at >= 0)
            caption.remove(at, int(QStringLiteral("【易错题】").size()));
        gbAnswer->setTitle(caption);
    }
    sql += QStringLiteral(" where ID = ") + FSlotId + kEol;
    if (validReference(FSlotId, FSlotTable))
        ExecSql(sql);
}

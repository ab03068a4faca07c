// The bank manager's backups: one taken before every change that cannot be
// undone, listed with what was about to happen, and put back on request.
#include "authoring/BankManagerFrm.h"

#include "authoring/BankEditor.h"
#include "bank/BankBackups.h"
#include "widgets/Dialogs.h"

#include <QBoxLayout>
#include <QDir>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

namespace {
// A list line: the backup's time, two blanks, then its reason, or （未注明） when none was recorded.
QString shown(const BankBackups::Backup& b) {
    return b.at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral("  ") +
           (b.reason.isEmpty() ? QStringLiteral("（未注明）") : b.reason);
}
} // namespace

void TFrmBankManager::buildBackups(QWidget* parent, QBoxLayout* layout) {
    // The group's title shows kKept, the number of backups kept, and the list's tool tip shows the
    // backup folder.
    auto* box = new QGroupBox(QStringLiteral("备份（导入、删除试卷、移除图片之前自动备份，保留最近 %1 份）")
                                  .arg(BankBackups::kKept),
                              parent);
    auto* v = new QVBoxLayout(box);
    lstBackups = new QListWidget(box);
    lstBackups->setObjectName(QStringLiteral("lstBackups"));
    lstBackups->setToolTip(QDir::toNativeSeparators(BankBackups::Folder()));
    v->addWidget(lstBackups, 1);
    btnRestore = new QPushButton(QStringLiteral("恢复…"), box);
    btnRestore->setObjectName(QStringLiteral("btnRestore"));
    btnRestore->setEnabled(false);
    v->addWidget(btnRestore);
    layout->addWidget(box);
    // Restore needs a chosen backup and no running job; RefreshBackups and setBusy apply the same
    // rule.
    connect(lstBackups, &QListWidget::currentRowChanged, btnRestore,
            [this](int row) { btnRestore->setEnabled(row >= 0 && !isImporting()); });
}

void TFrmBankManager::RefreshBackups() {
    lstBackups->clear();
    // The list is read anew at each refresh, and each item keeps its backup's path, which
    // RestoreBackup uses to find that backup again.
    for (const BankBackups::Backup& b : BankBackups::List()) {
        // The text of a reason is a paper title: shown as written.
        auto* item = new QListWidgetItem(shown(b), lstBackups);
        item->setData(Qt::UserRole, b.path);
        item->setToolTip(QDir::toNativeSeparators(b.path));
    }
    btnRestore->setEnabled(lstBackups->currentRow() >= 0 && !isImporting());
}

void TFrmBankManager::backUpBefore(const QString& what) {
    // A failed backup becomes a refusal naming the change, and because it throws, the caller stops
    // before making that change.
    try {
        BankBackups::Make(what);
    } catch (const BankBackups::Failed& e) {
        throw BankEditor::Refused(e.message() + QStringLiteral("\n没有备份，未执行：") + what);
    }
    RefreshBackups();
}

void TFrmBankManager::RestoreBackup() {
    QListWidgetItem* item = lstBackups->currentItem();
    if (!item)
        return;
    const QString path = item->data(Qt::UserRole).toString();
    BankBackups::Backup chosen;
    // The chosen item is matched by path against a fresh list, so a backup removed since the list
    // was drawn is caught below and the list redrawn.
    for (const BankBackups::Backup& b : BankBackups::List())
        if (b.path == path)
            chosen = b;
    if (chosen.path.isEmpty()) {
        RefreshBackups();
        throw BankEditor::Refused(QStringLiteral("这份备份已不存在"));
    }
    if (!Dialogs::ConfirmYesNo(
            QStringLiteral("恢复题库"),
            QStringLiteral("用 %1 的备份（%2之前）替换现在的题库？\n现在的题库会先备份一份。")
                .arg(chosen.at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), chosen.reason)))
        return;
    // The present bank is backed up first, so the restore can itself be undone; if that backup
    // fails, nothing is restored.
    backUpBefore(
        QStringLiteral("恢复 %1 的备份").arg(chosen.at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    try {
        BankBackups::Restore(chosen);
    } catch (const BankBackups::Failed& e) {
        throw BankEditor::Refused(e.message());
    }
    // Every window reads the bank again; what they showed of the old one goes.
    clearEditor();
    emit bankChanged();
    SelectPaper(0, 0);
    RefreshTree();
    RefreshBackups();
    report(QStringLiteral("已用 %1 的备份恢复题库")
               .arg(chosen.at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
}

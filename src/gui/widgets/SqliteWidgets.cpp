#include "widgets/SqliteWidgets.h"

#include "bank/SqliteHelper.h"
#include "widgets/Dialogs.h"
#include "widgets/ImageList.h"

#include <QComboBox>
#include <QTreeWidget>

#include <exception>

namespace {
void showFailure(const QString& kind, const QString& message) {
    Dialogs::ShowMessage(QStringLiteral("异常类名：") + kind + QLatin1Char('\r') + QStringLiteral("异常信息：") +
                         message);
}
} // namespace

int FillComboBox(QComboBox* combo, const QString& sql, const QString& keyColumn, const QString& textColumn) {
    try {
        auto table = QueryTable(sql);
        combo->clear();
        combo->setEditText(QString());
        while (!table->Eof()) {
            const QString key = table->FieldAsString(keyColumn);
            combo->addItem(key + QLatin1Char('.') + table->FieldAsString(textColumn), key);
            table->Next();
        }
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
        return table->RowCount();
    } catch (const ESqliteException& e) {
        showFailure(QString::fromLatin1(ESqliteException::className()), e.message());
    } catch (const std::exception& e) {
        showFailure(QStringLiteral("Exception"), QString::fromUtf8(e.what()));
    }
    return 0;
}

int FillTreeView(QTreeWidget* tree, const QString& sql, const QString& textColumn, int imageIndex,
                 int selectedIndex) {
    try {
        auto table = QueryTable(sql);
        while (!table->Eof()) {
            auto* item = new QTreeWidgetItem(tree);
            item->setText(0, table->FieldAsString(textColumn));
            table->Next();
        }
        const QIcon icon = SharedImagePair(imageIndex, selectedIndex);
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = tree->topLevelItem(i);
            item->setIcon(0, icon);
            item->setData(0, kImageIndexRole, imageIndex);
            item->setData(0, kSelectedIndexRole, selectedIndex);
        }
        return table->RowCount();
    } catch (const ESqliteException& e) {
        showFailure(QString::fromLatin1(ESqliteException::className()), e.message());
    } catch (const std::exception& e) {
        showFailure(QStringLiteral("Exception"), QString::fromUtf8(e.what()));
    }
    return 0;
}

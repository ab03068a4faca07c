/*
 * Fills a combo box or a tree from rows given by a caller-supplied reader. The reader runs before
 * the widget is touched. If it throws an ESqliteException, or failing that any std::exception,
 * showFailure shows the kind and message, separated by a carriage return, and the fill returns 0.
 */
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

int FillComboBox(QComboBox* combo, const std::function<QVector<ComboItem>()>& read) {
    try {
        const QVector<ComboItem> items = read();
        combo->clear();
        // Clears any leftover text in the edit field of an editable combo.
        combo->setEditText(QString());
        for (const ComboItem& item : items)
            combo->addItem(item.key + QLatin1Char('.') + item.text, item.key);
        // An empty list sets the index to -1, so nothing is selected.
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
        return int(items.size());
    } catch (const ESqliteException& e) {
        showFailure(QString::fromLatin1(ESqliteException::className()), e.message());
    } catch (const std::exception& e) {
        showFailure(QStringLiteral("Exception"), QString::fromUtf8(e.what()));
    }
    return 0;
}

int FillTreeView(QTreeWidget* tree, const std::function<QStringList()>& read, int imageIndex, int selectedIndex) {
    try {
        const QStringList texts = read();
        for (const QString& text : texts) {
            auto* item = new QTreeWidgetItem(tree);
            item->setText(0, text);
        }
        const QIcon icon = SharedImagePair(imageIndex, selectedIndex);
        // Covers every top-level item, including ones already there, so older items also get the
        // icon and roles; the return value counts only the new texts.
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = tree->topLevelItem(i);
            item->setIcon(0, icon);
            item->setData(0, kImageIndexRole, imageIndex);
            item->setData(0, kSelectedIndexRole, selectedIndex);
        }
        return int(texts.size());
    } catch (const ESqliteException& e) {
        showFailure(QString::fromLatin1(ESqliteException::className()), e.message());
    } catch (const std::exception& e) {
        showFailure(QStringLiteral("Exception"), QString::fromUtf8(e.what()));
    }
    return 0;
}

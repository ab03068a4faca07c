#pragma once
// The two fills of widgets from a query. Errors show a two-line box with the
// error's kind and message, and the fill returns 0.

#include <QString>

class QComboBox;
class QTreeWidget;

// Item data roles under which a tree item keeps its icon indexes.
constexpr int kImageIndexRole = 0x0100 + 1;
constexpr int kSelectedIndexRole = 0x0100 + 2;

// Items read "key.text", each keeping its key as its data (Qt::UserRole).
int FillComboBox(QComboBox* combo, const QString& sql, const QString& keyColumn, const QString& textColumn);
int FillTreeView(QTreeWidget* tree, const QString& sql, const QString& textColumn, int imageIndex,
                 int selectedIndex);

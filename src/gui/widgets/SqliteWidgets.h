#pragma once
// The two fills of widgets from rows the bank gives. The rows are read first:
// when reading throws, a two-line box shows the error's kind and message, the
// widget is left as it was, and the fill returns 0.

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QComboBox;
class QTreeWidget;

// Item data roles under which a tree item keeps its icon indexes.
constexpr int kImageIndexRole = 0x0100 + 1;
constexpr int kSelectedIndexRole = 0x0100 + 2;

// One combo item, shown as "key.text", keeping its key as its data (Qt::UserRole).
struct ComboItem {
    QString key;
    QString text;
};

// Replaces the items and selects the first; returns the number of rows.
int FillComboBox(QComboBox* combo, const std::function<QVector<ComboItem>()>& read);
// Adds one top-level item per text after those already there, and gives every
// top-level item the icon pair; returns the number of rows.
int FillTreeView(QTreeWidget* tree, const std::function<QStringList()>& read, int imageIndex, int selectedIndex);

#pragma once
#include <QWidget>

class QTreeWidget;

// The statistics page of the navigator: results history, paper list and
// question count, each opened as a window of its own.
class TFrameStat : public QWidget {
    Q_OBJECT
public:
    explicit TFrameStat(QWidget* parent = nullptr);
    QTreeWidget* sTreeView1;

    void sTreeView1Click();
};

#pragma once
#include <QWidget>

class QTreeWidget;

// The statistics page of the navigator.
class TFrameStat : public QWidget {
    Q_OBJECT
public:
    explicit TFrameStat(QWidget* parent = nullptr);
    QTreeWidget* sTreeView1;
};

#pragma once
#include <QWidget>

class QTreeWidget;

// The skin page of the navigator.
class TFrameSkin : public QWidget {
    Q_OBJECT
public:
    explicit TFrameSkin(QWidget* parent = nullptr);
    QTreeWidget* tv;
};

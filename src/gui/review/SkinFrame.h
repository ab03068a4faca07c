#pragma once
#include <QString>
#include <QWidget>

class QTreeWidget;

// The skin page of the navigator: one node per built-in skin; a click stores the
// choice and applies it to every window at once.
class TFrameSkin : public QWidget {
    Q_OBJECT
public:
    explicit TFrameSkin(QWidget* parent = nullptr);

    void tvClick();

    // The page's node texts and the setting each one stores, in node order.
    struct SkinNode {
        const char* text;
        const char* value;
    };
    static const SkinNode kNodes[10];

signals:
    // A skin was chosen and stored; the windows are to take it on.
    void skinChosen();

private:
    QTreeWidget* tv;
};

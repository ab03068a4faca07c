#pragma once
// The navigator's page bar: titled pages stacked top to bottom, at most one open.
// A page's frame is created by its creation callback each time the page opens and
// destroyed when it closes, so a page builds its content anew at every opening.

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <functional>

class QToolButton;
class QVBoxLayout;

class TFrameBar : public QWidget {
    Q_OBJECT
public:
    using FrameCreator = std::function<QWidget*()>;

    explicit TFrameBar(QWidget* parent = nullptr);

    int AddItem(const QString& title, const QIcon& icon, FrameCreator creator);
    int Count() const { return int(m_items.size()); }
    QString Title(int index) const;
    QToolButton* TitleButton(int index) const;

    // Whether every page may be closed at once; with it off, closing the open page is refused.
    void SetAllowAllClose(bool on) { m_allowAllClose = on; }
    bool AllowAllClose() const { return m_allowAllClose; }

    // A click on a page title: opens a closed page (closing the open one) or closes the open one.
    void TitleClicked(int index);
    void OpenItem(int index);
    void CloseItem(int index);
    int OpenIndex() const { return m_open; }
    QWidget* Frame(int index) const;

signals:
    void pageOpened(int index);
    void pageClosed(int index);

private:
    struct Item {
        QString title;
        QToolButton* button = nullptr;
        FrameCreator creator;
        QPointer<QWidget> frame;
    };
    void relayout();

    QVector<Item> m_items;
    QVBoxLayout* m_layout;
    int m_open = -1;
    bool m_allowAllClose = true;
};

#pragma once
// A row of controls that wraps onto further lines when the room is too narrow
// for it, so that a window fits small or scaled screens without pushing controls
// past its edge. It speaks the row's usual words (addWidget with a stretch,
// addSpacing, addStretch, insertWidget); a stretched item takes what is left of
// its line, and spacing never starts a line.
#include <QLayout>
#include <QList>

class WrapLayout : public QLayout {
public:
    explicit WrapLayout(QWidget* parent = nullptr);
    ~WrapLayout() override;

    void addWidget(QWidget* widget, int stretch = 0);
    void insertWidget(int index, QWidget* widget, int stretch = 0);
    void addLayout(QLayout* layout);
    void addSpacing(int size);
    void addStretch(int stretch = 0);
    // Lines not filled by a stretched item are placed to the left or the right.
    void setLineAlignment(Qt::Alignment alignment) { m_lineAlignment = alignment; }

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        int stretch;
    };
    // Lays the items out in rect (only measures when apply is false); returns the height used.
    int arrange(const QRect& rect, bool apply) const;
    int gapWidth() const;

    QList<Entry> m_entries;
    Qt::Alignment m_lineAlignment = Qt::AlignLeft;
};

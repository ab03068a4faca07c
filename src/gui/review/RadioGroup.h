#pragma once
// A titled group of radio buttons laid out in columns, with one item index.

#include <QGroupBox>
#include <QStringList>
#include <QVector>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& caption, int columns, const QStringList& items, QWidget* parent = nullptr);

    int Count() const { return int(m_buttons.size()); }
    QRadioButton* Button(int index) const { return m_buttons.value(index); }
    // -1 when no item is selected.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // Text of the selected item, empty when none.
    QString ItemText() const;

signals:
    // The user clicked an item.
    void clicked();

private:
    QButtonGroup* m_group;
    QGridLayout* m_layout;
    QVector<QRadioButton*> m_buttons;
};

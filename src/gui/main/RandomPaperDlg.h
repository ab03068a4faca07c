#pragma once
// Asks how many questions of each kind a random mock paper gets and which
// questions come first.

#include "practice/RandomPaper.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TFrmRandomPaper : public QDialog {
    Q_OBJECT
public:
    TFrmRandomPaper(const QString& subject, const RandomPaper::Counts& defaults, QWidget* parent = nullptr);

private:
    // ---- controls (reached from outside by their object names) ----
    QSpinBox* sedSingle;
    QSpinBox* sedMulti;
    QSpinBox* sedCase;
    QRadioButton* rbNeverWrong;
    QRadioButton* rbWrongFirst;
    QLabel* lblNote;
    QPushButton* btnOK;
    QPushButton* btnCancel;

public:

    RandomPaper::Counts counts() const;
    RandomPaper::Preference preference() const;

    static constexpr int kMaxPerKind = 999;
};

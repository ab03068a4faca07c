#pragma once
#include <QDialog>

// The wrong-question bank of one subject.
class TFrmWrongTest : public QDialog {
    Q_OBJECT
public:
    explicit TFrmWrongTest(QWidget* parent = nullptr);
    int Km = 1; // subject number, set by the caller before showing
};

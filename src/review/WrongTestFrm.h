#pragma once
#include <QDialog>

class QGroupBox;
class QLabel;
class QToolButton;

// The wrong-question bank of one subject: its size, clearing it or the error
// counts, and practising it as a paper in the main window.
class TFrmWrongTest : public QDialog {
    Q_OBJECT
public:
    explicit TFrmWrongTest(QWidget* parent = nullptr);
    int Km = 1; // subject number, set by the caller before showing

    QGroupBox* gbInfo;
    QLabel* sLabel1;
    QLabel* lblNum;
    QLabel* lblMsg;
    QToolButton* sbtnClearWrongTimesZero;
    QToolButton* sbtnClear;
    QToolButton* sSpeedButton1;
    QToolButton* sbtnStart;

    static QString ExplanationText();

    void FormShow();
    void ShowWrongCount();
    // The state after a failed count: no figure, nothing to start or clear.
    void ShowNoCount();
    void sbtnClearWrongTimesZeroClick();
    void sbtnClearClick();
    void sSpeedButton1Click();
    void sbtnStartClick();

protected:
    void showEvent(QShowEvent* event) override;
};

#pragma once
#include <QWidget>

class TImage;

// A picture at its own size; a click on it closes the window.
class TFrmBigPic : public QWidget {
    Q_OBJECT
public:
    explicit TFrmBigPic(QWidget* parent = nullptr);
    TImage* imgTest;
    void imgTestClick();
};

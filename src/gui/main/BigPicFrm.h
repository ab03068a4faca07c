#pragma once
#include <QWidget>

class QScrollArea;
class TImage;

// A picture at its own size; a click on it closes the window.
class TFrmBigPic : public QWidget {
    Q_OBJECT
public:
    explicit TFrmBigPic(QWidget* parent = nullptr);
    void imgTestClick();
    // Shows a picture: the window's outer size is the picture's, 30 pixels
    // higher, but never more than the screen holds; a larger picture scrolls.
    void ShowPicture(const QImage& image, const QPoint& centre);

private:
    // ---- controls (reached from outside by their object names) ----
    TImage* imgTest;
    QScrollArea* scroll;
};

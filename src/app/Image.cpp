/*
 * A widget that holds one QImage and paints it stretched over its whole area, centred, or at the
 * top-left corner. Every setter stores its value and schedules a repaint; a null image paints
 * nothing. A left-button release inside the widget calls OnClick when one is set.
 */
#include "Image.h"

#include <QMouseEvent>
#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetImage(const QImage& image) {
    m_image = image;
    update();
}

void TImage::Clear() {
    m_image = QImage();
    update();
}

void TImage::SetStretch(bool on) {
    m_stretch = on;
    update();
}

void TImage::SetCenter(bool on) {
    m_center = on;
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_stretch) {
        p.drawImage(rect(), m_image);
        return;
    }
    QPoint at(0, 0);
    // Integer halves of the size difference; an image larger than the widget gets a negative
    // offset and is cropped evenly, e.g. 600 wide in 484 gives x = -58.
    if (m_center)
        at = QPoint((width() - m_image.width()) / 2, (height() - m_image.height()) / 2);
    p.drawImage(at, m_image);
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    // Only a release still inside the widget counts, so pressing and dragging out does not click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick();
    QWidget::mouseReleaseEvent(event);
}

/*
 * A picture widget that holds either an image or a text notice, never both: SetImage and Clear
 * drop the notice, SetNotice drops the image, and each setter schedules a repaint.
 */
#include "widgets/Image.h"

#include <QMouseEvent>
#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetImage(const QImage& image) {
    m_image = image;
    m_notice.clear();
    update();
}

void TImage::Clear() {
    m_image = QImage();
    m_notice.clear();
    update();
}

void TImage::SetNotice(const QString& text) {
    m_image = QImage();
    m_notice = text;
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
    QPainter p(this);
    // With no image and no notice, nothing is drawn and the widget's own background stays.
    if (m_image.isNull()) {
        if (!m_notice.isEmpty()) {
            p.fillRect(rect(), QColor(240, 240, 240));
            p.setPen(QColor(90, 90, 90));
            p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_notice);
        }
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_stretch) {
        p.drawImage(rect(), m_image);
        return;
    }
    QPoint at(0, 0);
    // Centring gives negative offsets when the image is larger than the widget: a 200-wide image
    // in a 100-wide widget starts at -50, so it is cropped evenly on both sides.
    if (m_center)
        at = QPoint((width() - m_image.width()) / 2, (height() - m_image.height()) / 2);
    p.drawImage(at, m_image);
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

/*
 * Converts picture bytes in any format Qt reads into JPEG in place.
 */
#include "widgets/JpegPicture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace JpegPicture {

QString asJpeg(QByteArray& bytes, QString* problem) {
    QBuffer in(&bytes);
    QImageReader reader(&in);
    const QByteArray format = reader.format();
    // JPEG bytes return early, untouched, with no problem set.
    if (format == "jpeg" || format == "jpg")
        return QString();
    const QImage image = reader.read();
    if (image.isNull()) {
        *problem = QStringLiteral("不是能读出的图片（") + reader.errorString() + QStringLiteral("）");
        return QString();
    }
    // Painting onto a white-filled RGB32 image flattens any transparency, since JPEG holds no
    // alpha.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    QByteArray jpeg;
    QBuffer out(&jpeg);
    out.open(QIODevice::WriteOnly);
    // The image is saved at quality 90; on failure the input bytes are left as they were.
    if (!flat.save(&out, "JPEG", 90)) {
        *problem = QStringLiteral("无法转换为 JPEG");
        return QString();
    }
    bytes = jpeg;
    return QString::fromLatin1(format).toUpper();
}

} // namespace JpegPicture

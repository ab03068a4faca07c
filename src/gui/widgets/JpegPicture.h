#pragma once
// The practice window shows JPEG pictures only: a picture in another format Qt
// reads (PNG, BMP, GIF …) is stored as a JPEG, its transparency on white.

#include <QByteArray>
#include <QString>

namespace JpegPicture {

// Converts bytes to a JPEG in place. Returns the format converted from ("PNG"),
// empty when the bytes are a JPEG already; *problem says why bytes that are no
// picture Qt reads were not converted (and are left as they were).
QString asJpeg(QByteArray& bytes, QString* problem);

} // namespace JpegPicture

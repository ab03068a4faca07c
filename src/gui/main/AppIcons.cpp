/*
 * Draws the program's icons at run time with QPainter rather than loading files. Every icon starts
 * from one transparent 20 × 20 canvas, and four helpers paint the shapes onto it. MakeImageList
 * puts those shapes into a 22-slot list that is blank except at fixed indices, and callers pick
 * icons by index, so each slot's position is what must stay stable. The two answer marks are
 * returned as 32 × 32 images, not icons.
 */
#include "main/AppIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// The canvas is transparent, so the corners around a rounded or round shape show whatever lies
// behind the icon; the blank list entries are this empty canvas too.
QPixmap canvas() {
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    return pm;
}

// A square filled with the colour, with a border 30% darker (darker(130)) and one bold 11-pixel
// glyph centred in white. The square starts at 1.5, so the 1-pixel pen lies on pixel centres and
// the border stays inside the 20-pixel canvas.
QIcon pageIcon(const QColor& color, const QString& glyph) {
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(color.darker(130));
    p.drawRoundedRect(QRectF(1.5, 1.5, 17, 17), 4, 4);
    p.setPen(Qt::white);
    QFont f;
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, glyph);
    return QIcon(pm);
}

// A sheet with text lines at y 6.5, 9.5 and 12.5; the loop stops before 15 because the bound is
// 14. Only the fill differs between the selected and unselected forms, which sit at indices 11 and
// 10.
QIcon docIcon(bool selected) {
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(selected ? QColor(255, 214, 102) : QColor(245, 245, 245));
    p.drawRect(QRectF(4.5, 2.5, 11, 15));
    p.setPen(QColor(120, 120, 120));
    for (int y = 6; y <= 14; y += 3)
        p.drawLine(QPointF(6.5, y + 0.5), QPointF(13.5, y + 0.5));
    return QIcon(pm);
}

// A red disc with a white vertical stroke and a dot below it.
QIcon submitIcon() {
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(220, 80, 60));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(2, 2, 16, 16));
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(10, 5), QPointF(10, 11));
    p.drawPoint(QPointF(10, 14.5));
    return QIcon(pm);
}

QIcon okIcon() {
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 150, 60), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    path.moveTo(4, 10);
    path.lineTo(8.5, 14.5);
    path.lineTo(16, 5);
    p.drawPath(path);
    return QIcon(pm);
}
} // namespace

QVector<QIcon> MakeImageList() {
    // All 22 entries start as the blank canvas, so an index with no drawing (0, 7–9, 12–16, 18–20)
    // still gives a valid empty 20 × 20 icon instead of a null QIcon.
    QVector<QIcon> list(22);
    QIcon blank{canvas()};
    for (QIcon& i : list)
        i = blank;
    list[1] = pageIcon(QColor(52, 120, 200), QStringLiteral("综"));
    list[2] = pageIcon(QColor(40, 150, 110), QStringLiteral("经"));
    list[3] = pageIcon(QColor(200, 130, 40), QStringLiteral("管"));
    list[4] = pageIcon(QColor(150, 70, 170), QStringLiteral("实"));
    list[5] = pageIcon(QColor(200, 60, 60), QStringLiteral("统"));
    list[6] = pageIcon(QColor(90, 90, 90), QStringLiteral("风"));
    list[10] = docIcon(false);
    list[11] = docIcon(true);
    list[17] = submitIcon();
    list[21] = okIcon();
    return list;
}

QImage RightMark() {
    // Premultiplied ARGB keeps the transparent background around the tick when the image is drawn
    // over other content.
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 150, 0), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    path.moveTo(5, 17);
    path.lineTo(13, 25);
    path.lineTo(27, 7);
    p.drawPath(path);
    return img;
}

QImage WrongMark() {
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(220, 0, 0), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7, 7), QPointF(25, 25));
    p.drawLine(QPointF(25, 7), QPointF(7, 25));
    return img;
}

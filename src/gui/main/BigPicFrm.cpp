/*
 * Shows one picture at its own pixel size in a frameless scroll area, in a top-level window that
 * closes when the picture is clicked. ShowPicture sizes the window from the picture, the platform
 * frame and the available screen area. It then centres the window on the given point and clamps it
 * so it stays on that screen.
 */
#include "main/BigPicFrm.h"
#include "widgets/EscapeCloses.h"

#include "widgets/Image.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>

// CustomizeWindowHint together with the title and close-button hints leaves only those two
// decorations; the window cannot be resized.
TFrmBigPic::TFrmBigPic(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                          Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    EscapeCloses::Install(this);
    setWindowTitle(QStringLiteral("图片原图"));
    resize(484, 268);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgTest = new TImage;
    imgTest->setObjectName(QStringLiteral("imgTest"));
    scroll->setWidget(imgTest);
    l->addWidget(scroll);
    connect(imgTest, &TImage::clicked, this, &TFrmBigPic::imgTestClick);
}

void TFrmBigPic::imgTestClick() { close(); }

void TFrmBigPic::ShowPicture(const QImage& image, const QPoint& centre) {
    imgTest->SetImage(image);
    // The image widget is as large as the picture, so the scroll area shows scroll bars whenever
    // the window has to be smaller.
    imgTest->setFixedSize(image.size());
    // Without this call windowHandle() can be null, and frameExtra would stay 0 × 0.
    winId(); // the platform window knows its frame margins
    QSize frameExtra;
    if (const QWindow* w = windowHandle()) {
        const QMargins m = w->frameMargins();
        frameExtra = QSize(m.left() + m.right(), m.top() + m.bottom());
    }
    // Example: a 400 × 300 picture with a 16 × 39 frame gives a client of 384 × 291 and an outer
    // size of 400 × 330. qMax(1, …) keeps a tiny picture from giving a size of zero or less.
    QSize client(qMax(1, image.width() - frameExtra.width()), qMax(1, image.height() + 30 - frameExtra.height()));
    QRect avail(QPoint(0, 0), client + frameExtra);
    // If there is no screen at all, avail stays the window's own outer rectangle, so boundedTo
    // below changes nothing.
    if (const QScreen* screen = QGuiApplication::screenAt(centre) ? QGuiApplication::screenAt(centre)
                                                                   : QGuiApplication::primaryScreen())
        avail = screen->availableGeometry();
    client = client.boundedTo(avail.size() - frameExtra);
    setFixedSize(client);
    // Centred where asked, then pulled back onto the screen.
    QRect outer(QPoint(0, 0), client + frameExtra);
    outer.moveCenter(centre);
    // The upper bound is the last position where the window still fits. With a 0–1919 screen, a
    // width of 400 and a centre at x 1900, the left edge of about 1700 is pulled back to 1520.
    // qMax places a window wider than the screen at its left edge.
    outer.moveLeft(qBound(avail.left(), outer.left(), qMax(avail.left(), avail.right() - outer.width() + 1)));
    outer.moveTop(qBound(avail.top(), outer.top(), qMax(avail.top(), avail.bottom() - outer.height() + 1)));
    move(outer.topLeft());
    show();
    raise();
    activateWindow();
}

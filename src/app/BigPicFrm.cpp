/*
 * A fixed-size window for a picture at its own size, filled edge to edge by one TImage. A left
 * click on the picture closes the window through the image's OnClick callback.
 */
#include "BigPicFrm.h"

#include "Image.h"

#include <QVBoxLayout>

// CustomizeWindowHint with only the title and close hints leaves a close button and no minimize or
// maximize buttons.
TFrmBigPic::TFrmBigPic(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                          Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setWindowTitle(QStringLiteral("图片原图"));
    resize(484, 268);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    imgTest = new TImage(this);
    imgTest->setObjectName(QStringLiteral("imgTest"));
    l->addWidget(imgTest);
    imgTest->OnClick = [this] { imgTestClick(); };
}

void TFrmBigPic::imgTestClick() { close(); }

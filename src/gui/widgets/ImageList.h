#pragma once
// The icon list shared by the main window and every navigator page.
#include <QIcon>
#include <QVector>

void SetSharedImageList(const QVector<QIcon>& icons);
QIcon SharedImage(int index);
// An icon showing image `normal`, and image `selected` while its item is selected.
QIcon SharedImagePair(int normal, int selected);

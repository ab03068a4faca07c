#pragma once
// Asked at start when no bank was found anywhere: the places looked at, and the
// choice of a bank file or quitting. Nothing is created on the way.

#include <QString>
#include <QStringList>

namespace NoBankBox {
// The bank file the user chose (an existing file), or empty to quit.
QString Ask(const QStringList& lookedAt);
} // namespace NoBankBox

#pragma once
// Small text operations shared by the core and the windows.

// The text from index start up to the first marker (searched from the text's
// beginning); "" when the marker is missing or comes before start.

#include <QString>
#include <QStringList>

QString TextBefore(const QString& text, int start, const QString& marker);

namespace StringHelper {
// Leading and trailing characters of code 32 or less removed.
QString Trim(const QString& s);
// A decimal number in its shortest general form, up to 15 significant digits, "." as point.
QString FloatToStr(double value);
// Lines joined as the statements and reports are written: each followed by CR LF.
QString JoinLines(const QStringList& lines);
// The first occurrence of `what` in text replaced by `with` (text unchanged when missing).
QString ReplaceFirst(const QString& text, const QString& what, const QString& with);
// A strict decimal number ("." as point, optional sign); false when the text is not one.
bool TryStrToFloat(const QString& text, double* value);
} // namespace StringHelper

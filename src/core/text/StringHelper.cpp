/*
 * Small text helpers with no shared state: a slice up to a marker, a trim of blanks and control
 * characters, numbers to and from text, CR LF line joining and a single replacement.
 */
#include "text/StringHelper.h"

#include <QRegularExpression>

#include <cmath>

QString TextBefore(const QString& text, int start, const QString& marker) {
    // The +1 and -1 cancel, so count is the marker's index minus start: "abc:de", start 1 and ":"
    // give index 3, count 2 and "bc"; a missing marker (-1) gives no positive count.
    const int p = int(text.indexOf(marker)) + 1;
    const int count = p - start - 1;
    if (count <= 0)
        return QString();
    return text.mid(start, count);
}

namespace StringHelper {

QString Trim(const QString& s) {
    int b = 0;
    int e = int(s.size());
    while (b < e && s.at(b).unicode() <= 32)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

QString FloatToStr(double value) {
    if (value == 0.0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15);
}

QString JoinLines(const QStringList& lines) {
    QString out;
    for (const QString& line : lines)
        out += line + QStringLiteral("\r\n");
    return out;
}

QString ReplaceFirst(const QString& text, const QString& what, const QString& with) {
    const qsizetype at = text.indexOf(what);
    if (at < 0)
        return text;
    QString out = text;
    out.replace(at, what.size(), with);
    return out;
}

bool TryStrToFloat(const QString& text, double* value) {
    static const QRegularExpression re(
        QStringLiteral("\\A\\s*[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?\\s*\\z"));
    if (!re.match(text).hasMatch())
        return false;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

} // namespace StringHelper

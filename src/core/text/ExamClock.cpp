/*
 * Counts an "hh:mm:ss" text down by one second and throws on text that is no valid time;
 * "00:00:00" wraps to "23:59:59".
 */
#include "text/ExamClock.h"

#include <QTime>

#include <stdexcept>

namespace ExamClock {
QString Tick(const QString& text) {
    const QTime t = QTime::fromString(text, QStringLiteral("hh:mm:ss"));
    if (!t.isValid())
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid time").arg(text).toStdString());
    return t.addSecs(-1).toString(QStringLiteral("hh:mm:ss"));
}
} // namespace ExamClock

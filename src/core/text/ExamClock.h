#pragma once
// The countdown lives only in its label's text, "hh:mm:ss".
#include <QString>

namespace ExamClock {
// The text one second later; throws std::invalid_argument when text is no time of day.
QString Tick(const QString& text);
} // namespace ExamClock

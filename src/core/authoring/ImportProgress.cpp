/*
 * Ticker thins a progress report: at() reports only once done reaches the next step mark, finish()
 * always reports the total, and a false reply throws Stopped.
 */
#include "authoring/ImportProgress.h"

#include <algorithm>

namespace ImportProgress {

Ticker::Ticker(const Report& report, qint64 total)
    : m_report(report), m_total(std::max<qint64>(total, 0)), m_step(std::max<qint64>(m_total / 200, 1)) {}

void Ticker::at(qint64 done) {
    if (!m_report || done < m_next)
        return;
    m_next = done + m_step;
    say(std::clamp<qint64>(done, 0, m_total));
}

void Ticker::finish() {
    if (m_report)
        say(m_total);
}

void Ticker::say(qint64 done) {
    if (!m_report(done, m_total))
        throw Stopped();
}

} // namespace ImportProgress

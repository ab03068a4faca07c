#pragma once
// How a long reading or storing of a paper says how far it has come, and learns
// that the author has stopped it. The report is called on the thread doing the
// work, between pieces of it; work that is stopped undoes what it began.

#include <QtGlobal>

#include <functional>
#include <stdexcept>

namespace ImportProgress {

// done of total: 0 ≤ done ≤ total, done never falls within one piece of work,
// and the last call of work that ends has done == total. Returns false to stop.
using Report = std::function<bool(qint64 done, qint64 total)>;

// Thrown by work whose report said stop.
class Stopped : public std::runtime_error {
public:
    Stopped() : std::runtime_error("stopped by the author") {}
};

// Reports about two hundred times over the whole work, however large, and
// throws Stopped when the report says stop. An empty report costs nothing.
class Ticker {
public:
    Ticker(const Report& report, qint64 total);
    // The work has done this much.
    void at(qint64 done);
    // All of it; a stop asked for now still stops the work.
    void finish();

private:
    void say(qint64 done);

    const Report& m_report;
    qint64 m_total;
    qint64 m_step;
    qint64 m_next = 0;
};

} // namespace ImportProgress

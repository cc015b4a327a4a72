/*
 * Measures the longest stretch in which the event loop ran no tick, with Start resetting the
 * figures and Tick updating them.
 */
#include "support/WindowBench.h"

#include <algorithm>

namespace vorlanta::bench {

TickGap::TickGap() {
    timer_.setInterval(10);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

void TickGap::Start() {
    largestNs_ = 0;
    clock_.start();
    lastNs_ = 0;
    timer_.start();
}

double TickGap::StopMs() {
    // Counts the stretch since the last tick, which is otherwise lost.
    Tick();
    timer_.stop();
    return static_cast<double>(largestNs_) / 1e6;
}

void TickGap::Tick() {
    const qint64 now = clock_.nsecsElapsed();
    largestNs_ = std::max(largestNs_, now - lastNs_);
    lastNs_ = now;
}

} // namespace vorlanta::bench

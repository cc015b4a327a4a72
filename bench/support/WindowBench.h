#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace vorlanta::bench {

// How alive a window stays during a command: a 10 ms timer runs meanwhile, and the figure is the largest
// gap between two of its ticks (or between the start and the first tick, or the last tick and the end).
// A command that never lets events through shows its whole length as one gap.
class TickGap : public QObject {
public:
    TickGap();
    // Starts the timer and the clock; call right before the command.
    void Start();
    // Stops the timer; the largest gap in milliseconds since Start.
    double StopMs();

private:
    void Tick();

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastNs_ = 0;
    qint64 largestNs_ = 0;
};

} // namespace vorlanta::bench

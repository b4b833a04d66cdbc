#pragma once
// Lets a run without a window stop cleanly on SIGINT (Ctrl+C) and SIGTERM,
// the way a window's run ends on its quit event: the run loop asks
// `requested()` between frames and leaves it, so the process shuts down
// normally instead of dying mid-frame.
//
//     eng::StopSignals stop;
//     while (!stop.requested()) app.runFrame();
//
// One at a time; the previous handlers come back when it goes.
#include <csignal>

namespace eng {

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    bool requested() const;

private:
    struct sigaction previousInterrupt_ {};
    struct sigaction previousTerminate_ {};
};

}  // namespace eng

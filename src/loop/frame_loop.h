// The frame loop: pumps X events, advances the clock, draws, swaps, reports,
// and yields. Its lines go to the streams it is given: the event and
// frame-rate lines to out, a timed run's result lines to err.
#pragma once

#include "loop/frame_clock.h"
#include "window/gl_window.h"

#include <cstdint>
#include <cstdio>

// One pass: every queued event, then one frame, then the yield that lets the
// X server and the driver's threads run. Returns true, without the yield,
// when a timed run has just written its result lines.
bool run_frame(const gl_window& window, bool verbose, std::int32_t time_limit_us, frame_clock& clock,
               std::FILE* out, std::FILE* err);

// Runs frames until a timed run completes, then exits: status 0 once both
// result lines are on err, 1 when either could not be written.
[[noreturn]] void run_frame_loop(const gl_window& window, bool verbose, std::int32_t time_limit_us,
                                 std::FILE* out, std::FILE* err);

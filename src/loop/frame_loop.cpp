/*
 * Drives the frames one at a time, all against one now_us. Queued X events come first, so a resize
 * reaches the projection before drawing; then come the clock reading, the new angle, the drawing,
 * the buffer swap and the frame's bookkeeping. run_frame_loop repeats this until a timed run ends,
 * then exits the process.
 */
#include "loop/frame_loop.h"

#include "scene/scene.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <sched.h>

#include <cstdlib>

namespace {

// Handles everything queued now, never waiting for more.
void pump_events(Display* display, bool verbose, std::FILE* out)
{
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        // Events other than these two, key presses among them, are taken off the queue and
        // dropped.
        if (event.type == ConfigureNotify) {
            if (verbose)
                std::fputs("Event: ConfigureNotify\n", out);
            reshape_view(event.xconfigure.width, event.xconfigure.height);
        } else if (event.type == Expose) {
            if (verbose)
                std::fputs("Event: Expose\n", out);
        }
    }
}

} // namespace

bool run_frame(const gl_window& window, bool verbose, std::int32_t time_limit_us, frame_clock& clock,
               std::FILE* out, std::FILE* err)
{
    pump_events(window.display, verbose, out);
    const std::int64_t now_us = microseconds_since(clock.start_time, read_clock());
    advance_animation(clock, now_us);
    draw_scene(clock.angle_deg);
    glXSwapBuffers(window.display, window.window);
    // The frame is counted only after its swap, so each counted frame has been shown.
    if (finish_frame(clock, now_us, time_limit_us, out, err))
        return true;
    sched_yield();
    return false;
}

void run_frame_loop(const gl_window& window, bool verbose, std::int32_t time_limit_us, std::FILE* out,
                    std::FILE* err)
{
    // Zero-initialised, so every mark reads as not set until the first frame.
    frame_clock clock{};
    clock.start_time = read_clock();
    while (!run_frame(window, verbose, time_limit_us, clock, out, err))
        continue;
    // Status 0 tells a harness that both result lines reached err; when they
    // did not, there is nowhere left to say so.
    const bool delivered = std::fflush(err) == 0 && std::ferror(err) == 0;
    std::exit(delivered ? 0 : 1);
}

// One pass of the real frame loop on a private X display, with the scene's GL
// calls, the buffer swap and the yield stood in for: what each queued event
// does before the frame, that the frame is shown once it is drawn, and that
// the pass then yields, unless its frame ended a timed run.
#include "display.h"
#include "loop/frame_loop.h"
#include "memory_stream.h"
#include "recording_gl.h"

#include <gtest/gtest.h>

#include <sched.h>

// As GLX declares it, with the window's handles.
extern "C" void glXSwapBuffers(Display*, Window drawable)
{
    recorded_calls.push_back({"glXSwapBuffers", {double(drawable)}});
}

// As sched.h declares it, whether or not that says it throws nothing. Only
// counted, with the number of calls recorded before it: libraries yield too,
// at times when nothing may allocate (LeakSanitizer while it stops threads).
static int yields = 0;
static size_t calls_before_yield = 0;
int sched_yield() noexcept(noexcept(::sched_yield()))
{
    ++yields;
    calls_before_yield = recorded_calls.size();
    return 0;
}

namespace {

TEST(EventPump, QueuedEventsAreHandledInOrderThenOneFrameIsDrawnShownAndYielded)
{
    const gl_window window = open_test_window();
    ASSERT_NE(window.display, nullptr) << "no display to connect to";
    const std::string swap = "glXSwapBuffers(" + std::to_string(window.window) + ")";
    // 400 wide, 200 high: the height spans -1 to 1, the width -2 to 2.
    const std::vector<std::string> reshape_then_clear = {
        "glViewport(0, 0, 400, 200)",     "glMatrixMode(5889)", "glLoadIdentity()",
        "glFrustum(-2, 2, -1, 1, 5, 60)", "glMatrixMode(5888)", "glLoadIdentity()",
        "glTranslatef(0, 0, -40)",        "glClear(16640)"};
    for (const bool verbose : {true, false}) {
        put_back_resize_expose_and_key(window, 400, 200);
        frame_clock clock{};
        clock.start_time = read_clock();
        reset_recording();
        yields = 0;
        memory_stream out, err;
        EXPECT_FALSE(run_frame(window, verbose, -1, clock, out.file, err.file));
        // The event lines are all that either stream gets.
        EXPECT_EQ(out.text(), verbose ? "Event: ConfigureNotify\nEvent: Expose\n" : "");
        EXPECT_EQ(err.text(), "");
        const std::vector<std::string> calls = describe_all(recorded_calls);
        // One reshape of 7 calls, the frame's 21 from glClear on, the swap, and then one yield.
        ASSERT_EQ(calls.size(), 7 + 21 + 1u) << testing::PrintToString(calls);
        EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 8), reshape_then_clear);
        EXPECT_EQ(calls.back(), swap);
        EXPECT_EQ(yields, 1);
        EXPECT_EQ(calls_before_yield, calls.size());
    }
    // A second into a run of a microsecond that began at once: the first
    // frame ends it, with its result lines, and is shown, with no yield after.
    frame_clock clock{};
    clock.start_time = read_clock();
    clock.start_time.tv_sec -= 1;
    clock.timing_start_us = 1;
    reset_recording();
    yields = 0;
    memory_stream out, err;
    EXPECT_TRUE(run_frame(window, false, 1, clock, out.file, err.file));
    EXPECT_EQ(err.text().rfind("COUNT|1|1|fps\nTIME|1.", 0), 0u) << err.text();
    EXPECT_EQ(describe(recorded_calls.back()), swap);
    EXPECT_EQ(yields, 0);
}

} // namespace

// The whole program running: a run ended from outside, with the events it
// follows and the ones it ignores; and timed runs, whose result reaches
// standard error, or the exit status says it did not, however a harness set
// up the standard streams.
#include <gtest/gtest.h>

#include "display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <iterator>
#include <regex>

namespace {

// A timed run's two result lines. TIME is at least the one second asked for,
// and may be more: a run ends at the first frame past its limit, and on a
// loaded machine one frame can stall for seconds (4.1 was seen under a load of 10).
const std::regex result_lines(R"(COUNT\|([1-9]\d*)\|1\|fps\nTIME\|[1-9]\d*\.\d\n)");

// Resizes the window, which forgets its contents at any new size and is
// exposed whole, and waits for the program to say so.
bool resize(child_process& rotavex, Display* display, Window window, unsigned width, unsigned height)
{
    const size_t seen = rotavex.out.size();
    XResizeWindow(display, window, width, height);
    XFlush(display);
    return wait_for_output(rotavex, "Event: ConfigureNotify\n", seen) &&
           wait_for_output(rotavex, "Event: Expose\n", rotavex.out.find("Event: ConfigureNotify\n", seen));
}

// rotavex -v on a server of the test's own: its window is placed, sized,
// named and hinted as asked, it follows resizes, ignores key presses, shows
// its frame rate while it runs, times nothing, and ends when its server goes.
TEST(FrameLoop, WindowAsAskedFollowsResizesIgnoresKeysAndRunsUntilEndedFromOutside)
{
    child_process server;
    const std::string display_name = start_private_server(server, {"-screen", "0", "640x480x24"});
    ASSERT_NE(display_name, "") << server.err;
    Display* display = XOpenDisplay(display_name.c_str());
    ASSERT_NE(display, nullptr);
    child_process rotavex;
    const Window window = start_with_window(rotavex, {ROTAVEX_PATH, "-v", "-display", display_name}, display);
    ASSERT_NE(window, 0u);
    XWindowAttributes at;
    XGetWindowAttributes(display, window, &at);
    // x, y, width, height, border width
    EXPECT_EQ(std::vector<int>({at.x, at.y, at.width, at.height, at.border_width}),
              std::vector<int>({0, 0, 300, 300, 0}));
    char* icon_name = nullptr;
    ASSERT_TRUE(XGetIconName(display, window, &icon_name));
    EXPECT_STREQ(icon_name, "rotavex");
    XFree(icon_name);
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(display, window, &hints, &supplied));
    // flags, x, y, width, height
    EXPECT_EQ(std::vector<long>({hints.flags, hints.x, hints.y, hints.width, hints.height}),
              std::vector<long>({USPosition | USSize, 0, 0, 300, 300}));
    // No window manager runs: mapping exposes the window once and nothing moves
    // it. Shrunk to one pixel and back, it goes on drawing.
    ASSERT_TRUE(wait_for_output(rotavex, "Event: Expose\n"));
    ASSERT_TRUE(resize(rotavex, display, window, 400, 200));
    ASSERT_TRUE(wait_for_output(rotavex, " FPS\n"));
    // The keys are queued before the resize, so they have been handled by the
    // time its lines come: with nothing written for them and the program going
    // on, they were ignored.
    XEvent key{};
    key.xkey.type = KeyPress;
    key.xkey.window = window;
    for (const KeySym symbol : {XK_q, XK_Escape, XK_space}) {
        key.xkey.keycode = XKeysymToKeycode(display, symbol);
        XSendEvent(display, window, False, KeyPressMask, &key);
    }
    ASSERT_TRUE(resize(rotavex, display, window, 1, 1)) << "the key presses must not end the program";
    ASSERT_TRUE(resize(rotavex, display, window, 300, 300));
    XCloseDisplay(display);
    const std::string& out = rotavex.out;
    const size_t extensions = out.find("GL_EXTENSIONS = ");
    const std::string shown = out.substr(0, extensions) + out.substr(out.find('\n', extensions) + 1);
    const std::string frame_rates = R"((\d+ frames in \d+\.\d seconds = [ \d]{2}\d*\.\d{3} FPS\n)*)";
    const std::string configure = "Event: ConfigureNotify\n" + frame_rates;
    const std::string expose = "Event: Expose\n" + frame_rates;
    EXPECT_TRUE(std::regex_match(
        shown, std::regex("Window x=0, y=0, width=300, height=300\nGL_MAX_VIEWPORT_DIMS=\\d+/\\d+\n"
                          "GL_RENDERER   = .*\nGL_VERSION    = .*\nGL_VENDOR     = .*\n" +
                          expose + configure + expose + configure + expose + configure + expose)))
        << shown;
    EXPECT_EQ(rotavex.err, "");

    stop_process(server);
    EXPECT_TRUE(wait_for_exit(rotavex, 10)) << "after the server went away";
    EXPECT_TRUE(rotavex.exit_status > 0 || rotavex.signal != 0) << rotavex.exit_status;
}

struct stream_case {
    const char* name;
    const char* redirection; // redirections and assignments the shell makes as it starts rotavex
    bool reader_gone;        // standard output a pipe nobody reads any more
    int exit_status;         // -1: ended by SIGPIPE, as Unix programs are
    bool results;            // both result lines on the test's pipe, else nothing there
    bool report;             // the first frame-rate line and "Start timing!" on the test's pipe
};

const stream_case cases[] = {
    {"InputClosed", "<&-", false, 0, true, true},
    {"OutputClosed", ">&-", false, 0, true, false},
    {"OutputFull", ">/dev/full", false, 0, true, false},
    {"OutputReaderGone", "", true, -1, false, false},
    // libGL writes to descriptor 2 while the display is open.
    {"ErrorClosed", "LIBGL_DEBUG=verbose 2>&-", false, 0, false, true},
    {"ErrorFull", "2>/dev/full", false, 1, false, true},
};

// The row's number: GoogleTest would show a row itself as raw bytes.
class StandardStreams : public testing::TestWithParam<int> {};

TEST_P(StandardStreams, ResultDeliveredOrStatusSaysSo)
{
    const stream_case& c = cases[GetParam()];
#ifndef __linux__
    // Not every BSD has the device; on Linux a missing one is a broken system.
    if (std::strstr(c.redirection, "/dev/full") && access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "this system has no /dev/full";
#endif
    child_process rotavex;
    start_process(rotavex,
                  {BASH_PATH, "-c", std::string(c.redirection) + " exec \"$0\" -time 1", ROTAVEX_PATH});
    if (c.reader_gone) {
        close(rotavex.out_fd);
        rotavex.out_fd = -1;
    }
    // The run takes some six seconds: five to the first report, one timed.
    // The deadline allows for a loaded machine, where frames stall for seconds.
    ASSERT_TRUE(wait_for_exit(rotavex, 120));
    if (c.exit_status < 0) {
        EXPECT_EQ(rotavex.signal, SIGPIPE);
    } else {
        EXPECT_EQ(rotavex.exit_status, c.exit_status);
        EXPECT_EQ(rotavex.signal, 0);
    }
    if (c.results)
        EXPECT_TRUE(std::regex_match(rotavex.err, result_lines)) << rotavex.err;
    else
        EXPECT_EQ(rotavex.err, "");
    // The timed run begins at the first frame-rate line, printed at the
    // first frame 5 s or more after the first: later when a frame stalls.
    const std::regex report(
        R"(\d+ frames in ([5-9]|[1-9]\d+)\.\d seconds = [ \d]+\.\d{3} FPS\nStart timing!\n)");
    EXPECT_TRUE(c.report ? std::regex_match(rotavex.out, report) : rotavex.out.empty()) << rotavex.out;
}

INSTANTIATE_TEST_SUITE_P(Table, StandardStreams, testing::Range(0, static_cast<int>(std::size(cases))),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(cases[info.param].name);
                         });

} // namespace

// Start-up on a private Xvfb: the calls that make the window and its context,
// and the failures on the way; the frame-loop tests look at the window itself.
#include "display.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Xlib may say first that the extension is missing; the program's own line
// ends standard error.
TEST(Window, ServerWithoutGlxGetsTheVisualFailureAfterTheWindowLine)
{
    child_process server;
    const std::string display =
        start_private_server(server, {"-extension", "GLX", "-screen", "0", "640x480x24"});
    ASSERT_NE(display, "") << server.err;
    child_process rotavex;
    start_process(rotavex, {ROTAVEX_PATH, "-display", display, "-v"});
    ASSERT_TRUE(wait_for_exit(rotavex));
    EXPECT_EQ(rotavex.out, "Window x=0, y=0, width=300, height=300\n");
    const std::string line = ROTAVEX_PATH ": Error: couldn't get an RGB, Double-buffered visual.\n";
    EXPECT_EQ(rotavex.err.substr(rotavex.err.size() - std::min(rotavex.err.size(), line.size())), line);
    EXPECT_EQ(rotavex.exit_status, 1);
}

// The probe writes the start-up calls among the program's lines on standard
// error; the command-line tests show those of the runs that fail before a
// window. This one is stopped once -info's lines show it drawing.
TEST(Window, StartUpCallsInOrder)
{
    child_process rotavex;
    start_process(rotavex, {ROTAVEX_PATH, "-d", "-debug_use_threadsafe_api", "-info"},
                  {"LD_PRELOAD=" ROTAVEX_TEST_LIBRARY});
    EXPECT_TRUE(wait_for_output(rotavex, "GL_RENDERER"));
    stop_process(rotavex);
    // XInitThreads once; GLX_RGBA, RED 1, GREEN 1, BLUE 1, DOUBLEBUFFER,
    // DEPTH 1, None; then CWBackPixel|CWBorderPixel|CWEventMask|CWColormap
    // and StructureNotifyMask|ExposureMask|KeyPressMask.
    EXPECT_EQ(rotavex.err,
              "probe: XInitThreads\nprobe: XOpenDisplay\n"
              "probe: glXChooseVisual 4 8 1 9 1 10 1 5 12 1 0\nprobe: XCreateWindow 0x280a 0x28001\n");
}

} // namespace

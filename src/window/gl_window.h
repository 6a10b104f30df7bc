// X11 window and GLX context: opens the display, creates the window with a
// direct GLX context current on it, and checks the viewport limit. Everything
// made here lives until the process exits. This header includes neither Xlib
// nor GLX: their three handles are declared here as those headers declare
// them, so that a user of the window gets their macros only by including
// them itself, as the loop's and the entry routine's sources do.
#pragma once

#include <cstdio>

typedef struct _XDisplay Display;
typedef unsigned long Window;
typedef struct __GLXcontextRec* GLXContext;

// The window's size, which the scene's first projection matches.
constexpr int window_width = 300;
constexpr int window_height = 300;

struct gl_window {
    Display* display;
    Window window;
    GLXContext context;
};

// display_name null opens Xlib's default display. The verbose window line and,
// with print_info, the viewport limit go to out. Returns only on success;
// each failure writes its line to standard error and exits with status 1.
gl_window open_gl_window(const char* display_name, bool verbose, bool print_info, std::FILE* out);

// With print_info, writes the largest viewport GL supports to out; fails
// when it is smaller than the window either way.
void check_viewport_limit(int max_width, int max_height, bool print_info, std::FILE* out);

// The X side of the tests: private servers, the program's window found by its
// name, what a window shows, and a window of the test's own whose events the
// test queues itself. Xlib is left to display.cpp and to the tests that make
// X calls of their own.
#pragma once

#include "process.h"
#include "window/gl_window.h"

// Starts an Xvfb of the test's own, extra_args after the fixed ones; it picks
// a free display itself and never resets. Returns ":N", or "" if it did not start.
std::string start_private_server(child_process& server, const std::vector<std::string>& extra_args);

// Starts argv as start_process does and returns the window named "rotavex"
// once the server says it is mapped on display, or 0 if none comes in time.
Window start_with_window(child_process& child, const std::vector<std::string>& argv, Display* display,
                         const std::vector<std::string>& env = {});

// The 300 x 300 RGB pixels the server holds for window, rows from the bottom
// as GL reads them; all black if it holds none.
std::vector<unsigned char> read_window_rgb(Display* display, Window window);

// A connection of the test's own to the display DISPLAY names (display null
// if there is none), with an unmapped 300 x 300 window on it and no GL
// context; and events put at the head of its queue: a ConfigureNotify of
// width x height, then an Expose, then a KeyPress.
gl_window open_test_window();
void put_back_resize_expose_and_key(const gl_window& window, int width, int height);

// Makes no context current and destroys the window, so that it hides no other.
void destroy_window(const gl_window& window);

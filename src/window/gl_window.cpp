/*
 * Opens the X display and creates a double-buffered RGBA window with a depth buffer, sized
 * window_width by window_height, with size hints and names. It then creates a GLX context, maps
 * the window, makes the context current and checks GL's viewport limit against the window size. A
 * missing display, visual or context, or a limit too small, ends the process through fail.
 */
#include "window/gl_window.h"

#include "base/failure.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The window's place, as its creation, its size hints and the verbose line give it.
constexpr int window_x = 0;
constexpr int window_y = 0;

} // namespace

gl_window open_gl_window(const char* display_name, bool verbose, bool print_info, std::FILE* out)
{
    Display* display = XOpenDisplay(display_name);
    if (!display) {
        // Without -display, name what Xlib fell back to (DISPLAY, or nothing).
        fail("Error: couldn't open display '%s'\n", display_name ? display_name : XDisplayName(nullptr));
    }
    Screen* screen = XDefaultScreenOfDisplay(display);

    if (verbose)
        std::fprintf(out, "Window x=%d, y=%d, width=%d, height=%d\n", window_x, window_y, window_width,
                     window_height);

    const int screen_number = XScreenNumberOfScreen(screen);
    const Window root = XRootWindow(display, screen_number);

    // At least one bit each of red, green, blue and depth; no alpha or stencil.
    // clang-format off
    int visual_attributes[] = {GLX_RGBA,
                               GLX_RED_SIZE, 1, GLX_GREEN_SIZE, 1, GLX_BLUE_SIZE, 1,
                               GLX_DOUBLEBUFFER,
                               GLX_DEPTH_SIZE, 1,
                               None};
    // clang-format on
    XVisualInfo* visual = glXChooseVisual(display, screen_number, visual_attributes);
    if (!visual)
        fail("Error: couldn't get an RGB, Double-buffered visual.\n");

    XSetWindowAttributes attributes;
    attributes.background_pixel = 0;
    attributes.border_pixel = 0;
    // A visual other than the root window's needs its own colormap and border pixel, or
    // XCreateWindow fails with BadMatch; only the fields named in value_mask are read.
    attributes.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    // StructureNotifyMask brings the ConfigureNotify events that resize the view, and ExposureMask
    // brings the Expose events.
    attributes.event_mask = StructureNotifyMask | ExposureMask | KeyPressMask;
    const unsigned long value_mask = CWBackPixel | CWBorderPixel | CWEventMask | CWColormap;
    const Window window = XCreateWindow(display, root, window_x, window_y, window_width, window_height, 0,
                                        visual->depth, InputOutput, visual->visual, value_mask, &attributes);

    XSizeHints hints{};
    // USPosition and USSize mark the place and size as chosen by the user rather than by the
    // program.
    hints.flags = USPosition | USSize;
    hints.x = window_x;
    hints.y = window_y;
    hints.width = window_width;
    hints.height = window_height;
    XSetNormalHints(display, window, &hints);
    XSetStandardProperties(display, window, "rotavex", "rotavex", None, nullptr, 0, &hints);

    // No context to share display lists with; True asks for direct rendering.
    const GLXContext context = glXCreateContext(display, visual, nullptr, True);
    if (!context)
        fail("Error: glXCreateContext failed.\n");
    // The visual info is needed only up to context creation.
    XFree(visual);

    XMapWindow(display, window);
    glXMakeCurrent(display, window, context);

    // Preset to 0 so that a query that fills nothing fails the check.
    GLint max_viewport[2] = {0, 0};
    // The query needs the context made current just above.
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, max_viewport);
    check_viewport_limit(max_viewport[0], max_viewport[1], print_info, out);
    return gl_window{display, window, context};
}

void check_viewport_limit(int max_width, int max_height, bool print_info, std::FILE* out)
{
    if (print_info)
        std::fprintf(out, "GL_MAX_VIEWPORT_DIMS=%d/%d\n", max_width, max_height);
    // Example: a limit of 256/4096 fails, since 256 is below the width of 300; a limit of 300/300
    // passes.
    if (max_width < window_width || max_height < window_height)
        fail("Error: Requested window size (%d/%d) larger than maximum supported by GL engine (%d/%d).\n",
             window_width, window_height, max_width, max_height);
}

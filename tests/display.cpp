#include "display.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

std::string start_private_server(child_process& server, const std::vector<std::string>& extra_args)
{
    // The number is written to descriptor 1 once the server accepts connections.
    std::vector<std::string> argv{XVFB_PATH, "-displayfd", "1", "-noreset", "-nolisten", "tcp"};
    argv.insert(argv.end(), extra_args.begin(), extra_args.end());
    start_process(server, argv);
    if (!wait_for_output(server, "\n", 0, 30))
        return "";
    return ":" + server.out.substr(0, server.out.find('\n'));
}

Window start_with_window(child_process& child, const std::vector<std::string>& argv, Display* display,
                         const std::vector<std::string>& env)
{
    // Told of every window mapped on the root from before the program starts,
    // so that its window cannot come unseen.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    start_process(child, argv, env);
    const double deadline = seconds_now() + 20;
    while (child.out_fd >= 0 && seconds_now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            char* name = nullptr;
            if (event.type == MapNotify && XFetchName(display, event.xmap.window, &name)) {
                const bool found = std::string(name) == "rotavex";
                XFree(name);
                if (found)
                    return event.xmap.window;
            }
        }
        read_output(child, deadline, ConnectionNumber(display));
    }
    add_missed(child, "mapping a window named rotavex", 20);
    return 0;
}

std::vector<unsigned char> read_window_rgb(Display* display, Window window)
{
    std::vector<unsigned char> rgb(300 * 300 * 3);
    XImage* image = XGetImage(display, window, 0, 0, 300, 300, AllPlanes, ZPixmap);
    if (!image)
        return rgb;
    const unsigned long masks[3] = {image->red_mask, image->green_mask, image->blue_mask};
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            for (int c = 0; c < 3; ++c) // X's rows start at the top
                rgb[3 * static_cast<size_t>(y * 300 + x) + c] =
                    static_cast<unsigned char>((XGetPixel(image, x, 299 - y) & masks[c]) / (masks[c] / 255));
    XDestroyImage(image);
    return rgb;
}

gl_window open_test_window()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {nullptr, 0, nullptr};
    return {display, XCreateSimpleWindow(display, XDefaultRootWindow(display), 0, 0, 300, 300, 0, 0, 0),
            nullptr};
}

void put_back_resize_expose_and_key(const gl_window& window, int width, int height)
{
    // Put back at the head of the queue, so the last one put back comes out first. Each as a configure
    // event; the other two have their window where it has.
    for (const int type : {KeyPress, Expose, ConfigureNotify}) {
        XEvent event{};
        event.xconfigure = {type,  0,      False, window.display, window.window, window.window, 0, 0,
                            width, height, 0,     None,           False};
        XPutBackEvent(window.display, &event);
    }
}

void destroy_window(const gl_window& window)
{
    glXMakeCurrent(window.display, None, nullptr);
    XDestroyWindow(window.display, window.window);
    XSync(window.display, False);
}

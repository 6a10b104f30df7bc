// Preloaded into rotavex by the command-line and window tests, for what only
// the running program shows: it writes its XInitThreads, XOpenDisplay,
// glXChooseVisual and XCreateWindow calls, with the arguments that matter,
// each as a line on the program's standard error, where they fall in order
// with the program's own lines; and ROTAVEX_PROBE_XINITTHREADS=0 makes
// XInitThreads fail.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <typename function>
function next(const char* name)
{
    return reinterpret_cast<function>(dlsym(RTLD_NEXT, name));
}

// The loader reports the main program first, on Linux and FreeBSD alike.
int note_first_object(dl_phdr_info* info, size_t, void* headers)
{
    *static_cast<const void**>(headers) = info->dlpi_phdr;
    return 1;
}

// Libraries call XInitThreads too, some while they load; a call counts only
// when it returns into the main program.
bool called_by_program(const void* return_address)
{
    static const void* const program = [] {
        const void* headers = nullptr;
        dl_iterate_phdr(note_first_object, &headers);
        Dl_info object{};
        return dladdr(headers, &object) != 0 ? object.dli_fbase : nullptr;
    }();
    Dl_info caller{};
    return dladdr(return_address, &caller) != 0 && caller.dli_fbase == program;
}

void log_call(const void* return_address, const std::string& line)
{
    if (called_by_program(return_address))
        std::fprintf(stderr, "probe: %s\n", line.c_str());
}

} // namespace

extern "C" {

Status XInitThreads()
{
    const void* caller = __builtin_return_address(0);
    log_call(caller, "XInitThreads");
    const char* forced = std::getenv("ROTAVEX_PROBE_XINITTHREADS");
    if (forced && std::strcmp(forced, "0") == 0 && called_by_program(caller))
        return 0;
    return next<Status (*)()>("XInitThreads")();
}

Display* XOpenDisplay(const char* name)
{
    log_call(__builtin_return_address(0), "XOpenDisplay");
    return next<Display* (*)(const char*)>("XOpenDisplay")(name);
}

// The list as numbers, up to the None that ends it.
XVisualInfo* glXChooseVisual(Display* display, int screen, int* attributes)
{
    std::string line = "glXChooseVisual";
    const int* entry = attributes;
    do
        line += " " + std::to_string(*entry);
    while (*entry++ != None);
    log_call(__builtin_return_address(0), line);
    return next<decltype(&glXChooseVisual)>("glXChooseVisual")(display, screen, attributes);
}

// The value mask, then the event mask of the attributes.
Window XCreateWindow(Display* display, Window parent, int x, int y, unsigned int width, unsigned int height,
                     unsigned int border_width, int depth, unsigned int window_class, Visual* visual,
                     unsigned long value_mask, XSetWindowAttributes* attributes)
{
    char line[64];
    std::snprintf(line, sizeof line, "XCreateWindow 0x%lx 0x%lx", value_mask,
                  static_cast<unsigned long>(attributes->event_mask));
    log_call(__builtin_return_address(0), line);
    return next<decltype(&XCreateWindow)>("XCreateWindow")(display, parent, x, y, width, height, border_width,
                                                           depth, window_class, visual, value_mask,
                                                           attributes);
}
}

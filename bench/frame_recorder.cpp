// The frame-time recorder, preloaded by the measuring program into every run
// it starts: it times each glXSwapBuffers from outside the program, so that
// nothing in the program changes to be timed. After the real swap returns it
// reads the monotonic clock once and keeps the reading in a fixed buffer,
// which goes to the file ROTAVEX_FRAME_TIMES names, in native 64-bit
// nanoseconds, each time it fills and once more as the process exits. It
// allocates nothing, and its memory is the same for a run of any length.
//
// It answers glXGetProcAddress and glXGetProcAddressARB for glXSwapBuffers
// with its own, and passes every other name on: under libglvnd those hand
// out libGLX's own entry points, which would pass it by.
//
// What it cannot see: a program linked statically to its GL, and one that
// calls a GL it loaded itself past the symbol lookup (dlopen and dlsym of its
// own). First in LD_PRELOAD, it times the swap after every library the side
// preloads behind it has had its turn.
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using swap_function = void (*)(void*, unsigned long);
using lookup_function = void (*(*)(const unsigned char*))();

// 64 KiB of readings: one write in 8192 frames.
std::uint64_t readings[8192];
unsigned kept;
int file = -2; // -2 until the first swap opens it; -1 when there is none

void write_readings()
{
    const char* from = reinterpret_cast<const char*>(readings);
    for (size_t left = kept * sizeof readings[0]; file >= 0 && left > 0;) {
        const ssize_t written = write(file, from, left);
        if (written <= 0)
            break; // the run then shows fewer frames than it had, and fails its check
        from += written;
        left -= static_cast<size_t>(written);
    }
    kept = 0;
}

__attribute__((destructor)) void write_the_rest()
{
    write_readings();
}

swap_function real_swap()
{
    static swap_function real; // once: a frame pays a test and a call
    if (!real)
        real = reinterpret_cast<swap_function>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    return real;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void glXSwapBuffers(void* display, unsigned long drawable)
{
    real_swap()(display, drawable);
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (file == -2) {
        const char* path = std::getenv("ROTAVEX_FRAME_TIMES");
        file = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600) : -1;
    }
    readings[kept++] =
        static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
    if (kept == sizeof readings / sizeof readings[0])
        write_readings();
}

// The same answer under both names.
static void (*look_up(const char* lookup_name, const unsigned char* name))()
{
    if (std::strcmp(reinterpret_cast<const char*>(name), "glXSwapBuffers") == 0)
        return reinterpret_cast<void (*)()>(glXSwapBuffers);
    const lookup_function real = reinterpret_cast<lookup_function>(dlsym(RTLD_NEXT, lookup_name));
    return real ? real(name) : nullptr;
}

__attribute__((visibility("default"))) void (*glXGetProcAddress(const unsigned char* name))()
{
    return look_up("glXGetProcAddress", name);
}

__attribute__((visibility("default"))) void (*glXGetProcAddressARB(const unsigned char* name))()
{
    return look_up("glXGetProcAddressARB", name);
}
}

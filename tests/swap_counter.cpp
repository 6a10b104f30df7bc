// A side's own preloaded library, for the recorder's tests: it counts the
// swaps that pass through it on their way to GLX, and writes the count to the
// file SWAP_COUNTER_FILE names as the process exits.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

long swaps;

__attribute__((destructor)) void write_count()
{
    if (const char* path = std::getenv("SWAP_COUNTER_FILE"))
        if (std::FILE* file = std::fopen(path, "w")) {
            std::fprintf(file, "%ld\n", swaps);
            std::fclose(file);
        }
}

} // namespace

extern "C" __attribute__((visibility("default"))) void glXSwapBuffers(void* display, unsigned long drawable)
{
    static auto real = reinterpret_cast<void (*)(void*, unsigned long)>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    ++swaps;
    real(display, drawable);
}

// A stand-in for rotavex -time S on a GLX that does nothing (fake_swap), for
// the recorder's and the measuring program's tests: it swaps every
// FRAME_US microseconds (default 1000) for 1 s, then times S seconds as
// rotavex does, from one frame to the last, and prints rotavex's result
// lines. Its own peak memory goes to standard output, for the recorder's
// bound. With -frames N, it swaps N times as fast as it can instead.
#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" void glXSwapBuffers(void*, unsigned long);

namespace {

double seconds_now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3 || (std::strcmp(argv[1], "-time") != 0 && std::strcmp(argv[1], "-frames") != 0)) {
        std::fprintf(stderr, "usage: swap_loop -time S | -frames N\n");
        return 2;
    }
    if (std::strcmp(argv[1], "-frames") == 0) {
        for (long n = std::atol(argv[2]); n > 0; --n)
            glXSwapBuffers(nullptr, 0);
    } else {
        const char* frame_us = std::getenv("FRAME_US");
        const long pause_ns = 1000 * (frame_us ? std::atol(frame_us) : 1000);
        const double start = seconds_now(), limit = std::atof(argv[2]);
        double timing_start = 0, now = start;
        long timed = 0;
        do {
            const timespec pause{0, pause_ns};
            nanosleep(&pause, nullptr);
            now = seconds_now();
            glXSwapBuffers(nullptr, 0);
            if (timing_start == 0 && now - start >= 1)
                timing_start = now;
            timed += timing_start > 0;
        } while (timing_start == 0 || now - timing_start <= limit);
        std::fprintf(stderr, "COUNT|%ld|1|fps\nTIME|%.1f\n", timed, now - timing_start);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_kib %ld\n", usage.ru_maxrss);
    return 0;
}

// A child that will not go quietly, for the measuring program's tests:
//
//   stand_in_child ignore-term           ignores SIGTERM, says "ready", waits for ever
//   stand_in_child orphan FILE           leaves a process in a session of its own that
//                                        ignores SIGTERM, writes its id to FILE, and ends
//   stand_in_child orphan-and-hang FILE  the same, but stays, ignoring SIGTERM itself
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    const char* mode = argc > 1 ? argv[1] : "";
    signal(SIGTERM, SIG_IGN);
    if (std::strcmp(mode, "ignore-term") == 0) {
        std::puts("ready");
        std::fflush(stdout);
    } else if (argc == 3 && std::strncmp(mode, "orphan", 6) == 0) {
        const pid_t orphan = fork();
        if (orphan == 0) {
            setsid();
            for (;;)
                pause();
        }
        std::FILE* file = std::fopen(argv[2], "w");
        if (orphan < 0 || !file || std::fprintf(file, "%ld\n", static_cast<long>(orphan)) < 0 ||
            std::fclose(file) != 0)
            return 1;
        if (std::strcmp(mode, "orphan") == 0)
            return 0;
    } else {
        std::fprintf(stderr, "usage: stand_in_child ignore-term | orphan FILE | orphan-and-hang FILE\n");
        return 2;
    }
    for (;;)
        pause();
}

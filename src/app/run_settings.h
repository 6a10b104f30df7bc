// Command line and start-up: the settings read from the command line, which
// the entry routine hands on to the window, the scene and the frame loop as
// the plain values each of them uses.
#pragma once

#include <cstdint>

struct run_settings {
    const char* display_name = nullptr; // none: Xlib's default display
    bool print_info = false;
    bool verbose = false;
    std::int32_t time_limit_us = -1; // a timed run happens only when above 0
    bool use_threadsafe_x = false;
};

// Returns only when every argument was accepted; any option error writes the
// usage text (after its own line, where it has one) and exits with status 1.
run_settings parse_command_line(int argc, char* argv[]);

[[noreturn]] void print_usage_and_exit();

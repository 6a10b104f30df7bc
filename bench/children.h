// The measuring program's children: each side's program run to its end, one
// at a time, with the side's environment words set before it starts (libGL
// reads them as it loads), its output kept, and its peak memory read from
// wait4. An interrupt ends the child that is running.
#pragma once

#include <csignal>
#include <string>
#include <vector>

struct child_result {
    int status;         // the exit status, or 128 + the signal that ended it
    long peak_kib;      // peak resident memory, which Linux and FreeBSD both count in KiB
    std::string output; // standard output and standard error, as written
};

// The signal, SIGINT, SIGTERM or SIGHUP, that asked this process to stop; 0 until then.
extern volatile std::sig_atomic_t interrupted;
void catch_interrupts();

// argv[0] is a path. The child's standard input is /dev/null.
child_result run_child(const std::vector<std::string>& argv, const std::vector<std::string>& environment);

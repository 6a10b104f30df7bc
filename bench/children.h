// The measuring program's children: each run to its end, one at a time, in a
// process group of its own, with the side's environment words set before it
// starts (libGL reads them as it loads), its output kept, and its peak memory
// read from wait4.
//
// Every child has a deadline. Past it, or on an interrupt, it gets SIGTERM,
// and SIGKILL after a grace period; so does every process it leaves behind.
// A process group alone would miss one that moved to a session of its own, so
// the measuring program makes itself the reaper of all its descendants (Linux:
// PR_SET_CHILD_SUBREAPER; FreeBSD: procctl's PROC_REAP_ACQUIRE): an orphan
// becomes its child rather than init's, and none outlives the measurement.
// Every wait is bounded: a process that will not die is named, not awaited.
#pragma once

#include <string>
#include <vector>

struct child_result {
    int status = -1;        // the exit status, or 128 + the signal that ended it; -1 if it would not end
    bool timed_out = false; // ended for running past its deadline
    long peak_kib = 0;      // peak resident memory, which Linux and FreeBSD both count in KiB
    std::string output;     // standard output and error, as written (the last MiB of them)
    std::string survivors;  // the processes that would not die, named; empty when none
};

// Between SIGTERM and SIGKILL, and between SIGKILL and giving up.
constexpr double grace_s = 5;

// Makes this process the reaper of its descendants, blocks SIGCHLD and the
// interrupts (SIGINT, SIGTERM, SIGHUP) so that they are taken only where it
// waits, and ignores SIGPIPE, so that a closed pipe is an error to report
// rather than the end of the measurement. Its children get all three back.
void start_supervising();

// The first interrupt taken so far, or 0; one that is pending is taken now.
int interruption();

// Waits up to seconds, or until an interrupt.
void pause_unless_interrupted(double seconds);

// argv[0] is a path. The child's standard input is /dev/null. An interrupt
// ends it as a deadline does; after_the_end, for the work that follows an
// interrupted measurement (the picture of its finished rounds), only one
// taken while it runs does.
child_result run_child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                       double deadline_s, bool after_the_end = false);

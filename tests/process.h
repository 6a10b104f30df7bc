// Starts and stops the programs of the end-to-end tests, with their standard
// output and error on pipes, and waits for what they do. Each wait has a
// deadline, and a wait that misses it adds a failure that says what did not
// come. A child still running when its record goes is killed.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct child_process {
    std::string name; // the command line (each argument cut short), for failure messages
    pid_t pid = -1;
    int out_fd = -1, err_fd = -1;
    std::string out, err;
    int exit_status = -1; // set once the child has ended normally
    int signal = 0;       // set once the child was ended by a signal

    child_process() = default;
    child_process(const child_process&) = delete;
    ~child_process();
};

// argv[0] is the program's path; env entries are "NAME=value", and "NAME="
// unsets NAME.
void start_process(child_process& child, const std::vector<std::string>& argv,
                   const std::vector<std::string>& env = {});

// Reads output until the child's standard output holds text at or after from.
bool wait_for_output(child_process& child, const std::string& text, size_t from = 0, double timeout_s = 20);

// Reads output until the child ends; one that runs past timeout_s is reported
// as hung and killed.
bool wait_for_exit(child_process& child, double timeout_s = 20);

// Sends SIGTERM (SIGKILL if it lingers) and collects what is left.
void stop_process(child_process& child);

// Seconds on a clock that never steps; deadlines are points on it.
double seconds_now();

// Reads whatever either pipe brings before the deadline, or until wake_fd
// has something; closes a pipe at its end.
void read_output(child_process& child, double deadline, int wake_fd = -1);

// Adds a failure that says what the child did not do by the deadline, and all it wrote.
void add_missed(const child_process& child, const std::string& what, double timeout_s);

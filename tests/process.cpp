/*
 * Runs test programs as child processes with their standard output and error on pipes, gathers
 * what they write into the child record, and collects how they ended, with every wait bounded by a
 * deadline on the steady clock. start_process forks and execs the child into its own process
 * group. wait_for_output and wait_for_exit loop over read_output until their condition holds or
 * the deadline passes. stop_process signals the group, drains the pipes and reaps the child. In
 * the record, pid -1 means collected and a descriptor of -1 means a closed pipe. The destructor
 * calls stop_process.
 */
#include "process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace {

// Collects the child if it has ended; true when it has (or never ran).
bool reap(child_process& child, int options = WNOHANG)
{
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs, so pid is kept and the function
    // answers false.
    if (child.pid > 0 && waitpid(child.pid, &status, options) == child.pid) {
        child.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        child.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        // Marking it collected keeps later calls from waiting on a pid that may be reused.
        child.pid = -1;
    }
    return child.pid < 0;
}

// A child's pipes close as it ends, and it can be collected a moment later.
bool wait_for_end(child_process& child, double deadline)
{
    // read_output closes each pipe at its end of file, so this loop ends once both are closed or
    // time is up.
    while ((child.out_fd >= 0 || child.err_fd >= 0) && seconds_now() < deadline)
        read_output(child, deadline);
    while (!reap(child) && seconds_now() < deadline)
        usleep(1000);
    return child.pid < 0;
}

} // namespace

void read_output(child_process& child, double deadline, int wake_fd)
{
    pollfd fds[3] = {{child.out_fd, POLLIN, 0}, {child.err_fd, POLLIN, 0}, {wake_fd, POLLIN, 0}};
    // The timeout in milliseconds is rounded down plus one, so 0.5 ms left still waits 1 ms rather
    // than spinning; once the deadline has passed, it becomes 0. poll ignores negative
    // descriptors, so closed pipes and a wake_fd of -1 are skipped.
    poll(fds, 3, std::max(0, static_cast<int>((deadline - seconds_now()) * 1000.0) + 1));
    for (int i = 0; i < 2; ++i) {
        int& fd = i == 0 ? child.out_fd : child.err_fd;
        char buffer[4096];
        // Reads only when poll flagged the pipe. A hang-up also sets revents, and then read gives
        // 0 or -1, so the pipe is closed instead of being polled forever.
        const ssize_t n = fds[i].revents ? read(fd, buffer, sizeof buffer) : -1;
        if (n > 0)
            (i == 0 ? child.out : child.err).append(buffer, static_cast<size_t>(n));
        else if (n == 0 || fds[i].revents)
            close(std::exchange(fd, -1));
    }
}

void add_missed(const child_process& child, const std::string& what, double timeout_s)
{
    // A closed standard output means the child had stopped writing, which sets the wording.
    ADD_FAILURE() << child.name << (child.out_fd < 0 ? " ended" : " still ran") << " without " << what
                  << " (deadline " << timeout_s << " s); its standard output:\n"
                  << child.out << "\nits standard error:\n"
                  << child.err;
}

double seconds_now()
{
    // The steady clock never steps back, so a deadline computed here stays meaningful.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

child_process::~child_process()
{
    stop_process(*this);
}

void start_process(child_process& child, const std::vector<std::string>& argv,
                   const std::vector<std::string>& env)
{
    int out_pipe[2];
    int err_pipe[2];
    pid_t pid = -1;
    // O_CLOEXEC keeps these pipe ends out of the program run by execv, while dup2 below gives
    // descriptors 1 and 2 without that flag.
    if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0 || (pid = fork()) < 0)
        throw std::runtime_error("no pipe or no process for " + argv[0]);
    if (pid == 0) {
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        // Its own process group, so that stopping it takes its children too.
        setpgid(0, 0);
        // Only the child's environment changes, since this runs after fork.
        for (const std::string& entry : env)
            entry.back() == '=' ? unsetenv(entry.substr(0, entry.size() - 1).c_str())
                                : putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        // execv does no PATH search, so argv[0] must be a path. _exit with 127 leaves the forked
        // copy without running the test process's exit handlers.
        execv(args[0], args.data());
        _exit(127);
    }
    // The parent sets the group too, so a kill of -pid cannot come before the child's own setpgid.
    setpgid(pid, pid);
    // Without closing the write ends here, the parent's reads would never see end of file.
    close(out_pipe[1]);
    close(err_pipe[1]);
    for (const std::string& arg : argv)
        child.name += (child.name.empty() ? "" : " ") + arg.substr(0, 80);
    child.pid = pid;
    child.out_fd = out_pipe[0];
    child.err_fd = err_pipe[0];
}

bool wait_for_output(child_process& child, const std::string& text, size_t from, double timeout_s)
{
    const double deadline = seconds_now() + timeout_s;
    // from lets a caller skip output already matched.
    while (child.out.find(text, from) == std::string::npos) {
        if (child.out_fd < 0 || seconds_now() >= deadline) {
            add_missed(child, "writing \"" + text + "\"", timeout_s);
            return false;
        }
        read_output(child, deadline);
    }
    return true;
}

bool wait_for_exit(child_process& child, double timeout_s)
{
    if (wait_for_end(child, seconds_now() + timeout_s))
        return true;
    ADD_FAILURE() << child.name << " hung: still running after " << timeout_s << " s";
    stop_process(child);
    return false;
}

void stop_process(child_process& child)
{
    // A negative pid signals the whole process group.
    if (child.pid > 0)
        kill(-child.pid, SIGTERM);
    // The group gets three seconds after SIGTERM, then SIGKILL and a blocking reap.
    if (!wait_for_end(child, seconds_now() + 3)) {
        kill(-child.pid, SIGKILL);
        reap(child, 0);
    }
    for (int* fd : {&child.out_fd, &child.err_fd})
        if (*fd >= 0)
            close(std::exchange(*fd, -1));
}

#include "children.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <dirent.h>
#include <sys/prctl.h>
#endif
#ifdef __FreeBSD__
#include <sys/procctl.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

namespace {

int interrupt_taken = 0;
int interrupts_counted = 0;

double seconds_now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

sigset_t signals_of(std::initializer_list<int> signals)
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : signals)
        sigaddset(&set, signal);
    return set;
}

const sigset_t interrupts = signals_of({SIGINT, SIGTERM, SIGHUP});
const sigset_t interrupts_and_children = signals_of({SIGINT, SIGTERM, SIGHUP, SIGCHLD});

// Waits up to seconds for one of set; an interrupt among them is noted.
void wait_for_signal(const sigset_t& set, double seconds)
{
    seconds = std::max(seconds, 0.0);
    const timespec timeout{static_cast<time_t>(seconds),
                           static_cast<long>((seconds - std::floor(seconds)) * 1e9)};
    const int signal = sigtimedwait(&set, nullptr, &timeout);
    if (signal <= 0 || signal == SIGCHLD)
        return;
    ++interrupts_counted;
    if (interrupt_taken == 0)
        interrupt_taken = signal;
}

// Every living process below this one.
std::vector<pid_t> descendants()
{
    std::vector<pid_t> found;
#ifdef __linux__
    // From each process's parent, as /proc/PID/stat gives it after the name.
    std::multimap<pid_t, pid_t> children_of;
    if (DIR* proc = opendir("/proc")) {
        while (const dirent* entry = readdir(proc)) {
            const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
            std::string stat;
            if (pid <= 0 ||
                !std::getline(std::ifstream("/proc/" + std::string(entry->d_name) + "/stat"), stat))
                continue;
            const size_t name_end = stat.rfind(')');
            char state = 0;
            long parent = 0;
            if (name_end != std::string::npos &&
                std::sscanf(stat.c_str() + name_end + 1, " %c %ld", &state, &parent) == 2 && state != 'Z')
                children_of.emplace(static_cast<pid_t>(parent), pid);
        }
        closedir(proc);
    }
    std::vector<pid_t> below{getpid()};
    while (!below.empty()) {
        const pid_t parent = below.back();
        below.pop_back();
        for (auto [at, end] = children_of.equal_range(parent); at != end; ++at) {
            found.push_back(at->second);
            below.push_back(at->second);
        }
    }
#elif defined(__FreeBSD__)
    procctl_reaper_status status{};
    if (procctl(P_PID, getpid(), PROC_REAP_STATUS, &status) == 0 && status.rs_descendants > 0) {
        std::vector<procctl_reaper_pidinfo> info(status.rs_descendants);
        procctl_reaper_pids pids{};
        pids.rp_count = static_cast<u_int>(info.size());
        pids.rp_pids = info.data();
        if (procctl(P_PID, getpid(), PROC_REAP_GETPIDS, &pids) == 0)
            for (const procctl_reaper_pidinfo& each : info)
                if (each.pi_flags & REAPER_PIDINFO_VALID)
                    found.push_back(each.pi_pid);
    }
#endif
    return found;
}

// The child's group, the child in case it left the group, and every other
// descendant, in case one left its session.
void signal_all_below(pid_t child, int signal)
{
    kill(-child, signal);
    kill(child, signal);
    for (const pid_t pid : descendants())
        kill(pid, signal);
}

// Collects every child that has ended.
void reap_ended()
{
    while (waitpid(-1, nullptr, WNOHANG) > 0)
        continue;
}

// "process PID (NAME)", where the system tells the name.
std::string process_named(pid_t pid)
{
    std::string name;
    std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/comm"), name);
    return "process " + std::to_string(pid) + (name.empty() ? "" : " (" + name + ")");
}

// SIGTERM to whatever the last child left, then SIGKILL after the grace
// period; the processes still there after another are named in survivors.
void end_descendants(std::string& survivors)
{
    const int signals[] = {SIGTERM, SIGKILL};
    for (const int signal : signals) {
        const double until = seconds_now() + grace_s;
        for (bool sent = false;; sent = true) {
            reap_ended();
            const std::vector<pid_t> left = descendants();
            if (left.empty()) {
                reap_ended(); // the last to end, so that none is left even as a zombie
                return;
            }
            // Each round of SIGKILL reaches the orphans that the last one made.
            if (!sent || signal == SIGKILL)
                for (const pid_t pid : left)
                    kill(pid, signal);
            if (seconds_now() >= until) {
                if (signal == SIGKILL)
                    for (const pid_t pid : left)
                        survivors += (survivors.empty() ? "" : ", ") + process_named(pid);
                break;
            }
            // An orphan's end is its parent's news, not ours: look again soon.
            wait_for_signal(interrupts_and_children, std::min(0.05, until - seconds_now()));
        }
    }
}

// The last MiB of the file, which holds any figure the run ends with.
std::string tail_of(std::FILE* file)
{
    constexpr long most = 1 << 20;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, std::max(0L, size - most), SEEK_SET);
    std::string text;
    for (int c; (c = std::getc(file)) != EOF;)
        text += static_cast<char>(c);
    return text;
}

} // namespace

void start_supervising()
{
#ifdef __linux__
    prctl(PR_SET_CHILD_SUBREAPER, 1);
#elif defined(__FreeBSD__)
    procctl(P_PID, getpid(), PROC_REAP_ACQUIRE, nullptr);
#endif
    // A shell starts a background job with SIGINT ignored, and a system may
    // drop an ignored signal even while it is blocked: the default action,
    // never taken while blocked, keeps every interrupt for the wait below.
    sigprocmask(SIG_BLOCK, &interrupts_and_children, nullptr);
    for (const int number : {SIGINT, SIGTERM, SIGHUP})
        signal(number, SIG_DFL);
    signal(SIGPIPE, SIG_IGN);
}

int interruption()
{
    wait_for_signal(interrupts, 0);
    return interrupt_taken;
}

void pause_unless_interrupted(double seconds)
{
    if (interruption() == 0)
        wait_for_signal(interrupts, seconds);
}

child_result run_child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                       double deadline_s, bool after_the_end)
{
    interruption();
    const int interrupts_before = after_the_end ? interrupts_counted : 0;
    child_result result;
    std::FILE* output = std::tmpfile();
    if (output)
        fcntl(fileno(output), F_SETFD, FD_CLOEXEC); // the child's own copies are 1 and 2
    const pid_t child = output ? fork() : -1;
    if (child == 0) {
        setpgid(0, 0);
        const sigset_t none = signals_of({});
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        for (const std::string& word : environment)
            putenv(const_cast<char*>(word.c_str()));
        const int null_in = open("/dev/null", O_RDONLY);
        if (null_in >= 0 && dup2(null_in, 0) == 0 && dup2(fileno(output), 1) == 1 &&
            dup2(fileno(output), 2) == 2)
            execv(args[0], args.data());
        std::perror(args[0]);
        _exit(127);
    }
    if (child < 0) {
        result.status = 127;
        result.output = "could not start " + argv[0] + "\n";
        if (output)
            std::fclose(output);
        return result;
    }
    setpgid(child, child); // as the child does: whichever runs first
    const double deadline = seconds_now() + deadline_s;
    double terminated = -1, killed = -1; // when SIGTERM and SIGKILL went
    for (;;) {
        int status = 0;
        rusage usage{};
        if (wait4(child, &status, WNOHANG, &usage) == child) {
            result.status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
            result.peak_kib = usage.ru_maxrss;
            break;
        }
        const double now = seconds_now();
        interruption();
        const bool interrupted = interrupts_counted > interrupts_before;
        if (terminated < 0 && (interrupted || now >= deadline)) {
            result.timed_out = !interrupted;
            signal_all_below(child, SIGTERM);
            terminated = now;
        } else if (terminated >= 0 && killed < 0 && now >= terminated + grace_s) {
            signal_all_below(child, SIGKILL);
            killed = now;
        } else if (killed >= 0 && now >= killed + grace_s) {
            result.survivors = process_named(child);
            break;
        }
        const double next = killed >= 0       ? killed + grace_s
                            : terminated >= 0 ? terminated + grace_s
                                              : deadline;
        wait_for_signal(interrupts_and_children, next - seconds_now());
    }
    std::string survivors;
    end_descendants(survivors);
    if (!survivors.empty())
        result.survivors += (result.survivors.empty() ? "" : ", ") + survivors;
    result.output = tail_of(output);
    std::fclose(output);
    return result;
}

#include "children.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

volatile std::sig_atomic_t interrupted = 0;

void catch_interrupts()
{
    struct sigaction action = {};
    // No SA_RESTART, so that wait4 returns to look at it.
    action.sa_handler = [](int signal) { interrupted = signal; };
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

child_result run_child(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
{
    child_result result{1, 0, "could not start " + argv[0] + "\n"};
    std::FILE* output = std::tmpfile();
    const pid_t child = output ? fork() : -1;
    if (child == 0) {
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
    int status = 0;
    rusage usage{};
    for (bool asked_to_end = false; child > 0;) {
        if (interrupted && !asked_to_end)
            asked_to_end = kill(child, SIGTERM) == 0;
        if (wait4(child, &status, 0, &usage) == child) {
            result.status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
            result.peak_kib = usage.ru_maxrss;
            result.output.clear();
            break;
        }
        if (errno != EINTR)
            break;
    }
    if (output) {
        std::rewind(output);
        for (int c; (c = std::getc(output)) != EOF;)
            result.output += static_cast<char>(c);
        std::fclose(output);
    }
    return result;
}

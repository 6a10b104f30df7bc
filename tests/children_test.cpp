// The measuring program's children, each test in a process of its own (the
// supervision it starts blocks signals and adopts orphans): what a child is
// given and what it leaves, a deadline, an interrupt, and processes that
// ignore SIGTERM or leave their session, none of which may outlive the run.
#include "children.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>

namespace {

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Whether the process whose id the file holds is gone.
bool gone(const std::string& pid_file)
{
    long pid = 0;
    std::ifstream(pid_file) >> pid;
    return pid > 0 && kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH;
}

// Runs check in a child process, whose failures it takes and writes to
// standard error for the test to show, and ends with status 1 if any.
#define IN_A_PROCESS_OF_ITS_OWN(check)                                                                       \
    EXPECT_EXIT(                                                                                             \
        {                                                                                                    \
            testing::TestPartResultArray failures;                                                           \
            {                                                                                                \
                testing::ScopedFakeTestPartResultReporter taken(                                             \
                    testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);    \
                start_supervising();                                                                         \
                check;                                                                                       \
            }                                                                                                \
            for (int i = 0; i < failures.size(); ++i)                                                        \
                std::fprintf(stderr, "%s:%d: %s\n", failures.GetTestPartResult(i).file_name(),               \
                             failures.GetTestPartResult(i).line_number(),                                    \
                             failures.GetTestPartResult(i).summary());                                       \
            std::exit(failures.size() > 0 ? 1 : 0);                                                          \
        },                                                                                                   \
        testing::ExitedWithCode(0), "")

TEST(Children, GetTheirEnvironmentAndNullInputAndGiveTheirOutputAndStatus)
{
    IN_A_PROCESS_OF_ITS_OWN({
        const child_result run =
            run_child({"/bin/sh", "-c",
                       "echo out; echo err >&2; echo \"$WORD\"; cat; kill -s PIPE $$ 2>/dev/null; exit 3"},
                      {"WORD=a b"}, 30);
        // SIGPIPE is the child's own again: its shell ends by it, not with 3.
        EXPECT_EQ(run.status, 128 + SIGPIPE);
        EXPECT_EQ(run.output, "out\nerr\na b\n");
        EXPECT_FALSE(run.timed_out);
        EXPECT_GT(run.peak_kib, 0);
        EXPECT_EQ(run_child({"/bin/sh", "-c", "exit 3"}, {}, 30).status, 3);
        EXPECT_EQ(run_child({"/nonexistent/program"}, {}, 30).status, 127);
    });
}

TEST(Children, PastItsDeadlineAChildThatIgnoresSigtermIsKilled)
{
    IN_A_PROCESS_OF_ITS_OWN({
        const auto start = std::chrono::steady_clock::now();
        const child_result run = run_child({STAND_IN_CHILD_PATH, "ignore-term"}, {}, 0.5);
        EXPECT_TRUE(run.timed_out);
        EXPECT_EQ(run.status, 128 + SIGKILL);
        EXPECT_EQ(run.output, "ready\n");
        EXPECT_EQ(run.survivors, "");
        // SIGTERM at 0.5 s, SIGKILL a grace period later; a loaded machine may add a little.
        EXPECT_GE(seconds_since(start), 0.5 + grace_s);
        EXPECT_LT(seconds_since(start), 0.5 + grace_s + 10);
    });
}

TEST(Children, NoneOfTheirDescendantsOutlivesThemNotEvenInASessionOfItsOwn)
{
    IN_A_PROCESS_OF_ITS_OWN({
        const std::string pid_file = testing::TempDir() + "children_test_orphan";
        // The child ends at once; the orphan it leaves ignores SIGTERM.
        const child_result run = run_child({STAND_IN_CHILD_PATH, "orphan", pid_file}, {}, 30);
        EXPECT_EQ(run.status, 0);
        EXPECT_FALSE(run.timed_out);
        EXPECT_TRUE(gone(pid_file));
        // A child that hangs, ignoring SIGTERM, beside its orphan.
        const child_result hung = run_child({STAND_IN_CHILD_PATH, "orphan-and-hang", pid_file}, {}, 0.5);
        EXPECT_TRUE(hung.timed_out);
        EXPECT_TRUE(gone(pid_file));
        std::remove(pid_file.c_str());
    });
}

TEST(Children, AnInterruptEndsTheChildAndIsKept)
{
    IN_A_PROCESS_OF_ITS_OWN({
        EXPECT_EQ(interruption(), 0);
        kill(getpid(), SIGHUP); // blocked, so pending until taken
        const auto start = std::chrono::steady_clock::now();
        // sleep keeps the signal mask it is given, where a shell might clear it.
        const child_result run = run_child({"/bin/sleep", "100"}, {}, 200);
        EXPECT_EQ(interruption(), SIGHUP);
        EXPECT_FALSE(run.timed_out);
        EXPECT_EQ(run.status, 128 + SIGTERM);
        EXPECT_LT(seconds_since(start), 30);
    });
}

} // namespace

// The measuring program's decisions, on hand-made plans and findings: when
// the rounds stop, the status a measurement ends with, and how the
// validation program's verdict is read.
#include "decisions.h"

#include <gtest/gtest.h>

#include <csignal>
#include <limits>

namespace {

// A compare plan of three rounds. Its two sides carry only their labels, A and B, and each test
// changes from here the fields it needs.
plan compare_plan()
{
    plan p;
    p.tool = tool_kind::compare;
    p.rounds = 3;
    p.sides = {side{"A", "", {}, ""}, side{"B", "", {}, ""}};
    return p;
}

// A check that was made, with the given verdict. A default picture_check, with checked left false,
// is what a side gets under --no-validate.
picture_check checked(picture_verdict verdict)
{
    picture_check check;
    check.checked = true;
    check.verdict = verdict;
    return check;
}

TEST(MeasureDecisions, RoundsStopAtTheirNumberAtThePrecisionOrAtTheMinutes)
{
    plan p = compare_plan();
    // With no precision asked, rounds run to p.rounds: after 2 of 3 another starts, and after 3 it
    // is all done.
    EXPECT_EQ(next_round(p, {}, 2, 0), round_decision::start);
    EXPECT_EQ(next_round(p, {}, 3, 0), round_decision::all_done);
    p.max_minutes = 1;
    // The minutes limit is reached at equality: 0.99 of 1 minute still starts a round, but 1.0
    // does not.
    EXPECT_EQ(next_round(p, {}, 1, 0.99), round_decision::start);
    EXPECT_EQ(next_round(p, {}, 1, 1.0), round_decision::out_of_time);
    // Logs of 1.02, 0.98 and 1 give a half-width of 5.09455 % (rounds_test.cpp works it out).
    const std::vector<double> three = {1.02, 0.98, 1.00};
    p = compare_plan();
    p.precision = 5.1;
    p.max_rounds = 10;
    // Two rounds are fewer than the least of three, so another starts whatever their spread.
    EXPECT_EQ(next_round(p, {1.02, 0.98}, 2, 0), round_decision::start);
    // A half-width of 5.09455 % is within 5.1, so the third round ends it. At 5.0 it is not
    // within, and rounds go on until max_rounds, 10, ends them regardless.
    EXPECT_EQ(next_round(p, three, 3, 0), round_decision::precise_enough);
    p.precision = 5.0;
    EXPECT_EQ(next_round(p, three, 3, 0), round_decision::start);
    EXPECT_EQ(next_round(p, three, 10, 0), round_decision::all_done);
    p.precision = 5.1;
    p.rounds = 4; // --rounds 4 is the least
    // The rounds are precise enough after 3, yet fewer than 4, so another still starts.
    EXPECT_EQ(next_round(p, three, 3, 0), round_decision::start);
}

TEST(MeasureDecisions, TheStatusSaysWhatEndedTheMeasurement)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<picture_check> right = {checked(picture_verdict::right),
                                              checked(picture_verdict::right)};
    // A ratio of B to A, centre first and then low and high: B about 7 % slower, with an interval
    // from 0.90 to 0.95.
    const figure_range slower{0.93, 0.90, 0.95};
    plan p = compare_plan();
    const auto status = [&](const std::vector<picture_check>& checks, const ending& end, figure_range ratio) {
        return decide_exit(p, checks, end, ratio);
    };
    // With fail_if_slower as compare_plan leaves it, the slow ratio alone gives status 0.
    EXPECT_EQ(status(right, {}, slower).status, 0);
    p.fail_if_slower = 10; // B may be 10 % slower: 0.95 is not below 0.90
    EXPECT_EQ(status(right, {}, slower).status, 0);
    p.fail_if_slower = 4; // the whole interval lies below 0.96
    EXPECT_EQ(status(right, {}, slower).status, 3);
    EXPECT_EQ(status(right, {}, slower).reason, "B is slower than --fail-if-slower allows");
    // At 0 no slowdown is allowed, yet an interval reaching above 1 does not count as slower.
    p.fail_if_slower = 0;
    EXPECT_EQ(status(right, {}, {1.0, 0.99, 1.01}).status, 0);
    EXPECT_EQ(status(right, {}, {0.9, nan, nan}).status, 0); // one round: no interval, no verdict

    // A failed run outranks the ratio: the status is 1 and its message is the reason.
    ending failed;
    failed.failure = "side B: rotavex -time 1 ended with status 1";
    EXPECT_EQ(status(right, failed, slower).status, 1);
    EXPECT_EQ(status(right, failed, slower).reason, failed.failure);
    // An interrupt outranks the failure it comes with and ends as 128 plus the signal number, as a
    // shell reports a signalled process.
    ending interrupted = failed;
    interrupted.interrupt = SIGINT;
    EXPECT_EQ(status(right, interrupted, slower).status, 128 + SIGINT);
    EXPECT_EQ(status(right, interrupted, slower).reason, "interrupted by SIGINT");

    const auto with_b = [](picture_check b) {
        return std::vector<picture_check>{checked(picture_verdict::right), b};
    };
    // A wrong picture on B gives status 1 and withholds the speed verdict, however slow B is.
    EXPECT_EQ(status(with_b(checked(picture_verdict::wrong)), {}, slower).status, 1);
    EXPECT_EQ(status(with_b(checked(picture_verdict::wrong)), {}, slower).reason,
              "side B draws wrong, so no speed verdict");
    EXPECT_EQ(status(with_b(checked(picture_verdict::could_not_check)), {}, slower).reason,
              "side B could not be checked, so no speed verdict");
    // Neither cannot_judge nor an unmade check blocks the speed verdict, so the slow ratio still
    // gives 3.
    EXPECT_EQ(status(with_b(checked(picture_verdict::cannot_judge)), {}, slower).status, 3);
    EXPECT_EQ(status(with_b(picture_check{}), {}, slower).status, 3); // --no-validate

    // A default-constructed plan with NaN ratios: a wrong picture there still ends at 0, while a
    // failure still ends at 1.
    plan bench;
    EXPECT_EQ(decide_exit(bench, {checked(picture_verdict::wrong)}, {}, {nan, nan, nan}).status, 0);
    EXPECT_EQ(decide_exit(bench, {checked(picture_verdict::right)}, failed, {nan, nan, nan}).status, 1);
}

TEST(MeasureDecisions, AVerdictIsItsStatusAndItsLineTogether)
{
    const struct {
        int status;
        const char* output;
        picture_verdict verdict;
    } cases[] = {
        {0, "first-frame  matches ...\nrotavex draws right on X (8 views)\nverdict right\n",
         picture_verdict::right},
        {1, "verdict wrong", picture_verdict::wrong},
        {3, "rotavex cannot judge on X: why\nverdict cannot judge\nlibGL: a warning at exit\n",
         picture_verdict::cannot_judge},
        // Xlib's default handler, a crash, a disagreement, a usage error, or nothing said.
        {1, "X Error of failed request: BadMatch\n", picture_verdict::could_not_check},
        {1, "verdict right\n", picture_verdict::could_not_check},
        {128 + SIGSEGV, "verdict wrong\n", picture_verdict::could_not_check},
        {2, "verdict usage\n", picture_verdict::could_not_check},
        {4, "rotavex-validate: Error: couldn't read the reference image 'x'.\n",
         picture_verdict::could_not_check},
        {0, "", picture_verdict::could_not_check},
        {0, "verdict rightly\n", picture_verdict::could_not_check},
        {0, "verdict wrong\nverdict right\n", picture_verdict::right}, // the last one said
    };
    // A verdict counts only when the status agrees with the last verdict line (0 right, 1 wrong, 3
    // cannot judge) and that line reads exactly. Lines around it are ignored, and anything else is
    // could_not_check.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(verdict_of(c.status, c.output), c.verdict);
    }
}

} // namespace

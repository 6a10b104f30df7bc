// A run's frame times and what they come to, on small series worked out by
// hand: nearest-rank percentiles, the typical frame, the 1 % low and the
// stutter, the log-spaced histogram, and the timed span against TIME.
#include "frame_times.h"
#include "runs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

// Swaps every step_ms from 0, count of them, in nanoseconds.
std::vector<std::uint64_t> steady_swaps(size_t count, double step_ms)
{
    std::vector<std::uint64_t> swaps;
    for (size_t k = 0; k < count; ++k)
        swaps.push_back(static_cast<std::uint64_t>(std::llround(k * step_ms * 1e6)));
    return swaps;
}

TEST(FrameTimes, NearestRankPercentilesOfSmallSeries)
{
    const std::vector<double> ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // The smallest value that at least p % of them do not exceed: rank ceil(p n / 100).
    EXPECT_EQ(percentile_ms(ten, 50), 5);
    EXPECT_EQ(percentile_ms(ten, 90), 9);
    EXPECT_EQ(percentile_ms(ten, 99), 10);
    EXPECT_EQ(percentile_ms(ten, 10), 1);
    EXPECT_EQ(percentile_ms({7}, 99.9), 7);
    EXPECT_TRUE(std::isnan(percentile_ms({}, 50)));
    // 99.9 % of 1000 frames is rank 999 exactly, where 99.9 / 100 * 1000 in floating point is not.
    std::vector<double> thousand;
    for (int i = 1; i <= 1000; ++i)
        thousand.push_back(i);
    EXPECT_EQ(percentile_ms(thousand, 99.9), 999);
    EXPECT_EQ(percentile_ms(thousand, 99), 990);
}

TEST(FrameTimes, PacingOfARunWithOneStall)
{
    // Nine frames of 1 ms and one of 10: the median is the 5th, 1 ms; the
    // one over 2.5 ms is stutter; the mean is 19 / 10; the 99th percentile is
    // the stall, so the 1 % low is 1000 / 10 fps.
    const pacing paced = pacing_of({1, 1, 1, 10, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(paced.frames, 10u);
    EXPECT_EQ(paced.typical_ms, 1);
    EXPECT_EQ(std::vector<double>({paced.p50_ms, paced.p90_ms, paced.p99_ms, paced.p999_ms}),
              std::vector<double>({1, 1, 10, 10}));
    EXPECT_DOUBLE_EQ(paced.mean_ms, 1.9);
    EXPECT_EQ(paced.one_percent_low_fps, 100);
    EXPECT_EQ(paced.stutter_frames, 1u);
    EXPECT_EQ(paced.stutter_share, 0.1);
    // The typical frame is the 10th percentile: of 40 frames of 1 to 40 ms, the 4th, 4 ms.
    std::vector<double> forty;
    for (int ms = 40; ms >= 1; --ms)
        forty.push_back(ms);
    EXPECT_EQ(pacing_of(forty).typical_ms, 4);
    EXPECT_EQ(pacing_of(forty).p50_ms, 20);
    // Exactly 2.5 typical frames is not stutter.
    EXPECT_EQ(pacing_of({2, 2, 2, 5}).stutter_frames, 0u);
    EXPECT_EQ(pacing_of({}).frames, 0u);
    EXPECT_TRUE(std::isnan(pacing_of({}).typical_ms));
}

TEST(FrameTimes, FramesAreCountedFromSwapToSwapAfterTheWarmUp)
{
    // Swaps at 0, 400, 800, 1200 and 1700 ms: frames of 400, 400, 400 and 500 ms,
    // the last two ending at or after 1 s.
    const std::vector<std::uint64_t> swaps = {0, 400000000, 800000000, 1200000000, 1700000000};
    EXPECT_EQ(frame_times_ms(swaps, 0), std::vector<double>({400, 400, 400, 500}));
    EXPECT_EQ(frame_times_ms(swaps, 1.0), std::vector<double>({400, 500}));
    EXPECT_EQ(frame_times_ms(swaps, 1.2), std::vector<double>({400, 500}));
    EXPECT_EQ(frame_times_ms({5}, 0), std::vector<double>{});
    // What a run keeps: the frames counted from 1 s on, and those of its first 2 s as they were.
    run_figures run;
    add_frame_times(steady_swaps(301, 10), run);
    EXPECT_EQ(run.paced.frames, 201u);    // the swaps at 1.0 s to 3.0 s end frames
    EXPECT_EQ(run.first_ms.size(), 199u); // the frames ending before 2 s
    EXPECT_EQ(run.bins.size(), 1u);
}

TEST(FrameTimes, TheHistogramKeepsEveryPercentileWithinHalfABin)
{
    // 1 ms lies in bin floor(ln(1 / 0.001) / ln 1.01) = floor(694.22) = 694, whose middle is
    // 0.001 * 1.01^694.5 = 1.0028 ms; 3 ms in floor(804.63) = 804, whose middle is 2.9960 ms.
    const histogram bins = histogram_of({1, 3, 1, 1});
    EXPECT_EQ(bins, (histogram{{694, 3}, {804, 1}}));
    EXPECT_NEAR(percentile_from_histogram(bins, 50), 1.0028, 0.0001);
    EXPECT_NEAR(percentile_from_histogram(bins, 99), 2.9960, 0.0001);
    // Any value comes back within 0.5 % of itself.
    for (const double ms : {0.0123, 0.552, 1.0, 16.7, 250.0}) {
        const double back = percentile_from_histogram(histogram_of({ms}), 50);
        EXPECT_LT(std::fabs(back / ms - 1), 0.005) << ms;
    }
}

TEST(FrameTimes, TheRecordedSpanMustAgreeWithTime)
{
    // 1001 swaps 10 ms apart: the last 501 frames span 500 intervals, 5.0 s.
    // The tolerance is 0.05 s and the longer of the frames at the span's two ends, 10 ms.
    std::vector<std::uint64_t> swaps = steady_swaps(1001, 10);
    double span_s = 0;
    EXPECT_TRUE(span_agrees(swaps, 501, 5.0, span_s));
    EXPECT_DOUBLE_EQ(span_s, 5.0);
    EXPECT_TRUE(span_agrees(swaps, 501, 4.95, span_s));
    EXPECT_FALSE(span_agrees(swaps, 501, 5.07, span_s));
    EXPECT_FALSE(span_agrees(swaps, 401, 5.0, span_s)); // 4.0 s
    // A last frame of 100 ms widens it by that frame: now 5.09 s, within 0.15 s of 5.0.
    swaps.back() += 90000000;
    EXPECT_TRUE(span_agrees(swaps, 501, 5.0, span_s));
    EXPECT_FALSE(span_agrees(swaps, 501, 4.9, span_s));
    // Fewer swaps than COUNT and one more: no span.
    EXPECT_FALSE(span_agrees(swaps, 1001, 10.0, span_s));
    EXPECT_TRUE(std::isnan(span_s));
}

// The swap times as the recorder writes them, native 64-bit nanoseconds, in a file of their own.
std::string swaps_file(const std::vector<std::uint64_t>& swaps)
{
    const std::string path = testing::TempDir() + "frame_times_test.swaps";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(swaps.data(), sizeof swaps[0], swaps.size(), file);
    std::fclose(file);
    return path;
}

TEST(FrameTimes, ATimedRunFailsWhenItsRecordedSpanDisagreesWithTime)
{
    const step timed{run_kind::timed, 1, "B"};
    const std::string path = swaps_file(steady_swaps(1001, 10)); // the last 501 frames span 5.0 s
    run_figures figures;
    EXPECT_EQ(read_run({0, false, 1000, "COUNT|501|1|fps\nTIME|5.0\n", ""}, timed, 40, path, figures), "");
    EXPECT_EQ(figures.fps, 501 / 5.0);
    EXPECT_EQ(figures.peak_kib, 1000);
    EXPECT_EQ(figures.span_s, 5.0);
    EXPECT_EQ(figures.paced.frames, 901u); // from 1 s on
    EXPECT_EQ(read_run({0, false, 1000, "COUNT|501|1|fps\nTIME|5.2\n", ""}, timed, 40, path, figures),
              "timed 501 frames in TIME 5.2 s, but the recorder's span of them is 5.000 s");
    EXPECT_EQ(
        read_run({0, false, 1000, "COUNT|501|1|fps\nTIME|5.0\n", ""}, timed, 40, "/nonexistent", figures),
        "left no frame times: the recorder saw no glXSwapBuffers (a GL linked statically, or called past "
        "the symbol lookup?); --no-frame-times measures without it");
    // The frames program gives its own rate and start-up; its frames are counted as they are.
    const step frames{run_kind::full, 0, "A"};
    EXPECT_EQ(read_run({0, false, 1000, "startup_ms 50.5\nfps 1234.5\n", ""}, frames, 40, path, figures), "");
    EXPECT_EQ(std::vector<double>({figures.fps, figures.startup_ms}), std::vector<double>({1234.5, 50.5}));
    EXPECT_EQ(read_run({1, false, 1000, "", ""}, frames, 40, path, figures), "ended with status 1");
    EXPECT_EQ(read_run({137, true, 1000, "", ""}, frames, 40, path, figures),
              "ran past its deadline of 40 s and was ended");
    EXPECT_EQ(read_run({0, false, 1000, "startup_ms 50.5\n", ""}, frames, 40, path, figures),
              "printed no frame rate");
    std::remove(path.c_str());
}

TEST(FrameTimes, TheRecorderGoesFirstInLdPreloadAndKeepsTheSidesOwn)
{
    plan p;
    p.tool = tool_kind::compare;
    p.sides = {side{"A", "", {"A_WORD=1"}, ""}, side{"B", "", {"LD_PRELOAD=/side/own.so", "B_WORD=2"}, ""}};
    const program_paths programs{"rotavex", "frames", "validate", "/lib/recorder.so"};
    const step a{run_kind::full, 0, "A"}, b{run_kind::full, 1, "B"};
    EXPECT_EQ(environment_of(p, a, programs, "/tmp/a.swaps", nullptr),
              std::vector<std::string>(
                  {"A_WORD=1", "LD_PRELOAD=/lib/recorder.so", "ROTAVEX_FRAME_TIMES=/tmp/a.swaps"}));
    // What this process was given is what A's runs would have had; B's own word stands over it.
    EXPECT_EQ(environment_of(p, a, programs, "/tmp/a.swaps", "/given/one.so /given/two.so")[1],
              "LD_PRELOAD=/lib/recorder.so:/given/one.so /given/two.so");
    EXPECT_EQ(environment_of(p, b, programs, "/tmp/b.swaps", "/given/one.so"),
              std::vector<std::string>({"LD_PRELOAD=/side/own.so", "B_WORD=2",
                                        "LD_PRELOAD=/lib/recorder.so:/side/own.so",
                                        "ROTAVEX_FRAME_TIMES=/tmp/b.swaps"}));
    p.frame_times = false;
    EXPECT_EQ(environment_of(p, b, programs, "", "/given/one.so"), p.sides[1].environment);
    EXPECT_EQ(preload_problem("/usr/lib/rotavex/librotavex-frame-times.so"), "");
    EXPECT_NE(preload_problem("/opt/my tools/lib/rotavex/librotavex-frame-times.so"), "");
    EXPECT_NE(preload_problem("/opt/a:b/lib/rotavex/librotavex-frame-times.so"), "");
}

} // namespace

// Every frame's time, as the preloaded recorder took it: the monotonic time
// at which each glXSwapBuffers returned. A frame's time is the time from one
// return to the next, as frame-pacing tools measure present to present. What
// a run's frame times come to: its pacing figures, a histogram, its first
// seconds as they were, and whether the timed span agrees with TIME.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// The times, in nanoseconds, of the swaps in the recorder's file; empty
// when there is none. False if the file could not be read.
bool read_swap_times(const std::string& path, std::vector<std::uint64_t>& swaps_ns);

// Frame k's time, from swap k - 1 to swap k, in milliseconds, for the frames
// whose swap came at least from_s seconds after the first swap.
std::vector<double> frame_times_ms(const std::vector<std::uint64_t>& swaps_ns, double from_s);

// The nearest-rank percentile: the smallest frame time that at least
// percent of the frames do not exceed. NaN for no frames.
double percentile_ms(const std::vector<double>& sorted_ms, double percent);

// Frames longer than this many typical frames are stutter.
constexpr double stutter_factor = 2.5;

// What a run's frames come to, each from the frames counted; NaN for none.
struct pacing {
    static constexpr double none = std::numeric_limits<double>::quiet_NaN();
    size_t frames = 0;
    double typical_ms = none;                                           // see typical_frame_ms
    double p50_ms = none, p90_ms = none, p99_ms = none, p999_ms = none; // percentiles of the frame time
    double mean_ms = none;
    double one_percent_low_fps = none; // 1000 / p99_ms: the slowest 1 % as a rate
    size_t stutter_frames = 0;         // longer than stutter_factor typical frames
    double stutter_share = none;       // of the frames counted
};

// The typical frame, the figure compare judges a stack by: the 10th
// percentile of the frame times, the frame as the stack draws it when
// little else gets in its way. A fixed cost added to every frame moves it by
// that cost, as it moves the mean. On a quiet machine every summary
// scattered alike from round to round, 3 to 12 % as the hour went, and this
// one showed a slowdown best for its scatter; with a build running beside,
// the mean (36 to 60 % a round) and the median (16 to 61 %) followed the
// build's bursts where this scattered by 1 to 13 %. docs/performance.md has
// the study.
constexpr double typical_frame_percentile = 10;
double typical_frame_ms(const std::vector<double>& sorted_ms);

pacing pacing_of(std::vector<double> frame_ms);

// Frame times counted in log-spaced bins, each bin_ratio times as wide as
// the one below, from first_edge_ms on: any percentile recomputed from them
// is within half a bin, 0.5 %, of the true one. Bins are listed as (index,
// count), the empty ones left out.
constexpr double bin_ratio = 1.01;
constexpr double first_edge_ms = 0.001;
using histogram = std::vector<std::pair<int, std::uint64_t>>;

histogram histogram_of(const std::vector<double>& frame_ms);

// The percentile as a histogram gives it: the geometric middle of the bin
// that holds it.
double percentile_from_histogram(const histogram& bins, double percent);

// Whether the recorder's span of the last count frames agrees with TIME as
// the program printed it (one decimal): within 0.05 s and the longer of the
// frames at its two ends, by which the program's clock readings (before the
// drawing) and the recorder's (after the swap) may differ. The span, in
// seconds, goes into span_s; NaN where there are fewer than count + 1 swaps.
bool span_agrees(const std::vector<std::uint64_t>& swaps_ns, long count, double time_s, double& span_s);

// The rows of a measurement's table, worked out from its rounds: each a
// figure's median and range, or a ratio taken within each round, as its
// geometric mean and 95 % interval, with a verdict where it has a bound.
#pragma once

#include "measurement.h"
#include "rounds.h"

#include <string>
#include <vector>

// The figures of one run, named once for the table, the record and the plot.
enum class figure {
    rate,          // frames per second: COUNT / TIME, or the frames program's frames over its span
    typical_frame, // ms, the figure compare judges by
    p50,
    p90,
    p99,
    p999,            // ms
    one_percent_low, // fps: the 99th percentile as a rate
    stutter_frames,  // frames longer than stutter_factor typical ones
    stutter_percent, // of the frames counted
    peak_kib,        // a timed run's peak resident memory
    startup_ms,      // the frames program's start-up to its first frame finished
};

struct figure_name {
    const char* name; // as printed and kept
    const char* unit;
    int decimals;
    bool is_time; // a time, shorter when faster; else a rate, a count or a size
};

const figure_name& name_of(figure f);
double value_of(const run_figures& run, figure f);

// Each round's value of a figure of one step.
std::vector<double> values_of(const std::vector<round_figures>& rounds, size_t step, figure f);

// Each round's ratio of a figure of step to that of per_step, as a speed: a
// time's ratio is taken the other way round, so that above 1 is faster.
std::vector<double> speed_ratios(const std::vector<round_figures>& rounds, size_t step, size_t per_step,
                                 figure f);

struct statistic {
    std::string figure; // as printed
    bool ratio;         // a ratio's geometric mean and interval, else a figure's median and range
    figure_range value;
    int decimals;                // as printed
    std::string target, verdict; // empty where there is none
};

// bench: each kind's frame rate, their ratios (with targets, and verdicts
// where verdicts is set), the timed run's peak memory and the start-up.
std::vector<statistic> bench_statistics(const std::vector<round_figures>& rounds, bool verdicts);

// The figures compare gives a verdict on, the first the one the status and
// --precision follow: the typical frame, the frame rate, and the slowest 1 %.
// Without frame times, the frame rate alone.
std::vector<figure> verdict_figures(const plan& p);

// compare: each verdict figure's A and B, and B / A as a speed with its verdict.
std::vector<statistic> compare_statistics(const plan& p, const std::vector<round_figures>& rounds);

// The pacing figures of each step, the median over the rounds with their range.
std::vector<statistic> pacing_statistics(const std::vector<step>& steps,
                                         const std::vector<round_figures>& rounds);

// What a compare's rounds could resolve, at the noise they met.
struct resolution {
    size_t rounds;
    double resolvable_percent; // the smallest difference found four times in five
    double spread_percent;     // how far one round's B / A scatters
    int rounds_to_resolve_5_percent;
};

// From B / A of each round; two rounds or more.
resolution resolution_of(const std::vector<double>& ratios);

// compare: each round's B / A, as a speed, of the figure the status and
// --precision follow; empty for bench.
std::vector<double> judged_ratios(const plan& p, const std::vector<round_figures>& rounds);

// What a measurement's rounds come to, for the table and the record.
struct findings {
    std::vector<statistic> rows;      // bench's table, or compare's verdict figures; none where a side
                                      // keeps compare from a verdict
    std::vector<statistic> pacing;    // each step's pacing figures, with frame times
    std::vector<resolution> resolved; // compare: by verdict figure, from two rounds on
    figure_range judged;              // compare: B / A of the figure the status follows
};

findings findings_of(const plan& p, const measurement& m);

// The rows of a measurement's table, worked out from its rounds: each a
// figure's median and range, or a ratio taken within each round, as its
// geometric mean and 95 % interval, with a verdict where it has a bound.
#pragma once

#include "measurement.h"
#include "rounds.h"

#include <cstdint>
#include <string>
#include <vector>

struct statistic {
    std::string figure; // as printed
    bool ratio;         // a ratio's geometric mean and interval, else a figure's median and range
    figure_range value;
    int decimals;                // as printed
    std::string target, verdict; // empty where there is none
};

// Each round's value of one of a step's figures, or its ratio to another step's.
std::vector<double> column_of(const std::vector<round_figures>& rounds, size_t step,
                              double run_figures::*figure, size_t per_step = SIZE_MAX);

// bench: each kind's frame rate, their ratios (with targets, and verdicts
// where verdicts is set), the timed run's peak memory and the start-up.
std::vector<statistic> bench_statistics(const std::vector<round_figures>& rounds, bool verdicts);

// compare: each side's frame rate, and B / A with its verdict.
std::vector<statistic> compare_statistics(const std::vector<round_figures>& rounds);

// What a compare's rounds could resolve, at the noise they met.
struct resolution {
    size_t rounds;
    double resolvable_percent; // the smallest difference found four times in five
    double spread_percent;     // how far one round's B / A scatters
    int rounds_to_resolve_5_percent;
};

// From B / A of each round; two rounds or more.
resolution resolution_of(const std::vector<double>& ratios);

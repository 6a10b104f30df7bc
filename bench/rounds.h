// The statistics of alternated measurements, for the measuring program: the order in which to measure the
// sides of each round, and what the rounds say: a figure as its median and range, a ratio as its geometric
// mean with a 95 % interval, and a verdict that is given only where the whole interval lies on one side of
// the bound.
#pragma once

#include <vector>

// For each round, the sides 0 .. sides - 1 in the order to measure them:
// forward, then backward, and so on, so that each pair of neighbours is taken
// A B, B A, A B, ..., and a slow drift of the machine falls on both sides alike.
std::vector<std::vector<int>> balanced_order(int rounds, int sides);

// A central figure and the two ends of a range around it: a median and the
// range, or a mean and its interval. NaN where the values do not tell.
struct figure_range {
    double centre;
    double low, high;
};

double median_of(std::vector<double> values);

// The median with the smallest and largest value.
figure_range spread_of(const std::vector<double>& values);

// The mean, and Student's t 95 % interval around it; with fewer than two
// values no interval is known, and its ends are NaN (null in the record).
figure_range mean_interval(const std::vector<double>& values);

// The geometric mean of the ratios, at the centre of its 95 % interval:
// Student's t on the logarithms, so that A / B and B / A give mirrored
// intervals. With fewer than two ratios the interval's ends are NaN.
figure_range ratio_of(const std::vector<double>& ratios);

// "met" when the whole interval lies within [bound_low, bound_high], "missed"
// when it lies wholly outside one bound, and "not resolved" when it straddles one.
const char* target_verdict(const figure_range& interval, double bound_low, double bound_high);

// For a ratio B / A: "B is faster" when the whole interval is above 1, "B is
// slower" when it is below, "no difference resolved" when it holds 1.
const char* compare_verdict(const figure_range& ratio);

// How far a ratio's rounds scatter: the standard deviation of their
// logarithms, about the fraction by which one round misses the true ratio.
double log_spread(const std::vector<double>& ratios);

// The half-width of ratio_of's interval, in percent of the ratio; NaN with
// fewer than two rounds.
double half_width_percent(const std::vector<double>& ratios);

// Whether the ratios are precise enough to stop at a half-width of percent:
// true from three rounds on once the interval is that narrow, on its width
// alone. Stopping when the verdict looks good instead would bias the verdict.
bool precise_enough(const std::vector<double>& ratios, double percent);

// The smallest difference, in percent, that rounds rounds at this spread find
// four times in five with a 95 % interval (Student's t at 97.5 % plus at 80 %).
double resolvable_percent(double spread, int rounds);

// The fewest rounds, from 2 up to 10000, whose resolvable_percent is at most percent.
int rounds_to_resolve(double spread, double percent);

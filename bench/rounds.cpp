/*
 * Computes the statistics of the measuring program's rounds: medians and ranges, Student's t
 * intervals on means, and geometric means of ratios worked out on their logarithms. t_975 and t_80
 * supply the quantiles, from tables up to 30 degrees of freedom and from an expansion beyond that.
 * mean_interval and resolvable_percent use these quantiles directly, and ratio_of,
 * half_width_percent and rounds_to_resolve build on those two. Each function works only on its
 * arguments and returns its result, giving NaN or infinity where too few values leave the answer
 * undefined.
 */
#include "rounds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// Student's t by degrees of freedom from 1 to 30: at 97.5 %, for a two-sided
// 95 % interval, and at 80 %, for the power to find a difference four times in five.
constexpr double t_975_table[] = {
    12.706205, 4.302653, 3.182446, 2.776445, 2.570582, 2.446912, 2.364624, 2.306004, 2.262157, 2.228139,
    2.200985,  2.178813, 2.160369, 2.144787, 2.131450, 2.119905, 2.109816, 2.100922, 2.093024, 2.085963,
    2.079614,  2.073873, 2.068658, 2.063899, 2.059539, 2.055529, 2.051831, 2.048407, 2.045230, 2.042272};
constexpr double t_80_table[] = {
    1.376382, 1.060660, 0.978472, 0.940965, 0.919544, 0.905703, 0.896030, 0.888890, 0.883404, 0.879058,
    0.875530, 0.872609, 0.870152, 0.868055, 0.866245, 0.864667, 0.863279, 0.862049, 0.860951, 0.859964,
    0.859074, 0.858266, 0.857530, 0.856855, 0.856236, 0.855665, 0.855137, 0.854647, 0.854192, 0.853767};

// Beyond the table, the Cornish-Fisher expansion around the normal quantile z,
// within 1e-6 of the true value from 31 degrees of freedom on.
double t_quantile(const double (&table)[30], double z, int freedom)
{
    // Callers pass a freedom of 1 or more, and degree d sits at table index d - 1.
    if (freedom <= 30)
        return table[freedom - 1];
    const double v = freedom;
    // Each term carries a higher power of 1 / v, so the sum approaches z as freedom grows.
    return z + (z * z * z + z) / (4 * v) + (5 * std::pow(z, 5) + 16 * z * z * z + 3 * z) / (96 * v * v) +
           (3 * std::pow(z, 7) + 19 * std::pow(z, 5) + 17 * z * z * z - 15 * z) / (384 * v * v * v);
}

double t_975(int freedom)
{
    return t_quantile(t_975_table, 1.959963984540054, freedom);
}

double t_80(int freedom)
{
    return t_quantile(t_80_table, 0.841621233572914, freedom);
}

// Ratios must be positive: the log of zero is -infinity and the log of a negative is NaN, and
// either one carries through the mean and the interval.
std::vector<double> logs_of(const std::vector<double>& ratios)
{
    std::vector<double> logs;
    for (double r : ratios)
        logs.push_back(std::log(r));
    return logs;
}

} // namespace

double standard_deviation(const std::vector<double>& values)
{
    const size_t n = values.size();
    // One value has no sample spread, and infinity makes resolvable_percent infinite and sends
    // rounds_to_resolve to its cap.
    if (n < 2)
        return std::numeric_limits<double>::infinity();
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / n;
    double squares = 0.0;
    for (double v : values)
        squares += (v - mean) * (v - mean);
    // Dividing by n - 1 gives the sample estimate that Student's t assumes.
    return std::sqrt(squares / (n - 1));
}

figure_range mean_interval(const std::vector<double>& values)
{
    const size_t n = values.size();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An empty input gives a NaN mean instead of dividing by zero.
    const double mean = n == 0 ? nan : std::accumulate(values.begin(), values.end(), 0.0) / n;
    if (n < 2)
        return {mean, nan, nan};
    // The half-width is t * s / sqrt(n); for example, 4 values with s = 2 give 3.182446 * 2 / 2 =
    // 3.18.
    const double half = t_975(static_cast<int>(n - 1)) * standard_deviation(values) / std::sqrt(n);
    return {mean, mean - half, mean + half};
}

std::vector<std::vector<int>> balanced_order(int rounds, int sides)
{
    std::vector<std::vector<int>> order;
    for (int round = 0; round < rounds; ++round) {
        // A negative count of sides gives empty rounds instead of a negative size.
        std::vector<int> sequence(static_cast<size_t>(std::max(sides, 0)));
        std::iota(sequence.begin(), sequence.end(), 0);
        // With 3 sides, even rounds run 0 1 2 and odd rounds run 2 1 0.
        if (round % 2 == 1)
            std::reverse(sequence.begin(), sequence.end());
        order.push_back(sequence);
    }
    return order;
}

double median_of(std::vector<double> values)
{
    if (values.empty())
        return std::numeric_limits<double>::quiet_NaN();
    // values arrives as a copy, so sorting it leaves the caller's vector untouched.
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // An even count averages the two middle values: {1, 3, 5, 7} gives (3 + 5) / 2 = 4.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

figure_range spread_of(const std::vector<double>& values)
{
    if (values.empty())
        return {median_of(values), median_of(values), median_of(values)};
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return {median_of(values), *low, *high};
}

figure_range ratio_of(const std::vector<double>& ratios)
{
    const figure_range mean = mean_interval(logs_of(ratios));
    // exp maps the log interval back and keeps NaN ends as NaN; a log mean of 0.05 with a
    // half-width of 0.02 gives 1.051, from 1.030 to 1.073.
    return {std::exp(mean.centre), std::exp(mean.low), std::exp(mean.high)};
}

const char* target_verdict(const figure_range& interval, double bound_low, double bound_high)
{
    // Comparisons with NaN are false, so an interval with NaN ends falls through to not resolved.
    if (interval.low >= bound_low && interval.high <= bound_high)
        return "met";
    if (interval.high < bound_low || interval.low > bound_high)
        return "missed";
    return "not resolved";
}

const char* compare_verdict(const figure_range& ratio)
{
    if (ratio.low > 1.0)
        return "B is faster";
    if (ratio.high < 1.0)
        return "B is slower";
    return "no difference resolved";
}

double log_spread(const std::vector<double>& ratios)
{
    return standard_deviation(logs_of(ratios));
}

double half_width_percent(const std::vector<double>& ratios)
{
    const figure_range ratio = ratio_of(ratios);
    // For example, ends of 0.95 and 1.05 give half the log width as 0.0500, and expm1 of that is
    // 5.13 %.
    return 100.0 * std::expm1((std::log(ratio.high) - std::log(ratio.low)) / 2.0);
}

bool precise_enough(const std::vector<double>& ratios, double percent)
{
    // Fewer than three ratios are never enough, and the size test comes first, so
    // half_width_percent is not called then.
    return ratios.size() >= 3 && half_width_percent(ratios) <= percent;
}

double resolvable_percent(double spread, int rounds)
{
    // spread / sqrt(rounds) is the standard error of the mean log; for example, a spread of 0.02
    // over 10 rounds gives (2.262157 + 0.883404) * 0.02 / 3.1623 = 0.0199, which is about 2.0 %.
    return 100.0 * std::expm1((t_975(rounds - 1) + t_80(rounds - 1)) * spread / std::sqrt(rounds));
}

int rounds_to_resolve(double spread, double percent)
{
    int rounds = 2;
    // The search is linear from 2, and 10000 is returned both when exactly that many rounds
    // suffice and when no count up to it does.
    while (rounds < 10000 && resolvable_percent(spread, rounds) > percent)
        ++rounds;
    return rounds;
}

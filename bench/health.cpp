/*
 * Judges whether a side's frame rates and the machine's load can be trusted: figure_warnings tests
 * the rates for a hold at a refresh rate and, through rank_correlation and ranks_of, for a steady
 * drift, while load_warnings weighs load_now's readings against the processor count. Each check
 * returns whole lines, empty when nothing is amiss.
 */
#include "health.h"

#include "rounds.h"
#include "text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace {

// Ranks from 1, ties sharing the mean of their ranks.
std::vector<double> ranks_of(const std::vector<double>& values)
{
    std::vector<size_t> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
    std::vector<double> ranks(values.size());
    // Each pass takes one run of equal values and gives it the mean of its ranks: {5, 7, 7, 9}
    // give 1, 2.5, 2.5, 4, as (1+3+1)/2 = 2.5.
    for (size_t first = 0, last; first < order.size(); first = last) {
        // From first + 1, so that each pass moves on even where a NaN equals nothing.
        for (last = first + 1; last < order.size() && values[order[last]] == values[order[first]]; ++last)
            continue;
        for (size_t i = first; i < last; ++i)
            ranks[order[i]] = (first + last + 1) / 2.0;
    }
    return ranks;
}

} // namespace

double rank_correlation(const std::vector<double>& values)
{
    for (const double value : values)
        if (std::isnan(value))
            return std::nan("");
    const std::vector<double> ranks = ranks_of(values);
    // Pearson's correlation of the ranks with the places 1 to n; ranks 1, 2, 3 give sums 2, 2 and
    // 2, so rho is 1, while one value or all equal give 0/0, NaN.
    const double n = ranks.size(), mean = (n + 1) / 2;
    double both = 0, own = 0, place = 0;
    for (size_t i = 0; i < ranks.size(); ++i) {
        both += (ranks[i] - mean) * (i + 1 - mean);
        own += (ranks[i] - mean) * (ranks[i] - mean);
        place += (i + 1 - mean) * (i + 1 - mean);
    }
    return both / std::sqrt(own * place);
}

std::vector<std::string> figure_warnings(const std::string& who, const std::vector<double>& fps)
{
    std::vector<std::string> warnings;
    // Held means at least two runs, a centre within 1.5% of the rate and a spread within 1% of the
    // centre: 59.8 fps from 59.6 to 60.0 is held at 60 Hz.
    const figure_range spread = spread_of(fps);
    // Common refresh rates, and the halves a display falls to when a frame misses its vertical blank.
    for (double hz : {24.0, 30.0, 50.0, 59.94, 60.0, 72.0, 75.0, 90.0, 100.0, 120.0, 144.0, 165.0, 240.0})
        if (fps.size() >= 2 && std::fabs(spread.centre / hz - 1) < 0.015 &&
            (spread.high - spread.low) / spread.centre < 0.01) {
            warnings.push_back(who +
                               formatted(" looks held at the display's refresh: its runs sit at %.1f fps "
                                         "(%.1f to %.1f), near %g Hz; vblank_mode=0 (Mesa) or "
                                         "__GL_SYNC_TO_VBLANK=0 (NVIDIA) turns the wait off",
                                         spread.centre, spread.low, spread.high, hz));
            // Only the first matching rate warns, so one side gets one such line.
            break;
        }
    const double rho = rank_correlation(fps);
    // A NaN rho fails the comparison and warns of nothing.
    if (fps.size() >= 5 && std::fabs(rho) >= 0.9)
        warnings.push_back(
            who + " drifts steadily " + (rho > 0 ? "up" : "down") +
            formatted(" across the rounds (Spearman's rho %.2f over %.0f rounds): something on "
                      "the machine changed as it ran",
                      rho, static_cast<double>(fps.size())));
    return warnings;
}

double load_now()
{
    double load = 0;
    // getloadavg returns how many samples it filled, so only 1 means the load was read.
    return getloadavg(&load, 1) == 1 ? load : std::nan("");
}

std::vector<std::string> load_warnings(double at_start, double highest, long processors)
{
    std::vector<std::string> warnings;
    // A NaN load compares false, so an unknown load warns of nothing; with 8 processors, 4.5 at
    // the start warns.
    if (at_start > processors / 2.0)
        warnings.push_back(formatted("busy machine: the load was %.2f on %.0f processors as the work started "
                                     "(a one-minute average: work that ended just before counts too)",
                                     at_start, static_cast<double>(processors)));
    if (highest > processors && highest > at_start)
        warnings.push_back(
            formatted("busy machine: the load rose to %.2f on %.0f processors during the work, "
                      "more than its own runs make",
                      highest, static_cast<double>(processors)));
    return warnings;
}

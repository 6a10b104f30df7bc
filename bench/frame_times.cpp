/*
 * Turns the recorder's file of swap times into per-frame figures. read_swap_times loads the raw
 * nanoseconds and frame_times_ms turns them into the gaps between swaps. pacing_of then sorts
 * those gaps for its nearest-rank percentiles, mean and stutter count, and histogram_of bins them
 * so that percentile_from_histogram can recompute percentiles later. span_agrees works on the raw
 * swaps alone.
 */
#include "frame_times.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>

namespace {

constexpr double no_figure = std::numeric_limits<double>::quiet_NaN();

} // namespace

bool read_swap_times(const std::string& path, std::vector<std::uint64_t>& swaps_ns)
{
    swaps_ns.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    // fread counts whole items only, so trailing bytes short of 8 are dropped; an empty file reads
    // as true with no swaps.
    std::uint64_t chunk[8192];
    for (size_t got; (got = std::fread(chunk, sizeof chunk[0], std::size(chunk), file)) > 0;)
        swaps_ns.insert(swaps_ns.end(), chunk, chunk + got);
    const bool read = !std::ferror(file);
    std::fclose(file);
    return read;
}

std::vector<double> frame_times_ms(const std::vector<std::uint64_t>& swaps_ns, double from_s)
{
    std::vector<double> frames;
    // Swap 0 has no gap before it, so n swaps give at most n − 1 frames. Example: swaps at 0, 10
    // and 20 ms with from_s 0.015 keep only the 10 ms frame ending at 20 ms.
    for (size_t k = 1; k < swaps_ns.size(); ++k)
        if (static_cast<double>(swaps_ns[k] - swaps_ns[0]) >= from_s * 1e9)
            frames.push_back(static_cast<double>(swaps_ns[k] - swaps_ns[k - 1]) / 1e6);
    return frames;
}

double percentile_ms(const std::vector<double>& sorted_ms, double percent)
{
    if (sorted_ms.empty())
        return no_figure;
    // In tenths of a percent, so that 99.9 % of 1000 frames is rank 999, not 1000.
    const long long tenths = std::llround(percent * 10);
    // The rank is the ceiling of tenths × n / 1000. Example: the 10th percentile of 25 frames
    // gives (2500 + 999) / 1000 = 3, so sorted_ms[2]. The clamp lifts percent 0 to rank 1.
    const long long rank = (tenths * static_cast<long long>(sorted_ms.size()) + 999) / 1000;
    return sorted_ms[static_cast<size_t>(std::clamp(rank, 1LL, static_cast<long long>(sorted_ms.size())) -
                                         1)];
}

double typical_frame_ms(const std::vector<double>& sorted_ms)
{
    return percentile_ms(sorted_ms, typical_frame_percentile);
}

pacing pacing_of(std::vector<double> frame_ms)
{
    std::sort(frame_ms.begin(), frame_ms.end());
    pacing paced;
    paced.frames = frame_ms.size();
    paced.typical_ms = typical_frame_ms(frame_ms);
    paced.p50_ms = percentile_ms(frame_ms, 50);
    paced.p90_ms = percentile_ms(frame_ms, 90);
    paced.p99_ms = percentile_ms(frame_ms, 99);
    paced.p999_ms = percentile_ms(frame_ms, 99.9);
    paced.mean_ms = frame_ms.empty()
                        ? no_figure
                        : std::accumulate(frame_ms.begin(), frame_ms.end(), 0.0) / frame_ms.size();
    paced.one_percent_low_fps = 1000 / paced.p99_ms;
    // Counts the frames strictly longer than 2.5 typical frames: with a typical frame of 4 ms,
    // those over 10 ms.
    const auto stutter =
        std::upper_bound(frame_ms.begin(), frame_ms.end(), stutter_factor * paced.typical_ms);
    paced.stutter_frames = static_cast<size_t>(frame_ms.end() - stutter);
    paced.stutter_share =
        frame_ms.empty() ? no_figure : static_cast<double>(paced.stutter_frames) / frame_ms.size();
    return paced;
}

histogram histogram_of(const std::vector<double>& frame_ms)
{
    std::vector<int> index;
    for (const double ms : frame_ms)
        index.push_back(
            ms <= first_edge_ms ? 0 : static_cast<int>(std::log(ms / first_edge_ms) / std::log(bin_ratio)));
    // Sorting makes equal indices adjacent, so one pass yields ascending (index, count) pairs.
    std::sort(index.begin(), index.end());
    histogram bins;
    for (const int i : index)
        if (!bins.empty() && bins.back().first == i)
            ++bins.back().second;
        else
            bins.push_back({i, 1});
    return bins;
}

double percentile_from_histogram(const histogram& bins, double percent)
{
    std::uint64_t total = 0;
    for (const auto& bin : bins)
        total += bin.second;
    // The same nearest rank as percentile_ms. With no frames the total is 0, the loop never
    // returns, and the result is NaN.
    const long long rank = (std::llround(percent * 10) * static_cast<long long>(total) + 999) / 1000;
    std::uint64_t below = 0;
    for (const auto& [i, count] : bins)
        if ((below += count) >= static_cast<std::uint64_t>(std::max(rank, 1LL)))
            return first_edge_ms * std::pow(bin_ratio, i + 0.5);
    return no_figure;
}

bool span_agrees(const std::vector<std::uint64_t>& swaps_ns, long count, double time_s, double& span_s)
{
    const size_t n = swaps_ns.size();
    span_s = no_figure;
    if (count < 1 || n < static_cast<size_t>(count) + 1)
        return false;
    // Reading the gap before swap first needs n ≥ count + 1. Example: count 3, n 5 spans swaps[4]
    // − swaps[2], and its end frames are swaps[2] − swaps[1] and swaps[4] − swaps[3].
    const size_t first = n - static_cast<size_t>(count), last = n - 1;
    span_s = static_cast<double>(swaps_ns[last] - swaps_ns[first]) / 1e9;
    const double longest_end_s = static_cast<double>(std::max(swaps_ns[first] - swaps_ns[first - 1],
                                                              swaps_ns[last] - swaps_ns[last - 1])) /
                                 1e9;
    // Example: TIME 2.0 with a span of 2.03 s and a longest end frame of 0.02 s differs by 0.03 ≤
    // 0.07, so it agrees.
    return std::fabs(span_s - time_s) <= 0.05 + longest_end_s;
}

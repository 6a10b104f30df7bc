#include "statistics.h"

#include <cmath>

namespace {

statistic range_row(const char* figure, const std::vector<double>& values, int decimals)
{
    return {figure, false, spread_of(values), decimals, "", ""};
}

statistic ratio_row(const char* figure, const std::vector<double>& ratios, const char* target, double low,
                    double high)
{
    const figure_range ratio = ratio_of(ratios);
    const std::string verdict = *target ? target_verdict(ratio, low, high) : "";
    return {figure, true, ratio, 3, target, verdict};
}

} // namespace

std::vector<double> column_of(const std::vector<round_figures>& rounds, size_t step,
                              double run_figures::*figure, size_t per_step)
{
    std::vector<double> column;
    for (const round_figures& round : rounds)
        column.push_back(round[step].*figure / (per_step == SIZE_MAX ? 1.0 : round[per_step].*figure));
    return column;
}

std::vector<statistic> bench_statistics(const std::vector<round_figures>& rounds, bool verdicts)
{
    const auto fps = [&rounds](run_kind kind) {
        return column_of(rounds, static_cast<size_t>(kind), &run_figures::fps);
    };
    const auto per = [&rounds](run_kind kind, run_kind other) {
        return column_of(rounds, static_cast<size_t>(kind), &run_figures::fps, static_cast<size_t>(other));
    };
    const char* no_target = "";
    return {
        range_row("timed run: COUNT / TIME (fps)", fps(run_kind::timed), 1),
        range_row("full frame: run_frame + sched_yield (fps)", fps(run_kind::full), 1),
        range_row("loop floor: the loop's calls alone (fps)", fps(run_kind::floor), 1),
        range_row("scene frame: draw_scene + swap (fps)", fps(run_kind::scene), 1),
        range_row("empty frame: clear + swap (fps)", fps(run_kind::empty), 1),
        ratio_row("timed run / full frame", per(run_kind::timed, run_kind::full),
                  verdicts ? "0.97 to 1.03" : no_target, 0.97, 1.03),
        ratio_row("full frame / loop floor", per(run_kind::full, run_kind::floor),
                  verdicts ? "0.98 to 1.02" : no_target, 0.98, 1.02),
        // No target: the scene frame leaves out calls that every loop makes; the floor has them.
        ratio_row("full frame / scene frame", per(run_kind::full, run_kind::scene), no_target, 0, 0),
        ratio_row("scene frame / empty frame", per(run_kind::scene, run_kind::empty), no_target, 0, 0),
        range_row("peak resident, timed run (KiB)",
                  column_of(rounds, static_cast<size_t>(run_kind::timed), &run_figures::peak_kib), 0),
        range_row("start-up to first frame (ms)",
                  column_of(rounds, static_cast<size_t>(run_kind::full), &run_figures::startup_ms), 1),
    };
}

std::vector<statistic> compare_statistics(const std::vector<round_figures>& rounds)
{
    const std::vector<double> ratios = column_of(rounds, 1, &run_figures::fps, 0);
    statistic b_over_a{"B / A", true, ratio_of(ratios), 3, "", compare_verdict(ratio_of(ratios))};
    return {range_row("A (fps)", column_of(rounds, 0, &run_figures::fps), 1),
            range_row("B (fps)", column_of(rounds, 1, &run_figures::fps), 1), b_over_a};
}

resolution resolution_of(const std::vector<double>& ratios)
{
    const double spread = log_spread(ratios);
    return {ratios.size(), resolvable_percent(spread, static_cast<int>(ratios.size())),
            100 * std::expm1(spread), rounds_to_resolve(spread, 5.0)};
}

/*
 * Turns finished rounds into the table's rows. value_of picks one figure from a run; values_of and
 * speed_ratios gather that figure across rounds, for one step or for a pair of steps; and
 * range_row and ratio_row wrap spread_of or ratio_of into a statistic. bench_statistics,
 * compare_statistics and pacing_statistics each build a fixed row order, which report.cpp indexes
 * by position. findings_of chooses which of them to run from the plan's tool, its frame_times and
 * the picture checks. In compare, step 0 is side A and step 1 is side B, so every B / A ratio is
 * speed_ratios(rounds, 1, 0, f).
 */
#include "statistics.h"

#include "decisions.h"

#include <cmath>

namespace {

// name_of indexes this array by the figure enum's number, so the entries must keep the enum's
// order; stutter appears twice, once as a count and once as a percentage.
const figure_name names[] = {
    {"frame rate", "fps", 1, false},
    {"typical frame", "ms", 3, true},
    {"50th percentile", "ms", 3, true},
    {"90th percentile", "ms", 3, true},
    {"99th percentile", "ms", 3, true},
    {"99.9th percentile", "ms", 3, true},
    {"1 % low", "fps", 1, false},
    {"stutter", "frames", 0, false},
    {"stutter", "%", 2, false},
    {"peak resident", "KiB", 0, false},
    {"start-up to first frame", "ms", 1, true},
};

statistic range_row(const std::string& figure, const std::vector<double>& values, int decimals)
{
    return {figure, false, spread_of(values), decimals, "", ""};
}

statistic ratio_row(const std::string& figure, const std::vector<double>& ratios, const char* target,
                    double low, double high)
{
    const figure_range ratio = ratio_of(ratios);
    // An empty target leaves the verdict empty, so the low and high that bench passes as 0 are
    // never used.
    const std::string verdict = *target ? target_verdict(ratio, low, high) : "";
    return {figure, true, ratio, 3, target, verdict};
}

// For example, "B typical frame" becomes "B typical frame (ms)".
std::string with_unit(const std::string& name, figure f)
{
    return name + " (" + name_of(f).unit + ")";
}

} // namespace

const figure_name& name_of(figure f)
{
    return names[static_cast<size_t>(f)];
}

double value_of(const run_figures& run, figure f)
{
    const pacing& paced = run.paced;
    switch (f) {
    case figure::rate:
        return run.fps;
    case figure::typical_frame:
        return paced.typical_ms;
    case figure::p50:
        return paced.p50_ms;
    case figure::p90:
        return paced.p90_ms;
    case figure::p99:
        return paced.p99_ms;
    case figure::p999:
        return paced.p999_ms;
    case figure::one_percent_low:
        return paced.one_percent_low_fps;
    case figure::stutter_frames:
        // Without counted frames, a stutter count of 0 would look like a measurement, so
        // not_measured is returned instead.
        return paced.frames > 0 ? static_cast<double>(paced.stutter_frames) : not_measured;
    case figure::stutter_percent:
        return 100 * paced.stutter_share;
    case figure::peak_kib:
        return run.peak_kib;
    case figure::startup_ms:
        return run.startup_ms;
    }
    // This is reached only for a value outside the enum.
    return not_measured;
}

std::vector<double> values_of(const std::vector<round_figures>& rounds, size_t step, figure f)
{
    std::vector<double> values;
    for (const round_figures& round : rounds)
        values.push_back(value_of(round[step], f));
    return values;
}

std::vector<double> speed_ratios(const std::vector<round_figures>& rounds, size_t step, size_t per_step,
                                 figure f)
{
    std::vector<double> ratios;
    for (const round_figures& round : rounds) {
        const double of = value_of(round[step], f), per = value_of(round[per_step], f);
        // For a time the ratio is per / of: A at 10 ms and B at 8 ms, with B as step, give 10 / 8
        // = 1.25, meaning B is faster; for a rate the ratio is of / per.
        ratios.push_back(name_of(f).is_time ? per / of : of / per);
    }
    return ratios;
}

std::vector<statistic> bench_statistics(const std::vector<round_figures>& rounds, bool verdicts)
{
    // In bench, a run_kind's number is also its step index in each round.
    const auto fps = [&rounds](run_kind kind) {
        return values_of(rounds, static_cast<size_t>(kind), figure::rate);
    };
    const auto per = [&rounds](run_kind kind, run_kind other) {
        return speed_ratios(rounds, static_cast<size_t>(kind), static_cast<size_t>(other), figure::rate);
    };
    const char* no_target = "";
    // The row order is fixed: five rates, four ratios, peak memory and start-up; with verdicts
    // off, the first two ratios get no target and therefore no verdict.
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
                  values_of(rounds, static_cast<size_t>(run_kind::timed), figure::peak_kib), 0),
        range_row("start-up to first frame (ms)",
                  values_of(rounds, static_cast<size_t>(run_kind::full), figure::startup_ms), 1),
    };
}

std::vector<figure> verdict_figures(const plan& p)
{
    if (!p.frame_times)
        return {figure::rate};
    // The typical frame comes first because it drives the status and --precision.
    return {figure::typical_frame, figure::rate, figure::p99};
}

std::vector<statistic> compare_statistics(const plan& p, const std::vector<round_figures>& rounds)
{
    std::vector<statistic> rows;
    for (const figure f : verdict_figures(p)) {
        const figure_name& name = name_of(f);
        // side serves both as the step index and as the index of the side's label.
        for (size_t side = 0; side < 2; ++side)
            rows.push_back(range_row(with_unit(p.sides[side].label + " " + name.name, f),
                                     values_of(rounds, side, f), name.decimals));
        const std::vector<double> ratios = speed_ratios(rounds, 1, 0, f);
        // A ratio row has no target; its verdict comes from compare_verdict, for example "B is
        // faster" when the whole interval lies above 1.
        rows.push_back({std::string("B / A, ") + name.name + (name.is_time ? " as a speed" : ""), true,
                        ratio_of(ratios), 3, "", compare_verdict(ratio_of(ratios))});
    }
    return rows;
}

std::vector<statistic> pacing_statistics(const std::vector<step>& steps,
                                         const std::vector<round_figures>& rounds)
{
    std::vector<statistic> rows;
    // Each step gets these eight rows in this order, which print_pacing reads as row[0] to row[7].
    for (size_t step = 0; step < steps.size(); ++step)
        for (const figure f : {figure::typical_frame, figure::p50, figure::p90, figure::p99, figure::p999,
                               figure::one_percent_low, figure::stutter_frames, figure::stutter_percent})
            rows.push_back(range_row(with_unit(steps[step].key + " " + name_of(f).name, f),
                                     values_of(rounds, step, f), name_of(f).decimals));
    return rows;
}

resolution resolution_of(const std::vector<double>& ratios)
{
    const double spread = log_spread(ratios);
    // spread_percent is how far one round typically misses: a spread of 0.02 gives expm1(0.02) =
    // 2.02 %.
    return {ratios.size(), resolvable_percent(spread, static_cast<int>(ratios.size())),
            100 * std::expm1(spread), rounds_to_resolve(spread, 5.0)};
}

std::vector<double> judged_ratios(const plan& p, const std::vector<round_figures>& rounds)
{
    // Bench has no B / A, so judged becomes ratio_of of nothing, which is NaN throughout.
    if (p.tool != tool_kind::compare)
        return {};
    return speed_ratios(rounds, 1, 0, verdict_figures(p)[0]);
}

findings findings_of(const plan& p, const measurement& m)
{
    findings found;
    // judged is set before any early return, so it is filled even when the verdict is kept back.
    found.judged = ratio_of(judged_ratios(p, m.rounds));
    if (p.frame_times)
        found.pacing = pacing_statistics(m.steps, m.rounds);
    if (p.tool == tool_kind::bench) {
        // Bench always gets its rows, and the picture check only switches its verdicts off.
        found.rows = bench_statistics(m.rounds, !blocks_verdict(m.checks[0]));
        return found;
    }
    // When the verdict is kept back, rows and resolved stay empty, while judged and pacing remain
    // filled.
    if (verdict_kept_back(p, m.checks))
        return found;
    found.rows = compare_statistics(p, m.rounds);
    // A resolution needs two rounds, and with fewer, resolved stays empty.
    if (m.rounds.size() >= 2)
        for (const figure f : verdict_figures(p))
            found.resolved.push_back(resolution_of(speed_ratios(m.rounds, 1, 0, f)));
    return found;
}

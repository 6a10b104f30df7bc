#include "report.h"

#include "rounds.h"

#include <cmath>
#include <cstdio>

namespace {

record statistic(const std::string& figure, const figure_range& range, const std::string& target = "",
                 const std::string& verdict = "")
{
    return {{"figure", figure},   {"median", range.median}, {"low", range.low},
            {"high", range.high}, {"target", target},       {"verdict", verdict}};
}

// A row of bench's table: the median, the range or interval, and a target with its verdict.
void print_row(const char* figure, const figure_range& range, int decimals, const std::string& target,
               const std::string& verdict)
{
    char interval[64];
    std::snprintf(interval, sizeof interval, "%.*f to %.*f", decimals, range.low, decimals, range.high);
    std::printf(target.empty() ? "%-44s %10.*f  %s\n" : "%-44s %10.*f  %-22s %-14s %s\n", figure, decimals,
                range.median, interval, target.c_str(), verdict.c_str());
}

} // namespace

std::vector<double> column_of(const std::vector<round_figures>& rounds, const std::string& a,
                              const std::string& b)
{
    std::vector<double> column;
    for (const round_figures& round : rounds)
        column.push_back(round.at(a) / (b.empty() ? 1.0 : round.at(b)));
    return column;
}

record side_record(const side& measured)
{
    return {{"label", measured.label},
            {"argument", measured.argument},
            {"environment", measured.environment},
            {"binary", measured.binary},
            {"gl", measured.gl},
            {"picture", measured.picture}};
}

void print_comparison(const std::vector<side>& sides, const std::vector<round_figures>& rounds,
                      bool any_wrong, record& kept)
{
    kept["statistics"] = record::array();
    for (const side& each : sides)
        std::printf("%s  %-32s %s\n%s", each.label.c_str(), ("'" + each.argument + "'").c_str(),
                    each.picture["line"].get<std::string>().c_str(),
                    each.picture.value("views_that_differ", "").c_str());
    if (any_wrong) {
        std::fprintf(stderr, "compare: a side draws wrong, so no speed verdict\n");
        return;
    }
    for (const side& each : sides) {
        const figure_range range = spread_of(column_of(rounds, each.label));
        std::printf("%s  %-32s median %8.1f fps, range %.1f to %.1f over %zu runs\n", each.label.c_str(),
                    ("'" + each.argument + "'").c_str(), range.median, range.low, range.high, rounds.size());
        kept["statistics"].push_back(statistic(each.label + " (fps)", range));
    }
    const figure_range ratio = ratio_of(column_of(rounds, "B", "A"));
    std::printf("B / A  %.3f, 95 %% interval %.3f to %.3f: %s\n", ratio.median, ratio.low, ratio.high,
                compare_verdict(ratio));
    kept["statistics"].push_back(statistic("B / A", ratio, "", compare_verdict(ratio)));
    if (rounds.size() < 2)
        return;
    const double spread = log_spread(column_of(rounds, "B", "A"));
    const int rounds_for_5 = rounds_to_resolve(spread, 5.0);
    const double resolvable = resolvable_percent(spread, static_cast<int>(rounds.size()));
    std::printf("resolution: %zu rounds resolve %.1f %% four times in five at this noise (%.1f %% a round); "
                "5 %% takes %s%d\n",
                rounds.size(), resolvable, 100 * std::expm1(spread),
                rounds_for_5 >= 10000 ? "more than " : "", rounds_for_5);
    kept["resolution"] = {{"rounds", rounds.size()},
                          {"resolvable_percent", resolvable},
                          {"spread_percent_a_round", 100 * std::expm1(spread)},
                          {"rounds_to_resolve_5_percent", rounds_for_5}};
}

void print_bench_table(const side& measured, const std::vector<round_figures>& rounds, int seconds,
                       bool verdicts, record& kept)
{
    // A copy: a reference into kept would not outlive the keys added below.
    const record machine = kept["machine"];
    std::printf("rotavex bench on display %s: %s, %d cores\npicture: %s\n%s",
                machine["display"].get<std::string>().c_str(), measured.gl.value("renderer", "").c_str(),
                machine["cpu_count"].get<int>(), measured.picture["line"].get<std::string>().c_str(),
                measured.picture.value("views_that_differ", "").c_str());
    if (!verdicts)
        std::printf("no verdicts: the figures are of a wrong picture\n");
    std::printf(
        "%zu rounds of %d s a side, in balanced order; the median, and the range of a figure or the 95 %% "
        "interval of a ratio\n",
        rounds.size(), seconds);
    std::printf("%-44s %10s  %-22s %-14s %s\n", "figure", "median", "range or interval", "target", "verdict");
    const struct {
        const char *figure, *a, *b, *target;
        double low, high;
        int decimals;
    } rows[] = {
        {"timed run: COUNT / TIME (fps)", "timed", "", "", 0, 0, 1},
        {"full frame: run_frame + sched_yield (fps)", "full", "", "", 0, 0, 1},
        {"loop floor: the loop's calls alone (fps)", "floor", "", "", 0, 0, 1},
        {"scene frame: draw_scene + swap (fps)", "scene", "", "", 0, 0, 1},
        {"empty frame: clear + swap (fps)", "empty", "", "", 0, 0, 1},
        {"timed run / full frame", "timed", "full", "0.97 to 1.03", 0.97, 1.03, 3},
        {"full frame / loop floor", "full", "floor", "0.98 to 1.02", 0.98, 1.02, 3},
        // No target: the scene frame leaves out calls that every loop makes; the floor has them.
        {"full frame / scene frame", "full", "scene", "", 0, 0, 3},
        {"scene frame / empty frame", "scene", "empty", "", 0, 0, 3},
        {"peak resident, timed run (KiB)", "timed_peak_kib", "", "", 0, 0, 0},
        {"start-up to first frame (ms)", "full_startup_ms", "", "", 0, 0, 1},
    };
    kept["statistics"] = record::array();
    for (const auto& row : rows) {
        const bool ratio = *row.b != '\0';
        const figure_range range =
            ratio ? ratio_of(column_of(rounds, row.a, row.b)) : spread_of(column_of(rounds, row.a));
        const std::string target = verdicts ? row.target : "";
        const std::string verdict = target.empty() ? "" : target_verdict(range, row.low, row.high);
        print_row(row.figure, range, row.decimals, target, verdict);
        kept["statistics"].push_back(statistic(row.figure, range, target, verdict));
    }
}

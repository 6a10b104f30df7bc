#include "report.h"

#include "decisions.h"

#include <cmath>
#include <cstdio>

namespace {

// A row of bench's table: the centre, the range or interval, and a target with its verdict.
void print_row(const statistic& row)
{
    char interval[64];
    std::snprintf(interval, sizeof interval, "%.*f to %.*f", row.decimals, row.value.low, row.decimals,
                  row.value.high);
    std::printf(row.target.empty() ? "%-44s %10.*f  %s\n" : "%-44s %10.*f  %-22s %-14s %s\n",
                row.figure.c_str(), row.decimals, row.value.centre, interval, row.target.c_str(),
                row.verdict.c_str());
}

std::string quoted(const std::string& argument)
{
    return "'" + argument + "'";
}

} // namespace

void print_bench_report(const plan& p, const measurement& m, const std::vector<statistic>& statistics)
{
    const picture_check& check = m.checks[0];
    std::printf("rotavex bench on display %s: %s, %ld cores\npicture: %s\n%s", m.host.display.c_str(),
                check.stack.renderer.c_str(), m.host.cpu_count, check.line.c_str(),
                check.views_that_differ.c_str());
    if (blocks_verdict(check))
        std::printf("no verdicts: the figures are of a picture that %s\n",
                    check.verdict == picture_verdict::wrong ? "draws wrong" : "could not be checked");
    std::printf(
        "%zu rounds of %d s a side, in balanced order; a figure's median and range, a ratio's geometric "
        "mean and 95 %% interval\n",
        m.rounds.size(), p.seconds);
    std::printf("%-44s %10s  %-22s %-14s %s\n", "figure", "centre", "range or interval", "target", "verdict");
    for (const statistic& row : statistics)
        print_row(row);
}

void print_compare_report(const plan& p, const measurement& m, const std::vector<statistic>& statistics,
                          const resolution* resolved)
{
    for (size_t i = 0; i < p.sides.size(); ++i)
        std::printf("%s  %-32s %s\n%s", p.sides[i].label.c_str(), quoted(p.sides[i].argument).c_str(),
                    m.checks[i].line.c_str(), m.checks[i].views_that_differ.c_str());
    if (statistics.empty())
        return;
    if (m.rounds.empty()) {
        std::printf("no round finished\n");
        return;
    }
    for (size_t i = 0; i < p.sides.size(); ++i) {
        const figure_range& range = statistics[i].value;
        std::printf("%s  %-32s median %8.1f fps, range %.1f to %.1f over %zu runs\n",
                    p.sides[i].label.c_str(), quoted(p.sides[i].argument).c_str(), range.centre, range.low,
                    range.high, m.rounds.size());
    }
    const statistic& ratio = statistics[2];
    if (m.rounds.size() < 2) {
        std::printf("B / A  %.3f from one round: no interval, so no verdict\n", ratio.value.centre);
        return;
    }
    std::printf("B / A  %.3f, 95 %% interval %.3f to %.3f: %s\n", ratio.value.centre, ratio.value.low,
                ratio.value.high, ratio.verdict.c_str());
    if (resolved)
        std::printf(
            "resolution: %zu rounds resolve %.1f %% four times in five at this noise (%.1f %% a round); "
            "5 %% takes %s%d\n",
            resolved->rounds, resolved->resolvable_percent, resolved->spread_percent,
            resolved->rounds_to_resolve_5_percent >= 10000 ? "more than " : "",
            resolved->rounds_to_resolve_5_percent);
}

/*
 * Prints the report that ends a measurement, on standard output, from findings built in
 * statistics.cpp. print_bench_report writes a header and then one table line per row.
 * print_compare_report writes each side's picture line, then three rows per verdict figure (A, B
 * and B / A) and the resolution found for that figure. Both finish with print_pacing, which reads
 * found.pacing as equal blocks of rows, one block per step, in the order pacing_statistics builds
 * them. Everything printed comes from the plan, the measurement and the findings passed in, and
 * nothing is kept between calls.
 */
#include "report.h"

#include "decisions.h"

#include <cstdio>

namespace {

// A row of bench's table: the centre, the range or interval, and a target with its verdict.
void print_row(const statistic& row)
{
    // 64 bytes holds two numbers at the row's decimals, and snprintf truncates a longer text
    // instead of overrunning the buffer.
    char interval[64];
    std::snprintf(interval, sizeof interval, "%.*f to %.*f", row.decimals, row.value.low, row.decimals,
                  row.value.high);
    // A row without a target ends at the range column, and the two trailing arguments go unused,
    // which printf allows.
    std::printf(row.target.empty() ? "%-44s %10.*f  %s\n" : "%-44s %10.*f  %-22s %-14s %s\n",
                row.figure.c_str(), row.decimals, row.value.centre, interval, row.target.c_str(),
                row.verdict.c_str());
}

// Single quotes are added for display only, and quotes inside the argument are left as they are.
std::string quoted(const std::string& argument)
{
    return "'" + argument + "'";
}

// "0.552 ms (0.530 to 0.601)": a median and its range.
std::string median_and_range(const statistic& row, const char* unit)
{
    // Holds three numbers and a unit, and snprintf truncates anything past 120 bytes.
    char text[120];
    std::snprintf(text, sizeof text, "%.*f %s (%.*f to %.*f)", row.decimals, row.value.centre, unit,
                  row.decimals, row.value.low, row.decimals, row.value.high);
    return text;
}

// The medians over the runs of each step's pacing figures, a line a step.
void print_pacing(const measurement& m, const findings& found)
{
    // With frame times off there are no pacing rows, and with no finished round there is nothing
    // to take a median of.
    if (found.pacing.empty() || m.rounds.empty())
        return;
    std::printf("pacing, the median over the runs of each figure, of the frames from %.0f s on:\n"
                "%-7s %10s %10s %10s %10s %10s %13s   stutter, frames over %g typical ones\n",
                counted_from_s, "", "typical", "50th", "90th", "99th", "99.9th", "1 % low", stutter_factor);
    // Every step has the same number of rows, so a step's block starts at step * per_step; for
    // example, 2 steps and 16 rows give a per_step of 8, and the second step starts at row 8.
    const size_t per_step = found.pacing.size() / m.steps.size();
    for (size_t step = 0; step < m.steps.size(); ++step) {
        const statistic* row = &found.pacing[step * per_step];
        // row[0] to row[5] are the typical frame, the 50th, 90th, 99th and 99.9th percentiles and
        // the 1 % low, and row[6] and row[7] are the stutter count and its share, printed together
        // in the last column.
        std::printf("%-7s %7.3f ms %7.3f ms %7.3f ms %7.3f ms %7.3f ms %9.1f fps   %.0f (%.2f %%)\n",
                    m.steps[step].key.c_str(), row[0].value.centre, row[1].value.centre, row[2].value.centre,
                    row[3].value.centre, row[4].value.centre, row[5].value.centre, row[6].value.centre,
                    row[7].value.centre);
    }
}

} // namespace

void print_bench_report(const plan& p, const measurement& m, const findings& found)
{
    // Bench reads only the first picture check.
    const picture_check& check = m.checks[0];
    std::printf("rotavex bench on display %s: %s, %ld cores\npicture: %s\n%s", m.host.display.c_str(),
                check.stack.renderer.c_str(), m.host.cpu_count, check.line.c_str(),
                check.views_that_differ.c_str());
    // When the check blocks verdicts, findings_of passes verdicts off to bench_statistics, so the
    // table's targets and verdicts come out blank; any verdict other than wrong is reported as
    // could not be checked.
    if (blocks_verdict(check))
        std::printf("no verdicts: the figures are of a picture that %s\n",
                    check.verdict == picture_verdict::wrong ? "draws wrong" : "could not be checked");
    std::printf(
        "%zu rounds of %d s a side, in balanced order; a figure's median and range, a ratio's geometric "
        "mean and 95 %% interval\n",
        m.rounds.size(), p.seconds);
    std::printf("%-44s %10s  %-22s %-14s %s\n", "figure", "centre", "range or interval", "target", "verdict");
    for (const statistic& row : found.rows)
        print_row(row);
    print_pacing(m, found);
}

void print_compare_report(const plan& p, const measurement& m, const findings& found)
{
    // Side i is paired with m.checks[i] by position.
    for (size_t i = 0; i < p.sides.size(); ++i)
        std::printf("%s  %-32s %s\n%s", p.sides[i].label.c_str(), quoted(p.sides[i].argument).c_str(),
                    m.checks[i].line.c_str(), m.checks[i].views_that_differ.c_str());
    // No rows means findings_of kept the verdict back, so only the sides' lines print.
    if (found.rows.empty())
        return;
    // The first step's kind tells which program every round ran.
    const bool frames_program = m.steps[0].kind != run_kind::timed;
    std::printf("%zu rounds of %s, %s%d s a side%s\n", m.rounds.size(),
                frames_program ? "the frames program's full frame" : "rotavex's timed run",
                frames_program ? "1 s of warm-up and " : "5 s before the timing and ", p.seconds,
                p.frame_times ? ", the frames timed one by one from outside" : "");
    if (m.rounds.empty())
        return;
    const std::vector<figure> figures = verdict_figures(p);
    for (size_t i = 0; i < figures.size(); ++i) {
        const figure_name& name = name_of(figures[i]);
        // compare_statistics pushes A, B and then B / A for each figure, in the order
        // verdict_figures gives, so figure i's rows start at 3 * i.
        const statistic* row = &found.rows[3 * i];
        std::printf("%s%s: A %s, B %s, medians and ranges over %zu runs\n", name.name,
                    figures[i] == figure::p99 ? " (the slowest 1 %)" : "",
                    median_and_range(row[0], name.unit).c_str(), median_and_range(row[1], name.unit).c_str(),
                    m.rounds.size());
        const char* as = name.is_time ? " as a speed" : "";
        // With one round, ratio_of's ends are NaN and findings_of adds no resolution, so
        // found.resolved must not be read on this path.
        if (m.rounds.size() < 2) {
            std::printf("  B / A%s  %.3f from one round: no interval, so no verdict\n", as,
                        row[2].value.centre);
            continue;
        }
        std::printf("  B / A%s  %.3f, 95 %% interval %.3f to %.3f: %s\n", as, row[2].value.centre,
                    row[2].value.low, row[2].value.high, row[2].verdict.c_str());
        // From two rounds on, found.resolved holds one entry per verdict figure, in step with
        // figures.
        const resolution& resolved = found.resolved[i];
        std::printf(
            "  resolution: %zu rounds resolve %.1f %% four times in five at this noise (%.1f %% a round); "
            "5 %% takes %s%d\n",
            resolved.rounds, resolved.resolvable_percent, resolved.spread_percent,
            resolved.rounds_to_resolve_5_percent >= 10000 ? "more than " : "",
            resolved.rounds_to_resolve_5_percent);
    }
    // Only the first figure drives the status, as judged_ratios also takes verdict_figures(p)[0].
    if (figures.size() > 1)
        std::printf("the status and --fail-if-slower follow the %s\n", name_of(figures[0]).name);
    print_pacing(m, found);
}

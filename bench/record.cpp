/*
 * Builds the --json record as one ordered JSON object, so keys come out in the order they are
 * inserted. The plan's settings and the machine come first, then one entry per side, each finished
 * round keyed by step, how the measurement ended, the statistics rows and, for compare, the
 * resolution of each verdict figure. Small helpers turn each part into JSON, and record_text joins
 * them and dumps the result.
 */
#include "record.h"

#include "rotavex_commit.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using json = nlohmann::ordered_json;

const char* picture_status(const picture_check& check)
{
    // An unchecked side reports "not checked" whatever its verdict field holds; otherwise the
    // verdict's enum value indexes verdict_names.
    return check.checked ? verdict_names[static_cast<int>(check.verdict)] : "not checked";
}

const char* stopped_by(round_decision decision)
{
    switch (decision) {
    case round_decision::all_done:
        return "rounds";
    case round_decision::precise_enough:
        return "precision";
    case round_decision::out_of_time:
        return "max_minutes";
    // start means something ended the measurement early, so it becomes "ending", as does any other
    // value.
    default:
        return "ending";
    }
}

json side_record(const side& given, const picture_check& check)
{
    const stack_description& stack = check.stack;
    return {{"label", given.label},
            {"argument", given.argument},
            {"environment", given.environment},
            {"binary", given.binary},
            {"gl",
             {{"renderer", stack.renderer},
              {"version", stack.version},
              {"vendor", stack.vendor},
              {"visual", stack.visual}}},
            {"picture",
             {{"status", picture_status(check)},
              {"line", check.line},
              {"views_that_differ", check.views_that_differ}}}};
}

// The frames the recorder timed: their pacing, their histogram, and the first seconds as they were.
json frame_times_record(const run_figures& run)
{
    const pacing& paced = run.paced;
    json bins = json::array();
    // Each bin becomes a two-element array [index, count].
    for (const auto& [index, count] : run.bins)
        bins.push_back({index, count});
    json first = json::array();
    for (const double ms : run.first_ms)
        first.push_back(std::round(ms * 1000) / 1000); // to the microsecond, which a plot needs at most
    // The constants the figures depend on are written into every run, so a reader can rebuild the
    // bin edges and the counted range.
    return {{"counted_from_s", counted_from_s},
            {"frames_counted", paced.frames},
            {"typical_ms", paced.typical_ms},
            {"p50_ms", paced.p50_ms},
            {"p90_ms", paced.p90_ms},
            {"p99_ms", paced.p99_ms},
            {"p999_ms", paced.p999_ms},
            {"mean_ms", paced.mean_ms},
            {"one_percent_low_fps", paced.one_percent_low_fps},
            {"stutter_factor", stutter_factor},
            {"stutter_frames", paced.stutter_frames},
            {"stutter_share", paced.stutter_share},
            {"histogram", {{"first_edge_ms", first_edge_ms}, {"bin_ratio", bin_ratio}, {"bins", bins}}},
            {"first_seconds", first_seconds_kept},
            {"first_frames_ms", first}};
}

// A run's figures; NaN, which JSON cannot hold, becomes null.
json run_record(const plan& p, const step& s, const run_figures& run)
{
    const std::string& binary = p.sides[s.side].binary;
    // Frames runs are named "frames program, " plus the kind's name; a timed run is "rotavex" for
    // this build, or else the side's binary path.
    json figures = {{"program", s.kind != run_kind::timed ? std::string("frames program, ") + name_of(s.kind)
                                : binary.empty()          ? std::string("rotavex")
                                                          : binary},
                    {"fps", run.fps}};
    // Only the figure a run's kind measures is added; the other key is absent rather than null.
    if (s.kind == run_kind::timed)
        figures["peak_kib"] = run.peak_kib;
    else
        figures["startup_ms"] = run.startup_ms;
    // Without the recorder there are no span or frame_times keys.
    if (!p.frame_times)
        return figures;
    if (s.kind == run_kind::timed)
        figures["span"] = {{"time_s", run.time_s}, {"recorded_s", run.span_s}};
    figures["frame_times"] = frame_times_record(run);
    return figures;
}

json statistics_record(const std::vector<statistic>& rows)
{
    json kept = json::array();
    // The centre value's key depends on the row: geometric_mean for a ratio, median for a range.
    for (const statistic& row : rows)
        kept.push_back({{"figure", row.figure},
                        {"kind", row.ratio ? "ratio" : "range"},
                        {row.ratio ? "geometric_mean" : "median", row.value.centre},
                        {"low", row.value.low},
                        {"high", row.value.high},
                        {"target", row.target},
                        {"verdict", row.verdict}});
    return kept;
}

} // namespace

std::string record_text(const plan& p, const measurement& m, const findings& found, const exit_decision& exit)
{
    const machine& host = m.host;
    json kept = {{"format", 3},
                 {"tool", p.tool == tool_kind::compare ? "compare" : "bench"},
                 {"rounds", p.rounds},
                 {"seconds", p.seconds},
                 {"precision", p.precision},
                 {"max_rounds", p.max_rounds},
                 {"max_minutes", p.max_minutes},
                 {"fail_if_slower", p.fail_if_slower},
                 {"validate", p.validate},
                 {"frame_times", p.frame_times},
                 {"machine",
                  {{"kernel", host.kernel},
                   {"cpu_model", host.cpu_model},
                   {"cpu_count", host.cpu_count},
                   {"cpu_governor", host.cpu_governor},
                   {"display", host.display},
                   {"private_xvfb", host.private_xvfb},
                   {"rotavex_version", ROTAVEX_VERSION},
                   {"rotavex_commit", ROTAVEX_COMMIT}}}};
    kept["sides"] = json::array();
    // m.checks needs one entry for each side of the plan, in the same order.
    for (size_t i = 0; i < p.sides.size(); ++i)
        kept["sides"].push_back(side_record(p.sides[i], m.checks[i]));
    kept["rounds_measured"] = json::array();
    // Each round becomes an object keyed by step key, such as "A" and "B", or each kind's name for
    // bench.
    for (const round_figures& round : m.rounds) {
        json runs = json::object();
        for (size_t step = 0; step < m.steps.size(); ++step)
            runs[m.steps[step].key] = run_record(p, m.steps[step], round[step]);
        kept["rounds_measured"].push_back(runs);
    }
    kept["stopped_by"] = stopped_by(m.stopped_by);
    kept["interrupted"] = m.end.interrupt != 0;
    kept["exit_status"] = exit.status;
    kept["status_reason"] = exit.reason;
    // Stays null unless failed_step indexes a real step; its default, SIZE_MAX, never does.
    kept["failed_run"] = nullptr;
    if (m.end.failed_step < m.steps.size()) {
        const step& failed = m.steps[m.end.failed_step];
        kept["failed_run"] = {{"run", failed.key},
                              {"side", p.sides[failed.side].label},
                              {"status", m.end.child_status},
                              {"output", m.end.child_output}};
    }
    kept["warnings"] = m.warnings;
    kept["statistics"] = statistics_record(found.rows);
    kept["pacing"] = statistics_record(found.pacing);
    if (p.tool == tool_kind::compare) {
        // resolved[i] is named by figures[i], so there must be at least as many verdict figures as
        // resolutions; the first figure is the one judged by.
        const std::vector<figure> figures = verdict_figures(p);
        kept["judged_by"] = name_of(figures[0]).name;
        kept["resolution"] = json::array();
        for (size_t i = 0; i < found.resolved.size(); ++i) {
            const resolution& resolved = found.resolved[i];
            kept["resolution"].push_back(
                {{"figure", name_of(figures[i]).name},
                 {"rounds", resolved.rounds},
                 {"resolvable_percent", resolved.resolvable_percent},
                 {"spread_percent_a_round", resolved.spread_percent},
                 {"rounds_to_resolve_5_percent", resolved.rounds_to_resolve_5_percent}});
        }
    }
    // Indents by two spaces and leaves non-ASCII as it is; the replace handler writes U+FFFD for
    // invalid UTF-8 instead of throwing. The text ends with a newline.
    return kept.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

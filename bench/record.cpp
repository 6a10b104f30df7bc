#include "record.h"

#include "rotavex_commit.h"

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::ordered_json;

const char* picture_status(const picture_check& check)
{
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

// A run's figures; NaN, which JSON cannot hold, becomes null.
json run_record(const run_figures& run)
{
    json figures = {{"fps", run.fps}};
    if (run.peak_kib == run.peak_kib)
        figures["peak_kib"] = run.peak_kib;
    if (run.startup_ms == run.startup_ms)
        figures["startup_ms"] = run.startup_ms;
    return figures;
}

} // namespace

std::string record_text(const plan& p, const measurement& m, const std::vector<statistic>& statistics,
                        const resolution* resolved, const exit_decision& exit)
{
    const machine& host = m.host;
    json kept = {{"format", 2},
                 {"tool", p.tool == tool_kind::compare ? "compare" : "bench"},
                 {"rounds", p.rounds},
                 {"seconds", p.seconds},
                 {"precision", p.precision},
                 {"max_rounds", p.max_rounds},
                 {"max_minutes", p.max_minutes},
                 {"fail_if_slower", p.fail_if_slower},
                 {"validate", p.validate},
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
    for (size_t i = 0; i < p.sides.size(); ++i)
        kept["sides"].push_back(side_record(p.sides[i], m.checks[i]));
    kept["rounds_measured"] = json::array();
    for (const round_figures& round : m.rounds) {
        json runs = json::object();
        for (size_t step = 0; step < m.steps.size(); ++step)
            runs[m.steps[step].key] = run_record(round[step]);
        kept["rounds_measured"].push_back(runs);
    }
    kept["stopped_by"] = stopped_by(m.stopped_by);
    kept["interrupted"] = m.end.interrupt != 0;
    kept["exit_status"] = exit.status;
    kept["status_reason"] = exit.reason;
    kept["failed_run"] = nullptr;
    if (m.end.failed_step < m.steps.size()) {
        const step& failed = m.steps[m.end.failed_step];
        kept["failed_run"] = {{"run", failed.key},
                              {"side", p.sides[failed.side].label},
                              {"status", m.end.child_status},
                              {"output", m.end.child_output}};
    }
    kept["warnings"] = m.warnings;
    kept["statistics"] = json::array();
    for (const statistic& row : statistics)
        kept["statistics"].push_back({{"figure", row.figure},
                                      {"kind", row.ratio ? "ratio" : "range"},
                                      {row.ratio ? "geometric_mean" : "median", row.value.centre},
                                      {"low", row.value.low},
                                      {"high", row.value.high},
                                      {"target", row.target},
                                      {"verdict", row.verdict}});
    if (resolved)
        kept["resolution"] = {{"rounds", resolved->rounds},
                              {"resolvable_percent", resolved->resolvable_percent},
                              {"spread_percent_a_round", resolved->spread_percent},
                              {"rounds_to_resolve_5_percent", resolved->rounds_to_resolve_5_percent}};
    return kept.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

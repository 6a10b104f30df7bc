/*
 * Turns a plan into the ordered steps of each round, and gives each child run a time limit in
 * seconds.
 */
#include "measurement.h"

std::vector<step> steps_of(const plan& p)
{
    if (p.tool == tool_kind::compare) {
        const run_kind kind =
            p.sides[0].binary.empty() && p.sides[1].binary.empty() ? run_kind::full : run_kind::timed;
        return {{kind, 0, "A"}, {kind, 1, "B"}};
    }
    std::vector<step> steps;
    for (size_t kind = 0; kind < run_kind_count; ++kind)
        steps.push_back({static_cast<run_kind>(kind), 0, run_kind_names[kind]});
    return steps;
}

double deadline_s(run_kind kind, int seconds)
{
    // A timed run of 10 s gets 5 + 10 + 30 = 45 s, and a frames run of 4 s gets 1 + 4 + 30 = 35 s.
    return (kind == run_kind::timed ? 5 : 1) + seconds + 30.0;
}

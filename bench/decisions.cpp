/*
 * Decides whether to start another round and what status to end with. next_round checks its stops
 * in a fixed order: the round cap, then precision, then the time limit. decide_exit ranks its
 * causes: an interrupt first, then a failure, then a non-compare tool, then a side's picture, and
 * finally --fail-if-slower.
 */
#include "decisions.h"

#include <csignal>

namespace {

std::string signal_name(int signal)
{
    return signal == SIGINT    ? "SIGINT"
           : signal == SIGTERM ? "SIGTERM"
           : signal == SIGHUP  ? "SIGHUP"
                               : std::to_string(signal);
}

} // namespace

round_decision next_round(const plan& p, const std::vector<double>& ratios, size_t rounds_done,
                          double minutes_spent)
{
    // With precision on, max_rounds is the cap and p.rounds is a minimum before the interval may
    // stop the run. Example: rounds 5, max_rounds 20: rounds 0 to 4 start unless time runs out,
    // and 5 to 19 stop once precise_enough holds.
    const bool precision = p.precision > 0;
    if (rounds_done >= static_cast<size_t>(precision ? p.max_rounds : p.rounds))
        return round_decision::all_done;
    if (precision && rounds_done >= static_cast<size_t>(p.rounds) && precise_enough(ratios, p.precision))
        return round_decision::precise_enough;
    // The time limit is checked after the round counts, so a run that reached its count reports
    // all_done even when it is over time; max_minutes of 0 or less sets no limit.
    if (p.max_minutes > 0 && minutes_spent >= p.max_minutes)
        return round_decision::out_of_time;
    return round_decision::start;
}

bool blocks_verdict(const picture_check& check)
{
    return check.checked &&
           (check.verdict == picture_verdict::wrong || check.verdict == picture_verdict::could_not_check);
}

bool verdict_kept_back(const plan& p, const std::vector<picture_check>& checks)
{
    for (const picture_check& check : checks)
        if (p.tool == tool_kind::compare && blocks_verdict(check))
            return true;
    return false;
}

exit_decision decide_exit(const plan& p, const std::vector<picture_check>& checks, const ending& end,
                          const figure_range& b_over_a)
{
    // An interrupt outranks a failure it may have caused. Example: SIGINT, signal 2, ends with
    // status 130.
    if (end.interrupt != 0)
        return {128 + end.interrupt, "interrupted by " + signal_name(end.interrupt)};
    if (!end.failure.empty())
        return {1, end.failure};
    if (p.tool != tool_kind::compare)
        return {0, "measured"};
    // checks is indexed like p.sides, so the first blocking side in plan order gives the reason.
    for (size_t i = 0; i < checks.size(); ++i)
        if (blocks_verdict(checks[i]))
            return {1, "side " + p.sides[i].label + " " +
                           (checks[i].verdict == picture_verdict::wrong ? "draws wrong"
                                                                        : "could not be checked") +
                           ", so no speed verdict"};
    // A negative fail_if_slower turns this off. Example: F = 5 fails only when the interval's high
    // end is below 0.95.
    if (p.fail_if_slower >= 0 && b_over_a.high < 1 - p.fail_if_slower / 100)
        return {3, "B is slower than --fail-if-slower allows"};
    return {0, "measured"};
}

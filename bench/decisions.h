// The two decisions of a measurement, each a plain function of what it
// measured: whether to start another round, and the status to end with.
#pragma once

#include "measurement.h"
#include "rounds.h"

// ratios: B / A of each finished round (compare; empty for bench). The stop
// looks at the interval's width alone, never at its verdict: stopping once a
// verdict appears would bias the verdict.
round_decision next_round(const plan& p, const std::vector<double>& ratios, size_t rounds_done,
                          double minutes_spent);

// The measurement's exit status, and the reason in words:
//   128 + the signal, when an interrupt ended it;
//   1 when a run, a stream or the record failed, or when a compared side
//     draws wrong or could not be checked (no speed verdict is given then);
//   3 when --fail-if-slower F finds B / A's whole interval below 1 - F / 100;
//   0 otherwise, whatever the answer. (2, for a usage error, comes earlier.)
struct exit_decision {
    int status;
    std::string reason;
};

exit_decision decide_exit(const plan& p, const std::vector<picture_check>& checks, const ending& end,
                          const figure_range& b_over_a);

// Whether a side's picture keeps compare from a speed verdict: it draws wrong or could not be checked.
bool blocks_verdict(const picture_check& check);

// Whether compare gives no speed verdict for a side's picture.
bool verdict_kept_back(const plan& p, const std::vector<picture_check>& checks);

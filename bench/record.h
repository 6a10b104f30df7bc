// The record that --json keeps (docs/results-format.md): the plan, the
// machine and build, each side and its picture, every finished round's
// figures with each run's frame times, the statistics as printed, and how the
// measurement ended.
#pragma once

#include "decisions.h"
#include "statistics.h"

#include <string>

// The record as indented JSON. A byte that is not UTF-8 (in a side's
// argument, or a line a program printed) is replaced, not fatal.
std::string record_text(const plan& p, const measurement& m, const findings& found,
                        const exit_decision& exit);

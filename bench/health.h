// Signs that a measurement measured something other than the program: a side
// held at the display's refresh rate, a side whose figures drift across the
// rounds, and a machine busy with other work. Each warning is one line.
#pragma once

#include <string>
#include <vector>

// What a side's frame rates, in the order they were taken, give cause to doubt.
std::vector<std::string> figure_warnings(const std::string& who, const std::vector<double>& fps);

// Spearman's rank correlation of the values with their order: +1 for a steady
// rise, -1 for a steady fall, NaN with fewer than two values, all equal, or any NaN.
double rank_correlation(const std::vector<double>& values);

// The one-minute load average, or NaN where the system does not tell it.
double load_now();

// A load above half the processors as the work starts, or, at its highest
// after a round, above all of them: the measurement's own child keeps about
// one processor busy, so more than that is someone else's.
std::vector<std::string> load_warnings(double at_start, double highest, long processors);

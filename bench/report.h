// What a measurement prints on standard output as it ends, from its rounds
// however many finished: bench's table, or compare's sides, their frame
// rates, B / A with its verdict, and what the rounds could resolve.
#pragma once

#include "statistics.h"

void print_bench_report(const plan& p, const measurement& m, const std::vector<statistic>& statistics);

// resolved: null with fewer than two rounds, or when a side keeps the verdict back.
void print_compare_report(const plan& p, const measurement& m, const std::vector<statistic>& statistics,
                          const resolution* resolved);

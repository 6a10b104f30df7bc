// What a measurement prints on standard output as it ends, from its rounds
// however many finished: bench's table, or compare's sides and each verdict
// figure with what its rounds could resolve; then, with frame times, the
// pacing of each side or kind of frame.
#pragma once

#include "statistics.h"

void print_bench_report(const plan& p, const measurement& m, const findings& found);
void print_compare_report(const plan& p, const measurement& m, const findings& found);

// The bottom of every module: the program's name, which begins each error
// line, and the one way to end the process on a failure. It uses nothing of
// the others, and every one of them may use it.
#pragma once

// argv[0], stored by the entry routine before any option is read.
extern const char* program_name;

// The status fail() exits with: 1, rotavex's own. The validation program,
// which opens its window through the same code, says with 4 that it could
// not check, so that a failure is never taken for its verdict "wrong".
extern int failure_status;

// Writes program_name, ": " and the formatted text (its own newline
// included) to standard error as one piece, and exits with failure_status.
[[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

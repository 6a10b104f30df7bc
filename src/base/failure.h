// The bottom of every module: the program's name, which begins each error
// line, and the one way to end the process on a failure. It uses nothing of
// the others, and every one of them may use it.
#pragma once

// argv[0], stored by the entry routine before any option is read.
extern const char* program_name;

// Writes program_name, ": " and the formatted text (its own newline
// included) to standard error as one piece, and exits with status 1.
[[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

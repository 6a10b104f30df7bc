// How the validation program tells its verdict: by its exit status and, for
// the three it reaches itself, one fixed last line, "verdict NAME". A status
// without its line came from elsewhere (Xlib's default handler exits 1, a
// crash is a signal), so whoever reads it takes that for "could not check".
#pragma once

#include <string>

enum class picture_verdict { right = 0, wrong = 1, usage = 2, cannot_judge = 3, could_not_check = 4 };

// By the verdict's number, as the status gives it.
constexpr const char* verdict_names[] = {"right", "wrong", "usage", "cannot judge", "could not check"};

constexpr const char* verdict_line_key = "verdict";

// What a run of the validation program said, from the status it ended with
// (128 + the signal that ended it) and its output, the last verdict line in
// it: right, wrong or cannot judge where the two agree, else could not check.
picture_verdict verdict_of(int status, const std::string& output);

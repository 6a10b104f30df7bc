// The file --json names, made ready before the first run, so that a path
// that cannot take the record is known before any measuring, and written at
// the end as a whole or not at all. A regular file (or none yet) gets a
// temporary file beside it, renamed into place once closed without error,
// with the mode a plain open would give. Anything else that lstat finds (a
// device such as /dev/null, a pipe, a symbolic link) is opened and written in
// place, never replaced.
#pragma once

#include <cstdio>
#include <string>

struct record_file {
    std::string path;      // as given; empty when no record is asked for
    std::string temporary; // beside it, renamed into place; empty when written in place
    std::FILE* stream = nullptr;
};

// An empty string when ready, else why the path cannot take the record.
std::string open_record_file(const std::string& path, record_file& file);

// Writes text and puts the file in place; an empty string once done, else
// what failed, with the temporary file removed.
std::string finish_record_file(record_file& file, const std::string& text);

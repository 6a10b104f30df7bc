#include "base/failure.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

const char* program_name = "";
int failure_status = 1;

void fail(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // Formatted first, so that the line leaves unbuffered standard error in
    // one write and nothing else written there can land inside it.
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    std::fprintf(stderr, "%s: %s", program_name, text.c_str());
    std::exit(failure_status);
}

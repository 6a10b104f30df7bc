// Figures put into the measuring program's messages.
#pragma once

#include <string>

// printf's format with up to four figures; the text is cut at 200 bytes.
std::string formatted(const char* format, double a, double b = 0, double c = 0, double d = 0);

// A figure as the user would write it: 0.1, 5, 1e+06.
std::string decimal_text(double value);

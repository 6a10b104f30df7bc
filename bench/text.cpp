/*
 * Turns figures into message text through a printf format and a 200-byte buffer.
 */
#include "text.h"

#include <cstdio>

std::string formatted(const char* format, double a, double b, double c, double d)
{
    char text[200];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

std::string decimal_text(double value)
{
    return formatted("%g", value);
}

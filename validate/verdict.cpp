/*
 * verdict_of finds the last "verdict NAME" line in the output and accepts it only when the name
 * agrees with the exit status.
 */
#include "verdict.h"

picture_verdict verdict_of(int status, const std::string& output)
{
    // The leading newline on both key and output makes the key match only at a line's start, the
    // first line included.
    const std::string key = std::string("\n") + verdict_line_key + " ";
    const std::string text = "\n" + output;
    const size_t at = text.rfind(key);
    if (at == std::string::npos)
        return picture_verdict::could_not_check;
    const size_t from = at + key.size();
    const std::string name = text.substr(from, text.find('\n', from) - from);
    for (const picture_verdict verdict :
         {picture_verdict::right, picture_verdict::wrong, picture_verdict::cannot_judge})
        if (status == static_cast<int>(verdict) && name == verdict_names[status])
            return verdict;
    return picture_verdict::could_not_check;
}

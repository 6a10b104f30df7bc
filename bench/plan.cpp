/*
 * Reads the command line into a plan, or into one refusal line. Numbers are checked with regular
 * expressions before they are converted, and then against their ranges. Defaults and combinations
 * of options are settled only after every argument has been read. For compare, each side's
 * argument is split as a shell splits words, and each word is sorted into the environment or the
 * binary. Each step adds a refusal only while none is set yet, so the refusal reported is the
 * first one found.
 */
#include "plan.h"

#include "text.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <regex>

namespace {

// A whole number from low to high, or a refusal in why.
int whole_number(const std::string& text, int low, int high, std::string& why)
{
    // One to four digits keep std::stoi from overflowing. Anything else becomes -1, which is below
    // every low bound used here, so "12345", "-3" and "" are all refused.
    const int value = std::regex_match(text, std::regex("[0-9]{1,4}")) ? std::stoi(text) : -1;
    if (value < low || value > high)
        why = "'" + text + "' is not from " + std::to_string(low) + " to " + std::to_string(high);
    return value;
}

// A number with at most three decimals, from low to high, or a refusal in why.
double decimal_number(const std::string& text, double low, double high, std::string& why)
{
    // There is no sign and no exponent, so "-1" and "1e3" become -1. With --precision, "0.05" is
    // parsed but is below 0.1 and is refused.
    const double value =
        std::regex_match(text, std::regex("[0-9]{1,5}(\\.[0-9]{1,3})?")) ? std::stod(text) : -1;
    if (value < low || value > high)
        why = "'" + text + "' is not a number from " + decimal_text(low) + " to " + decimal_text(high);
    return value;
}

// NAME=value words, and at most one executable file: the rotavex to time.
side parse_side(const std::string& label, const std::string& argument, std::string& why)
{
    // The side starts with its label and raw argument, no environment and no binary. Even when
    // refused, it is returned as far as it was filled.
    side parsed{label, argument, {}, ""};
    const side_words split = split_side(argument);
    // A split refusal returns no words, so the loop below does nothing. When side A has already
    // been refused, side B's own refusal is not reported.
    if (why.empty() && !split.refusal.empty())
        why = "side " + label + ": " + split.refusal;
    const std::regex environment_word("[A-Za-z_][A-Za-z0-9_]*=.*");
    for (const std::string& word : split.words) {
        const bool assignment = std::regex_match(word, environment_word);
        const bool executable = is_executable_file(word);
        if (!why.empty())
            break;
        // Refuses a word such as FOO=1 when a file of that name is also executable. The ./ prefix
        // breaks the NAME=value pattern, so the word is then read as the file.
        if (assignment && executable)
            why = "side " + label + ": '" + word + "' is both NAME=value and an executable file; write ./" +
                  word + " for the file";
        else if (assignment)
            parsed.environment.push_back(word);
        else if (executable && parsed.binary.empty())
            parsed.binary = word;
        else if (executable)
            why = "side " + label + ": '" + word + "' is a second rotavex binary; a side times one";
        else
            why = "side " + label + ": '" + word + "' is neither NAME=value nor an executable file";
    }
    return parsed;
}

} // namespace

// Walks the argument one character at a time and builds the current word. Quotes and backslashes
// add characters without ending the word, so a'b c'd gives the single word ab cd.
side_words split_side(const std::string& argument)
{
    side_words split;
    std::string word;
    bool in_word = false;
    for (size_t i = 0; i < argument.size(); ++i) {
        const char c = argument[i];
        // Runs of blanks end at most one word and never make empty words. An empty '' still yields
        // an empty word, because in_word was set when the quote was seen.
        if (c == ' ' || c == '\t' || c == '\n') {
            if (in_word)
                split.words.push_back(word);
            word.clear();
            in_word = false;
            continue;
        }
        in_word = true;
        if (c == '\\') {
            if (++i == argument.size())
                return {{}, "a backslash ends it, with nothing to quote"};
            if (argument[i] != '\n') // a backslash and newline join two lines
                word += argument[i];
        } else if (c == '\'') {
            // Inside single quotes every character is taken as it is, backslashes too, up to the
            // next quote.
            const size_t end = argument.find('\'', i + 1);
            if (end == std::string::npos)
                return {{}, "a ' is not closed"};
            word += argument.substr(i + 1, end - i - 1);
            // Leaves i on the closing quote, so the loop's ++i steps past it.
            i = end;
        } else if (c == '"') {
            // Inside double quotes a backslash quotes only $ ` " \ and a newline, as in the shell.
            for (++i;; ++i) {
                if (i == argument.size())
                    return {{}, "a \" is not closed"};
                if (argument[i] == '"')
                    break;
                // In "a\"b" the backslash is dropped, giving a"b. In "a\qb" the backslash is kept,
                // giving a\qb.
                if (argument[i] == '\\' && i + 1 < argument.size() &&
                    std::string("$`\"\\\n").find(argument[i + 1]) != std::string::npos) {
                    if (argument[++i] != '\n')
                        word += argument[i];
                } else {
                    word += argument[i];
                }
            }
        } else {
            word += c;
        }
    }
    // The last word has no blank after it to push it.
    if (in_word)
        split.words.push_back(word);
    return split;
}

std::string plot_format_of(const std::string& path)
{
    // The path must be longer than four characters, so ".png" alone gives "". The test is
    // case-sensitive, so "x.PNG" gives "" too.
    for (const char* format : {"png", "svg", "pdf"})
        if (path.size() > 4 && path.compare(path.size() - 4, 4, std::string(".") + format) == 0)
            return format;
    return "";
}

bool is_executable_file(const std::string& path)
{
    struct stat status;
    // stat follows symbolic links, so a link to an executable regular file counts.
    return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

std::string usage_text(tool_kind tool)
{
    // Lines continuation rows up under the first option: "usage: rotavex-bench " is 21 characters
    // and "usage: rotavex-compare " is 23.
    const std::string indent(tool == tool_kind::bench ? 21 : 23, ' ');
    const std::string common =
        "[--no-validate] [--no-frame-times] [--json FILE] [--plot FILE.png|svg|pdf]\n" + indent +
        "[--keep-frame-times DIR]";
    if (tool == tool_kind::bench)
        return "usage: rotavex-bench [--rounds N] [--seconds S] [--max-minutes M] " + common +
               "\n"
               "    (N 2 to 100, S 1 to 2147, M 0.1 to 10000)\n";
    return "usage: rotavex-compare [--rounds N] [--seconds S] [--max-minutes M] [--precision P [--max-rounds "
           "R]]\n"
           "                       [--fail-if-slower F] " +
           common +
           " SIDE_A SIDE_B\n"
           "    (N 2 to 100, the least number of rounds with --precision; S 1 to 2147; M 0.1 to 10000;\n"
           "    P 0.1 to 100 and F 0 to 99 percent; R 3 to 1000)\n"
           "    A side is one argument: NAME=value words, the environment of its runs, and at most\n"
           "    one word that names an executable file, the rotavex to time. Words are split and\n"
           "    quoted as the shell does it, with ' \" and \\ alone; nothing is expanded. A word that\n"
           "    could be either is refused: write ./WORD for the file.\n";
}

parsed_plan parse_plan(tool_kind tool, const std::vector<std::string>& arguments)
{
    parsed_plan parsed;
    plan& p = parsed.value;
    std::string& why = parsed.refusal;
    p.tool = tool;
    const bool compare = tool == tool_kind::compare;
    std::vector<std::string> sides;
    bool rounds_given = false, max_rounds_given = false, seconds_given = false;
    // Stops at the first refusal, so later arguments are not looked at.
    for (size_t i = 0; i < arguments.size() && why.empty(); ++i) {
        const std::string& arg = arguments[i];
        const bool has_value = arg == "--rounds" || arg == "--seconds" || arg == "--json" ||
                               arg == "--plot" || arg == "--keep-frame-times" || arg == "--precision" ||
                               arg == "--max-rounds" || arg == "--max-minutes" || arg == "--fail-if-slower";
        // The compare-only options are refused under bench before their value is looked for.
        if ((arg == "--precision" || arg == "--max-rounds" || arg == "--fail-if-slower") && !compare)
            why = arg + " is for compare";
        else if (has_value && i + 1 == arguments.size())
            why = arg + " without its value";
        if (!why.empty())
            break;
        // The next argument is taken as the value whatever it is, so in "--json --rounds" the path
        // is "--rounds".
        const std::string value = has_value ? arguments[++i] : "";
        if (arg == "--rounds")
            p.rounds = whole_number(value, 2, 100, why), rounds_given = true;
        else if (arg == "--precision")
            p.precision = decimal_number(value, 0.1, 100, why);
        else if (arg == "--max-rounds")
            p.max_rounds = whole_number(value, 3, 1000, why), max_rounds_given = true;
        else if (arg == "--max-minutes")
            p.max_minutes = decimal_number(value, 0.1, 10000, why);
        else if (arg == "--fail-if-slower")
            p.fail_if_slower = decimal_number(value, 0, 99, why);
        else if (arg == "--seconds")
            p.seconds = whole_number(value, 1, 2147, why), seconds_given = true;
        else if (arg == "--json")
            p.json_path = value;
        else if (arg == "--plot" && plot_format_of(value).empty())
            why = "'" + value + "' does not end in .png, .svg or .pdf";
        else if (arg == "--plot")
            p.plot_path = value;
        else if (arg == "--keep-frame-times")
            p.frame_times_dir = value;
        else if (arg == "--no-validate")
            p.validate = false;
        else if (arg == "--no-frame-times")
            p.frame_times = false;
        else if (arg.size() > 1 && arg[0] == '-')
            why = "unknown option '" + arg + "'";
        else
            sides.push_back(arg);
    }
    if (!why.empty())
        return parsed;
    if (!rounds_given)
        p.rounds = compare ? 16 : 5;
    if (!seconds_given && compare)
        p.seconds = 4;
    // With --precision, --rounds is the least number of rounds, and three the least of all.
    if (p.precision > 0)
        p.rounds = std::max(rounds_given ? p.rounds : 3, 3);
    // Runs after the defaults above, so --precision 1 --rounds 50 --max-rounds 20 is refused,
    // while the default max_rounds of 100 allows any --rounds.
    if (max_rounds_given && p.precision <= 0)
        why = "--max-rounds goes with --precision";
    else if (p.precision > 0 && p.max_rounds < p.rounds)
        why = "--max-rounds " + std::to_string(p.max_rounds) + " is fewer than --rounds " +
              std::to_string(p.rounds);
    else if (!p.frame_times && (!p.plot_path.empty() || !p.frame_times_dir.empty()))
        why = std::string(p.plot_path.empty() ? "--keep-frame-times" : "--plot") + " needs the frame times";
    else if (compare && sides.size() != 2)
        why = "two sides, not " + std::to_string(sides.size());
    else if (!compare && !sides.empty())
        why = "bench takes no sides: '" + sides[0] + "'";
    else if (compare)
        p.sides = {parse_side("A", sides[0], why), parse_side("B", sides[1], why)};
    else
        p.sides = {side{}};
    return parsed;
}

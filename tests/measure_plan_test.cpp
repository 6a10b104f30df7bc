// The measuring program's command line: its defaults, ranges and refusals,
// and a side's words, split and quoted as the shell does it but never
// expanded, each word an environment assignment or the binary to time.
#include "plan.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace {

// Parses arguments that must be accepted. A refusal fails the expectation, and the plan is
// returned either way.
plan parsed(tool_kind tool, const std::vector<std::string>& arguments)
{
    const parsed_plan result = parse_plan(tool, arguments);
    EXPECT_EQ(result.refusal, "");
    return result.value;
}

TEST(MeasurePlan, DefaultsAndTheLeastRoundsUnderPrecision)
{
    // Two empty strings stand for the two sides compare requires. The defaults are 16 rounds of 4
    // seconds, precision 0, max_rounds 100, max_minutes 0 and fail_if_slower -1.
    const plan compare = parsed(tool_kind::compare, {"", ""});
    EXPECT_EQ(std::vector<double>({double(compare.rounds), double(compare.seconds), compare.precision,
                                   double(compare.max_rounds), compare.max_minutes, compare.fail_if_slower}),
              std::vector<double>({16, 4, 0, 100, 0, -1}));
    EXPECT_TRUE(compare.validate);
    EXPECT_EQ(compare.sides.size(), 2u);
    EXPECT_EQ(compare.sides[1].label, "B");
    // Bench is given no sides yet ends with one. Its rounds and seconds default to 5 and 10.
    const plan bench = parsed(tool_kind::bench, {"--no-validate", "--json", "out.json"});
    EXPECT_EQ(bench.rounds, 5);
    EXPECT_EQ(bench.seconds, 10);
    EXPECT_FALSE(bench.validate);
    EXPECT_EQ(bench.json_path, "out.json");
    EXPECT_EQ(bench.sides.size(), 1u);
    // --rounds is the least number of rounds under --precision, and three the least of all.
    EXPECT_EQ(parsed(tool_kind::compare, {"--precision", "2", "", ""}).rounds, 3);
    EXPECT_EQ(parsed(tool_kind::compare, {"--precision", "2", "--rounds", "2", "", ""}).rounds, 3);
    EXPECT_EQ(parsed(tool_kind::compare, {"--rounds", "7", "--precision", "2.5", "", ""}).rounds, 7);
    // --max-rounds may go as low as three.
    EXPECT_EQ(parsed(tool_kind::compare, {"--precision", "0.1", "--max-rounds", "3", "", ""}).max_rounds, 3);
}

// Numbers are refused outside their ranges: rounds 2 to 100, seconds 1 to 2147 (1e3 is refused
// with the range message), precision 0.1 to 100, max-rounds 3 to 1000 and no fewer than --rounds,
// fail-if-slower below 100. Compare-only options are refused by bench.
TEST(MeasurePlan, RefusalsNameTheWordAndWhatWasExpected)
{
    const struct {
        tool_kind tool;
        std::vector<std::string> arguments;
        const char* refusal;
    } cases[] = {
        {tool_kind::compare, {"--rounds", "1", "", ""}, "'1' is not from 2 to 100"},
        {tool_kind::compare, {"--rounds", "101", "", ""}, "'101' is not from 2 to 100"},
        {tool_kind::bench, {"--seconds", "2148"}, "'2148' is not from 1 to 2147"},
        {tool_kind::bench, {"--seconds", "1e3"}, "'1e3' is not from 1 to 2147"},
        {tool_kind::compare, {"--precision", "0", "", ""}, "'0' is not a number from 0.1 to 100"},
        {tool_kind::compare, {"--precision", "2", "--max-rounds", "2", "", ""}, "'2' is not from 3 to 1000"},
        {tool_kind::compare, {"--max-rounds", "5", "", ""}, "--max-rounds goes with --precision"},
        {tool_kind::compare,
         {"--precision", "2", "--rounds", "10", "--max-rounds", "5", "", ""},
         "--max-rounds 5 is fewer than --rounds 10"},
        {tool_kind::bench, {"--max-minutes", "0.05"}, "'0.05' is not a number from 0.1 to 10000"},
        {tool_kind::compare, {"--fail-if-slower", "100", "", ""}, "'100' is not a number from 0 to 99"},
        {tool_kind::bench, {"--precision", "2"}, "--precision is for compare"},
        {tool_kind::bench, {"--fail-if-slower", "2"}, "--fail-if-slower is for compare"},
        {tool_kind::bench, {"--json"}, "--json without its value"},
        {tool_kind::compare, {"--fast", "", ""}, "unknown option '--fast'"},
        {tool_kind::compare, {""}, "two sides, not 1"},
        {tool_kind::bench, {"x"}, "bench takes no sides: 'x'"},
        {tool_kind::compare, {"A=1", "B='2"}, "side B: a ' is not closed"},
        {tool_kind::compare,
         {"/etc/passwd", ""},
         "side A: '/etc/passwd' is neither NAME=value nor an executable file"},
        {tool_kind::compare,
         {"", "/bin/sh /bin/sh"},
         "side B: '/bin/sh' is a second rotavex binary; a side times one"},
    };
    // Side refusals start with the side's label. A side may name one binary, and every other word
    // must be NAME=value.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(parse_plan(c.tool, c.arguments).refusal, c.refusal);
    }
}

TEST(MeasurePlan, SidesSplitAsTheShellQuotesThemWithoutExpanding)
{
    const struct {
        const char* side;
        std::vector<std::string> words;
        const char* refusal;
    } cases[] = {
        {" A=1\tB=2 \n", {"A=1", "B=2"}, ""},
        {"A='x  y' B=\"'\"", {"A=x  y", "B='"}, ""},
        // Inside double quotes a backslash quotes $ ` " \ alone, and nothing expands.
        {R"(A="x \"y\" \$HOME \a \\")", {R"(A=x "y" $HOME \a \)"}, ""},
        {R"(A=\ b\'c)", {"A= b'c"}, ""},
        {"A=$HOME B=`id` C=$(id) *", {"A=$HOME", "B=`id`", "C=$(id)", "*"}, ""},
        {"''", {""}, ""},
        {"A=a\\\nb", {"A=ab"}, ""},
        {"", {}, ""},
        {"A='x", {}, "a ' is not closed"},
        {"A=\"x\\\"", {}, "a \" is not closed"},
        {"A=x\\", {}, "a backslash ends it, with nothing to quote"},
    };
    // Words split on spaces, tabs and newlines. Single quotes keep everything, and a
    // backslash-newline disappears. $, backticks and * stay as written. An empty pair of quotes is
    // one empty word, while an empty side has none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        // A refused side yields no words, only the reason.
        const side_words split = split_side(c.side);
        EXPECT_EQ(split.words, c.words);
        EXPECT_EQ(split.refusal, c.refusal);
    }
    // The quoted value stays one word with its quotes removed, and /bin/sh, an executable file,
    // becomes the binary.
    const side quoted = parsed(tool_kind::compare, {"", "GALLIUM_DRIVER='soft pipe' /bin/sh"}).sides[1];
    EXPECT_EQ(quoted.environment, std::vector<std::string>({"GALLIUM_DRIVER=soft pipe"}));
    EXPECT_EQ(quoted.binary, "/bin/sh");
}

TEST(MeasurePlan, AWordIsABinaryOnlyIfItNamesAnExecutableFile)
{
    // A relative path with a = in its first part reads as an assignment too.
    const std::string here = testing::TempDir() + "measure_plan_test";
    // mkdir's result is ignored, so folders already there from an earlier run are reused.
    mkdir(here.c_str(), 0755);
    mkdir((here + "/a=b").c_str(), 0755);
    const std::string program = here + "/a=b/rotavex";
    // A script made executable, so its relative path is both an executable file and, by its first
    // part a=b, a NAME=value word.
    std::ofstream(program) << "#!/bin/sh\n";
    chmod(program.c_str(), 0755);
    // The relative paths below resolve against the working folder, which is changed to here and
    // put back before any expectation is checked.
    char before[4096];
    ASSERT_TRUE(getcwd(before, sizeof before));
    ASSERT_EQ(chdir(here.c_str()), 0);
    // Ambiguous, so it is refused, with the spelling that reads only as a file.
    const parsed_plan ambiguous = parse_plan(tool_kind::compare, {"", "a=b/rotavex"});
    // The ./ prefix leaves no = in the first part, so it is the binary. a=c/rotavex names no file
    // and is taken as an assignment.
    const parsed_plan written_out = parse_plan(tool_kind::compare, {"", "./a=b/rotavex a=c/rotavex"});
    // a=b exists but is a folder, not an executable file, so it is an assignment.
    const parsed_plan folder = parse_plan(tool_kind::compare, {"", "a=b"});
    EXPECT_EQ(chdir(before), 0);
    EXPECT_EQ(
        ambiguous.refusal,
        "side B: 'a=b/rotavex' is both NAME=value and an executable file; write ./a=b/rotavex for the file");
    EXPECT_EQ(written_out.refusal, "");
    EXPECT_EQ(written_out.value.sides[1].binary, "./a=b/rotavex");
    EXPECT_EQ(written_out.value.sides[1].environment, std::vector<std::string>({"a=c/rotavex"}));
    EXPECT_EQ(folder.value.sides[1].environment, std::vector<std::string>({"a=b"}));
    // Neither a folder nor an empty path is an executable file.
    EXPECT_FALSE(is_executable_file("/"));
    EXPECT_FALSE(is_executable_file(""));
    EXPECT_TRUE(is_executable_file(program));
}

} // namespace

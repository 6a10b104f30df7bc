// The measuring program's table and record from hand-made rounds: bench's
// ratios against their targets, with verdicts only for a right picture, and
// rounds too few for an interval, which the record keeps as null.
#include "record.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

std::string described(const statistic& row)
{
    char text[160];
    std::snprintf(text, sizeof text, "%s: %.4f %.4f %.4f [%s] %s", row.figure.c_str(), row.value.centre,
                  row.value.low, row.value.high, row.target.c_str(), row.verdict.c_str());
    return text;
}

// A bench round: the frame rate of timed, full, floor, scene and empty, with the
// timed run's peak memory and the full frame's start-up.
round_figures bench_round(double timed, double floor, double peak_kib, double startup_ms)
{
    round_figures round(run_kind_count);
    const double fps[] = {timed, 100, floor, 200, 400};
    for (size_t i = 0; i < run_kind_count; ++i)
        round[i].fps = fps[i];
    round[0].peak_kib = peak_kib;
    round[1].startup_ms = startup_ms;
    return round;
}

TEST(MeasureStatistics, BenchRatiosMeetOrMissTheirTargetsOnlyForARightPicture)
{
    // timed / full 1.01, 0.99, 1: geometric mean 1.0000, interval exp(mean -+ 4.302653 s / sqrt 3) with s
    // the logs' standard deviation, 0.9754 to 1.0251, within 0.97 to 1.03. full / floor 100 / 90, 100 / 91,
    // 100 / 89: 1.1112, 1.0809 to 1.1423, wholly above 1.02.
    const std::vector<round_figures> rounds = {bench_round(101, 90, 1000, 50), bench_round(99, 91, 1100, 60),
                                               bench_round(100, 89, 1050, 55)};
    const std::vector<std::string> expected = {
        "timed run: COUNT / TIME (fps): 100.0000 99.0000 101.0000 [] ",
        "full frame: run_frame + sched_yield (fps): 100.0000 100.0000 100.0000 [] ",
        "loop floor: the loop's calls alone (fps): 90.0000 89.0000 91.0000 [] ",
        "scene frame: draw_scene + swap (fps): 200.0000 200.0000 200.0000 [] ",
        "empty frame: clear + swap (fps): 400.0000 400.0000 400.0000 [] ",
        "timed run / full frame: 1.0000 0.9754 1.0251 [0.97 to 1.03] met",
        "full frame / loop floor: 1.1112 1.0809 1.1423 [0.98 to 1.02] missed",
        "full frame / scene frame: 0.5000 0.5000 0.5000 [] ",
        "scene frame / empty frame: 0.5000 0.5000 0.5000 [] ",
        "peak resident, timed run (KiB): 1050.0000 1000.0000 1100.0000 [] ",
        "start-up to first frame (ms): 55.0000 50.0000 60.0000 [] ",
    };
    std::vector<std::string> got, unjudged;
    for (const statistic& row : bench_statistics(rounds, true))
        got.push_back(described(row));
    EXPECT_EQ(got, expected);
    for (const statistic& row : bench_statistics(rounds, false))
        if (!row.target.empty() || !row.verdict.empty())
            unjudged.push_back(described(row));
    EXPECT_EQ(unjudged, std::vector<std::string>{});
}

TEST(MeasureStatistics, RoundsTooFewForAnIntervalAreKeptAsNull)
{
    plan p;
    p.tool = tool_kind::compare;
    p.frame_times = false;
    p.sides = {side{"A", "", {}, ""}, side{"B", "\xff\xfe vblank_mode=0", {"vblank_mode=0"}, ""}};
    round_figures one(2);
    one[0].fps = 100;
    one[1].fps = 90;
    const std::vector<statistic> from_one = compare_statistics(p, {one});
    EXPECT_EQ(described(from_one[2]).substr(0, 26), "B / A, frame rate: 0.9000 ");
    EXPECT_EQ(described(from_one[2]).substr(26, 7), "nan nan");
    EXPECT_EQ(from_one[2].verdict, "no difference resolved");

    p.frame_times = true;
    measurement m;
    m.checks.resize(2);
    m.steps = steps_of(p);
    const std::string text = record_text(p, m, findings_of(p, m), {1, "interrupted by SIGINT"});
    const nlohmann::json kept = nlohmann::json::parse(text);
    EXPECT_EQ(kept["format"], 3);
    EXPECT_EQ(kept["rounds_measured"], nlohmann::json::array());
    EXPECT_EQ(kept["statistics"].size(), 9u); // the typical frame, the frame rate and the slowest 1 %
    EXPECT_EQ(kept["pacing"].size(), 16u);
    nlohmann::json rows = kept["statistics"];
    rows.insert(rows.end(), kept["pacing"].begin(), kept["pacing"].end());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dump());
        EXPECT_TRUE(row["low"].is_null() && row["high"].is_null());
        EXPECT_TRUE(row.contains("median") ? row["median"].is_null() : row["geometric_mean"].is_null());
    }
    // Bytes that are not UTF-8 are replaced, not fatal.
    EXPECT_EQ(kept["sides"][1]["argument"], "\xef\xbf\xbd\xef\xbf\xbd vblank_mode=0");
    EXPECT_EQ(kept["sides"][1]["picture"]["status"], "not checked");
}

} // namespace

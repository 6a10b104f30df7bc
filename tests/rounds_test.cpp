// The statistics of alternated rounds, against figures worked out apart from
// the code: Student's t from its distribution, the rest by hand.
#include "health.h"
#include "rounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

std::string describe(const figure_range& range, int decimals)
{
    char text[128];
    std::snprintf(text, sizeof text, "%.*f %.*f %.*f", decimals, range.centre, decimals, range.low, decimals,
                  range.high);
    return text;
}

TEST(Rounds, EveryOtherRoundRunsBackwards)
{
    EXPECT_EQ(balanced_order(3, 3), (std::vector<std::vector<int>>{{0, 1, 2}, {2, 1, 0}, {0, 1, 2}}));
}

TEST(Rounds, MedianAndNinetyFivePercentInterval)
{
    // 1, 2, 3: mean 2, s 1 and t(2) = 4.302653, so 2 +- 2.484. For 0.5, 1, 2 the same on the logarithms:
    // exp(+-4.302653 ln 2 / sqrt 3). Forty of 0 and 2: 1 +- t(39) 2.022691 sqrt(40 / 39) / sqrt 40.
    std::vector<double> forty;
    for (int i = 0; i < 40; ++i)
        forty.push_back(i % 2 * 2.0);
    EXPECT_EQ(describe(mean_interval({3, 1, 2}), 3), "2.000 -0.484 4.484");
    EXPECT_EQ(describe(ratio_of({2, 0.5, 1}), 3), "1.000 0.179 5.595");
    EXPECT_EQ(describe(mean_interval(forty), 6), "1.000000 0.676110 1.323890");
    EXPECT_EQ(describe(spread_of({4, 1, 3, 2}), 1), "2.5 1.0 4.0");
    // A ratio's point is the geometric mean at the centre of its interval, not the median: 11 rounds at 1
    // and 10 at 1.5 give exp(10 ln 1.5 / 21) = 1.213 between 1.104 and 1.333 (t(20) = 2.085963), where
    // the median, 1.000, would fall outside.
    std::vector<double> eleven_and_ten(11, 1.0);
    eleven_and_ten.insert(eleven_and_ten.end(), 10, 1.5);
    EXPECT_EQ(describe(ratio_of(eleven_and_ten), 3), "1.213 1.104 1.333");
    // One round gives no interval: NaN, null in the record.
    EXPECT_EQ(describe(ratio_of({1.5}), 3), "1.500 nan nan");
}

TEST(Rounds, AVerdictOnlyWhereTheWholeIntervalLiesOnOneSideOfTheBound)
{
    const struct {
        double low, high;
        const char *at_least_098, *from_097_to_103, *against_one;
    } cases[] = {
        {0.98, 1.03, "met", "met", "no difference resolved"},
        {0.96, 0.98, "not resolved", "not resolved", "B is slower"},
        {0.9, 0.97, "missed", "not resolved", "B is slower"},
        {1.0, 1.04, "met", "not resolved", "no difference resolved"},
        {1.03, 1.04, "met", "not resolved", "B is faster"},
        {1.031, 2.0, "met", "missed", "B is faster"},
        {0.5, 0.96, "missed", "missed", "B is slower"},
        {0.5, 1.0, "not resolved", "not resolved", "no difference resolved"},
    };
    for (const auto& c : cases) {
        const figure_range interval{1.0, c.low, c.high};
        SCOPED_TRACE(describe(interval, 3));
        EXPECT_STREQ(target_verdict(interval, 0.98, std::numeric_limits<double>::infinity()), c.at_least_098);
        EXPECT_STREQ(target_verdict(interval, 0.97, 1.03), c.from_097_to_103);
        EXPECT_STREQ(compare_verdict(interval), c.against_one);
    }
}

TEST(Rounds, WhatTheRoundsCouldResolveAndWhenToStop)
{
    // Logs of 1.02, 0.98, 1 scatter by s = 0.020003, so the half-width is exp(4.302653 s / sqrt 3) - 1. A
    // difference is found four times in five when the interval's half-width plus t(80 %) s / sqrt n lies
    // within it: exp((4.302653 + 1.060660) 0.01 / sqrt 3) - 1 = 3.1450 %; from 31 rounds on t comes from
    // the expansion, checked against the t distribution integrated apart, to five decimals.
    const std::vector<double> three = {1.02, 0.98, 1.00};
    EXPECT_EQ(describe({half_width_percent(three), log_spread(three), 0}, 5), "5.09455 0.02000 0.00000");
    EXPECT_TRUE(precise_enough(three, 5.1));
    EXPECT_FALSE(precise_enough(three, 5.0));
    EXPECT_FALSE(precise_enough({1.0, 1.0}, 100));
    EXPECT_EQ(describe({resolvable_percent(0.01, 3), resolvable_percent(0.1, 35), 0}, 5),
              "3.14495 4.99663 0.00000");
    EXPECT_EQ(rounds_to_resolve(0.05, 5), 11); // 5.0993 % at 10 rounds, 4.7957 % at 11
    EXPECT_EQ(rounds_to_resolve(0.1, 5), 35);  // 5.0761 % at 34
}

TEST(Rounds, WarnsOfARefreshCapAndADrift)
{
    // Ranks 1 3 2 4.5 4.5 against 1 to 5: 8.5 / sqrt(9.5 * 10).
    EXPECT_EQ(describe({rank_correlation({1, 3, 2, 4, 4}), rank_correlation({5, 4, 3, 2, 1}), 0}, 6),
              "0.872082 -1.000000 0.000000");
    EXPECT_TRUE(std::isnan(rank_correlation({1, std::nan(""), 2, std::nan("")})));
    EXPECT_EQ(figure_warnings("A", {std::nan(""), 500, 510, 520, 530}).size(), 0u);
    EXPECT_EQ(figure_warnings("A", {59.9, 60.1, 60.0}).size(), 1u);
    EXPECT_EQ(figure_warnings("A", {500, 540, 520, 510, 530}).size(), 0u);
    EXPECT_EQ(figure_warnings("A", {540, 530, 520, 510, 500}).size(), 1u);
}

} // namespace

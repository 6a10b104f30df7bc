// The rule by which a drawn view matches its reference, on small pictures
// whose differences are counted by hand.
#include "picture_rule.h"

#include <gtest/gtest.h>

namespace {

// A 20 x 10 picture, black but for a red block of columns [x0, x1) and rows [y0, y1).
rgb_picture with_block(int x0, int x1, int y0, int y1)
{
    rgb_picture picture{20, 10, std::vector<unsigned char>(20 * 10 * 3)};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            picture.rgb[3 * (y * 20 + x)] = 200;
    return picture;
}

void expect_difference(const rgb_picture& reference, const rgb_picture& drawn, int differing, int off_edge)
{
    const picture_difference difference = compare_pictures(reference, drawn);
    EXPECT_EQ(difference.differing_pixels, differing);
    EXPECT_EQ(difference.off_edge_pixels, off_edge);
    EXPECT_EQ(difference.matches(), off_edge <= 16);
}

TEST(PictureRule, MovedEdgesAndLastBitsPassWholeRegionsFail)
{
    const rgb_picture reference = with_block(0, 10, 0, 10);
    expect_difference(reference, reference, 0, 0);
    expect_difference(reference, with_block(0, 11, 0, 10), 10, 0);  // the edge a column to the right
    expect_difference(reference, with_block(0, 12, 0, 10), 20, 20); // two: no black near column 10 drawn
    rgb_picture last_bits = reference;
    last_bits.rgb[0] = 192, last_bits.rgb[1] = 8; // 8 from the reference in red and in green
    expect_difference(reference, last_bits, 0, 0);
    last_bits.rgb[1] = 9;
    expect_difference(reference, last_bits, 1, 1);
    expect_difference(with_block(3, 8, 3, 8), with_block(0, 0, 0, 0), 25, 25);  // a region missing
    expect_difference(with_block(0, 20, 0, 1), with_block(0, 0, 0, 0), 20, 20); // a thin line missing
    expect_difference(reference, with_block(0, 0, 0, 0), 100, 100);             // all black
    expect_difference(reference, rgb_picture{10, 10, std::vector<unsigned char>(300)}, 200, 200);
}

TEST(PictureRule, IsolatedPixelsUpToTheBound)
{
    rgb_picture drawn = with_block(0, 0, 0, 0);
    for (int i = 0; i < 17; ++i) {
        drawn.rgb[3 * ((i / 10 * 2) * 20 + i % 10 * 2) + 1] = 255; // green, two pixels apart
        expect_difference(with_block(0, 0, 0, 0), drawn, i + 1, i + 1);
    }
}

} // namespace

/*
 * compare_pictures walks every pixel of two pictures of equal size. It counts those that close
 * finds off by more than channel_tolerance in some channel. Of those, it counts apart the ones
 * that found_near cannot explain as a moved edge in both directions.
 */
#include "picture_rule.h"

#include <algorithm>
#include <cstdlib>

namespace {

const unsigned char* pixel(const rgb_picture& picture, int x, int y)
{
    // Widened to size_t before multiplying; pixel (2, 1) in a picture 300 wide starts at byte 3 *
    // (300 + 2) = 906.
    return &picture.rgb[3 * (static_cast<size_t>(y) * static_cast<size_t>(picture.width) +
                             static_cast<size_t>(x))];
}

bool close(const unsigned char* a, const unsigned char* b)
{
    // For example, 100 against 108 passes and 100 against 109 fails.
    for (int c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > channel_tolerance)
            return false;
    return true;
}

// Whether colour is found in picture at (x, y) or one of its eight neighbours.
bool found_near(const rgb_picture& picture, int x, int y, const unsigned char* colour)
{
    for (int ny = y - 1; ny <= y + 1; ++ny)
        for (int nx = x - 1; nx <= x + 1; ++nx)
            if (nx >= 0 && ny >= 0 && nx < picture.width && ny < picture.height &&
                close(pixel(picture, nx, ny), colour))
                return true;
    return false;
}

} // namespace

picture_difference compare_pictures(const rgb_picture& reference, const rgb_picture& drawn)
{
    picture_difference difference;
    if (reference.width != drawn.width || reference.height != drawn.height) {
        // A 300x300 reference against a 300x200 drawing counts 90000 in both totals, far beyond
        // off_edge_bound.
        difference.differing_pixels =
            std::max(reference.width * reference.height, drawn.width * drawn.height);
        difference.off_edge_pixels = difference.differing_pixels;
        return difference;
    }
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x) {
            const unsigned char* expected = pixel(reference, x, y);
            const unsigned char* got = pixel(drawn, x, y);
            if (close(expected, got))
                continue;
            ++difference.differing_pixels;
            // A pixel is an edge only when each picture holds the other's colour within one pixel.
            if (!found_near(reference, x, y, got) || !found_near(drawn, x, y, expected))
                ++difference.off_edge_pixels;
        }
    }
    return difference;
}

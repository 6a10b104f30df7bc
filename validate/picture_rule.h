// The rule by which a drawn view matches its reference. Conformant GL stacks
// may cover an edge pixel differently and may round an interpolated colour
// differently in its last bits; a wrong picture differs in whole regions.
// Plain pixels only: no X, GL or image files here.
#pragma once

#include <vector>

// Rows of RGB pixels, three bytes each, the top row first.
struct rgb_picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

// A channel may differ by this much anywhere: the last bits of an interpolated colour.
constexpr int channel_tolerance = 8;
// A view matches when at most this many pixels differ beyond an edge.
constexpr int off_edge_bound = 16;

struct picture_difference {
    int differing_pixels = 0; // some channel beyond channel_tolerance
    int off_edge_pixels = 0;  // of those, the ones no moved edge explains
    bool matches() const
    {
        return off_edge_pixels <= off_edge_bound;
    }
};

// A differing pixel lies on a moved edge when its drawn colour is found in the
// reference within one pixel of it, and its reference colour in the drawing
// likewise. Pictures of different sizes differ in every pixel.
picture_difference compare_pictures(const rgb_picture& reference, const rgb_picture& drawn);

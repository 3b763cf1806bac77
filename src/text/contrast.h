#pragma once

#include <cstdint>

// Colours as a person reads them: the contrast between two, and a selection pair that stays
// readable.
namespace text {

struct rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const rgb&) const = default;
};

// The contrast ratio of two colours as WCAG 2 measures it, from 1 (alike) to 21 (black on white).
double contrast(rgb first, rgb second);

// What text needs against its ground to be read by low-vision users (WCAG 1.4.3).
constexpr double readable_contrast = 4.5;
// What a pair made in place of the user's aims at (WCAG's enhanced level): the thin, smoothed
// strokes of small text show paler than their colour, and still read at 4.5:1 on the screen.
constexpr double replaced_contrast = 7.0;

struct colour_pair {
    rgb ground;
    rgb text;
    bool operator==(const colour_pair&) const = default;
};

// The pair a selected entry is drawn in: the user's own where it is readable; otherwise the
// ground moved towards black or white, away from the text, until the pair has the replaced
// contrast, keeping its hue (and where the text itself is too near the middle for that, black or
// white text on the user's ground).
colour_pair readable_selection(colour_pair chosen);

}  // namespace text

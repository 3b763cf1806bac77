/*
 * Measures the contrast of two colours and finds a selection pair that can be read. Channels are
 * turned into linear light and weighted into a luminance, which contrast compares.
 * readable_selection returns a good enough pair untouched, then tries moving the ground, and only
 * then gives up the text colour.
 */
#include "text/contrast.h"

#include <algorithm>
#include <cmath>

namespace text {

namespace {

double linear(std::uint8_t channel) {
    const double value = channel / 255.0;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(rgb colour) {
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

std::uint8_t mixed(std::uint8_t from, std::uint8_t to, int step, int steps) {
    // Rounding to the nearest keeps the ends exact: from 0 to 255 in 64 steps, step 1 gives 3.98,
    // so 4, and step 64 gives 255.
    return static_cast<std::uint8_t>(std::lround(from + (to - from) * static_cast<double>(step) / steps));
}

rgb towards(rgb from, rgb to, int step, int steps) {
    return {mixed(from.red, to.red, step, steps), mixed(from.green, to.green, step, steps),
            mixed(from.blue, to.blue, step, steps)};
}

constexpr rgb black{0, 0, 0};
constexpr rgb white{255, 255, 255};

// The ground nearest the chosen one, on the way to black or white, on which the text reads at the
// replaced contrast.
colour_pair ground_moved_for(colour_pair chosen) {
    const rgb end = luminance(chosen.text) > luminance(chosen.ground) ? black : white;
    constexpr int steps = 64;
    for (int step = 0; step <= steps; ++step) {
        const rgb ground = towards(chosen.ground, end, step, steps);
        if (contrast(ground, chosen.text) >= replaced_contrast) return {ground, chosen.text};
    }
    return {end, chosen.text};
}

}  // namespace

double contrast(rgb first, rgb second) {
    const double one = luminance(first), other = luminance(second);
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

colour_pair readable_selection(colour_pair chosen) {
    if (contrast(chosen.ground, chosen.text) >= readable_contrast) return chosen;
    const colour_pair moved = ground_moved_for(chosen);
    if (contrast(moved.ground, moved.text) >= replaced_contrast) return moved;
    const rgb text = contrast(chosen.ground, black) > contrast(chosen.ground, white) ? black : white;
    // Black text sends the ground towards white and white text towards black, so the replaced
    // contrast is within reach.
    return ground_moved_for({chosen.ground, text});
}

}  // namespace text

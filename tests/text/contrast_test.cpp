/*
 * Checks the contrast ratio of two colours against known figures, then the choice of selection
 * colours that is judged by it. The first test pins the ratio, which the later ones use as their
 * measure. The table settles which pairs are kept, and the last test looks closer at its first
 * row, whose ground is replaced.
 */
#include "text/contrast.h"

#include <gtest/gtest.h>

namespace {

using text::colour_pair;
using text::rgb;

TEST(contrast, MeasuresAsWcagDoes) {
    // The ratio is (lighter + 0.05) / (darker + 0.05) of the luminances: 1.05 / 0.05 = 21 here,
    // and 1 for a colour against itself.
    EXPECT_DOUBLE_EQ(text::contrast({0, 0, 0}, {255, 255, 255}), 21.0);
    EXPECT_DOUBLE_EQ(text::contrast({0, 128, 128}, {0, 128, 128}), 1.0);
    // Symmetric, and the figures the windows' own colours are known by.
    EXPECT_DOUBLE_EQ(text::contrast({255, 255, 255}, {48, 140, 198}), text::contrast({48, 140, 198}, {255, 255, 255}));
    EXPECT_NEAR(text::contrast({255, 255, 255}, {48, 140, 198}), 3.69, 0.01);
    EXPECT_NEAR(text::contrast({10, 204, 216}, {0, 255, 255}), 1.57, 0.01);
}

// kept is true where the chosen pair must come back unchanged, false where another must take its
// place.
struct selection_case {
    const char* name;
    colour_pair chosen;
    bool kept;
};

const selection_case selection_cases[] = {
    {"the default blue with white text, too light", {{48, 140, 198}, {255, 255, 255}}, false},
    {"a high-contrast yellow with black text", {{255, 255, 0}, {0, 0, 0}}, true},
    {"a light-on-dark orange with black text", {{255, 140, 0}, {0, 0, 0}}, true},
    {"a dark scheme's light blue with light text", {{61, 174, 233}, {239, 240, 241}}, false},
    {"a pale ground with pale text", {{200, 220, 255}, {255, 255, 255}}, false},
    {"grey text on a grey ground", {{128, 128, 128}, {120, 120, 120}}, false},
    {"white on black", {{0, 0, 0}, {255, 255, 255}}, true},
};

TEST(contrast, ASelectionKeepsTheUsersPairWhereItReadsAndOtherwiseOneThatDoes) {
    for (const selection_case& row : selection_cases) {
        SCOPED_TRACE(row.name);
        const colour_pair shown = text::readable_selection(row.chosen);
        EXPECT_GE(text::contrast(shown.ground, shown.text),
                  row.kept ? text::readable_contrast : text::replaced_contrast);
        EXPECT_EQ(shown == row.chosen, row.kept);
    }
}

// A ground that had to move keeps its hue: it is the user's colour darkened (or lightened), not
// another colour.
TEST(contrast, AMovedGroundKeepsTheTextAndTheHue) {
    const colour_pair shown = text::readable_selection({{48, 140, 198}, {255, 255, 255}});
    EXPECT_EQ(shown.text, (rgb{255, 255, 255}));
    // The ground given had red 48, green 140 and blue 198: blue must fall, and the order of the
    // three must stay.
    EXPECT_LT(shown.ground.blue, 198);
    EXPECT_GT(shown.ground.blue, shown.ground.green);
    EXPECT_GT(shown.ground.green, shown.ground.red);
    // The nearest shade that reads so, not black.
    EXPECT_LT(text::contrast(shown.ground, shown.text), text::replaced_contrast + 0.5);
}

}  // namespace

#include <gtest/gtest.h>

#include "engine/render/ColorSpace.h"

using namespace engine;

// Known points of the sRGB curve, both ways, and the round trip of every byte.
TEST(ColorSpace, SrgbCurveMatchesKnownValuesAndRoundTripsEveryByte) {
    struct Case {
        float srgb, linear;
    };
    const Case cases[] = {{0.0f, 0.0f}, {0.04045f, 0.0031308f}, {0.5f, 0.21404f}, {0.73536f, 0.5f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(SrgbToLinear(c.srgb), c.linear, 2e-5f) << c.srgb;
        EXPECT_NEAR(LinearToSrgb(c.linear), c.srgb, 2e-5f) << c.linear;
    }
    for (int b = 0; b < 256; ++b) {
        const float v = float(b) / 255.0f;
        EXPECT_EQ(std::lround(LinearToSrgb(SrgbToLinear(v)) * 255.0f), b);
    }
    EXPECT_EQ(SrgbToLinear(glm::vec4(0.5f, 1.0f, 0.0f, 0.5f)).w, 0.5f) << "alpha is not a colour";
}

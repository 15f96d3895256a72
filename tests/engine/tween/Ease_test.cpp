/*
 * Checks the easing curves as pure functions of time. One table of expected values drives both
 * tests: the first compares five fixed points per curve, the second sweeps each curve in 1001
 * samples to see whether it leaves the range 0 to 1.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace {
using engine::Ease;

struct EaseCase {
    const char* name;
    Ease ease;
    float values[5];  // at 0, 0.25, 0.5, 0.75, 1
};

// For instance, OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375.
const EaseCase kCases[] = {
    {"Linear", Ease::Linear, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {"OutQuad", Ease::OutQuad, {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f}},
    {"OutBack", Ease::OutBack, {0.0f, 0.81741f, 1.087697f, 1.064137f, 1.0f}},
    {"InOutBack", Ease::InOutBack, {0.0f, -0.099682f, 0.5f, 1.099682f, 1.0f}},
    {"InOutSine", Ease::InOutSine, {0.0f, 0.146447f, 0.5f, 0.853553f, 1.0f}},
};

TEST(Ease, EndpointsQuartersAndMidpoints) {
    const float at[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(engine::EaseValue(c.ease, at[i]), c.values[i], 1e-5f) << "t=" << at[i];
    }
}

TEST(Ease, BackCurvesOvershootOthersStayInRange) {
    for (const EaseCase& c : kCases) {
        float low = 0.0f, high = 0.0f;
        for (int i = 0; i <= 1000; ++i) {
            float v = engine::EaseValue(c.ease, float(i) / 1000.0f);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        bool back = c.ease == Ease::OutBack || c.ease == Ease::InOutBack;
        // The 0.0001 margin keeps float rounding at the endpoints from counting as overshoot.
        EXPECT_EQ(high > 1.0001f, back) << c.name;
        EXPECT_EQ(low < -0.0001f, c.ease == Ease::InOutBack) << c.name;
    }
}

}  // namespace

#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>
#include <glm/glm.hpp>

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

// A scene and a tween manager stepped by hand at a fixed frame step.
class TweenTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.01f;

    void SetUp() override { engine::Time::Reset(); }

    // Advances in frame steps for about `seconds`.
    void Run(float seconds) {
        int frames = int(std::lround(seconds / kStep));
        for (int i = 0; i < frames; ++i) tweens.Advance(kStep);
    }
    // Advances frame by frame a little past `seconds`, reading a value after each frame.
    std::vector<float> SampleEachFrame(float seconds, const std::function<float()>& read) {
        std::vector<float> out;
        int frames = int(std::lround(seconds / kStep)) + 2;
        for (int i = 0; i < frames; ++i) {
            tweens.Advance(kStep);
            out.push_back(read());
        }
        return out;
    }
    engine::Node* MakeNode(const char* name = "n") { return scene.CreateNode(name); }

    engine::Scene scene;
    engine::TweenManager tweens;
};

inline void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Angle in degrees between two rotations.
inline float AngleBetween(const glm::quat& a, const glm::quat& b) {
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return glm::degrees(2.0f * std::acos(std::min(d, 1.0f)));
}

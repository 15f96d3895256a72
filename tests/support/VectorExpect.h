#pragma once
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

namespace testing_support {

// Component-wise EXPECT_NEAR of two points or directions.
inline void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace testing_support

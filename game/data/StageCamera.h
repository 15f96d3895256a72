#pragma once
#include <glm/glm.hpp>

#include "engine/assets/Reflection.h"

namespace Ostrel {

// The gameplay camera of one stage. Zero means "keep the camera's own value".
struct StageCamera {
    float StartingFOV = 0.0f;             // degrees at the start of the stage
    float CompleteFOV = 0.0f;             // degrees at full growth
    glm::vec3 CameraPosition{0.0f};       // local rotation angles in degrees when not zero

    void Fields(engine::FieldVisitor& v) {
        v.Field("StartingFOV", StartingFOV);
        v.Field("CompleteFOV", CompleteFOV);
        v.Field("CameraPosition", CameraPosition);
    }
};

}  // namespace Ostrel

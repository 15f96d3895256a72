#pragma once
#include "engine/core/Event.h"

namespace engine {

class FrameLoop;

// Once per frame in FramePhase::Camera: places every counting VirtualCamera,
// then lets every CameraBrain place its camera, by the scaled frame delta.
// Create one after the App (main.cpp, tests).
class VirtualCameraSystem {
public:
    explicit VirtualCameraSystem(FrameLoop& app);

    // Makes "VirtualCamera" and "CameraBrain" known to content; call once
    // before content loads.
    static void RegisterContentTypes();

private:
    Subscription phase;
};

}  // namespace engine

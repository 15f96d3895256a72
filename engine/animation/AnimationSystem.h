#pragma once
#include "engine/core/Event.h"

namespace engine {

class FrameLoop;

// Advances every enabled Animator once per frame in FramePhase::Animation,
// by the scaled frame delta. Create one after the App (main.cpp, tests);
// animators stand still while none exists.
class AnimationSystem {
public:
    explicit AnimationSystem(FrameLoop& app);

    // Makes "AnimatorController" assets and the "Animator" component known to
    // content; call once before content loads.
    static void RegisterContentTypes();

private:
    Subscription phase;
};

}  // namespace engine

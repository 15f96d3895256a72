#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/app/App.h"
#include "engine/core/Time.h"

namespace engine {

AnimationSystem::AnimationSystem(App& app)
    : phase(app.OnPhase(FramePhase::Animation, [] { Animator::AdvanceAll(Time::DeltaTime()); })) {}

}  // namespace engine

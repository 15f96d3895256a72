/*
 * Runs the registered animators from the frame's animation phase and gives content the names of
 * their types.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerAsset.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"

namespace engine {

// The delta is read when the phase runs, not captured here.
AnimationSystem::AnimationSystem(FrameLoop& app)
    : phase(app.OnPhase(FramePhase::Animation, [] { Animator::AdvanceAll(Time::DeltaTime()); })) {}

void AnimationSystem::RegisterContentTypes() {
    AssetTypes::Register<AnimatorControllerAsset>("AnimatorController");
    ComponentRegistry::Register<Animator>("Animator");
}

}  // namespace engine

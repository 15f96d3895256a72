#include "game/overlays/OverlayPhase.h"

#include "engine/core/FrameLoop.h"

namespace Ostrel {

// The camera phase: the camera brain subscribes when the process starts,
// before any scene exists, so this work runs after it has placed the camera,
// and the UI layout phase that follows draws the overlays where they now are.
engine::Subscription OnOverlayPhase(std::function<void()> work) {
    engine::FrameLoop* loop = engine::FrameLoop::Current();
    return loop ? loop->OnPhase(engine::FramePhase::Camera, std::move(work)) : engine::Subscription{};
}

}  // namespace Ostrel

#include "game/overlays/OverlayPhase.h"

#include "engine/app/App.h"

namespace Ostrel {

// The camera phase: the camera brain subscribes when the process starts,
// before any scene exists, so this work runs after it has placed the camera.
engine::Subscription OnOverlayPhase(std::function<void()> work) {
    engine::App* app = engine::App::Current();
    return app ? app->OnPhase(engine::FramePhase::Camera, std::move(work)) : engine::Subscription{};
}

}  // namespace Ostrel

#pragma once
#include <functional>

#include "engine/core/Event.h"

namespace Ostrel {

// Runs `work` every frame once the main camera stands where this frame puts
// it and before the UI is drawn: overlays that follow things in the world
// place themselves then, after all per-frame updates. Nothing runs without a
// frame loop (the subscription is then empty).
engine::Subscription OnOverlayPhase(std::function<void()> work);

}  // namespace Ostrel

#pragma once
#include <string>
#include <vector>

#include "engine/assets/Template.h"

namespace Ostrel {

// The framework's wiring mistakes in a scene layout, found before the scene
// starts (they would otherwise stop the start-up with a failure): two screens
// with one key or of one class, a screen without its visual root, two state
// setups with one key, one system class under two setups, a system that takes
// one of the engine's per-frame hooks, a substate or first
// state without a setup, an empty start-up order, a screen class a system
// needs that no screen has, a camera listed twice, and a missing installer,
// screen manager or Bootstrap. Each problem is one line naming the layout's
// file and the node. The layout is built dormant in a scene of its own, so no
// component of it runs.
std::vector<std::string> FindLayoutProblems(const engine::Template& layout);

}  // namespace Ostrel

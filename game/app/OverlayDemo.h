#pragma once
#include <array>
#include <cstddef>

namespace Ostrel {

// The creature demo's row in a fight: each form with its health bar and
// level label over it. The foxes and wolves are the player's side (ally
// colour), the rest enemies; shortly after the start most of them take a
// hit and their bars ease down, the rabbit keeps full health (no bar).
// `ostrel --demo fight` runs it; a test finds every bar on its form.
class OverlayDemo {
public:
    static constexpr int kBuildIndex = 92;
    static void Register();

    // Per form of CreatureDemo::kForms: damage taken (of 3) and level shown.
    static constexpr std::array<int, 6> kDamage = {1, 2, 0, 1, 1, 2};
    static constexpr std::array<int, 6> kLevels = {0, 3, 1, 4, 7, 12};
    static constexpr int kMaxHealth = 3;
    static constexpr float kHitAt = 0.3f;  // seconds after the start
    // The form whose brain counts as the player's.
    static constexpr size_t kPlayerForm = 4;
};

}  // namespace Ostrel

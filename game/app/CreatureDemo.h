#pragma once
#include <array>
#include <glm/glm.hpp>
#include <string_view>

namespace engine {
class Camera;
class Node;
class Scene;
}

namespace Ostrel {

// The first world's creature forms standing side by side in a row on the
// meadow as whole creatures (the templates the world spawns: brain, body,
// food, health, loot and model), each playing its run clip, seen from where
// the game's camera looks (from above and in front). `ostrel --demo
// creatures` runs it; a test reads its screenshot and finds every form where
// it stands.
class CreatureDemo {
public:
    static constexpr int kBuildIndex = 91;
    static void Register();

    // The creature templates shown, left to right: two forms of each diet.
    static constexpr std::array<std::string_view, 6> kForms = {
        "templates/creatures/omnivore_mouse",   "templates/creatures/omnivore_bird",
        "templates/creatures/herbivore_rabbit", "templates/creatures/herbivore_deer",
        "templates/creatures/carnivore_fox",    "templates/creatures/carnivore_wolf",
    };
    // Where a creature's animated model hangs.
    static constexpr std::string_view kModel = "Food/Model";
    // The row, its camera and ground, into `scene` (other demos build on it);
    // the forms in kForms order (absent where content lacks one).
    static std::array<engine::Node*, kForms.size()> BuildRow(engine::Scene& scene);
    // The meadow the demos stand on, into `scene`: the light's fog, the main
    // camera, the grass ground (200 m square, no collider) and the
    // Environment/Other node where wandering creatures settle.
    static engine::Camera* BuildMeadow(engine::Scene& scene, float fogStart, float fogEnd);
    static constexpr float kSpacing = 1.7f;  // between the forms' feet
    static constexpr float kYaw = 125.0f;    // each form's heading: three quarters towards the camera

    // Where form `index` stands on the ground.
    static glm::vec3 FormPosition(size_t index) {
        return {(float(index) - 0.5f * float(kForms.size() - 1)) * kSpacing, 0.0f, 0.0f};
    }
};

}  // namespace Ostrel

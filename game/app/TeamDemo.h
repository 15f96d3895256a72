#pragma once
#include <glm/glm.hpp>
#include <string_view>

namespace Ostrel {

// The player's wolf walking the meadow with a team of three foxes: the foxes
// stand beside it at the start, touch its hiring volume and join, then follow
// in formation as it walks ahead, into a crate that it smashes (it is big
// enough to demolish). The game's own systems do the work: hiring and
// following, movement, the demolition pool of the stage's breakable bodies.
// The camera follows from behind and above, as the game's does. `ostrel --demo team` runs it: at kTeamShot seconds the team
// follows in formation, at kSmashShot the crate's fragments fly.
class TeamDemo {
public:
    static constexpr int kBuildIndex = 93;
    static void Register();

    static constexpr std::string_view kPlayerForm = "templates/creatures/player/carnivore_wolf";
    static constexpr std::string_view kTeammate = "templates/creatures/carnivore_fox";
    static constexpr std::string_view kProp = "templates/scenery/crate";
    static constexpr std::string_view kBreakableBody = "templates/demolition/crate";
    static constexpr float kPlayerSpeed = 5.5f;  // the wolf form's speed (creatures/carnivore_wolf)
    static constexpr float kWalkStart = 0.5f;    // seconds standing while the team joins
    static constexpr glm::vec3 kPropAt{0.0f, 0.0f, 17.0f};
    static constexpr float kPropScale = 1.6f;
    static constexpr float kTeamShot = 2.5f;
    static constexpr float kSmashShot = 3.6f;
};

}  // namespace Ostrel

#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputBackend.h"

namespace engine {
class Button;
class Node;
class Scene;
}  // namespace engine

namespace Ostrel {

class BrainComponent;
class EvolutionIcon;
class FoodComponent;

// A player that never tires. It reads the scene to decide and acts only
// through the input a person uses: joystick axes toward the nearest food the
// diet rule lets the player eat, away from creatures that could eat the
// player, toward teammates to hire when nothing is in reach, and taps: retry
// on the defeat screen; on the evolution map a form among the choosable ones
// and then the card on it; at a world's end the completed screen's button
// and the results' play-again. Its choices come from its own
// generator, seeded from the run's, so it never draws from the game's.
class AutoplayBot : public engine::InputBackend {
public:
    // How the run went so far.
    struct Tally {
        int stagesCompleted = 0;
        int deaths = 0;
        std::vector<int> stageDeaths;     // deaths by stage, the stage under way last
        int earlyDeaths = 0;              // deaths within the first ten seconds of a stage or a retry
        double playSince = -1.0;          // when play last began, at a stage's start or a retry
        double longestWithoutFood = 0.0;  // game seconds of play with nothing edible on screen, at most
        float points = 0.0f;              // points of completed stages
        std::vector<double> stageTimes;   // game seconds from a stage's start to its completion, retries included
        double stageStart = -1.0;         // when the stage under way began (negative: none)
        std::vector<std::string> forms;   // the forms chosen on the map, by creature id
    };

    explicit AutoplayBot(uint64_t seed);
    void Poll() override;

    const Tally& GetTally() const { return tally; }
    // "Bot: stages completed 1, deaths 0, points 120, time per stage 83.4 s; deaths per stage 0, 0;
    // forms creatures/omnivore_bird"
    std::string Summary() const;

private:
    // The state is watched, not listened to: a scene reload empties the
    // game's class-wide events.
    void OnStateChanged(int state);
    void Steer();
    void TapWhenShown(engine::Button* button);
    // On the map: one form drawn among the choosable ones, inspected, then chosen.
    void ChooseOnMap(engine::Scene& scene);
    // Where the main camera shows `node` on screen; none while it is off screen.
    static std::optional<glm::vec2> ScreenPointOf(const engine::Node* node);
    // A tap on `node` where the main camera shows it; false while it is off screen.
    bool TapInWorld(engine::Node* node);
    glm::vec2 Wander(const glm::vec3& position);
    double NextUnit();

    uint64_t random;
    Tally tally;
    int seenState = -1;  // the game state of the last poll (-1: none yet)
    std::vector<FoodComponent*> foods;  // reused every decision
    long nextDecision = 0;
    double nextTap = 0.0;
    double stateSince = 0.0;    // game time the state under way began
    int mapPick = -1;           // index among the choosable icons drawn on this map (-1: none yet)
    // Wandering: a heading held for a while, and the check that the player moves.
    glm::vec2 heading{0.0f, 1.0f};
    double headingUntil = 0.0;
    glm::vec3 lastPosition{0.0f};
    double lastMoveCheck = 0.0;
    double unstickUntil = 0.0;
    // Foods reached and not eaten, compared by address only and forgotten now and then.
    std::vector<const FoodComponent*> passedBy;
    double reachedSince = -1.0;
    double forgetAt = 0.0;
    // The food walked toward, and since when.
    const FoodComponent* chased = nullptr;
    double chasedSince = 0.0;
    // The teammate walked toward, and since when.
    const FoodComponent* followed = nullptr;
    double followedSince = 0.0;
    double foodSeenAt = 0.0;  // when something edible was last on screen
    glm::vec2 axes{0.0f};
    bool holding = false;
};

}  // namespace Ostrel

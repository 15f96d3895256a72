#pragma once
#include "game/framework/EvolutionSaveData.h"
#include "game/framework/GameSystem.h"
#include "game/framework/GameSystemCapabilities.h"

namespace engine {
class Node;
}  // namespace engine

namespace Ostrel {

class ScriptableCreature;

// Last of the loaders in Loading: makes the player's creature from the
// current creature form at the origin, wires it up as the player (input, the
// player marker, no brain deciding for it), hangs the callers object on it,
// sets up its evolution points and points the following cameras at it. Other
// systems reach the player through GetPlayer.
class PlayerLoadingSystem : public GameSystem, public IIniting {
public:
    ScriptableCreature* defaultCreature = nullptr;  // when set, replaces the player's form
    int evolutionPointsCap = 0;                     // 1 or more: the evolution maximum instead of the stage's
    // After loading, the player record's list of forms played (the list itself).
    CreatureListPtr debugProgress = std::make_shared<CreatureList>();
    ScriptableCreature* currentCreature = nullptr;  // the form loaded

    void Fields(engine::FieldVisitor& v) override;
    void OnInit() override;

    // The player's creature root of this scene; nullptr before loading.
    engine::Node* GetPlayer() const;
    // Every virtual camera tagged "Following" follows the player.
    void FocusCamera();

private:
    engine::Node* SpawnPlayer(const ScriptableCreature& creature);
};

}  // namespace Ostrel

#pragma once
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Object.h"
#include "game/framework/EvolutionSaveData.h"
#include "game/framework/GameSystem.h"
#include "game/framework/GameSystemCapabilities.h"

namespace Ostrel {

// Resets of the player's progress, and the copying between the player
// record's live members and its per-world slots (player.EvolutionSaveFiles,
// indexed by world number). Reached through `i`, published on creation, so
// it must sit in the scene whichever state asks for a reset.
class ResetSystem : public GameSystem, public IIniting {
public:
    static inline engine::Ref<ResetSystem> i;

    void OnCreate() override;
    // Collects every virtual camera that counts now.
    void OnInit() override;

    // The slot of world `worldNumber`; throws std::out_of_range when the
    // record has no such slot.
    EvolutionSaveData& GetFromEvolution(int worldNumber);
    // Slot -> live members. The live EvolutionProgress becomes the slot's
    // UsedCreatures list object itself, not a copy. Does not save.
    void ApplyFromEvolution(int worldNumber);
    // Live members -> slot, sharing the list the same way. Does not save.
    void SaveToEvolution(int worldNumber);
    // The player died: zero the stage progress, switch the cameras off, save,
    // enter Defeated unless already there, play the failure haptic. Safe to
    // call several times in one frame: Defeated is entered once.
    void ResetDeath();

    // The defeat screen's retry: the next scene skips the menu and replays
    // the same stage with the same form from zero points, behind the fade.
    void RetryLevel();
    // Zeroes the stage progress (points and maximum), then restarts behind the fade.
    void ResetProgress();
    // Back to the menu with no stage or form chosen and the forms taken
    // emptied (in place: a world slot sharing the list is emptied with it).
    // Counts one more level; with `countPlaythrough`, one more playthrough.
    void ResetData(bool countPlaythrough);

    const std::vector<engine::Ref<engine::VirtualCamera>>& Cameras() const { return cameras; }

private:
    // Behind the fade's restart routine.
    void Restart();
    std::vector<engine::Ref<engine::VirtualCamera>> cameras;
};

}  // namespace Ostrel

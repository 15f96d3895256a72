#pragma once
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Event.h"
#include "game/creatures/LevelComponent.h"
#include "game/framework/GameSystemWithScreen.h"
#include "game/overlays/HealthbarsScreenUI.h"
#include "game/overlays/LeveltextComponent.h"
#include "game/overlays/OverlayFollowers.h"

namespace Ostrel {


// Makes a level label for every level component that announces itself and
// every frame (after all updates, with this frame's camera) moves each label
// that can show towards its creature's level anchor on screen, as the health
// bars move.
class LeveltextsSystem : public GameSystemWithScreen<HealthbarsScreenUI> {
public:
    float lerpSpeed = 10.0f;

    void Fields(engine::FieldVisitor& v) override {
        GameSystem::Fields(v);
        v.Field("lerpSpeed", lerpSpeed);
    }

    // Takes the screen, then makes the labels of levels announced before.
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void AddLevelLabel(LevelComponent* levelComponent);
    void RemoveLevelLabel(LevelComponent* levelComponent);
    // One frame's step of every label towards its anchor.
    void PlaceLevelLabels();

    LeveltextComponent* GetLevelLabel(const LevelComponent* level) const { return textsInLevels.Find(level); }
    size_t LevelLabelCount() const { return textsInLevels.Count(); }
    // How many labels the last frame placed: only those that can show.
    size_t PlacedLastFrame() const { return textsInLevels.Placements(); }

private:
    OverlayFollowers<LevelComponent, LeveltextComponent> textsInLevels;
    // Announced before the screen was taken (creatures built with the scene).
    std::vector<engine::Ref<LevelComponent>> early;
    engine::Subscription addedListener, removedListener, placing;
    bool reportedNoTemplate = false;
};

}  // namespace Ostrel

#pragma once
#include <glm/glm.hpp>
#include <unordered_set>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/creatures/HealthComponent.h"
#include "game/framework/GameSystemCapabilities.h"
#include "game/framework/GameSystemWithScreen.h"
#include "game/overlays/HealthbarComponent.h"
#include "game/overlays/HealthbarsScreenUI.h"
#include "game/overlays/OverlayFollowers.h"

namespace Ostrel {

class BrainComponent;
class ScriptableStage;

// Makes a health bar for every health that announces itself, colours it by
// side, and every frame (after all updates, with this frame's camera) moves
// each bar that can show towards its creature's bar anchor on screen (see
// OverlayFollowers::Follow: a crowd away from the screen costs no placing). Works while its node
// is enabled, in every state; the bars show while the overlay screen is open.
class HealthbarsSystem : public GameSystemWithScreen<HealthbarsScreenUI>, public IIniting {
public:
    static constexpr float kSmallStageScale = 0.8f;

    float lerpSpeed = 10.0f;
    glm::vec4 allyColor{0.36f, 0.84f, 0.34f, 1.0f};
    glm::vec4 enemyColor{0.93f, 0.27f, 0.24f, 1.0f};
    std::vector<ScriptableStage*> smallStages;

    void Fields(engine::FieldVisitor& v) override;

    // The player's brain, as the run record names the player's creature.
    void OnInit() override;
    // Takes the screen, then makes the bars of healths announced before.
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void AddHealthbar(HealthComponent* healthComponent, bool isPlayerOwner);
    void RemoveHealthbar(HealthComponent* healthComponent);
    // One frame's step of every bar towards its anchor.
    void PlaceHealthbars();

    HealthbarComponent* GetHealthbar(const HealthComponent* health) const { return healthBars.Find(health); }
    size_t HealthbarCount() const { return healthBars.Count(); }
    // How many bars the last frame placed: only those that can show.
    size_t PlacedLastFrame() const { return healthBars.Placements(); }

private:
    glm::vec4 ColourFor(const HealthComponent& health, bool isPlayerOwner) const;

    std::unordered_set<const ScriptableStage*> smallStagesHashset;
    OverlayFollowers<HealthComponent, HealthbarComponent> healthBars;
    engine::Ref<BrainComponent> playerBrain;
    // Announced before the screen was taken (creatures built with the scene).
    std::vector<std::pair<engine::Ref<HealthComponent>, bool>> early;
    engine::Subscription addedListener, removedListener, placing;
    bool reportedNoTemplate = false;
};

}  // namespace Ostrel

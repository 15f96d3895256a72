/*
 * Turns the announcements of healths into bars and keeps those bars on their creatures. OnEnable
 * subscribes to the added and removed events and to the overlay phase; an added health goes
 * through AddHealthbar, which builds the bar from a template, wires it to the health and hands it
 * to healthBars. Healths that arrive before the system has started wait in early, and OnStart
 * sends them through the same path. From then on PlaceHealthbars moves the bars once per overlay
 * phase, while the bars themselves follow health changes through their own subscriptions.
 */
#include "game/overlays/HealthbarsSystem.h"

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/HealthComponent.h"
#include "game/data/ScriptableStage.h"
#include "game/framework/GameData.h"
#include "game/framework/PlayerData.h"
#include "game/overlays/OverlayPhase.h"

namespace Ostrel {

void HealthbarsSystem::Fields(engine::FieldVisitor& v) {
    GameSystem::Fields(v);
    v.Field("lerpSpeed", lerpSpeed);
    v.Colour("allyColor", allyColor);
    v.Colour("enemyColor", enemyColor);
    v.Field("smallStages", smallStages);
}

void HealthbarsSystem::OnInit() {
    // Without a run record or a player node the brain stays null, and ColourFor then counts only
    // healths flagged isPlayerOwner as allies.
    engine::Node* playerRoot = game ? game->PlayerTransform.Get() : nullptr;
    playerBrain = playerRoot ? playerRoot->GetComponent<BrainComponent>() : nullptr;
}

void HealthbarsSystem::OnStart() {
    GameSystemWithScreen::OnStart();
    // The base call above has to come first: if Started() were still false, AddHealthbar would
    // append to early while this loop walks it. RemoveHealthbar does not touch early, so a health
    // destroyed or switched off while waiting is filtered out here.
    for (auto& [health, isPlayerOwner] : early)
        if (health && health->IsActiveAndEnabled()) AddHealthbar(health.Get(), isPlayerOwner);
    early.clear();
}

void HealthbarsSystem::OnEnable() {
    // The set survives OnDisable, and inserting the same stages again on the next enable changes
    // nothing.
    for (const ScriptableStage* stage : smallStages)
        if (stage) smallStagesHashset.insert(stage);
    addedListener = HealthComponent::OnHealthAdded.Subscribe(
        [this](HealthComponent* health, bool isPlayerOwner) { AddHealthbar(health, isPlayerOwner); });
    removedListener = HealthComponent::OnHealthRemoved.Subscribe([this](HealthComponent* h) { RemoveHealthbar(h); });
    placing = OnOverlayPhase([this] { PlaceHealthbars(); });
}

void HealthbarsSystem::OnDisable() {
    // Existing bars are kept; they merely stop being moved until the system is enabled again.
    addedListener.Reset();
    removedListener.Reset();
    placing.Reset();
}

void HealthbarsSystem::AddHealthbar(HealthComponent* healthComponent, bool isPlayerOwner) {
    // A health announced twice keeps its first bar. This also drops duplicates in early, which is
    // filled without a check.
    if (!healthComponent || healthBars.Contains(healthComponent)) return;
    if (!Started()) {
        early.emplace_back(healthComponent, isPlayerOwner);
        return;
    }
    // A zero from a run record not yet filled would leave the player no health at all.
    if (healthComponent->Player() && game && game->playerHealth > 0) healthComponent->SetMaxHealth(game->playerHealth);

    const engine::Template* prefab = healthComponent->GetHealthBarTemplate();
    HealthbarsScreenUI* ui = screen.Get();
    engine::Node* container = ui ? ui->GetHealthbarsTransform() : nullptr;
    if (!prefab || !container) {
        // Logged once, as every further creature would fail in the same way. The health is not
        // queued again, so it gets a bar only if it is announced anew.
        if (!reportedNoTemplate)
            engine::Log::Error(!prefab ? "Health bars: no template \"Prefabs/UI/Healthbar\" in the content"
                                       : "Health bars: the overlay screen has no healthbarsTransform");
        reportedNoTemplate = true;
        return;
    }
    engine::Node* node = prefab->Instantiate(GetScene(), container);
    HealthbarComponent* bar = node->GetComponent<HealthbarComponent>();
    if (!bar) {
        engine::Log::Error("Health bars: the root of \"Prefabs/UI/Healthbar\" has no HealthbarComponent");
        // The instance already hangs under the container, so it must be destroyed or it would stay
        // there with nothing to track it.
        GetScene().Destroy(node);
        return;
    }
    bar->SetupHealth(healthComponent);
    // The stage is looked at only here, so a bar keeps the scale it was made with.
    if (player && smallStagesHashset.count(player->CurrentStage))
        node->SetLocalScale(glm::vec3(kSmallStageScale));
    engine::Camera* camera = engine::Camera::Main();
    // Starting on the anchor spares the bar a slide across the screen. With no camera it starts at
    // (0, 0).
    glm::vec2 at = camera ? glm::vec2(camera->WorldToScreenPoint(healthComponent->GetBarPosition())) : glm::vec2(0.0f);
    healthBars.Add(healthComponent, bar, at);
    // The tint goes to the root's first child; a template without one, or without an image on it,
    // keeps its own colours.
    if (node->ChildCount() > 0)
        if (auto* tinted = node->GetChild(0)->GetComponent<engine::Image>())
            tinted->SetColor(ColourFor(*healthComponent, isPlayerOwner));
}

glm::vec4 HealthbarsSystem::ColourFor(const HealthComponent& health, bool isPlayerOwner) const {
    if (isPlayerOwner) return allyColor;
    // A health whose parent carries no brain has no diet to compare: it is not on our side.
    const engine::Node* root = health.GetNode()->Parent();
    const BrainComponent* brain = root ? root->GetComponent<BrainComponent>() : nullptr;
    const BrainComponent* mine = playerBrain.Get();
    // Creatures of the player's own Type count as allies. The colour is worked out once, when the
    // bar is made.
    if (mine && brain && mine->Type == brain->Type) return allyColor;
    return enemyColor;
}

void HealthbarsSystem::RemoveHealthbar(HealthComponent* healthComponent) { healthBars.Remove(healthComponent); }

void HealthbarsSystem::PlaceHealthbars() {
    // At lerpSpeed 10 a frame of 0.016 s covers 0.16 of the remaining way, and one of 0.1 s or
    // longer covers all of it. The body is the health node's parent, the creature's root, from
    // which Follow measures the anchor's reach.
    healthBars.Follow(ScreenProjection::Of(engine::Camera::Main()), FollowShare(lerpSpeed, engine::Time::DeltaTime()),
                      [](const HealthComponent& h) { return h.GetBarPosition(); },
                      [](const HealthComponent& h) -> const engine::Node* { return h.GetNode()->Parent(); });
}

}  // namespace Ostrel

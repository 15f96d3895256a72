/*
 * Gives level components their labels and moves those labels with the camera. Events subscribed in
 * OnEnable lead to AddLevelLabel and RemoveLevelLabel, and textsInLevels holds the resulting pairs
 * and does the placing. Components announced before the start are parked in early until OnStart
 * has the screen whose container the labels need.
 */
#include "game/overlays/LeveltextsSystem.h"

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "game/creatures/LevelComponent.h"
#include "game/overlays/OverlayPhase.h"

namespace Ostrel {

void LeveltextsSystem::OnStart() {
    GameSystemWithScreen::OnStart();
    // Needs Started() to be true by now, or AddLevelLabel would grow early during the walk.
    // Components that died or were disabled while waiting are skipped.
    for (const engine::Ref<LevelComponent>& level : early)
        if (level && level->IsActiveAndEnabled()) AddLevelLabel(level.Get());
    early.clear();
}

void LeveltextsSystem::OnEnable() {
    addedListener = LevelComponent::OnLevelAdded.Subscribe([this](LevelComponent* l) { AddLevelLabel(l); });
    removedListener = LevelComponent::OnLevelRemoved.Subscribe([this](LevelComponent* l) { RemoveLevelLabel(l); });
    placing = OnOverlayPhase([this] { PlaceLevelLabels(); });
}

void LeveltextsSystem::OnDisable() {
    // Dropping the subscriptions stops new labels and placing, but leaves the labels already made.
    addedListener.Reset();
    removedListener.Reset();
    placing.Reset();
}

void LeveltextsSystem::AddLevelLabel(LevelComponent* levelComponent) {
    // A component that already has a label is ignored, so repeated announcements are harmless.
    if (!levelComponent || textsInLevels.Contains(levelComponent)) return;
    if (!Started()) {
        early.emplace_back(levelComponent);
        return;
    }
    const engine::Template* prefab = levelComponent->GetTemplate();
    HealthbarsScreenUI* ui = screen.Get();
    engine::Node* container = ui ? ui->GetLeveltextsTransform() : nullptr;
    if (!prefab || !container) {
        if (!reportedNoTemplate)
            engine::Log::Error(!prefab ? "Level labels: no template \"Prefabs/UI/Level\" in the content"
                                       : "Level labels: the overlay screen has no leveltextsTransform");
        // The flag limits the message to one for the system, whichever of the two parts is
        // lacking.
        reportedNoTemplate = true;
        return;
    }
    engine::Node* node = prefab->Instantiate(GetScene(), container);
    LeveltextComponent* label = node->GetComponent<LeveltextComponent>();
    if (!label) {
        engine::Log::Error("Level labels: the root of \"Prefabs/UI/Level\" has no LeveltextComponent");
        GetScene().Destroy(node);
        return;
    }
    // Writes the current level at once, so the label is right before any change is announced.
    label->SetupLevel(levelComponent);
    engine::Camera* camera = engine::Camera::Main();
    textsInLevels.Add(levelComponent, label,
                      camera ? glm::vec2(camera->WorldToScreenPoint(levelComponent->GetPosition())) : glm::vec2(0.0f));
}

// Destroys the label's node too; a component without a label is ignored.
void LeveltextsSystem::RemoveLevelLabel(LevelComponent* levelComponent) { textsInLevels.Remove(levelComponent); }

void LeveltextsSystem::PlaceLevelLabels() {
    // The level component's own node serves as the body here, not its parent as for health bars.
    textsInLevels.Follow(ScreenProjection::Of(engine::Camera::Main()),
                         FollowShare(lerpSpeed, engine::Time::DeltaTime()),
                         [](const LevelComponent& l) { return l.GetPosition(); },
                         [](const LevelComponent& l) -> const engine::Node* { return l.GetNode(); });
}

}  // namespace Ostrel

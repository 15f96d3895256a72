#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/creatures/BodyComponent.h"

namespace Ostrel {

class MoveComponent;
class BrainComponent;
class PlayerComponent;
class DemolishComponent;

// Evolution points up to a maximum, the growth stage 0..5 derived from them,
// the body's size per stage and, for the player, progress reports and the
// completion of the stage. Added at run time, never authored.
class EvolutionComponent : public BodyComponent {
public:
    // The player's points changed: (points, maximum, forced).
    static inline engine::Event<float, float, bool> OnPlayerProgress;
    // The player's growth stage changed.
    static inline engine::Event<int> OnSizeChanged;

    float curPoints = 0.0f;
    float maxPoints = 0.0f;
    // The points changed; the argument is the points rounded toward zero.
    engine::Event<int> OnPointsChanged;
    int curStage = 0;
    float stepScale = 0.0f;
    float startScale = 1.0f;

    void OnCreate() override;

    // startScale = the root's local x scale; stepScale = one fifth of the
    // way to startScale x MaxScale.
    void InitializeSize();
    // Both set as given, in any state; then resize and, for the player, report.
    void SetupPoints(float amount, float maxAmount);
    // Only in Gameplay: clamp, report the player's progress (completing the
    // stage at the maximum), resize, announce.
    void SetPoints(float amount);
    void AddProgress(float amount) { SetPoints(curPoints + amount); }
    void ResizeBody();
    int GetStage() const;
    float GetPoints() const { return curPoints; }
    float GetMaxPoints() const { return maxPoints; }
    bool IsPlayerOwner() const;

private:
    engine::Ref<MoveComponent> moveComponent;
    engine::Ref<BrainComponent> brainComponent;
    engine::Ref<PlayerComponent> playerComponent;
    engine::Ref<DemolishComponent> demolishComponent;
};

}  // namespace Ostrel

#pragma once
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/render/ParticleBurst.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Object.h"
#include "game/framework/GameSystem.h"
#include "game/framework/GameSystemCapabilities.h"

namespace engine {
class Animator;
}

namespace Ostrel {

// The map cutscene after a form is chosen: the stage is hidden, the map
// comes into view below the player, the old form rides a carrier along the
// path from the previous stage's point to the new one, vanishes in a burst
// and the new form pops up; then the world's record takes the new stage and
// form and play restarts straight into it. Space skips to the restart (the
// world's record keeps what it had).
class MapCutsceneSystem : public GameSystem, public IIniting, public IUpdating {
public:
    static constexpr float kMapDrop = 32.0f, kTurnPerPoint = -45.0f;
    static constexpr float kNewFormStartScale = 0.05f;

    float waitTime = 4.0f;
    float blendTime = 0.5f;
    engine::Ref<engine::Node> npcTransform;
    engine::Ref<engine::ParticleBurst> particleExplosion;
    float pathSpeed = 4.0f;
    std::vector<engine::Ref<engine::Node>> pointTransforms;
    engine::Ref<engine::VirtualCamera> mapCamera;
    float npcScale = 0.5f;

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnInit() override;
    void OnUpdate() override;

    void ProcessReposition();
    // The island wears the current world's props, when the world has its own:
    // the holder's "Scenery" goes off and the world's scenery takes its place.
    void DressIsland();
    void FindMap();
    void ProcessParenting();
    static void ActivateCamera(engine::VirtualCamera* newVirtualCamera);
    // The size factor of a new form by its name.
    static float NameScale(const std::string& formName);

    engine::Node* NewCreature() const { return newCreature.Get(); }
    bool Restarting() const { return restarting; }

private:
    engine::Routine OpenMapView();
    engine::Routine MakeProgress(float time);
    engine::Routine RestartScene(float time);
    void Transform();
    void SetRun(bool on);

    float newScale = 1.0f;
    bool restarting = false;
    engine::Ref<engine::Animator> modelAnimator;
    engine::Ref<engine::Node> newCreature, mapTransform, envTransform;
};

}  // namespace Ostrel

#pragma once
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Event.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "game/shared/WorldList.h"
#include "game/framework/EvolutionSaveData.h"
#include "game/framework/GameSystemCapabilities.h"
#include "game/framework/GameSystemWithScreen.h"
#include "game/screens/MenuScreenUI.h"
#include "game/shared/Fading.h"

namespace engine {
class CameraBrain;
}

namespace Ostrel {

class ScriptableTheme;
class ScriptableStage;
class ScriptableCreature;
class WorldButtonUI;

// The first system of every scene: it makes the per-world slots of the
// player record on the very first start, shows the world list over a 3D
// backdrop (each world's form on its stage's ground, one menu camera per
// world), and starts a run. Three ways out: a retry or cutscene asked to skip
// the menu (straight into play), the very first launch (world 0 at once), or
// a tap on an unlocked world (its slot applied, then the fade's start-up).
//
// The first two leave on the menu's first update, not inside OnInit: a state
// change from OnInit lets the menu's activation resume afterwards, which
// would open the menu's overlay screens over gameplay. The first frame of a
// scene is under the start's cover, so nothing of the menu is seen.
class MenuSystem : public GameSystemWithScreen<MenuScreenUI>, public IIniting, public IUpdating, public IMenuObjectsOwner,
                   public WorldList {
public:
    static constexpr int kRaisedPriority = 100;
    static constexpr int kLoweredPriority = 0;
    static constexpr float kCameraSpeedDelay = 0.4f;
    static constexpr float kCameraBlendSeconds = 1.6f;
    // How far before its menu camera a world's form stands. The camera looks
    // slightly down from eye height, so at this distance the form's feet fall
    // in the middle of the view, where the world card covers a form of up to
    // about the eye's height; around the card the ring's ground, scenery and
    // sky show as the world's scene. Nearer, the card leaves the form's legs
    // sticking out below it.
    static constexpr float kBackdropDistance = 9.0f;

    // Root of the backdrop and the menu cameras; switched off when a run starts.
    engine::Ref<engine::Node> menuObject;
    // Where each world's backdrop stands, by world number.
    std::vector<engine::Ref<engine::Node>> worldAnchors;
    // Every world in order (the index is the world number). Left empty, the
    // worlds are defaultWorld and the worlds its NextTheme chain leads to.
    std::vector<ScriptableTheme*> worldsArray;
    ScriptableTheme* defaultWorld = nullptr;
    // One menu camera per world, by world number.
    std::vector<engine::Ref<engine::VirtualCamera>> menuCameras;
    // The starting slot of each world; a world past the list (or a slot
    // without a stage) starts on its first stage.
    std::vector<EvolutionSaveData> defaultData;

    void Fields(engine::FieldVisitor& v) override;
    void OnInit() override;
    void OnUpdate() override;

    void LoadDefaultData();
    void LoadWorld(int worldNumber);
    // Position of the current stage in the current world, 0 when it is not there.
    int GetProgress() const;
    void DecorateMainMenu();
    void FocusCamera(int cameraNumber);
    void RemoveMenuObjects() override;
    // Starts a world at once, without the fade.
    void StartupLevel(int worldNumber);
    // Starts a button's world behind the fade; a locked one only shakes.
    void StartupLevel(WorldButtonUI* worldButton);
    // Control handlers: unlock the second world / lock all but the first, then reload.
    void ProgressButton();
    void ResetButton();

    const std::vector<EvolutionSaveData>& GetDefaultData() const { return defaultData; }
    const std::vector<ScriptableTheme*>& GetWorlds() const override { return worlds; }
    EvolutionSaveData StartingRecord(int worldNumber) const override { return DefaultRecord(worldNumber); }
    bool IsStarted() const { return isStarted; }
    engine::VirtualCamera* CurrentCamera() const { return currentCamera.Get(); }

private:
    enum class Leave { None, SkipMenu, FirstLaunch };
    void CollectWorlds();
    EvolutionSaveData DefaultRecord(int worldNumber) const;
    // The record's stage and form settled for a run in world `worldNumber`.
    void PrepareRun(int worldNumber, ScriptableTheme* world);
    void SettleStage();
    void SkipMenu();
    void DecorateWorld(int worldNumber);
    engine::Routine CameraSpeedRoutine();

    std::vector<ScriptableTheme*> worlds;
    engine::CameraBrain* brain = nullptr;
    engine::Ref<engine::VirtualCamera> currentCamera;
    engine::Subscription clicked;
    engine::Subscription centred;
    Leave leave = Leave::None;
    bool isStarted = false;
    bool menuRemoved = false;
};

}  // namespace Ostrel

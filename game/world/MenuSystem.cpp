/*
 * Runs the menu from start to departure. OnInit builds the world list, fits the player record to
 * it, wires the screen and notes in leave whether the menu is to be left at once; OnUpdate then
 * carries that out. Otherwise the menu waits for a button event. A start by world number or button
 * settles the record through PrepareRun, while SkipMenu plays it as it stands. isStarted, set on
 * each way out, keeps a second start from running.
 */
#include "game/world/MenuSystem.h"

#include <algorithm>
#include <set>

#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/creatures/BrainComponent.h"
#include "game/data/ScriptableCreature.h"
#include "game/data/ScriptableStage.h"
#include "game/data/ScriptableTheme.h"
#include "game/framework/Bootstrap.h"
#include "game/framework/GameData.h"
#include "game/framework/PlayerData.h"
#include "game/overlays/WorldButtonUI.h"
#include "game/shared/ResetSystem.h"
#include "game/world/ChunkSystem.h"
#include "game/world/UnloadComponent.h"

namespace Ostrel {

void MenuSystem::Fields(engine::FieldVisitor& v) {
    GameSystem::Fields(v);
    v.Field("menuObject", menuObject);
    v.Field("worldAnchors", worldAnchors);
    v.Field("worldsArray", worldsArray);
    v.Field("defaultWorld", defaultWorld);
    v.Field("menuCameras", menuCameras);
    v.Field("defaultData", defaultData);
}

// World numbers are positions in the packed list: {A, null, B} makes B world 1, and anchors,
// cameras and defaultData are looked up by that number. In the NextTheme chain, seen stops a loop,
// so A to B to A yields A, B.
void MenuSystem::CollectWorlds() {
    worlds.clear();
    for (ScriptableTheme* world : worldsArray)
        if (world) worlds.push_back(world);
    if (!worlds.empty()) return;
    std::set<ScriptableTheme*> seen;
    for (ScriptableTheme* world = defaultWorld; world && seen.insert(world).second; world = world->NextTheme)
        worlds.push_back(world);
}

void MenuSystem::OnInit() {
    CollectWorlds();
    if (worlds.empty()) {
        engine::Log::Error("MenuSystem: no worlds (worldsArray and defaultWorld are empty); the menu cannot start a run");
        return;
    }
    const int last = int(worlds.size()) - 1;
    // A record may hold a number past the present list: with three worlds, a saved 5 becomes 2.
    // The early return above guarantees last is at least 0, which std::clamp needs for a valid
    // range.
    player->LastWorld = std::clamp(player->LastWorld, 0, last);
    player->World = std::clamp(player->World, 0, last);

    LoadDefaultData();
    if (!player->CurrentWorld) player->CurrentWorld = defaultWorld ? defaultWorld : worlds.front();

    brain = GetScene().FindFirst<engine::CameraBrain>();
    // A zero blend makes the opening camera choice a cut; CameraSpeedRoutine lengthens it
    // afterwards.
    if (brain) brain->defaultBlend = {engine::BlendStyle::EaseInOut, 0.0f};
    engine::StartRoutine(this, CameraSpeedRoutine());

    // Must come before Initialize, since GetProgress and the stage count both read
    // player->CurrentWorld.
    LoadWorld(player->LastWorld);
    ScriptableTheme* current = player->CurrentWorld;
    if (MenuScreenUI* menu = screen.Get()) {
        menu->Initialize(worlds, player->World, GetProgress(), current ? int(current->Stages.size()) : 0);
        clicked = menu->OnButtonClicked.Subscribe([this](WorldButtonUI* button) { StartupLevel(button); });
        // Subscribed ahead of JumpToPanel, so that a centring raised by the jump already reaches
        // FocusCamera.
        centred = menu->OnPanelCentered.Subscribe([this](int panel) { FocusCamera(panel); });
        if (engine::ScrollSnap* list = menu->scrollSnap.Get()) list->JumpToPanel(player->LastWorld, true);
    }
    // A jump to the panel already centred raises nothing: raise its camera here.
    FocusCamera(player->LastWorld);
    game->MaxWorlds = last;

    // Skipping wins when both flags are set; IsFirstLaunch then stays set, as SkipMenu does not
    // clear it.
    if (player->IsSkippingMenu)
        leave = Leave::SkipMenu;
    else if (player->IsFirstLaunch)
        leave = Leave::FirstLaunch;
    // A menu left on its first update is never seen: no backdrop to build.
    if (leave == Leave::None) DecorateMainMenu();
}

void MenuSystem::OnUpdate() {
    // The exchange empties leave before acting on it, so the departure runs once and later updates
    // do nothing.
    const Leave now = std::exchange(leave, Leave::None);
    if (now == Leave::SkipMenu) {
        SkipMenu();
    } else if (now == Leave::FirstLaunch) {
        // The literal 0 picks the int overload, because an exact match beats the conversion to a
        // null WorldButtonUI pointer. StartupLevel saves while IsFirstLaunch is still set, hence
        // the second save below.
        StartupLevel(0);
        player->IsFirstLaunch = false;
        Bootstrap::SaveGame();
    }
}

void MenuSystem::SkipMenu() {
    // The stage, form and progress of the record are played as they are.
    isStarted = true;
    // A flag still set at the next OnInit would skip that menu too, so it is cleared before the
    // save.
    player->IsSkippingMenu = false;
    RemoveMenuObjects();
    Bootstrap::SaveGame();
    Bootstrap::ChangeGameState(EGamestate::Loading);
    Bootstrap::ChangeGameState(EGamestate::Gameplay);
}

// worldNumber must be a valid index into worlds, which is read unchecked; defaultData may be
// shorter. UsedCreatures gets a new list instead of the authored pointer, so that slots do not
// share one list.
EvolutionSaveData MenuSystem::DefaultRecord(int worldNumber) const {
    EvolutionSaveData record;
    if (size_t(worldNumber) < defaultData.size()) {
        const EvolutionSaveData& authored = defaultData[size_t(worldNumber)];
        record.Progress = authored.Progress;
        record.Stage = authored.Stage;
        record.Creature = authored.Creature;
    }
    const ScriptableTheme* world = worlds[size_t(worldNumber)];
    if (!record.Stage && !world->Stages.empty()) record.Stage = world->Stages.front();
    record.UsedCreatures = std::make_shared<CreatureList>();
    return record;
}

void MenuSystem::LoadDefaultData() {
    // A reference to the record's own pointer, so assigning to it below replaces the list in the
    // player record.
    auto& slots = player->EvolutionSaveFiles;
    if (!slots || slots->empty()) {
        slots = std::make_shared<std::vector<EvolutionSaveData>>();
        for (int w = 0; w < int(worlds.size()); ++w) slots->push_back(DefaultRecord(w));
        engine::Log::Info(engine::Format("1 - Should init starting params! {0}", slots->size()));
        Bootstrap::SaveGame();
        engine::Log::Info("Saving game initial params!");
        return;
    }
    // A record saved before a world was added gets that world's starting slot.
    if (slots->size() >= worlds.size()) return;
    const size_t had = slots->size();
    // Existing slots stay untouched. With 2 slots and 4 worlds, numbers 2 and 3 are appended.
    for (int w = int(had); w < int(worlds.size()); ++w) slots->push_back(DefaultRecord(w));
    engine::Log::Info(engine::Format("Added starting slots for worlds {0} to {1}", had, worlds.size() - 1));
    Bootstrap::SaveGame();
}

// Changes CurrentWorld alone; LastWorld and the stage stay as they are, and a number out of range
// is ignored.
void MenuSystem::LoadWorld(int worldNumber) {
    if (worldNumber >= 0 && size_t(worldNumber) < worlds.size()) player->CurrentWorld = worlds[size_t(worldNumber)];
}

int MenuSystem::GetProgress() const {
    const ScriptableTheme* world = player->CurrentWorld;
    if (!world) return 0;
    auto found = std::find(world->Stages.begin(), world->Stages.end(), player->CurrentStage);
    return found == world->Stages.end() ? 0 : int(found - world->Stages.begin());
}

void MenuSystem::DecorateMainMenu() {
    for (int w = 0; w < int(worlds.size()); ++w) DecorateWorld(w);
}

void MenuSystem::DecorateWorld(int worldNumber) {
    engine::Node* anchor = size_t(worldNumber) < worldAnchors.size() ? worldAnchors[size_t(worldNumber)].Get() : nullptr;
    engine::VirtualCamera* camera =
        size_t(worldNumber) < menuCameras.size() ? menuCameras[size_t(worldNumber)].Get() : nullptr;
    if (!anchor || !camera || !ResetSystem::i) return;
    const EvolutionSaveData& record = ResetSystem::i->GetFromEvolution(worldNumber);
    const ScriptableTheme* world = worlds[size_t(worldNumber)];
    // The saved stage comes first, then the world's first stage. The creature falls back in the
    // same way to that stage's Omnivore, so an untouched slot can still show a form.
    const ScriptableStage* stage = record.Stage ? record.Stage : world->Stages.empty() ? nullptr : world->Stages.front();
    const ScriptableCreature* creature = record.Creature ? record.Creature : stage ? stage->Omnivore : nullptr;

    if (creature && creature->Object) {
        engine::Node* form = creature->Object->Instantiate(GetScene(), anchor);
        // Part of the backdrop: it must never leave for the stage's wanderers.
        for (UnloadComponent* unload : form->GetComponentsInChildren<UnloadComponent>(true)) unload->SetEnabled(false);
        // It stands for the world; it does not hunt.
        if (BrainComponent* formBrain = form->GetComponent<BrainComponent>()) formBrain->SetEnabled(false);
        const glm::vec3 eye = camera->GetNode()->Position();
        // Takes x and z from the camera but the height from the anchor: a camera at (40, 3, 0)
        // over an anchor at height 0 puts the form at (40, 0, -9). This is in front only of a
        // camera that looks along negative z.
        form->SetPosition({eye.x, anchor->Position().y, eye.z - kBackdropDistance});
    }
    if (stage && stage->StartingChunk) {
        engine::Node* chunk = stage->StartingChunk->Instantiate(GetScene(), anchor);
        // The chunk has to exist first, because the ring is laid out from its position and scale.
        // Without a ChunkSystem among the systems it stands alone.
        for (GameSystem* system : Bootstrap::systems.Values())
            if (auto* chunks = dynamic_cast<ChunkSystem*>(system)) chunks->LoadMenuChunks(chunk, stage);
    }
}

void MenuSystem::FocusCamera(int cameraNumber) {
    if (cameraNumber < 0 || size_t(cameraNumber) >= menuCameras.size() || !menuCameras[size_t(cameraNumber)]) return;
    // Lowering comes before raising so that focusing the current camera again leaves it raised;
    // the other way round it would end at kLoweredPriority.
    if (engine::VirtualCamera* before = currentCamera.Get()) before->priority = kLoweredPriority;
    currentCamera = menuCameras[size_t(cameraNumber)];
    currentCamera->priority = kRaisedPriority;
}

void MenuSystem::RemoveMenuObjects() {
    menuRemoved = true;
    if (engine::Node* menu = menuObject.Get()) menu->SetActive(false);
    // Camera switches during play are cuts.
    if (brain) brain->defaultBlend = {engine::BlendStyle::Linear, 0.0f};
}

// Changes only the blend's duration and keeps the style set in OnInit. menuRemoved is tested after
// the wait because a run may start during it.
engine::Routine MenuSystem::CameraSpeedRoutine() {
    co_await engine::WaitSeconds(kCameraSpeedDelay);
    // Once the menu is gone its blend must not turn play's camera cuts into glides.
    if (menuRemoved || !brain) co_return;
    brain->defaultBlend.time = kCameraBlendSeconds;
}

// Fills in an empty stage only; a stage already chosen is kept, even if it is not one of this
// world's.
void MenuSystem::SettleStage() {
    ScriptableTheme* world = player->CurrentWorld;
    if (!player->CurrentStage && world && !world->Stages.empty()) player->CurrentStage = world->Stages.front();
}

// CurrentWorld has to be set before SettleStage, which takes the first stage from it.
void MenuSystem::PrepareRun(int worldNumber, ScriptableTheme* world) {
    player->LastWorld = worldNumber;
    player->CurrentWorld = world;
    SettleStage();
    if (ResetSystem::i) ResetSystem::i->ApplyFromEvolution(worldNumber);
    // A slot without a stage would leave the stage loader nothing to load.
    SettleStage();
}

// Does not compare the number with player->World, so a locked world starts too; the button
// overload makes that check.
void MenuSystem::StartupLevel(int worldNumber) {
    if (isStarted || worldNumber < 0 || size_t(worldNumber) >= worlds.size()) return;
    PrepareRun(worldNumber, worlds[size_t(worldNumber)]);
    isStarted = true;
    RemoveMenuObjects();
    Bootstrap::ChangeGameState(EGamestate::Loading);
    Bootstrap::ChangeGameState(EGamestate::Gameplay);
    Bootstrap::SaveGame();
}

void MenuSystem::StartupLevel(WorldButtonUI* worldButton) {
    if (isStarted || !worldButton) return;
    const int number = worldButton->GetWorldNumber();
    // player->World is the highest unlocked number: at 1, worlds 0 and 1 start and world 2 gets
    // the refusal.
    if (player->World < number) {
        worldButton->ButtonFeedback(false);
        return;
    }
    ScriptableTheme* world = worldButton->GetWorld();
    if (!world) return;
    PrepareRun(number, world);
    worldButton->ButtonFeedback(true);
    // Set before the fade begins, so a second tap while it runs is ignored.
    isStarted = true;
    if (Fading* fade = Fading::i.Get()) {
        fade->GameStartup();
    } else {
        RemoveMenuObjects();
        Bootstrap::ChangeGameState(EGamestate::Loading);
        Bootstrap::ChangeGameState(EGamestate::Gameplay);
        Bootstrap::SaveGame();
    }
    engine::Log::Info(world->Name + " is launched!");
}

void MenuSystem::ProgressButton() {
    // Held to the worlds there are: a number past them would not load back.
    player->World = std::min(1, int(worlds.size()) - 1);
    Bootstrap::SaveGame();
    Bootstrap::GameRestart(0);
}

void MenuSystem::ResetButton() {
    // Only the unlock number goes back; the slots and LastWorld are not touched here.
    player->World = 0;
    Bootstrap::SaveGame();
    Bootstrap::GameRestart(0);
}

}  // namespace Ostrel

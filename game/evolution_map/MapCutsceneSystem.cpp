/*
 * Plays the walk from one stage point to the next, swaps the old form for the new one, then saves
 * and restarts. OnInit places map, carrier and camera and starts two timers: OpenMapView shows the
 * map and seats the player after blendTime, and MakeProgress sets off after twice that. Tween
 * callbacks carry on from there: the climb, the walk, then RestartScene, which runs Transform and
 * waits before it saves. The restarting flag is shared by the skip key and RestartScene, so that
 * only the first of them asks for the restart.
 */
#include "game/evolution_map/MapCutsceneSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "game/creatures/BrainComponent.h"
#include "game/data/ScriptableCreature.h"
#include "game/data/ScriptableStage.h"
#include "game/data/ScriptableTheme.h"
#include "game/evolution_map/MapMarkers.h"
#include "game/framework/GameData.h"
#include "game/framework/PlayerData.h"
#include "game/shared/ResetSystem.h"
#include "game/shared/VibrationsSystem.h"
#include "game/shared/Fading.h"
#include "game/world/UnloadComponent.h"

namespace Ostrel {

namespace {
constexpr int kSuccessHaptic = 1;
}

void MapCutsceneSystem::Fields(engine::FieldVisitor& v) {
    GameSystem::Fields(v);
    v.Field("waitTime", waitTime);
    v.Field("blendTime", blendTime);
    v.Field("npcTransform", npcTransform);
    v.Field("particleExplosion", particleExplosion);
    v.Field("pathSpeed", pathSpeed);
    v.Field("pointTransforms", pointTransforms);
    v.Field("mapCamera", mapCamera);
    v.Field("npcScale", npcScale);
}

void MapCutsceneSystem::OnCreate() { FindMap(); }

// Called on creation and again from OnInit. Once the holder is found, later calls return at once
// and do not hide it again; with no holder mapTransform stays null, which its users check for.
void MapCutsceneSystem::FindMap() {
    // The scenery is a scene root made after the states: when this system is
    // created with the scene it is not there yet, and is found when the cutscene starts.
    if (mapTransform) return;
    if (auto* holder = GetNode()->GetScene().FindFirst<MapHolder>()) {
        mapTransform = holder->GetNode();
        holder->GetNode()->SetActive(false);
    }
}

// The match is case-sensitive and the first one wins: a name with both words gets 0.5, a name with
// neither keeps 1.
float MapCutsceneSystem::NameScale(const std::string& formName) {
    if (formName.find("Bird") != std::string::npos) return 0.5f;
    if (formName.find("Warrior") != std::string::npos) return 3.0f;
    return 1.0f;
}

void MapCutsceneSystem::OnInit() {
    if (Fading* f = Fading::i.Get()) f->FadeIn();
    FindMap();
    if (auto* env = GetNode()->GetScene().FindFirst<EnvironmentHolder>()) envTransform = env->GetNode();
    // Must follow FindMap, since it moves the map, and come before the routines, since
    // MakeProgress counts on from the path position set here.
    ProcessReposition();
    engine::StartRoutine(this, OpenMapView());
    engine::StartRoutine(this, MakeProgress(2.0f * blendTime));
}

void MapCutsceneSystem::OnUpdate() {
    if (restarting || !engine::Input::KeyDown(engine::Key::Space)) return;
    // Skip: the cutscene's own timers stop, so nothing of it saves after the restart was asked for.
    restarting = true;
    engine::StopAllRoutines(this);
    player->IsSkippingMenu = true;
    if (Fading* f = Fading::i.Get()) f->GameRestart();
}

// Each call adds another copy of the world's scenery, so it belongs once in a cutscene. A world
// without its own leaves the holder's props as they are.
void MapCutsceneSystem::DressIsland() {
    engine::Node* map = mapTransform.Get();
    const ScriptableTheme* world = player ? player->CurrentWorld : nullptr;
    if (!map || !world || !world->CutsceneScenery) return;
    if (engine::Node* own = map->Find("Scenery")) own->SetActive(false);
    engine::Instantiate(*world->CutsceneScenery, map);
}

void MapCutsceneSystem::ProcessReposition() {
    int track = player->CurrentStage ? player->CurrentStage->MapData.TrackIndex : 0;
    // The walk starts at the point before the stage's own: TrackIndex 3 gives a = 2, so the
    // carrier waits at point 2 and the map turns by -45 * 2 = -90 degrees. Indexes 0 and 1, and a
    // missing stage, all start at point 0.
    int a = std::max(0, track - 1);
    if (pointTransforms.empty()) return;
    if (a >= int(pointTransforms.size())) a = int(pointTransforms.size()) - 1;  // a track index past the path
    engine::Node* playerNode = game->PlayerTransform.Get();
    if (engine::Node* map = mapTransform.Get()) {
        if (playerNode) map->SetPosition(playerNode->Position() - glm::vec3(0, kMapDrop, 0));
        glm::vec3 e = map->EulerAngles();
        map->SetEulerAngles({e.x, e.y + kTurnPerPoint * float(a), e.z});
    }
    engine::Node* carrier = npcTransform.Get();
    engine::Node* point = pointTransforms[size_t(a)].Get();
    if (!carrier || !point) return;
    carrier->SetPosition(point->Position());
    if (engine::VirtualCamera* camera = mapCamera.Get()) {
        // MakeProgress later reads this value as the start of the walk, so it has to be an index
        // into pointTransforms.
        camera->pathPosition = float(a);
        camera->TargetJumped(carrier->Position() - camera->GetNode()->Position());
        carrier->SetLocalEulerAngles({0.0f, camera->GetNode()->LocalEulerAngles().y + 180.0f, 0.0f});
    }
}

void MapCutsceneSystem::ActivateCamera(engine::VirtualCamera* newVirtualCamera) {
    for (const auto& camera : engine::VirtualCamera::Enabled())
        if (camera) camera->priority = 0;
    if (newVirtualCamera) newVirtualCamera->priority = 100;
}

engine::Routine MapCutsceneSystem::OpenMapView() {
    co_await engine::WaitSeconds(blendTime);
    if (engine::Node* env = envTransform.Get()) env->SetActive(false);
    if (engine::Node* map = mapTransform.Get()) map->SetActive(true);
    DressIsland();
    ProcessParenting();
    ActivateCamera(mapCamera.Get());
}

void MapCutsceneSystem::ProcessParenting() {
    engine::Node* carrier = npcTransform.Get();
    engine::Node* playerNode = game->PlayerTransform.Get();
    // The seat is the carrier's first child; both forms are parented to it, so moving the carrier
    // moves them along.
    engine::Node* seat = carrier ? carrier->GetChild(0) : nullptr;
    if (!seat || !playerNode) return;
    playerNode->SetParent(seat, true);
    playerNode->SetRotation(seat->Rotation());
    playerNode->SetPosition(seat->Position());
    playerNode->SetLocalScale(playerNode->LocalScale() * npcScale);
    if (player->PlayerCreature && player->PlayerCreature->Object) {
        // Built under a switched-off holder: the new form's bars, labels and
        // brain never hear of it before it is switched off itself.
        engine::Node* holder = GetNode()->GetScene().CreateNode("New form holder", seat);
        holder->SetActive(false);
        engine::Node* form = engine::Instantiate(*player->PlayerCreature->Object, holder);
        if (auto* brain = form->GetComponent<BrainComponent>()) brain->DisableBrain();
        if (auto* unload = form->GetComponent<UnloadComponent>()) unload->SetEnabled(false);
        form->SetActive(false);
        form->SetParent(seat, false);
        form->SetLocalPosition(glm::vec3(0.0f));
        form->SetLocalRotation(glm::quat(1, 0, 0, 0));
        form->SetLocalScale(glm::vec3(kNewFormStartScale));
        // Only after the form has moved to the seat, or it would be destroyed along with its
        // holder.
        GetNode()->GetScene().Destroy(holder);
        newCreature = form;
    }
    if (engine::Node* model = playerNode->Find("Food/Model")) modelAnimator = model->GetComponent<engine::Animator>();
    if (auto* brain = playerNode->GetComponent<BrainComponent>()) brain->DisableBrain();
}

void MapCutsceneSystem::SetRun(bool on) {
    if (engine::Animator* a = modelAnimator.Get()) a->SetBool("Run", on);
}

// With blendTime 0.5 the first wait is 1 second, half a second after OpenMapView's. The fade then
// gets another 0.5, so movement begins about 1.5 seconds after OnInit.
engine::Routine MapCutsceneSystem::MakeProgress(float time) {
    co_await engine::WaitSeconds(time);
    if (Fading* f = Fading::i.Get()) f->FadeOut();
    co_await engine::WaitSeconds(0.5f);
    engine::Node* carrier = npcTransform.Get();
    if (pointTransforms.empty() || !carrier) co_return;
    int last = int(pointTransforms.size()) - 1;
    float position = 0.0f;
    if (engine::VirtualCamera* camera = mapCamera.Get()) {
        // One point on from where ProcessReposition left the camera: 2 becomes 3, while the last
        // point stays the last.
        camera->pathPosition = std::clamp(camera->pathPosition + 1.0f, 0.0f, float(last));
        position = camera->pathPosition;
    }
    engine::Node* target = pointTransforms[size_t(std::clamp(int(position), 0, last))].Get();
    if (!target) co_return;
    if (auto* point = target->GetComponent<MappointComponent>()) newScale = point->Scale;
    glm::vec3 to = target->Position();
    // Length over speed: 8 units at speed 4 take 2 seconds. A speed of zero or less gives 0
    // instead of being divided by. The distance is measured before the climb, so the height counts
    // too.
    float d = pathSpeed > 0.0f ? glm::length(to - carrier->Position()) / pathSpeed : 0.0f;
    engine::Tween::LookAt(carrier, to, 0.2f, true);
    engine::Ref<engine::Node> carrierRef = carrier;
    auto walk = [this, carrierRef, to, d] {
        SetRun(true);
        if (engine::Node* c = carrierRef.Get())
            engine::Tween::Move(c, to, d).OnComplete([this] { engine::StartRoutine(this, RestartScene(waitTime)); });
    };
    float rise = to.y - carrier->Position().y;
    if (rise != 0.0f) {
        // A relative climb, whatever the carrier's local height is now.
        engine::Tween::MoveLocalY(carrier, carrier->LocalPosition().y + rise, 0.4f).OnComplete(walk);
    } else {
        walk();
    }
}

// Chained tweens serve as the clock: 0.4 s on the spot, the burst, 1.9 + 0.1 s with the old form
// hidden, 0.05 s of growth and a 0.6 s punch, about 3.05 s in all. RestartScene counts waitTime (4
// by default) from the same start, so a much shorter value would cut the show off.
void MapCutsceneSystem::Transform() {
    engine::Node* playerNode = game->PlayerTransform.Get();
    engine::Node* form = newCreature.Get();
    if (!playerNode) return;
    glm::vec3 wanted = playerNode->LocalScale();
    // Taken before the name factor, so it follows the old form's scale alone. With a scale of 0.5,
    // a Warrior name and a point Scale of 2, the new form grows to 0.5 * 3 * 2 = 3 and punches by
    // 0.75.
    glm::vec3 shrunk = 0.15f * wanted;
    if (form) wanted *= NameScale(form->Name());
    engine::Ref<engine::Node> playerRef = playerNode, formRef = form;
    engine::Ref<engine::ParticleBurst> burst = particleExplosion;
    float grow = newScale;
    engine::Tween::Move(playerNode, playerNode->Position(), 0.4f).OnComplete([=] {
        if (engine::ParticleBurst* b = burst.Get()) b->Play();
        engine::Node* p = playerRef.Get();
        if (!p) return;
        p->SetActive(false);
        engine::Tween::ScaleLocal(p, shrunk, 0.1f).SetDelay(1.9f).OnComplete([=] {
            engine::Node* f = formRef.Get();
            if (!f) return;
            f->SetActive(true);
            engine::Tween::ScaleLocal(f, grow * wanted, 0.05f).OnComplete([=] {
                if (VibrationsSystem* v = VibrationsSystem::i.Get()) v->Vibrate(kSuccessHaptic);
                if (engine::Node* g = formRef.Get())
                    engine::Tween::PunchScale(g, grow * wanted * 0.25f, 0.6f, 8, 1.0f);
            });
        });
    });
}

engine::Routine MapCutsceneSystem::RestartScene(float time) {
    SetRun(false);
    Transform();
    co_await engine::WaitSeconds(time);
    // Space may have asked for the restart while this routine waited or while the walk was still
    // running; saving now would change the record after that.
    if (restarting) co_return;
    restarting = true;
    // A world without a record slot (an old save) still restarts into the new stage.
    const auto& records = player->EvolutionSaveFiles;
    bool hasSlot = records && player->LastWorld >= 0 && player->LastWorld < int(records->size());
    if (ResetSystem* reset = ResetSystem::i.Get(); reset && hasSlot)
        reset->SaveToEvolution(player->LastWorld);
    else
        engine::Log::Error(engine::Format("MapCutsceneSystem: no record of world {0} to save the new form in",
                                          player->LastWorld));
    player->IsSkippingMenu = true;
    if (Fading* f = Fading::i.Get()) f->GameRestart();
}

}  // namespace Ostrel

/*
 * Samples poses around the player during gameplay and replays them after a defeat. Step runs each
 * overlay phase and either records into the buffer or, while playing, advances the clock and lets
 * Apply pose creatures, camera and marks. Defeated freezes the buffer and settles the killer; only
 * then does Play accept a request. Stop ends the replay, whether by skip, by reaching the end or
 * by disabling.
 */
#include "game/screens/DeathRecap.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/CreatureQueries.h"
#include "game/creatures/HealthComponent.h"
#include "game/creatures/LevelComponent.h"
#include "game/framework/Bootstrap.h"
#include "game/overlays/OverlayPhase.h"
#include "game/overlays/ScreenProjection.h"
#include "game/screens/DefeatedScreenUI.h"

namespace Ostrel {
namespace {

// Position and rotation are world values but scale is local, matching the three setters Apply uses
// to put them back.
RecapPose PoseOf(engine::Node* node) { return {node, node->Position(), node->Rotation(), node->LocalScale()}; }

}  // namespace

void DeathRecap::Fields(engine::FieldVisitor& v) {
    v.Field("radius", radius);
    v.Field("slowdown", slowdown);
    v.Field("killerMarkOffset", killerMarkOffset);
}

void DeathRecap::OnEnable() {
    // The camera has been placed by this phase, so a sample holds the view of this frame, and a
    // replayed camera pose is not overwritten before drawing.
    placing = OnOverlayPhase([this] { Step(); });
    damaged = HealthComponent::OnDamaged.Subscribe([this](HealthComponent* health, engine::Node* source) {
        if (frozen || !health || !health->IsPlayerOwner() || !source) return;
        lastHitter = source;
        lastHitTime = engine::Time::GameTime();
    });
    stateSeen = Bootstrap::OnStateChangeSeen.Subscribe([this](EGamestate state) {
        if (state == EGamestate::Defeated) Defeated();
    });
}

void DeathRecap::OnDisable() {
    if (playing) Stop();
    placing.Reset();
    damaged.Reset();
    stateSeen.Reset();
    recapClick.Reset();
    skipClick.Reset();
}

void DeathRecap::OnStart() {
    screen = GetScene().FindFirst<DefeatedScreenUI>();
    if (DefeatedScreenUI* s = screen.Get()) {
        recapClick = s->OnRecapClicked.Subscribe([this] { Play(); });
        skipClick = s->OnSkipClicked.Subscribe([this] { Stop(); });
    }
}

void DeathRecap::Record(double time) {
    engine::Node* player = PlayerCreature();
    if (!player || !player->ActiveInHierarchy()) return;
    RecapBuffer::Frame& frame = buffer.Begin(time);
    engine::Camera* camera = engine::Camera::Main();
    frame.camera = camera ? PoseOf(camera->GetNode()) : RecapPose{};
    // The player goes in first: Apply takes the player's node from poses[0].
    frame.Add(PoseOf(player));
    const glm::vec3 here = player->Position();
    const float reach = radius * radius;
    BrainComponent::List.ForEach([&](BrainComponent& brain) {
        engine::Node* node = brain.GetNode();
        if (node == player) return;
        glm::vec3 apart = node->Position() - here;
        if (glm::dot(apart, apart) <= reach) frame.Add(PoseOf(node));
    });
}

void DeathRecap::Step() {
    if (playing) {
        // Unscaled time keeps the replay running when game time is slowed or stopped. With
        // slowdown 2, a frame of 0.02 s moves the clock 0.01 s; a slowdown of zero or less plays
        // at normal speed.
        clock += double(engine::Time::UnscaledDeltaTime()) / double(slowdown > 0.0f ? slowdown : 1.0f);
        Apply();
        if (clock >= buffer.EndTime()) Stop();
        return;
    }
    if (frozen || !IsGameState(EGamestate::Gameplay)) return;
    double now = engine::Time::GameTime();
    if (now < nextSample) return;
    Record(now);
    // Counted from now rather than from the missed slot, so a long frame is followed by one
    // sample, not by several on successive frames.
    nextSample = now + 1.0 / double(RecapBuffer::kRate);
}

void DeathRecap::Defeated() {
    if (frozen) return;
    frozen = true;
    double now = engine::Time::GameTime();
    if (buffer.Empty() || buffer.EndTime() < now) Record(now);  // the moment of the death itself
    // Only a blow inside the recording counts: an old bite did not kill.
    bool recent = now - lastHitTime <= double(RecapBuffer::kSeconds);
    killer = recent ? lastHitter : engine::Ref<engine::Node>();
    if (DefeatedScreenUI* s = screen.Get()) s->SetRecapAvailable(buffer.Size() > 1);
}

void DeathRecap::Play() {
    if (playing || !frozen || buffer.Size() < 2) return;
    playing = true;
    clock = buffer.StartTime();
    engine::Camera* camera = engine::Camera::Main();
    cameraNode = camera ? camera->GetNode() : nullptr;
    if (engine::Node* c = cameraNode.Get()) {
        cameraFrom = c->Position();
        cameraRotation = c->Rotation();
    }
    if (DefeatedScreenUI* s = screen.Get()) s->ShowRecap(true);
    Apply();
}

void DeathRecap::Apply() {
    engine::Node* dealt = killer.Get();
    engine::Node* player = buffer.Newest().poses[0].node.Get();
    // The view the player had then.
    RecapPose view;
    // CameraAt fills view before its node is compared; a recording made through another camera
    // node leaves this one where it is.
    if (engine::Node* c = cameraNode.Get(); c && buffer.CameraAt(clock, view) && view.node.Get() == c) {
        c->SetPosition(view.position);
        c->SetRotation(view.rotation);
    }
    glm::vec3 killerAt(0.0f), playerAt(0.0f);
    bool killerSeen = false, playerSeen = false;
    buffer.PosesAt(clock, [&](const RecapPose& pose) {
        engine::Node* node = pose.node.Get();
        if (!node || node->IsDestroying()) return;
        node->SetPosition(pose.position);
        node->SetRotation(pose.rotation);
        node->SetLocalScale(pose.scale);
        if (node == dealt) {
            // Read after the setters above, so the mark follows the replayed place and not the
            // previous one.
            killerAt = MarkPoint(*node);
            killerSeen = true;
        }
        if (node == player) {
            playerAt = MarkPoint(*node);
            playerSeen = true;
        }
    });
    DefeatedScreenUI* s = screen.Get();
    if (!s) return;
    // Built only after the camera has moved, so the marks match the view about to be drawn. When
    // it is invalid, the zero point has depth 0, which OnScreen rejects, so both marks hide.
    ScreenProjection projection = ScreenProjection::Of(engine::Camera::Main());
    glm::vec3 k = projection.Valid() ? projection.ToScreen(killerAt) : glm::vec3(0.0f);
    s->PlaceKillerMark(glm::vec2(k), killerSeen && projection.OnScreen(k));
    glm::vec3 p = projection.Valid() ? projection.ToScreen(playerAt) : glm::vec3(0.0f);
    s->PlacePlayerMark(glm::vec2(p), playerSeen && projection.OnScreen(p));
}

glm::vec3 DeathRecap::MarkPoint(const engine::Node& creature) const {
    // Over the creature's level label, which stands above it whatever its size.
    if (const auto* level = creature.GetComponent<LevelComponent>()) return level->GetPosition();
    return creature.Position() + killerMarkOffset;
}

void DeathRecap::Stop() {
    // A skip after the replay has ended must not move the camera back to an old pose.
    if (!playing) return;
    playing = false;
    if (engine::Node* c = cameraNode.Get()) {
        c->SetPosition(cameraFrom);
        c->SetRotation(cameraRotation);
    }
    if (DefeatedScreenUI* s = screen.Get()) {
        s->PlaceKillerMark(glm::vec2(0.0f), false);
        s->PlacePlayerMark(glm::vec2(0.0f), false);
        s->ShowRecap(false);
    }
}

}  // namespace Ostrel

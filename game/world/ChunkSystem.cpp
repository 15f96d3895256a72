/*
 * Surrounds a reached chunk with random chunk templates. Enter events run LoadChunks directly,
 * stay events pass the timer in LoadChunksCooldown first, and MenuSystem calls LoadMenuChunks for
 * its backdrop. Both fills walk chunkPositions, turn each offset into a spot with Target and end
 * in Place; only the stage fill casts a ray to see whether the spot is taken.
 */
#include "game/world/ChunkSystem.h"

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/framework/GameData.h"
#include "game/data/ScriptableStage.h"
#include "game/framework/CollectionExtensions.h"
#include "game/world/CallerComponents.h"
#include "game/world/ScenePath.h"

namespace Ostrel {

namespace {

constexpr float kRayHeight = 32.0f;
// An index into chunkPositions, so the order of the authored list matters: of nine offsets
// numbered 0 to 8 row by row, 4 is the middle one.
constexpr size_t kMenuSkippedOffset = 4;  // the centre of the 3x3 ring holds the world's own chunk
const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

void Place(const engine::Template& chunk, engine::Node& parent, const glm::vec3& target) {
    engine::Node* copy = chunk.Instantiate(parent.GetScene(), &parent, target, kNoRotation);
    if (copy) copy->SetPosition(target);
}

}  // namespace

void ChunkSystem::Fields(engine::FieldVisitor& v) {
    GameSystem::Fields(v);
    v.Field("chunkPositions", chunkPositions);
    v.Field("chunkLayer", chunkLayer);
    v.Field("chunkTimerCooldown", chunkTimerCooldown);
}

void ChunkSystem::OnEnable() {
    for (int layer : chunkLayer)
        if (layer < 0 || layer > 31)
            engine::Log::Error(engine::Format("ChunkSystem on \"{0}\": chunkLayer {1} is not a layer (0..31) and is left out",
                                              GetNode()->Name(), layer));
    // The callbacks hold a bare this, so the subscriptions are kept as members for OnDisable to
    // end.
    enterListener = ChunkCallerComponent::OnChunkEnter.Subscribe(
        [this](engine::Node* chunk, engine::Node* caller) { LoadChunks(chunk, caller); });
    stayListener = ChunkCallerComponent::OnChunkStay.Subscribe(
        [this](engine::Node* chunk, engine::Node* caller) { LoadChunksCooldown(chunk, caller); });
}

void ChunkSystem::OnDisable() {
    enterListener.Reset();
    stayListener.Reset();
}

// The range test keeps the bit inside the 32-bit mask: layers 3, 8 and 40 give the bits of 3 and 8
// only.
uint32_t ChunkSystem::ChunkMask() const {
    uint32_t mask = 0;
    for (int layer : chunkLayer)
        if (layer >= 0 && layer <= 31) mask |= engine::LayerBit(layer);
    return mask;
}

// A chunk at (100, 0, 50) with scale (2, 1, 2) and offset (1, 0, -1) gives (120, 0, 30). The
// chunk's rotation plays no part.
glm::vec3 ChunkSystem::Target(const engine::Node& chunk, const glm::vec3& offset) const {
    const glm::vec3 scale = chunk.LocalScale();
    return chunk.Position() + glm::vec3(offset.x * scale.x * 10.0f, offset.y, offset.z * scale.z * 10.0f);
}

void ChunkSystem::LoadChunks(engine::Node* chunkTransform, engine::Node* /*callerTransform*/) {
    if (!game || game->ChunkList.empty() || !chunkTransform || !chunkTransform->CompareTag("Chunk")) return;
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    if (!physics) return;
    engine::Node* parent = RequireScenePath(GetScene(), "Environment/Chunks", "ChunkSystem");
    if (!parent) return;
    engine::RayQuery query;
    query.layerMask = ChunkMask();
    for (const glm::vec3& offset : chunkPositions) {
        const glm::vec3 target = Target(*chunkTransform, offset);
        engine::RaycastHit hit;
        // The ray starts kRayHeight above the spot, so a collider lying wholly higher than that
        // does not mark it as taken.
        if (physics->RayCast(engine::Ray{target + glm::vec3(0.0f, kRayHeight, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f)},
                             hit, query))
            continue;
        // A null entry (an id left empty in the stage) places nothing.
        if (const engine::Template* chunk = CollectionExtensions::GetRandom(game->ChunkList)) Place(*chunk, *parent, target);
    }
}

void ChunkSystem::LoadChunksCooldown(engine::Node* chunkTransform, engine::Node* callerTransform) {
    const double now = engine::Time::GameTime();
    if (nextChunkLoad > now) return;
    LoadChunks(chunkTransform, callerTransform);
    // The timer moves on even when LoadChunks returned early. With a cooldown of 1, a call at 5.0
    // blocks further ones until 6.0. Enter events neither read nor set it.
    nextChunkLoad = now + double(chunkTimerCooldown);
}

void ChunkSystem::LoadMenuChunks(engine::Node* chunkTransform, const ScriptableStage* chunkStage) {
    if (!chunkTransform || !chunkTransform->CompareTag("Chunk")) return;
    // A stage without chunks has nothing to ring its starting chunk with.
    if (!chunkStage || chunkStage->ChunksList.empty()) return;
    engine::Node* parent = RequireScenePath(GetScene(), "Menu/Environment", "ChunkSystem");
    if (!parent) return;
    for (size_t i = 0; i < chunkPositions.size(); ++i) {
        if (i == kMenuSkippedOffset) continue;
        const glm::vec3 target = Target(*chunkTransform, chunkPositions[i]);
        // Draws from the stage passed in, not from game->ChunkList, because the menu shows several
        // worlds, each with its own stage.
        if (const engine::Template* chunk = CollectionExtensions::GetRandom(chunkStage->ChunksList))
            Place(*chunk, *parent, target);
    }
}

}  // namespace Ostrel

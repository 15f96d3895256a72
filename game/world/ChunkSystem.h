#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Event.h"
#include "game/framework/GameSystem.h"

namespace engine {
class Node;
}  // namespace engine

namespace Ostrel {

class ScriptableStage;

// Grows the stage around the player: whenever the chunk caller reaches a
// chunk, the chunk's missing neighbours are filled with random chunks of the
// stage. A neighbour spot is taken when a ray cast straight down onto it hits
// a collider on one of the chunk layers, so a chunk that was switched off (its
// volume gone) frees its spot again. Also decorates the menu with a ring of
// chunks around a world's starting chunk.
//
// Listens to the chunk caller while its node is enabled.
class ChunkSystem : public GameSystem {
public:
    // Neighbour offsets in chunk units: x and z times the reached chunk's
    // local scale x (z) times 10; y is added as it stands.
    std::vector<glm::vec3> chunkPositions;
    // The physics layers on which an existing chunk is looked for.
    std::vector<int> chunkLayer;
    // Least time between two fills triggered by staying inside a chunk.
    float chunkTimerCooldown = 1.0f;

    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Fills the missing neighbours of a reached chunk from game.ChunkList,
    // under "Environment/Chunks".
    void LoadChunks(engine::Node* chunkTransform, engine::Node* callerTransform);
    // LoadChunks at most once per chunkTimerCooldown (one timer for all chunks).
    void LoadChunksCooldown(engine::Node* chunkTransform, engine::Node* callerTransform);
    // The menu's ring: every offset but the fifth, from the stage's own chunk
    // list, under "Menu/Environment"; no spot is tested.
    void LoadMenuChunks(engine::Node* chunkTransform, const ScriptableStage* chunkStage);

    // Earliest game time of the next stay-triggered fill.
    double NextChunkLoad() const { return nextChunkLoad; }
    // The mask of chunkLayer; layers outside 0..31 count for nothing.
    uint32_t ChunkMask() const;

private:
    glm::vec3 Target(const engine::Node& chunk, const glm::vec3& offset) const;

    double nextChunkLoad = 0.0;
    engine::Subscription enterListener;
    engine::Subscription stayListener;
};

}  // namespace Ostrel

#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/draw2d/Sprite.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"

namespace engine {

// Everything a backend needs to draw one frame, already batched: the backend
// issues exactly one draw call per mesh batch and per quad run (and one for
// the sky), so the counts are the same with a window and in headless runs.

// Copies of one mesh with one material: one instanced draw.
struct MeshBatch {
    MeshPtr mesh;
    MaterialPtr material;
    std::vector<glm::mat4> instances;  // local-to-world of each copy
    int idleFrames = 0;
};

struct QuadVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// Consecutive triangles that share a texture: one draw.
struct QuadRun {
    SpritePtr sprite;  // empty: plain colour
    uint32_t first = 0;
    uint32_t count = 0;  // vertices, three per triangle
};

struct RenderFrame {
    int width = 1, height = 1;
    glm::mat4 view{1.0f}, projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool hasCamera = false;
    RenderSettings settings;

    std::vector<MeshBatch*> batches;  // opaque meshes
    std::vector<QuadVertex> worldVertices;  // blended, depth-tested: shadows, sprites, lines, particles
    std::vector<QuadRun> worldRuns;
    std::vector<QuadVertex> uiVertices;  // screen pixels, over everything
    std::vector<QuadRun> uiRuns;

    // The sky gradient, when the settings ask for one, is one more draw.
    bool DrawsSky() const { return hasCamera && settings.sky; }
    int DrawCalls() const { return int(batches.size() + worldRuns.size() + uiRuns.size()) + (DrawsSky() ? 1 : 0); }
    size_t Instances() const {
        size_t n = 0;
        for (const MeshBatch* b : batches) n += b->instances.size();
        return n;
    }
};

}  // namespace engine

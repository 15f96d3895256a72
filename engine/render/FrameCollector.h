#pragma once
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/CullGroups.h"
#include "engine/render/Font.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Camera;
class Node;
struct UiDrawList;

// Turns the scene's enabled renderers and the UI draw list into a batched
// RenderFrame. Batches and buffers are kept from frame to frame, so a steady
// frame allocates nothing. The same collector serves the window backend and
// headless runs (which count draw calls without drawing).
class FrameCollector {
public:
    FrameCollector();
    ~FrameCollector();

    // The whole scene as `camera` sees it (no camera: only the UI), then the UI.
    const RenderFrame& Collect(const Camera* camera, int width, int height, const UiDrawList* ui);
    // Only the meshes under `root` (children switched off are skipped; the
    // root's own flag is ignored), placed by `space` * their world pose, for
    // snapshots.
    const RenderFrame& CollectSubtree(const Node* root, const glm::mat4& space, const glm::mat4& view,
                                      const glm::mat4& projection, int width, int height, MaterialPtr overrideMaterial);
    const RenderFrame& Frame() const { return frame; }
    // Mesh renderers left out of the last frame because the camera cannot
    // see any of their mesh.
    size_t CulledCount() const { return culled; }
    // Of those, the ones left out with their whole creature (CullGroups).
    size_t CulledWholeCount() const { return culledWhole; }
    size_t BatchCount() const { return batchMap.size(); }

private:
    struct Key {
        const Mesh* mesh;
        const Material* material;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.mesh) * 31u ^ std::hash<const void*>()(k.material);
        }
    };
    struct SortItem {
        int order;
        float depth;
        int kind;
        void* renderer;
    };

    void BeginFrame(int width, int height);
    void AddInstance(const MeshPtr& mesh, const MaterialPtr& material, const glm::mat4& world);
    MeshBatch* BatchFor(const MeshPtr& mesh, const MaterialPtr& material);
    void AddTo(MeshBatch* batch, const glm::mat4& world);
    void CollectMeshes(const glm::mat4& viewProjection);
    void CollectMeshesUnder(const Node* node, const glm::mat4& space);
    void CollectWorldQuads(const Camera& camera);
    void CollectUi(const UiDrawList& ui);
    void PushQuad(std::vector<QuadVertex>& v, std::vector<QuadRun>& runs, const SpritePtr& sprite,
                  const glm::vec3 corners[4], const glm::vec2 uv[4], const glm::vec4& color);
    void PushTriangle(std::vector<QuadVertex>& v, std::vector<QuadRun>& runs, const SpritePtr& sprite,
                      const QuadVertex& a, const QuadVertex& b, const QuadVertex& c);
    void PushUiImage(const struct UiDrawItem& item);
    // A sliced image as up to nine quads over [min, max] (the filled part).
    void PushSlicedUiImage(const struct UiDrawItem& item, glm::vec2 min, glm::vec2 max);

    std::unordered_map<Key, std::unique_ptr<MeshBatch>, KeyHash> batchMap;
    RenderFrame frame;
    MaterialPtr defaultMaterial;
    MaterialPtr forcedMaterial;  // snapshots' silhouettes
    SpritePtr shadowSprite, particleSprite;
    std::vector<SortItem> sortItems;
    std::vector<GlyphQuad> glyphs;
    CullGroups groups;
    Frustum view{};  // what the camera of the frame being collected sees
    size_t culled = 0, culledWhole = 0;
    Key lastKey{nullptr, nullptr};
    MeshBatch* lastBatch = nullptr;
    // Names this collector's current set of batches; a new value whenever a
    // batch goes away, unique across collectors, so a renderer's hint from
    // another collector or an older set never matches.
    unsigned long long batchEpoch = NextEpoch();
    static unsigned long long NextEpoch() {
        static unsigned long long last = 0;
        return ++last;
    }
};

}  // namespace engine

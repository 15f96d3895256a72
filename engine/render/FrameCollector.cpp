/*
 * Gathers what one frame has to draw into a reused RenderFrame: mesh instances grouped by mesh and
 * material, and triangle lists for blended world quads and for UI, cut into runs of one sprite.
 * Both entry points begin by emptying the previous frame, so the reference they return shows the
 * new content after the next collect of either kind. The camera path culls meshes first, because
 * the shadow pass reuses the frustum and group results left by that step. The subtree path walks
 * the nodes itself, without culling, and gathers meshes only. Batches outlive the frame, so their
 * storage is reused until they have been idle for long enough.
 */
#include "engine/render/FrameCollector.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/draw2d/Sprites.h"
#include "engine/draw2d/UiDrawList.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
// Counted in BeginFrame calls since the batch was last filled: it survives 300 of them and is
// erased by the 301st.
constexpr int kBatchIdleFramesKept = 300;
// Room a new batch starts with: the copies in view change as the camera
// moves, and a crowd's batch would otherwise grow in the frames after.
constexpr size_t kInstancesAtFirst = 64;
// Tells which renderer type a sort item's pointer must be cast back to, so it has to match the
// list the item came from. Its order also breaks ties in the sort.
enum Kind { kSprite, kLine, kParticles };
// Black, with a bell-shaped opacity: full in the middle, easing off from
// the start and fading out smoothly over the outer part, so the shadow has
// no visible rim.
SpritePtr ShadowDisc(int size) {
    auto s = std::make_shared<Sprite>();
    s->name = "ShadowDisc";
    s->width = s->height = size;
    s->pixels.assign(size_t(size) * size_t(size) * 4, 0);
    const float h = float(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the pixel's centre to the disc's centre, as a share of the half size:
            // 1 is the rim, and the corners of the square lie beyond it.
            const float d = glm::length(glm::vec2(float(x) + 0.5f - h, float(y) + 0.5f - h)) / h;
            const float edge = std::clamp((1.0f - d) / 0.45f, 0.0f, 1.0f);  // the tail fades out by the edge
            // The bell curve is multiplied by a smoothstep that is 1 up to d = 0.55 and 0 from d =
            // 1. At d = 0.775 edge is 0.5, the curve about 0.223 and the product 0.111, stored as
            // 28.
            const float a = std::exp(-2.5f * d * d) * edge * edge * (3.0f - 2.0f * edge);
            s->pixels[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3] = uint8_t(std::lround(a * 255.0f));
        }
    return s;
}
}  // namespace

FrameCollector::FrameCollector()
    : defaultMaterial(Material::Make("Default", glm::vec4(0.8f, 0.8f, 0.8f, 1.0f))),
      shadowSprite(ShadowDisc(64)),
      particleSprite(Sprites::Circle(32)) {}

FrameCollector::~FrameCollector() = default;

void FrameCollector::BeginFrame(int width, int height) {
    // Must run before the list is emptied: a batch gets instances only through AddTo, which lists
    // it, so this reaches all that were filled. AddTo also relies on empty instances to see the
    // first use in a frame.
    for (MeshBatch* b : frame.batches) b->instances.clear();
    frame.batches.clear();
    for (auto it = batchMap.begin(); it != batchMap.end();) {
        // All batches are empty by now, so each one ages by one here; AddTo sets the count back to
        // 0 when a batch is used again.
        if (it->second->instances.empty() && ++it->second->idleFrames > kBatchIdleFramesKept) {
            if (it->second.get() == lastBatch) lastBatch = nullptr;
            it = batchMap.erase(it);
            // Renderers keep bare MeshBatch pointers in their hints. A new epoch makes all those
            // hints stale at once, so none can lead to the erased batch.
            batchEpoch = NextEpoch();
        } else {
            ++it;
        }
    }
    lastKey = {nullptr, nullptr};
    lastBatch = nullptr;
    frame.worldVertices.clear();
    frame.worldRuns.clear();
    frame.uiVertices.clear();
    frame.uiRuns.clear();
    // At least 1 each way, so a window of no height can't cause a division by zero in the aspect
    // ratio.
    frame.width = std::max(1, width);
    frame.height = std::max(1, height);
    frame.settings = RenderSettings::Current();
    frame.hasCamera = false;
    culled = culledWhole = 0;
}

MeshBatch* FrameCollector::BatchFor(const MeshPtr& mesh, const MaterialPtr& mat) {
    Key key{mesh.get(), mat.get()};
    // Shortcut for runs of renderers that share mesh and material; it saves the map lookup. The
    // test of lastBatch keeps the null key left by BeginFrame from matching.
    if (key == lastKey && lastBatch) return lastBatch;
    auto& slot = batchMap[key];
    if (!slot) {
        slot = std::make_unique<MeshBatch>();
        slot->mesh = mesh;
        slot->material = mat;
        slot->instances.reserve(kInstancesAtFirst);
    }
    lastKey = key;
    lastBatch = slot.get();
    return lastBatch;
}

void FrameCollector::AddTo(MeshBatch* batch, const glm::mat4& world) {
    // The first instance of the frame puts the batch on the frame's list, so a batch is listed
    // once however many copies it gets.
    if (batch->instances.empty()) {
        batch->idleFrames = 0;
        frame.batches.push_back(batch);
    }
    batch->instances.push_back(world);
}

void FrameCollector::AddInstance(const MeshPtr& mesh, const MaterialPtr& material, const glm::mat4& world) {
    // The forced material wins over the renderer's own, and the default fills in when neither is
    // set. Only CollectSubtree sets a forced one.
    AddTo(BatchFor(mesh, forcedMaterial ? forcedMaterial : material ? material : defaultMaterial), world);
}

void FrameCollector::CollectMeshes(const glm::mat4& viewProjection) {
    // view and the group state set here are read again by CollectWorldQuads, so this method has to
    // run before it in the same frame.
    view = Frustum::Of(viewProjection);
    groups.BeginFrame(view);
    const std::vector<MeshRenderer*>& items = RendererList<MeshRenderer>::Items();
    const std::vector<MeshCullTag>& tags = RendererList<MeshRenderer>::Tags();
    // Items and tags are parallel lists: tags[i] belongs to items[i]. The tests go from cheap to
    // dear, and the node's matrix is read only for renderers that pass the group tests.
    for (size_t i = 0; i < items.size(); ++i) {
        // A creature out of sight as a whole: none of its nodes is read,
        // nor its renderers; the packed tags say so.
        const CullGroups::TagSays says = groups.Read(tags[i]);
        if (says == CullGroups::TagSays::Empty) continue;
        if (says == CullGroups::TagSays::Hidden) {
            ++culled;
            ++culledWhole;
            continue;
        }
        MeshRenderer* r = items[i];
        const Mesh* mesh = r->mesh.get();
        if (!mesh || mesh->indices.empty()) continue;
        // Second group test, now on the renderer itself, for what its tag alone did not settle.
        // Whatever is counted in culledWhole is counted in culled too.
        if (groups.Hidden(*r)) {
            ++culled;
            ++culledWhole;
            continue;
        }
        const glm::mat4 world = r->GetNode()->LocalToWorld();
        // The mesh's sphere in world space; its radius grows with the
        // largest axis scale, so it always holds the whole mesh.
        const glm::vec4 sphere = mesh->BoundingSphere();
        const float scale = std::sqrt(std::max({glm::dot(glm::vec3(world[0]), glm::vec3(world[0])),
                                                glm::dot(glm::vec3(world[1]), glm::vec3(world[1])),
                                                glm::dot(glm::vec3(world[2]), glm::vec3(world[2]))}));
        const glm::vec3 centre = glm::vec3(world * glm::vec4(glm::vec3(sphere), 1.0f));
        // The small margin keeps rounding from dropping a mesh that just touches the view: radius
        // 2 at scale 3 is tested as 6.0061.
        if (view.Excludes(centre, sphere.w * scale * 1.001f + 1e-4f)) {
            ++culled;
            continue;
        }
        const Material* material = r->material ? r->material.get() : defaultMaterial.get();
        MeshRenderer::BatchHint& hint = r->batchHint;
        // The hint holds only while no batch has been erased and the renderer still has the same
        // mesh and material. Otherwise the batch is looked up again and remembered, which spares
        // the lookup in later frames.
        if (hint.epoch != batchEpoch || hint.mesh != mesh || hint.material != material)
            hint = {batchEpoch, mesh, material, BatchFor(r->mesh, r->material ? r->material : defaultMaterial)};
        AddTo(hint.batch, world);
    }
}

const RenderFrame& FrameCollector::Collect(const Camera* camera, int width, int height, const UiDrawList* ui) {
    BeginFrame(width, height);
    if (camera) {
        frame.hasCamera = true;
        frame.view = camera->ViewMatrix();
        frame.projection = camera->ProjectionMatrix(float(frame.width) / float(frame.height));
        frame.cameraPosition = camera->GetNode()->Position();
        frame.clearColor = camera->backgroundColor;
        CollectMeshes(frame.projection * frame.view);
        CollectWorldQuads(*camera);
    } else {
        // Without a camera no world content is gathered, and the background takes the fog colour;
        // the UI below is still collected.
        frame.clearColor = glm::vec4(frame.settings.fogColor, 1.0f);
    }
    if (ui) CollectUi(*ui);
    return frame;
}

void FrameCollector::CollectMeshesUnder(const Node* node, const glm::mat4& space) {
    std::vector<MeshRenderer*> here;  // snapshots are rare; a small allocation is fine
    node->GetComponents<MeshRenderer>(here);
    for (MeshRenderer* r : here) {
        r->TakeAuthoredAssets();  // a copy built switched off was never created
        if (r->Enabled() && r->mesh && !r->mesh->indices.empty())
            AddInstance(r->mesh, r->material, space * r->GetNode()->LocalToWorld());
    }
    // An inactive or dying child is skipped with everything below it. The starting node's own
    // active state is not tested, so a switched-off root can still be pictured.
    for (const Node* child : node->Children())
        if (child->ActiveSelf() && !child->IsDestroying()) CollectMeshesUnder(child, space);
}

const RenderFrame& FrameCollector::CollectSubtree(const Node* root, const glm::mat4& space, const glm::mat4& view,
                                                  const glm::mat4& projection, int width, int height,
                                                  MaterialPtr overrideMaterial) {
    BeginFrame(width, height);
    frame.hasCamera = true;
    frame.view = view;
    frame.projection = projection;
    // Snapshots are orthographic: a point far behind the view stands for the eye.
    frame.cameraPosition = glm::vec3(glm::inverse(view) * glm::vec4(0, 0, 1e4f, 1));
    frame.clearColor = glm::vec4(0.0f);
    // These change only the frame's settings, which the next BeginFrame fills again from the
    // current ones.
    frame.settings.fog = false;
    frame.settings.sky = false;  // a picture on a clear background
    forcedMaterial = std::move(overrideMaterial);
    if (root) CollectMeshesUnder(root, space);
    // Set only for the walk above. If it stayed, later AddInstance calls would go on using it in
    // place of their own material.
    forcedMaterial.reset();
    return frame;
}

void FrameCollector::PushTriangle(std::vector<QuadVertex>& v, std::vector<QuadRun>& runs, const SpritePtr& sprite,
                                  const QuadVertex& a, const QuadVertex& b, const QuadVertex& c) {
    // A run grows only while the sprite stays the same, so triangles keep their order, which
    // blending depends on. Two quads of A and one of B give a run of 12 vertices at 0 and a run of
    // 6 at 12; another A after that starts a third run.
    if (runs.empty() || runs.back().sprite != sprite) {
        QuadRun run;
        run.sprite = sprite;
        run.first = uint32_t(v.size());
        runs.push_back(std::move(run));
    }
    v.push_back(a);
    v.push_back(b);
    v.push_back(c);
    runs.back().count += 3;
}

void FrameCollector::PushQuad(std::vector<QuadVertex>& v, std::vector<QuadRun>& runs, const SpritePtr& sprite,
                              const glm::vec3 p[4], const glm::vec2 uv[4], const glm::vec4& color) {
    QuadVertex q[4];
    for (int i = 0; i < 4; ++i) q[i] = {p[i], uv[i], color};
    // The corners must go around the rect in order: the quad is split along the diagonal from 0 to
    // 2, and both triangles keep the same winding.
    PushTriangle(v, runs, sprite, q[0], q[1], q[2]);
    PushTriangle(v, runs, sprite, q[0], q[2], q[3]);
}

void FrameCollector::CollectWorldQuads(const Camera& camera) {
    const glm::vec3 eye = frame.cameraPosition;
    const glm::vec3 forward = camera.GetNode()->Forward();
    const glm::mat4 camWorld = glm::inverse(frame.view);
    const glm::vec3 camRight = glm::normalize(glm::vec3(camWorld[0])), camUp = glm::normalize(glm::vec3(camWorld[1]));
    static const glm::vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

    // Shadows first: they lie on the ground under everything blended.
    const float ground = frame.settings.shadowGroundHeight + 0.02f;
    const std::vector<BlobShadow*>& shadows = RendererList<BlobShadow>::Items();
    const std::vector<ShadowCullTag>& shadowTags = RendererList<BlobShadow>::Tags();
    // Each shadow's radius and its group's test are asked of the memory
    // ahead: the shadows of creatures out of sight are most of the list.
    constexpr size_t kShadowsAhead = 16;
    for (size_t i = 0; i < shadows.size(); ++i) {
        // Two steps of prefetching, 32 and then 16 entries ahead, each with a bounds check so the
        // end of the list is not passed. They only warm the cache; results don't depend on them.
        if (i + 2 * kShadowsAhead < shadows.size()) groups.PrefetchShadow(shadowTags[i + 2 * kShadowsAhead], false);
        if (i + kShadowsAhead < shadows.size()) {
            __builtin_prefetch(&shadows[i + kShadowsAhead]->radius);
            groups.PrefetchShadow(shadowTags[i + kShadowsAhead], true);
        }
        const BlobShadow* s = shadows[i];
        // Under a creature out of sight by far: its node's pose stays unread.
        if (groups.ShadowOutside(shadowTags[i], s->radius, ground)) continue;
        const Node* n = s->GetNode();
        glm::vec3 pos = n->Position(), scale = n->LossyScale();
        // The larger of the two ground axes keeps the shadow round: radius 0.5 at scale (2, 5, -3)
        // gives 1.5. The height scale has no part in it.
        float r = s->radius * std::max(std::abs(scale.x), std::abs(scale.z));
        glm::vec3 c{pos.x, ground, pos.z};
        // The frustum test takes a sphere, so it must reach the square's corners, r times the
        // square root of 2 away; 1.4143 is that, rounded up.
        if (view.Excludes(c, r * 1.4143f + 1e-3f)) continue;  // the square lies wholly out of sight
        glm::vec3 p[4] = {c + glm::vec3(-r, 0, -r), c + glm::vec3(r, 0, -r), c + glm::vec3(r, 0, r), c + glm::vec3(-r, 0, r)};
        PushQuad(frame.worldVertices, frame.worldRuns, shadowSprite, p, kUv, glm::vec4(0, 0, 0, s->opacity));
    }

    sortItems.clear();
    // Distance along the view direction, not straight to the eye: negative behind the camera, and
    // equal for all points on a plane facing it.
    auto depthOf = [&](const glm::vec3& p) { return glm::dot(p - eye, forward); };
    for (SpriteRenderer* r : RendererList<SpriteRenderer>::Items())
        sortItems.push_back({r->sortingOrder, depthOf(r->GetNode()->Position()), kSprite, r});
    for (LineRenderer* r : RendererList<LineRenderer>::Items())
        if (r->positions.size() >= 2) {
            glm::vec3 mid = (r->positions.front() + r->positions.back()) * 0.5f;
            if (!r->useWorldSpace) mid = r->GetNode()->TransformPoint(mid);
            sortItems.push_back({r->sortingOrder, depthOf(mid), kLine, r});
        }
    // A burst is sorted as a whole by its node's position, at sorting order 0; its particles are
    // not sorted among themselves.
    for (ParticleBurst* r : RendererList<ParticleBurst>::Items())
        if (r->IsPlaying()) sortItems.push_back({0, depthOf(r->GetNode()->Position()), kParticles, r});
    // Lower sorting order first, then far to near. Ties keep a stable order by kind.
    std::sort(sortItems.begin(), sortItems.end(), [](const SortItem& a, const SortItem& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.kind < b.kind;
    });

    for (const SortItem& item : sortItems) {
        if (item.kind == kSprite) {
            auto* r = static_cast<SpriteRenderer*>(item.renderer);
            glm::mat4 m = r->GetNode()->LocalToWorld();
            glm::vec2 h = r->size * 0.5f;
            glm::vec3 p[4];
            const glm::vec2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
            // The sprite lies in its node's local XY plane and turns with it; unlike particles, it
            // is not made to face the camera.
            for (int i = 0; i < 4; ++i) p[i] = glm::vec3(m * glm::vec4(local[i], 0.0f, 1.0f));
            PushQuad(frame.worldVertices, frame.worldRuns, r->sprite, p, kUv, r->color);
        } else if (item.kind == kLine) {
            auto* r = static_cast<LineRenderer*>(item.renderer);
            const glm::mat4 m = r->useWorldSpace ? glm::mat4(1.0f) : r->GetNode()->LocalToWorld();
            // Lengths are taken from the points as stored, before the node's matrix, both here and
            // per segment below, so along ends at total and the colour at endColor.
            float total = 0.0f;
            for (size_t i = 1; i < r->positions.size(); ++i)
                total += glm::length(r->positions[i] - r->positions[i - 1]);
            float along = 0.0f;
            for (size_t i = 1; i < r->positions.size(); ++i) {
                glm::vec3 a = glm::vec3(m * glm::vec4(r->positions[i - 1], 1.0f));
                glm::vec3 b = glm::vec3(m * glm::vec4(r->positions[i], 1.0f));
                float segment = glm::length(r->positions[i] - r->positions[i - 1]);
                glm::vec3 dir = b - a, toEye = eye - (a + b) * 0.5f;
                // Perpendicular to both the segment and the direction to the eye, so the strip
                // shows its full width. The product vanishes when the segment has no length or
                // points at the eye, and the camera's up axis then stands in. The width is applied
                // after the matrix, so the node's scale doesn't change it.
                glm::vec3 side = glm::cross(dir, toEye);
                float len = glm::length(side);
                side = len > 1e-8f ? side / len * (r->width * 0.5f) : camUp * (r->width * 0.5f);
                // Segments of length 1 and 3 get colour ranges 0 to 0.25 and 0.25 to 1. A line
                // whose points all coincide uses 0 to 1 and avoids dividing by zero.
                float t0 = total > 0 ? along / total : 0.0f, t1 = total > 0 ? (along + segment) / total : 1.0f;
                along += segment;
                glm::vec4 c0 = glm::mix(r->startColor, r->endColor, t0), c1 = glm::mix(r->startColor, r->endColor, t1);
                QuadVertex q0{a - side, {0, 0}, c0}, q1{b - side, {1, 0}, c1}, q2{b + side, {1, 1}, c1}, q3{a + side, {0, 1}, c0};
                PushTriangle(frame.worldVertices, frame.worldRuns, nullptr, q0, q1, q2);
                PushTriangle(frame.worldVertices, frame.worldRuns, nullptr, q0, q2, q3);
            }
        } else {
            auto* r = static_cast<ParticleBurst*>(item.renderer);
            // Runs from 0 at the start to 1 at the end of the lifetime. Opacity falls to nothing
            // while the size falls to half: at 0.5, a particle of size 2 has half its opacity and
            // h = 0.75.
            float life = r->lifetime > 0 ? r->Age() / r->lifetime : 1.0f;
            glm::vec4 color = r->color;
            color.w *= 1.0f - life;
            float h = r->size * 0.5f * (1.0f - 0.5f * life);
            for (const ParticleBurst::Particle& pt : r->Particles()) {
                glm::vec3 p[4] = {pt.position - camRight * h - camUp * h, pt.position + camRight * h - camUp * h,
                                  pt.position + camRight * h + camUp * h, pt.position - camRight * h + camUp * h};
                PushQuad(frame.worldVertices, frame.worldRuns, particleSprite, p, kUv, color);
            }
        }
    }
}

void FrameCollector::PushUiImage(const UiDrawItem& item) {
    glm::vec2 mn = item.min, mx = item.max;
    float f = std::clamp(item.fillAmount, 0.0f, 1.0f);
    if (item.fill == UiFill::None) f = 1.0f;
    // Nothing to show, or a rect without area; the latter would also make the vertex helper divide
    // by zero.
    if (f <= 0.0f || mx.x <= mn.x || mx.y <= mn.y) return;
    const glm::vec2 size = mx - mn;
    auto vertex = [&](glm::vec2 p) {
        // Measured against the item's full rect, not the shortened one, so a partial fill crops
        // the sprite instead of squeezing it: at 0.3 of the width, u ends at 0.3.
        return QuadVertex{glm::vec3(p, 0.0f), (p - item.min) / size, item.color};
    };
    if (item.fill == UiFill::Radial && f < 1.0f) {
        // A fan from the centre, starting at the top and sweeping clockwise
        // (counter-clockwise when filling from the end). Between two corners
        // the rim is one straight edge, so the corners and the end are enough.
        const glm::vec2 c = (mn + mx) * 0.5f, h = size * 0.5f;
        const float sign = item.fillFromEnd ? -1.0f : 1.0f;
        // corner is the angle from straight up to the top right corner. For a square it is 45
        // degrees, so a fill of 0.6 ends at 216, keeps the corners at 45 and 135 and makes three
        // triangles.
        const float end = f * glm::two_pi<float>(), corner = std::atan2(h.x, h.y);
        // Room for the start, four corners and the end.
        float angles[6];
        int n = 0;
        angles[n++] = 0.0f;
        for (float a : {corner, glm::pi<float>() - corner, glm::pi<float>() + corner, glm::two_pi<float>() - corner})
            if (a < end) angles[n++] = a;
        angles[n++] = end;
        auto rim = [&](float a) {
            glm::vec2 d{sign * std::sin(a), std::cos(a)};
            // Distance from the centre along d to the nearer of the side and the top or bottom
            // edge. An axis the ray hardly moves along gets a huge distance, so it is never chosen
            // or divided by.
            float t = std::min(std::abs(d.x) > 1e-6f ? h.x / std::abs(d.x) : 1e9f,
                               std::abs(d.y) > 1e-6f ? h.y / std::abs(d.y) : 1e9f);
            return c + d * t;
        };
        for (int i = 0; i + 1 < n; ++i) {
            // Keep each triangle counter-clockwise on screen.
            glm::vec2 a = rim(angles[i]), b = rim(angles[i + 1]);
            if (sign > 0) std::swap(a, b);
            PushTriangle(frame.uiVertices, frame.uiRuns, item.sprite, vertex(c), vertex(a), vertex(b));
        }
        return;
    }
    if (item.fill == UiFill::Horizontal) {
        // Horizontal fill grows from the left and vertical from the bottom; fillFromEnd keeps the
        // opposite edge in place instead.
        if (item.fillFromEnd) mn.x = mx.x - size.x * f;
        else mx.x = mn.x + size.x * f;
    } else if (item.fill == UiFill::Vertical) {
        if (item.fillFromEnd) mn.y = mx.y - size.y * f;
        else mx.y = mn.y + size.y * f;
    }
    if (item.slice > 0.0f && item.sprite) {
        // A sliced shape is filled by shortening it, so its leading end
        // stays round (progress bars).
        PushSlicedUiImage(item, mn, mx);
        return;
    }
    QuadVertex q[4] = {vertex(mn), vertex({mx.x, mn.y}), vertex(mx), vertex({mn.x, mx.y})};
    PushTriangle(frame.uiVertices, frame.uiRuns, item.sprite, q[0], q[1], q[2]);
    PushTriangle(frame.uiVertices, frame.uiRuns, item.sprite, q[0], q[2], q[3]);
}

void FrameCollector::PushSlicedUiImage(const UiDrawItem& item, glm::vec2 mn, glm::vec2 mx) {
    // Three columns and rows: square corners at the slice size (at most half
    // the rect's shorter side), the middle taking the sprite's centre line.
    const glm::vec2 size = mx - mn;
    // With slice 20, a bar of 100 by 16 gets corners of 8. The middle row then has no height, and
    // the loop skips it.
    const float corner = std::min(item.slice, std::min(size.x, size.y) * 0.5f);
    const float xs[4] = {mn.x, mn.x + corner, mx.x - corner, mx.x};
    const float ys[4] = {mn.y, mn.y + corner, mx.y - corner, mx.y};
    // Each corner takes a quarter of the sprite. Both inner lines sit at 0.5, so the middle
    // stretches the sprite's centre line and the corners keep their shape.
    const float uvs[4] = {0.0f, 0.5f, 0.5f, 1.0f};
    for (int cx = 0; cx < 3; ++cx)
        for (int cy = 0; cy < 3; ++cy) {
            if (xs[cx + 1] <= xs[cx] || ys[cy + 1] <= ys[cy]) continue;
            auto vertex = [&](int i, int j) {
                return QuadVertex{glm::vec3(xs[i], ys[j], 0.0f), glm::vec2(uvs[i], uvs[j]), item.color};
            };
            QuadVertex q[4] = {vertex(cx, cy), vertex(cx + 1, cy), vertex(cx + 1, cy + 1), vertex(cx, cy + 1)};
            PushTriangle(frame.uiVertices, frame.uiRuns, item.sprite, q[0], q[1], q[2]);
            PushTriangle(frame.uiVertices, frame.uiRuns, item.sprite, q[0], q[2], q[3]);
        }
}

void FrameCollector::CollectUi(const UiDrawList& ui) {
    // Items are pushed in list order, so later ones come after earlier ones in the triangle list.
    // An item with text gives only its glyphs; its fill and slice are not used.
    for (const UiDrawItem& item : ui.items) {
        if (item.text.empty()) {
            PushUiImage(item);
            continue;
        }
        const SpritePtr& atlas = Font::Default().Layout(item.text, item.fontSize, item.min, item.max, item.alignX,
                                                        item.alignY, glyphs);
        // glyphs is reused between items, and Layout empties it first. If the font did not load it
        // stays empty, and the item adds nothing.
        for (const GlyphQuad& g : glyphs) {
            QuadVertex q[4] = {{glm::vec3(g.min, 0), g.uvMin, item.color},
                               {glm::vec3(g.max.x, g.min.y, 0), {g.uvMax.x, g.uvMin.y}, item.color},
                               {glm::vec3(g.max, 0), g.uvMax, item.color},
                               {glm::vec3(g.min.x, g.max.y, 0), {g.uvMin.x, g.uvMax.y}, item.color}};
            PushTriangle(frame.uiVertices, frame.uiRuns, atlas, q[0], q[1], q[2]);
            PushTriangle(frame.uiVertices, frame.uiRuns, atlas, q[0], q[2], q[3]);
        }
    }
}

}  // namespace engine

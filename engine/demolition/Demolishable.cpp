/*
 * Breaks a mesh into coloured boxes and swaps them for the intact body. Build groups the mesh's
 * vertices into parts, cuts the parts' boxes along a grid and makes one switched-off node per
 * piece; Fracture calls it only when a fragment or the root is missing, then places the root, sets
 * up each piece and switches it on. Reset switches the pieces off and brings back what ShowIntact
 * recorded. Piece centres and sizes stay in mesh space and the root's transform carries them into
 * the world, so PlaceRoot has to run before burst velocities are worked out.
 */
#include "engine/demolition/Demolishable.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

constexpr int kMaxCutsPerAxis = 8;
// The grid has at most 8 x 8 x 8 = 512 cells, so a mesh of one part never exceeds this; several
// parts sharing cells can.
constexpr size_t kMaxFragments = 512;

// Generated meshes are primitives with flat colours baked together. A part is
// a connected piece of one colour: vertices joined by triangles or lying on
// the same spot (flat-shaded faces have vertices of their own).
struct Part {
    glm::vec3 min, max;
    glm::vec4 colour;
};

// Disjoint sets over vertex indices: up leads from a vertex towards its set's root, and a root
// points to itself. Root shortens the path as it climbs, which keeps later lookups short.
struct Joiner {
    std::vector<uint32_t> up;
    explicit Joiner(size_t n) : up(n) {
        for (size_t i = 0; i < n; ++i) up[i] = uint32_t(i);
    }
    uint32_t Root(uint32_t i) {
        while (up[i] != i) i = up[i] = up[up[i]];
        return i;
    }
    void Join(uint32_t a, uint32_t b) { up[Root(a)] = Root(b); }
};

// Thickness given to flat parts.
float Thin(const Mesh& mesh) {
    glm::vec3 size = mesh.BoundsSize();
    // A thousandth of the longest side, but at least 0.0001: a 2 x 2 x 0 quad gets 0.002.
    return std::max(1e-3f * std::max({size.x, size.y, size.z}), 1e-4f);
}

std::vector<Part> PartsOf(const Mesh& mesh) {
    const auto& v = mesh.vertices;
    Joiner joiner(v.size());
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a >= v.size() || b >= v.size() || c >= v.size()) continue;
        joiner.Join(a, b);
        joiner.Join(b, c);
    }
    std::vector<uint32_t> order(v.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = uint32_t(i);
    auto key = [&](uint32_t i) {
        const MeshVertex& m = v[i];
        auto f = [](float x) { return std::isnan(x) ? 0.0f : x; };  // keeps the sort order total
        return std::tuple(f(m.color[0]), f(m.color[1]), f(m.color[2]), f(m.color[3]), f(m.position.x),
                          f(m.position.y), f(m.position.z));
    };
    // Sorting by colour and then position puts coinciding vertices of one colour side by side, so
    // comparing neighbours finds them without testing every pair. The match is exact, with no
    // tolerance.
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
    for (size_t i = 1; i < order.size(); ++i)
        if (key(order[i]) == key(order[i - 1])) joiner.Join(order[i], order[i - 1]);

    // A part takes the colour of its lowest-numbered vertex; a vertex that no triangle uses and no
    // other matches becomes a part of its own.
    std::vector<Part> parts;
    std::vector<int> partOfRoot(v.size(), -1);
    for (uint32_t i = 0; i < v.size(); ++i) {
        int& part = partOfRoot[joiner.Root(i)];
        if (part < 0) {
            part = int(parts.size());
            parts.push_back({v[i].position, v[i].position, v[i].color});
        }
        parts[size_t(part)].min = glm::min(parts[size_t(part)].min, v[i].position);
        parts[size_t(part)].max = glm::max(parts[size_t(part)].max, v[i].position);
    }
    // A flat part (a quad) still breaks into thin slabs.
    const float thin = Thin(mesh);
    for (Part& part : parts)
        for (int axis = 0; axis < 3; ++axis)
            if (part.max[axis] - part.min[axis] < thin) {
                // Grown evenly about the middle: a quad at z = 1 with thin 0.002 spans 0.999 to
                // 1.001.
                float mid = (part.min[axis] + part.max[axis]) * 0.5f;
                part.min[axis] = mid - thin * 0.5f;
                part.max[axis] = mid + thin * 0.5f;
            }
    return parts;
}

bool Inside(const glm::vec3& min, const glm::vec3& max, const glm::vec3& outerMin, const glm::vec3& outerMax) {
    return glm::all(glm::greaterThanEqual(min, outerMin)) && glm::all(glm::lessThanEqual(max, outerMax));
}

// One fragment in the mesh's space.
struct Cut {
    glm::vec3 center, size;
    glm::vec4 colour;
};

// The mesh's bounds cut into n cells; each part breaks along the cell walls,
// a piece being what of the part lies in a cell. A piece wholly inside
// another piece of its cell would never be seen and is left out.
std::vector<Cut> CutIntoPieces(const Mesh& mesh, const glm::ivec3& n, bool& tooMany) {
    const std::vector<Part> parts = PartsOf(mesh);
    glm::vec3 boundsMin = parts[0].min, boundsMax = parts[0].max;
    for (const Part& part : parts) {
        boundsMin = glm::min(boundsMin, part.min);
        boundsMax = glm::max(boundsMax, part.max);
    }
    const glm::vec3 cell = (boundsMax - boundsMin) / glm::vec3(n);
    struct Box {
        glm::vec3 lo, hi;
        glm::vec4 colour;
    };
    std::vector<Cut> cuts;
    std::vector<Box> inCell;
    for (int x = 0; x < n.x; ++x)
        for (int y = 0; y < n.y; ++y)
            for (int z = 0; z < n.z; ++z) {
                const glm::ivec3 at{x, y, z};
                glm::vec3 cellMin = boundsMin + cell * glm::vec3(at), cellMax = cellMin + cell;
                // The last cell ends exactly on the bounds, so rounding in the steps cannot shave
                // a sliver off the far side.
                for (int axis = 0; axis < 3; ++axis)
                    if (at[axis] + 1 == n[axis]) cellMax[axis] = boundsMax[axis];
                inCell.clear();
                for (const Part& part : parts) {
                    glm::vec3 lo = glm::max(cellMin, part.min), hi = glm::min(cellMax, part.max);
                    if (glm::all(glm::greaterThan(hi - lo, glm::vec3(0.0f)))) inCell.push_back({lo, hi, part.colour});
                }
                for (size_t k = 0; k < inCell.size(); ++k) {
                    const Box& p = inCell[k];
                    bool hidden = false;
                    for (size_t o = 0; o < inCell.size() && !hidden; ++o) {
                        const Box& q = inCell[o];
                        bool same = p.lo == q.lo && p.hi == q.hi;  // of two equal pieces the first stays
                        // Without the index test two equal pieces would hide each other and both
                        // would vanish.
                        hidden = o != k && Inside(p.lo, p.hi, q.lo, q.hi) && (!same || o < k);
                    }
                    if (hidden) continue;
                    if (cuts.size() == kMaxFragments) {
                        tooMany = true;
                        continue;
                    }
                    cuts.push_back({(p.lo + p.hi) * 0.5f, p.hi - p.lo, p.colour});
                }
            }
    return cuts;
}

// Clamping first keeps the rounding in range: 2.5 gives 3, 0.2 gives 1 and 20 gives 8. NaN and
// infinity give 1, an uncut axis.
int Cuts(float cuts) {
    if (!std::isfinite(cuts)) return 1;
    return std::clamp(int(std::lround(std::clamp(cuts, 1.0f, float(kMaxCutsPerAxis)))), 1, kMaxCutsPerAxis);
}

}  // namespace

void Demolishable::RegisterContentTypes() { ComponentRegistry::Register<Demolishable>("Demolishable"); }

void Demolishable::Fields(FieldVisitor& v) {
    v.Field("fragmentRoot", fragmentRoot);
    v.Field("pieces", pieces);
    v.Field("fragmentMass", fragmentMass);
    v.Field("burst", burst);
}

void Demolishable::PlaceRoot() {
    Node* body = GetNode();
    Node* root = fragmentRoot.Get();
    root->SetPosition(body->Position());
    root->SetRotation(body->Rotation());
    // The local scale is the body's world scale with the parent's divided out: body 2 under parent
    // 4 gives 0.5. An axis where the parent's scale is almost zero is left undivided.
    glm::vec3 parentScale = root->Parent() ? root->Parent()->LossyScale() : glm::vec3(1.0f);
    glm::vec3 scale = body->LossyScale();
    for (int i = 0; i < 3; ++i)
        if (std::abs(parentScale[i]) > 1e-6f) scale[i] /= parentScale[i];
    root->SetLocalScale(scale);
}

bool Demolishable::Build() {
    Node* body = GetNode();
    MeshRenderer* intact = body->GetComponent<MeshRenderer>();
    if (!intact || !intact->mesh || intact->mesh->vertices.empty()) {
        Log::Error(Format("Demolishable on \"{0}\" has no mesh to break", body->Name()));
        return false;
    }
    // The failure above leaves the old fragments untouched; from here the whole set is replaced,
    // even if just one node was lost.
    for (Piece& p : fragments)
        if (Node* n = p.node.Get()) {
            n->SetActive(false);
            body->GetScene().Destroy(n);
        }
    fragments.clear();
    tints.clear();

    Scene& scene = body->GetScene();
    if (!fragmentRoot) {
        Node* root = scene.CreateNode(body->Name() + " Fragments", body->Parent());
        fragmentRoot = root;
        // Only a root made here is remembered as owned; OnDestroy leaves an authored one alone.
        ownedRoot = root;
    }
    const Mesh& mesh = *intact->mesh;
    glm::ivec3 n{Cuts(pieces.x), Cuts(pieces.y), Cuts(pieces.z)};
    if (glm::any(glm::greaterThan(pieces, glm::vec3(float(kMaxCutsPerAxis)))))
        Log::Error(Format("Demolishable on \"{0}\": pieces ({1}, {2}, {3}) is more than {4} per axis; cut to {5} x {6} x {7}",
                          body->Name(), pieces.x, pieces.y, pieces.z, kMaxCutsPerAxis, n.x, n.y, n.z));
    for (int axis = 0; axis < 3; ++axis)
        if (mesh.BoundsSize()[axis] < Thin(mesh)) n[axis] = 1;  // a flat body is not cut across its thickness
    bool tooMany = false;
    const std::vector<Cut> cuts = CutIntoPieces(mesh, n, tooMany);
    glm::vec3 lo = mesh.vertices[0].position, hi = lo;
    for (const MeshVertex& vertex : mesh.vertices) {
        lo = glm::min(lo, vertex.position);
        hi = glm::max(hi, vertex.position);
    }
    // Centre in x and z but lowest y: bounds from (-1, 0, -1) to (1, 2, 1) give (0, 0, 0).
    base = {(lo.x + hi.x) * 0.5f, lo.y, (lo.z + hi.z) * 0.5f};
    MeshPtr box = Primitives::Get(PrimitiveShape::Box);
    std::vector<glm::vec4> colours;
    for (const Cut& cut : cuts) {
        size_t tint = size_t(std::find(colours.begin(), colours.end(), cut.colour) - colours.begin());
        if (tint == colours.size()) {
            colours.push_back(cut.colour);
            auto m = std::make_shared<Mesh>();
            m->name = mesh.name + " Fragment";
            m->Append(*box, glm::mat4(1.0f), cut.colour);
            tints.push_back(m);
        }
        Node* piece = scene.CreateNode(Format("{0} Fragment {1}", body->Name(), fragments.size()), fragmentRoot.Get());
        // Switched off before it gets its components; Fracture switches it on once it is placed.
        piece->SetActive(false);
        piece->SetLayer(body->Layer());
        auto* r = piece->AddComponent<MeshRenderer>();
        r->mesh = tints[tint];
        r->material = intact->material;
        // The node's scale carries the piece's size, so this is a share of it: a piece 0.5 wide
        // collides as 0.48.
        piece->AddComponent<BoxCollider>()->size = glm::vec3(kSolidShare);
        piece->AddComponent<Rigidbody>()->mass = fragmentMass;
        fragments.push_back({piece, cut.center, glm::max(cut.size, glm::vec3(1e-4f))});
    }
    if (tooMany)
        Log::Error(Format("Demolishable on \"{0}\": the mesh \"{1}\" breaks into more than {2} fragments; the rest are left out",
                          body->Name(), mesh.name, kMaxFragments));
    return true;
}

void Demolishable::ShowIntact(bool on) {
    Node* body = GetNode();
    if (!on) {
        hidden.clear();
        for (auto& c : body->Components()) {
            Component* comp = c.get();
            bool solid = false;
            if (auto* col = dynamic_cast<Collider*>(comp)) solid = !col->isTrigger;
            // Only what is enabled now is recorded, so a component that was already off stays off
            // after Reset. Trigger colliders are left as they are.
            if ((dynamic_cast<MeshRenderer*>(comp) || solid) && comp->Enabled()) {
                comp->SetEnabled(false);
                hidden.push_back(comp);
            }
        }
        return;
    }
    for (Ref<Component>& c : hidden)
        if (c) c->SetEnabled(true);
    hidden.clear();
}

void Demolishable::Fracture() {
    bool complete = !fragments.empty() && fragmentRoot;
    for (const Piece& p : fragments) complete = complete && p.node;
    if (!complete && !Build()) return;
    // A second call while fractured would clear the list and find those components already off, so
    // Reset could not bring the body back.
    if (!fractured) ShowIntact(false);
    PlaceRoot();
    fragmentRoot->SetActive(true);
    for (const Piece& p : fragments) {
        Node* piece = p.node.Get();
        // A fragment still out from the last break stays in the world and is
        // moved to its new place at rest; leaving and rejoining the world
        // would cost far more than the move.
        const bool inWorld = fractured && piece->ActiveSelf();
        if (!inWorld) piece->SetActive(false);
        piece->SetLocalPosition(p.center);
        piece->SetLocalRotation(glm::quat(1, 0, 0, 0));
        piece->SetLocalScale(p.size);
        // Layer and mass are read afresh on each break; the cut itself changes only when Build
        // runs.
        piece->SetLayer(GetNode()->Layer());
        Rigidbody* rb = piece->GetComponent<Rigidbody>();
        rb->mass = fragmentMass;
        rb->SetVelocity(BurstVelocity(p.center));
        rb->SetAngularVelocity(glm::vec3(0.0f));
        // A piece joins the world only after its transform, mass and velocities are set.
        if (!inWorld) piece->SetActive(true);
    }
    fractured = true;
}

glm::vec3 Demolishable::BurstVelocity(const glm::vec3& center) const {
    // Written as a negated test so that NaN also leaves the pieces at rest.
    if (!(burst > 0.0f) || !std::isfinite(burst)) return glm::vec3(0.0f);
    const Node* root = fragmentRoot.Get();
    glm::vec3 away = root->Rotation() * ((center - base) * root->LossyScale());
    float length = glm::length(away);
    // With burst 10 an offset of (3, 4, 0) has length 5 and gives (6, 8, 0). A piece centred on
    // the base has no direction and goes straight up.
    return length > 1e-6f ? away * (burst / length) : glm::vec3(0.0f, burst, 0.0f);
}

void Demolishable::OnDestroy() {
    if (Node* root = ownedRoot.Get()) GetScene().Destroy(root);
}

// The nodes are kept for the next break. On a body that is not fractured ShowIntact is skipped, so
// its components are not touched.
void Demolishable::Reset() {
    for (const Piece& p : fragments)
        if (Node* piece = p.node.Get()) piece->SetActive(false);
    if (fractured) ShowIntact(true);
    fractured = false;
}

}  // namespace engine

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
constexpr size_t kMaxFragments = 512;

// Generated meshes are primitives with flat colours baked together. A part is
// a connected piece of one colour: vertices joined by triangles or lying on
// the same spot (flat-shaded faces have vertices of their own).
struct Part {
    glm::vec3 min, max;
    glm::vec4 colour;
};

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
        return std::tuple(m.color[0], m.color[1], m.color[2], m.color[3], m.position.x, m.position.y, m.position.z);
    };
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
    for (size_t i = 1; i < order.size(); ++i)
        if (key(order[i]) == key(order[i - 1])) joiner.Join(order[i], order[i - 1]);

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
                float mid = (part.min[axis] + part.max[axis]) * 0.5f;
                part.min[axis] = mid - thin * 0.5f;
                part.max[axis] = mid + thin * 0.5f;
            }
    return parts;
}

bool Inside(const glm::vec3& min, const glm::vec3& max, const glm::vec3& outerMin, const glm::vec3& outerMax) {
    return glm::all(glm::greaterThanEqual(min, outerMin)) && glm::all(glm::lessThanEqual(max, outerMax));
}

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
}

void Demolishable::PlaceRoot() {
    Node* body = GetNode();
    Node* root = fragmentRoot.Get();
    root->SetPosition(body->Position());
    root->SetRotation(body->Rotation());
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
        ownedRoot = root;
    }
    const Mesh& mesh = *intact->mesh;
    glm::ivec3 n{Cuts(pieces.x), Cuts(pieces.y), Cuts(pieces.z)};
    if (glm::any(glm::greaterThan(pieces, glm::vec3(float(kMaxCutsPerAxis)))))
        Log::Error(Format("Demolishable on \"{0}\": pieces ({1}, {2}, {3}) is more than {4} per axis; cut to {5} x {6} x {7}",
                          body->Name(), pieces.x, pieces.y, pieces.z, kMaxCutsPerAxis, n.x, n.y, n.z));
    for (int axis = 0; axis < 3; ++axis)
        if (mesh.BoundsSize()[axis] < Thin(mesh)) n[axis] = 1;  // a flat body is not cut across its thickness
    const std::vector<Part> parts = PartsOf(mesh);
    glm::vec3 boundsMin = parts[0].min, boundsMax = parts[0].max;
    for (const Part& part : parts) {
        boundsMin = glm::min(boundsMin, part.min);
        boundsMax = glm::max(boundsMax, part.max);
    }
    const glm::vec3 cell = (boundsMax - boundsMin) / glm::vec3(n);
    MeshPtr box = Primitives::Get(PrimitiveShape::Box);
    std::vector<glm::vec4> colours;
    std::vector<Piece> cellPieces;
    std::vector<const Part*> owners;
    bool tooMany = false;
    for (int x = 0; x < n.x; ++x)
        for (int y = 0; y < n.y; ++y)
            for (int z = 0; z < n.z; ++z) {
                // Each part breaks along the cell walls: a piece is what of the part lies in the cell.
                const glm::ivec3 at{x, y, z};
                glm::vec3 cellMin = boundsMin + cell * glm::vec3(at), cellMax = cellMin + cell;
                for (int axis = 0; axis < 3; ++axis)
                    if (at[axis] + 1 == n[axis]) cellMax[axis] = boundsMax[axis];
                cellPieces.clear();
                owners.clear();
                for (const Part& part : parts) {
                    glm::vec3 lo = glm::max(cellMin, part.min), hi = glm::min(cellMax, part.max);
                    if (glm::any(glm::lessThanEqual(hi - lo, glm::vec3(0.0f)))) continue;
                    cellPieces.push_back({Ref<Node>(), (lo + hi) * 0.5f, hi - lo});
                    owners.push_back(&part);
                }
                for (size_t k = 0; k < cellPieces.size(); ++k) {
                    const Piece& p = cellPieces[k];
                    glm::vec3 pMin = p.center - p.size * 0.5f, pMax = p.center + p.size * 0.5f;
                    // A piece wholly inside another of the cell would never be seen.
                    bool hiddenPiece = false;
                    for (size_t o = 0; o < cellPieces.size() && !hiddenPiece; ++o) {
                        if (o == k) continue;
                        const Piece& q = cellPieces[o];
                        glm::vec3 qMin = q.center - q.size * 0.5f, qMax = q.center + q.size * 0.5f;
                        bool same = pMin == qMin && pMax == qMax;
                        hiddenPiece = Inside(pMin, pMax, qMin, qMax) && (!same || o < k);
                    }
                    if (hiddenPiece) continue;
                    if (fragments.size() == kMaxFragments) {
                        tooMany = true;
                        continue;
                    }
                    const glm::vec4 colour = owners[k]->colour;
                    size_t tint = size_t(std::find(colours.begin(), colours.end(), colour) - colours.begin());
                    if (tint == colours.size()) {
                        colours.push_back(colour);
                        auto m = std::make_shared<Mesh>();
                        m->name = mesh.name + " Fragment";
                        m->Append(*box, glm::mat4(1.0f), colour);
                        tints.push_back(m);
                    }
                    Node* piece =
                        scene.CreateNode(Format("{0} Fragment {1}", body->Name(), fragments.size()), fragmentRoot.Get());
                    piece->SetActive(false);
                    piece->SetLayer(body->Layer());
                    auto* r = piece->AddComponent<MeshRenderer>();
                    r->mesh = tints[tint];
                    r->material = intact->material;
                    piece->AddComponent<BoxCollider>();
                    piece->AddComponent<Rigidbody>()->mass = fragmentMass;
                    fragments.push_back({piece, p.center, glm::max(p.size, glm::vec3(1e-4f))});
                }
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
    if (!fractured) ShowIntact(false);
    PlaceRoot();
    fragmentRoot->SetActive(true);
    for (const Piece& p : fragments) {
        Node* piece = p.node.Get();
        piece->SetActive(false);  // leaves the world, so the new pose is a fresh start
        piece->SetLocalPosition(p.center);
        piece->SetLocalRotation(glm::quat(1, 0, 0, 0));
        piece->SetLocalScale(p.size);
        piece->SetLayer(GetNode()->Layer());
        Rigidbody* rb = piece->GetComponent<Rigidbody>();
        rb->mass = fragmentMass;
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
        piece->SetActive(true);
    }
    fractured = true;
}

void Demolishable::OnDestroy() {
    if (Node* root = ownedRoot.Get()) GetScene().Destroy(root);
}

void Demolishable::Reset() {
    for (const Piece& p : fragments)
        if (Node* piece = p.node.Get()) piece->SetActive(false);
    if (fractured) ShowIntact(true);
    fractured = false;
}

}  // namespace engine

#include "engine/demolition/Demolishable.h"

#include <algorithm>
#include <cmath>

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

// Generated meshes are parts with flat colours; a piece takes the colour of
// the part it came from. Parts are told apart by colour: each colour's
// vertices give its bounds.
struct Part {
    glm::vec3 min, max;
    glm::vec4 colour;
};

std::vector<Part> PartsOf(const Mesh& mesh) {
    std::vector<Part> parts;
    for (const MeshVertex& v : mesh.vertices) {
        auto it = std::find_if(parts.begin(), parts.end(), [&](const Part& p) { return p.colour == v.color; });
        if (it == parts.end()) {
            parts.push_back({v.position, v.position, v.color});
            continue;
        }
        it->min = glm::min(it->min, v.position);
        it->max = glm::max(it->max, v.position);
    }
    return parts;
}

// Colour of the part a point lies in (the smallest holding it), else of the nearest part.
glm::vec4 ColourAt(const std::vector<Part>& parts, const glm::vec3& point) {
    glm::vec4 best{1.0f};
    float bestDistance = INFINITY, bestVolume = INFINITY;
    for (const Part& part : parts) {
        glm::vec3 outside = glm::max(glm::max(part.min - point, point - part.max), glm::vec3(0.0f));
        float distance = glm::dot(outside, outside);
        glm::vec3 size = part.max - part.min;
        float volume = size.x * size.y * size.z;
        if (distance < bestDistance || (distance == bestDistance && volume < bestVolume)) {
            bestDistance = distance;
            bestVolume = volume;
            best = part.colour;
        }
    }
    return best;
}

int Count(float cuts) { return std::max(1, int(std::lround(cuts))); }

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
    if (!intact || !intact->mesh) {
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
    const glm::ivec3 n{Count(pieces.x), Count(pieces.y), Count(pieces.z)};
    const glm::vec3 cell = mesh.BoundsSize() / glm::vec3(n);
    MeshPtr box = Primitives::Get(PrimitiveShape::Box);
    const std::vector<Part> parts = PartsOf(mesh);
    std::vector<glm::vec4> colours;
    for (int x = 0; x < n.x; ++x)
        for (int y = 0; y < n.y; ++y)
            for (int z = 0; z < n.z; ++z) {
                glm::vec3 center = mesh.boundsMin + cell * (glm::vec3(x, y, z) + 0.5f);
                glm::vec4 colour = ColourAt(parts, center);
                size_t tint = std::find(colours.begin(), colours.end(), colour) - colours.begin();
                if (tint == colours.size()) {
                    colours.push_back(colour);
                    auto m = std::make_shared<Mesh>();
                    m->name = mesh.name + " Fragment";
                    m->Append(*box, glm::mat4(1.0f), colour);
                    tints.push_back(m);
                }
                Node* piece = scene.CreateNode(Format("{0} Fragment {1}", body->Name(), fragments.size()), fragmentRoot.Get());
                piece->SetActive(false);
                piece->SetLayer(body->Layer());
                auto* r = piece->AddComponent<MeshRenderer>();
                r->mesh = tints[tint];
                r->material = intact->material;
                piece->AddComponent<BoxCollider>();
                piece->AddComponent<Rigidbody>()->mass = fragmentMass;
                fragments.push_back({piece, center, glm::max(cell, glm::vec3(1e-4f))});
            }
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

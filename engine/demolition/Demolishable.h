#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class Node;
class FieldVisitor;
class Component;

// A body that can break. It sits on a node with a MeshRenderer (the intact
// look) and breaks into fragment nodes under its fragment root:
//
//   Fracture()  hides the intact body (its node's mesh renderers and solid
//               colliders are switched off) and shows the fragments. The
//               mesh's bounds are cut into pieces.x * y * z cells (1 to 8
//               per axis; a flat body is not cut across its thickness), and
//               each part of the mesh (a connected piece of one colour, as
//               generated models bake their primitives) breaks along the cell
//               walls: a fragment is the box of what of a part lies in a
//               cell, so a crate becomes smaller crates and a tree thin trunk
//               pieces under crown pieces. Each fragment is a node with a box
//               mesh in the body's material, tinted like its part, a box
//               collider and a rigid body of `fragmentMass`, on the body's
//               layer, at rest or bursting apart at `burst` m/s (at most
//               512 fragments). The fragment root is
//               first placed on the body (world position, rotation and
//               scale), so the pieces cover it exactly.
//   Reset()     the body is intact again: the fragments leave (their nodes
//               are switched off) and the intact look and colliders return.
//
// The fragment nodes are made on the first fracture and reused by every later
// one (a body fractured and reset once up front costs nothing to break
// later); a fragment node destroyed by others is made again. Fracturing a
// body that is already fractured breaks it anew where it now stands: its
// fragments, still in the physics world, are moved there at rest, which is
// much cheaper than a Reset and a Fracture. A fragment's box collider is a
// little smaller than its look (kSolidShare of it), so the pieces, which
// start side by side, do not start in contact. While
// fractured, the rigid bodies in the active subtree of the fragment root are
// exactly the fragments. Neither call destroys anything, so both are safe
// inside contact callbacks.
//
// Without an authored fragment root one is made on the first fracture: a
// sibling of the body named "<body> Fragments".
class Demolishable : public Component {
public:
    static constexpr float kSolidShare = 0.96f;  // of a fragment's size, its collision box
    Ref<Node> fragmentRoot;
    glm::vec3 pieces{2.0f, 2.0f, 2.0f};  // cuts per local axis, rounded, 1 to 8 (more is reported)
    float fragmentMass = 1.0f;
    // Speed in m/s at which the fragments of a break burst apart, away from
    // the middle of the body's base (so up and outward); 0 leaves them at rest.
    float burst = 0.0f;

    void Fields(FieldVisitor& v);

    void Fracture();
    void Reset();
    bool IsFractured() const { return fractured; }
    Node* FragmentRoot() const { return fragmentRoot.Get(); }
    size_t FragmentCount() const { return fragments.size(); }

    // A fragment root made by the body goes with it.
    void OnDestroy() override;

    // Makes "Demolishable" known to content; call once before content loads.
    static void RegisterContentTypes();

private:
    struct Piece {
        Ref<Node> node;
        glm::vec3 center;
        glm::vec3 size;
    };
    bool Build();
    void PlaceRoot();
    void ShowIntact(bool on);
    glm::vec3 BurstVelocity(const glm::vec3& center) const;

    std::vector<Piece> fragments;
    std::vector<Ref<Component>> hidden;  // what Fracture switched off on the body
    std::vector<MeshPtr> tints;          // one tinted box mesh per distinct colour
    glm::vec3 base{0.0f};                // the middle of the mesh's base, where a burst starts
    Ref<Node> ownedRoot;
    bool fractured = false;
};

}  // namespace engine

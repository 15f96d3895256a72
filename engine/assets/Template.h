#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/TemplateDesc.h"
#include "engine/core/ScratchVectors.h"

namespace engine {

class Assets;
class Scene;

// An object template: a node tree (name, tag, layer, active flag, local
// transform, components with authored fields, children) read once at load
// and built any number of times without touching JSON again. The file format
// is described in content/README.md.
//
// Inside a template a node reference is a path from the template root and a
// component reference a path plus a class; each copy gets references into
// itself. A template may start from a base template ("base") and override
// properties and fields and add components and children (variants); a child
// node with "base" is a nested copy of another template.
class Template : public Asset {
public:
    Template();
    ~Template() override;

    // The name of the root node, and so of every copy.
    const std::string& Name() const { return desc.name; }
    size_t NodeCount() const;
    const NodeDesc& Description() const { return desc; }

    // Builds a copy under `parent` (the scene root when null) with the
    // template's own local placement, or at a world position and rotation.
    // The copy is built inside a build scope of the scene, so every authored
    // field and reference is set before any creation callback runs; the
    // callbacks of its active components run before this returns (or, inside
    // an enclosing build scope, when that scope closes). Returns the root.
    Node* Instantiate(Scene& scene, Node* parent = nullptr) const;
    Node* Instantiate(Scene& scene, Node* parent, const glm::vec3& position, const glm::quat& rotation) const;
    // Builds the root's children as scene roots, in order, and not the root
    // itself: a scene layout file whose top-level nodes ("Environment",
    // "Menu", ...) are roots of the scene. References to the root read as
    // absent; the root must hold no components.
    std::vector<Node*> InstantiateRoots(Scene& scene) const;

protected:
    void Load(const Json& json, AssetLoader& loader) override;

private:
    struct FieldAction;
    struct ComponentPlan;
    struct NodePlan;
    class ReadRefs;
    class CopyFields;
    class RefFields;

    void Compile(AssetLoader& loader);
    Node* Build(Scene& scene, Node* parent, const glm::vec3* position, const glm::quat* rotation,
                std::vector<Node*>* roots) const;

    NodeDesc desc;
    const Assets* source = nullptr;  // the registry it loaded from: its asset ids name assets there
    std::vector<NodePlan> nodes;  // pre-order; nodes[0] is the root
    std::vector<std::string> paths;  // path of each node from the root ("" for the root)
    mutable ScratchVectors<Node*> builtScratch;  // each copy's nodes by plan index, kept between copies
};

// On the parent's scene, or the current scene when there is no parent.
Node* Instantiate(const Template& original, Node* parent = nullptr);
Node* Instantiate(const Template& original, Node* parent, const glm::vec3& position, const glm::quat& rotation);

}  // namespace engine

#pragma once
// The load-time form of an object template: the node tree as authored, with
// component field values still as JSON (they are read into prototypes when
// the template is compiled). Variants and nested templates merge here.
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldJson.h"

namespace engine {

class AssetLoader;

struct FieldSource {
    Json value;
    std::string file;      // where it was written, for messages
    std::string location;  // JSON pointer in that file
    // Node paths in the value are relative to the root of the template it was
    // written in: that many levels above the component's node. Nesting a
    // template under another keeps this count right without rewriting.
    int scopeUp = 0;
};

struct ComponentDesc {
    const ComponentType* type = nullptr;
    std::string file, location;
    std::optional<bool> enabled;
    std::vector<std::pair<std::string, FieldSource>> fields;  // authored order, unique names
};

struct NodeDesc {
    std::string name = "Node";
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<glm::vec3> position, rotation, scale;
    std::vector<ComponentDesc> components;
    std::vector<NodeDesc> children;
};

// Applies a node's JSON onto a description: properties replace, components
// merge by type (the k-th of a type onto the k-th of that type, others are
// added), children merge by name (others are added). A node (or child) with
// "base" starts as a copy of that template. Errors go to the loader.
// `depth` is the node's depth below the root of the file being read.
void ApplyNodeJson(NodeDesc& desc, const Json& json, const std::string& location, AssetLoader& loader, int depth);

}  // namespace engine

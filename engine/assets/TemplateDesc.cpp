/*
 * Lays one node's JSON over a NodeDesc and recurses through its children, so that a variant ends
 * up merged with the template it starts from. ApplyNodeJson first copies in the base description,
 * then applies the other members; component and child lists go through MergeTarget, which picks an
 * inherited entry or appends a new one. Field values stay as JSON, tagged with their origin and
 * depth. A bad value is reported to the loader and skipped, and the rest of the node is still
 * applied.
 */
#include "engine/assets/TemplateDesc.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"

namespace engine {
namespace {

constexpr std::string_view kNodeMembers[] = {"type", "base", "name", "tag", "layer", "active",
                                            "position", "rotation", "scale", "components", "children"};

// `out` is written only once all three numbers have parsed, so a bad element leaves the caller's
// value as it was.
bool ReadVec3(const Json& v, glm::vec3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    glm::vec3 r;
    for (int i = 0; i < 3; ++i)
        if (!JsonToFloat(v[size_t(i)], r[i])) return false;
    out = r;
    return true;
}

// The entry of `existing` that the next entry of a variant's list merges
// into: the first one not taken yet that `same` accepts, else a new one at
// the end. `taken` runs alongside `existing`.
template <class T, class Same>
T& MergeTarget(std::vector<T>& existing, std::vector<bool>& taken, Same same) {
    // With existing types A, B, A, a list of three A entries merges into index 0, then index 2,
    // then a new entry at the end.
    for (size_t k = 0; k < existing.size(); ++k)
        if (!taken[k] && same(existing[k])) {
            taken[k] = true;
            return existing[k];
        }
    // The new entry counts as taken, so a later entry of the same list cannot merge into it.
    // Appending may move the vector's elements, so a reference from an earlier call must not be
    // used after this.
    taken.push_back(true);
    return existing.emplace_back();
}

// File and location move to the overriding entry, while an inherited field that is not overridden
// keeps the source it was written with.
void ApplyComponentJson(ComponentDesc& c, const Json& json, const std::string& location, AssetLoader& loader,
                        int depth) {
    c.file = loader.file;
    c.location = location;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type") continue;
        if (key == "enabled") {
            if (!it->is_boolean())
                loader.Error(location + "/enabled", "expected true or false");
            else
                c.enabled = it->get<bool>();
            continue;
        }
        // `depth` becomes scopeUp: a component two levels below its file's root stores 2, and a
        // copy of that node nested deeper elsewhere still stores 2, which leads back to the root
        // of the same template.
        FieldSource source{*it, loader.file, location + "/" + key, depth};
        bool replaced = false;
        for (auto& [name, existing] : c.fields)
            if (name == key) {
                // Value, origin and scope are replaced together, so paths in the new value count
                // from the root of the file that wrote it.
                existing = std::move(source);
                replaced = true;
                break;
            }
        if (!replaced) c.fields.emplace_back(key, std::move(source));
    }
}

// Calls `apply(entry, its location)` for each entry of a list member, or
// reports that the member is not a list.
template <class Apply>
void ForEachEntry(const Json& list, const std::string& location, AssetLoader& loader, const char* what, Apply apply) {
    if (!list.is_array()) return loader.Error(location, std::string("expected an array of ") + what);
    for (size_t i = 0; i < list.size(); ++i) apply(list[i], location + "/" + std::to_string(i));
}

void ApplyComponents(NodeDesc& desc, const Json& list, const std::string& location, AssetLoader& loader,
                     int depth) {
    std::vector<bool> matched(desc.components.size(), false);
    ForEachEntry(list, location, loader, "components", [&](const Json& cj, const std::string& at) {
        auto type = cj.is_object() ? cj.find("type") : cj.end();
        if (!cj.is_object() || type == cj.end() || !type->is_string())
            return loader.Error(at, "expected a component: an object whose \"type\" names a component class");
        // Looked up before MergeTarget runs, so an unknown type neither claims an inherited
        // component nor adds an empty one.
        const ComponentType* ct = ComponentRegistry::Find(type->get<std::string>());
        if (!ct) return loader.Error(at + "/type", "unknown component type \"" + type->get<std::string>() + "\"");
        ComponentDesc& target = MergeTarget(desc.components, matched, [&](const ComponentDesc& d) { return d.type == ct; });
        target.type = ct;
        ApplyComponentJson(target, cj, at, loader, depth);
    });
}

void ApplyChildren(NodeDesc& desc, const Json& list, const std::string& location, AssetLoader& loader,
                   int depth) {
    std::vector<bool> matched(desc.children.size(), false);
    ForEachEntry(list, location, loader, "child nodes", [&](const Json& child, const std::string& at) {
        if (!child.is_object()) return loader.Error(at, "expected a node object");
        // A nested copy of another template ("base") is always a new child.
        auto name = child.find("name");
        // A child without a string name also becomes a new one. The lambda reads `name` only when
        // `merges` is true, because the iterator may be at the end.
        bool merges = !child.contains("base") && name != child.end() && name->is_string();
        NodeDesc& target = MergeTarget(desc.children, matched, [&](const NodeDesc& d) {
            return merges && d.name == name->get_ref<const std::string&>();
        });
        // `target` stays valid: ApplyNodeJson only touches its own subtree.
        ApplyNodeJson(target, child, at, loader, depth + 1);
    });
}

}  // namespace

void ApplyNodeJson(NodeDesc& desc, const Json& json, const std::string& location, AssetLoader& loader, int depth) {
    const bool isRoot = depth == 0;
    auto base = json.find("base");
    // Handled ahead of the other members because the assignment below replaces the whole
    // description; done later, it would wipe out overrides already applied.
    if (base != json.end()) {
        if (!base->is_string()) {
            loader.Error(location + "/base", "expected the id of a Template");
        } else if (Asset* asset = loader.Require(base->get<std::string>(), location + "/base")) {
            if (const Template* t = dynamic_cast<const Template*>(asset)) {
                desc = t->Description();
            } else {
                std::string message = base->get<std::string>();
                message.insert(0, 1, '"').append("\" is a ").append(asset->TypeName()).append(", expected a Template");
                loader.Error(location + "/base", message);
            }
        }
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = *it;
        std::string at = location + "/" + key;
        if (key == "type") {
            if (!isRoot) loader.Error(at, "only a template file names a type");
        } else if (key == "base") {
        } else if (key == "name") {
            if (v.is_string()) desc.name = v.get<std::string>();
            else loader.Error(at, "expected a string");
        } else if (key == "tag") {
            if (v.is_string()) desc.tag = v.get<std::string>();
            else loader.Error(at, "expected a string");
        } else if (key == "layer") {
            // The range is checked in 64 bits before narrowing to int, so 4294967297 is refused
            // instead of wrapping to 1.
            if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= 31) desc.layer = v.get<int>();
            else loader.Error(at, "expected a layer number 0..31");
        } else if (key == "active") {
            if (v.is_boolean()) desc.active = v.get<bool>();
            else loader.Error(at, "expected true or false");
        } else if (key == "position" || key == "rotation") {
            glm::vec3 p;
            if (!ReadVec3(v, p)) loader.Error(at, "expected an array of 3 numbers");
            else (key == "position" ? desc.position : desc.rotation) = p;
        } else if (key == "scale") {
            glm::vec3 s;
            float uniform = 0.0f;
            // A single number is tried first: 2 becomes (2, 2, 2).
            if (JsonToFloat(v, uniform)) desc.scale = glm::vec3(uniform);
            else if (ReadVec3(v, s)) desc.scale = s;
            else loader.Error(at, "expected a number or an array of 3 numbers");
        } else if (key == "components") {
            ApplyComponents(desc, v, at, loader, depth);
        } else if (key == "children") {
            ApplyChildren(desc, v, at, loader, depth);
        } else {
            std::string known;
            for (std::string_view m : kNodeMembers) known += (known.empty() ? "" : ", ") + std::string(m);
            loader.Error(at, "unknown member \"" + key + "\" of a node (members: " + known + ")");
        }
    }
}

}  // namespace engine

#include "engine/assets/TemplateDesc.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"

namespace engine {
namespace {

constexpr std::string_view kNodeMembers[] = {"type", "base", "name", "tag", "layer", "active",
                                            "position", "rotation", "scale", "components", "children"};

bool ReadVec3(const Json& v, glm::vec3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    for (const Json& e : v)
        if (!e.is_number()) return false;
    out = glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    return true;
}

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
        FieldSource source{*it, loader.file, location + "/" + key, depth};
        bool replaced = false;
        for (auto& [name, existing] : c.fields)
            if (name == key) {
                existing = std::move(source);
                replaced = true;
                break;
            }
        if (!replaced) c.fields.emplace_back(key, std::move(source));
    }
}

void ApplyComponents(NodeDesc& desc, const Json& list, const std::string& location, AssetLoader& loader,
                     int depth) {
    if (!list.is_array()) {
        loader.Error(location, "expected an array of components");
        return;
    }
    std::vector<bool> matched(desc.components.size(), false);
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& cj = list[i];
        std::string at = location + "/" + std::to_string(i);
        auto type = cj.is_object() ? cj.find("type") : cj.end();
        if (!cj.is_object() || type == cj.end() || !type->is_string()) {
            loader.Error(at, "expected a component: an object whose \"type\" names a component class");
            continue;
        }
        const ComponentType* ct = ComponentRegistry::Find(type->get<std::string>());
        if (!ct) {
            loader.Error(at + "/type", "unknown component type \"" + type->get<std::string>() + "\"");
            continue;
        }
        ComponentDesc* target = nullptr;
        for (size_t k = 0; k < desc.components.size() && !target; ++k)
            if (!matched[k] && desc.components[k].type == ct) {
                matched[k] = true;
                target = &desc.components[k];
            }
        if (!target) {
            desc.components.push_back(ComponentDesc{ct, {}, {}, {}, {}});
            matched.push_back(true);
            target = &desc.components.back();
        }
        ApplyComponentJson(*target, cj, at, loader, depth);
    }
}

void ApplyChildren(NodeDesc& desc, const Json& list, const std::string& location, AssetLoader& loader,
                   int depth) {
    if (!list.is_array()) {
        loader.Error(location, "expected an array of child nodes");
        return;
    }
    std::vector<bool> matched(desc.children.size(), false);
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& child = list[i];
        std::string at = location + "/" + std::to_string(i);
        if (!child.is_object()) {
            loader.Error(at, "expected a node object");
            continue;
        }
        NodeDesc* target = nullptr;
        auto name = child.find("name");
        if (!child.contains("base") && name != child.end() && name->is_string())
            for (size_t k = 0; k < desc.children.size() && !target; ++k)
                if (!matched[k] && desc.children[k].name == name->get<std::string>()) {
                    matched[k] = true;
                    target = &desc.children[k];
                }
        if (!target) {
            desc.children.emplace_back();
            matched.push_back(true);
            target = &desc.children.back();
        }
        // Note: `target` stays valid: ApplyNodeJson only touches its own subtree.
        ApplyNodeJson(*target, child, at, loader, depth + 1);
    }
}

}  // namespace

void ApplyNodeJson(NodeDesc& desc, const Json& json, const std::string& location, AssetLoader& loader, int depth) {
    const bool isRoot = depth == 0;
    auto base = json.find("base");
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
            if (v.is_number()) desc.scale = glm::vec3(v.get<float>());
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

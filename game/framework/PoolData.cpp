/*
 * Reads a pool description from content and reports what would break it later: no template, or
 * component names that are unknown or repeated. GetComponents fills the same name list from the
 * template's root instead.
 */
#include "game/framework/PoolData.h"

#include <set>

#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"

namespace Ostrel {

void Pool::Fields(engine::FieldVisitor& v) {
    v.Field("capacity", capacity);
    v.Field("poolTime", poolTime);
    v.Field("dontDestroy", dontDestroy);
    v.Field("template", template_);
    v.Field("cachedComponents", cachedComponents);
}

void Pool::Load(const engine::Json& json, engine::AssetLoader& loader) {
    Asset::Load(json, loader);
    // A dangling id is reported by the reference itself.
    auto tmpl = json.find("template");
    // Reports only an absent or null key. An id that did not resolve also leaves template_ null,
    // but is passed over here to avoid a second message.
    if (!template_ && (tmpl == json.end() || tmpl->is_null()))
        loader.Error("/template", "a pool needs the template it builds its objects from");
    std::set<std::string> seen;
    for (size_t i = 0; i < cachedComponents.size(); ++i) {
        const std::string& name = cachedComponents[i];
        // Points at the entry by its index from 0, so the second name is reported at
        // "/cachedComponents/1".
        std::string at = "/cachedComponents/" + std::to_string(i);
        if (!engine::ComponentRegistry::Find(name))
            loader.Error(at, "unknown component type \"" + name + "\"");
        else if (!seen.insert(name).second)
            loader.Error(at, "component type \"" + name + "\" is listed twice");
    }
}

void Pool::GetComponents() {
    cachedComponents.clear();
    // The list was cleared first, so without a template it ends up empty.
    if (!template_) return;
    for (const engine::ComponentDesc& c : template_->Description().components)
        if (c.type) cachedComponents.push_back(c.type->name);
}

}  // namespace Ostrel

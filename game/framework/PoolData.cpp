#include "game/framework/PoolData.h"

namespace Ostrel {

void Pool::Fields(engine::FieldVisitor& v) {
    v.Field("capacity", capacity);
    v.Field("poolTime", poolTime);
    v.Field("dontDestroy", dontDestroy);
    v.Field("template", template_);
    v.Field("cachedComponents", cachedComponents);
}

void Pool::GetComponents() {
    cachedComponents.clear();
    if (!template_) return;
    for (const engine::ComponentDesc& c : template_->Description().components)
        if (c.type) cachedComponents.push_back(c.type->name);
}

}  // namespace Ostrel

#pragma once
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Template.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"

namespace Ostrel {

// A pool description. Components names the component classes (by their
// content names) of the template's root that each pooled object's record
// keeps at hand.
class IPoolData {
public:
    virtual ~IPoolData() = default;
    virtual int Capacity() const = 0;
    virtual float PoolTime() const = 0;  // seconds; 0: objects are returned by hand
    virtual bool DontDestroy() const = 0;
    virtual const engine::Template* Template() const = 0;
    virtual const std::vector<std::string>& Components() const = 0;
};

// A pool description authored as content ("type": "Pool"), found under the
// resource path "Pooling".
class Pool : public engine::Asset, public IPoolData {
public:
    int capacity = 0;
    float poolTime = 0.0f;
    bool dontDestroy = false;
    engine::Template* template_ = nullptr;
    std::vector<std::string> cachedComponents;

    void Fields(engine::FieldVisitor& v) override;
    int Capacity() const override { return capacity; }
    float PoolTime() const override { return poolTime; }
    bool DontDestroy() const override { return dontDestroy; }
    const engine::Template* Template() const override { return template_; }
    const std::vector<std::string>& Components() const override { return cachedComponents; }
    // Authoring aid: lists every component of the template's root.
    void GetComponents();

protected:
    // Also refuses a pool without a template and listed components that are
    // unknown or listed twice, so broken descriptions stop at load.
    void Load(const engine::Json& json, engine::AssetLoader& loader) override;
};

// A pool description made in code.
class PoolingData : public IPoolData {
public:
    PoolingData(const engine::Template* tmpl, int capacity, bool dontDestroy, float poolTime)
        : capacity(capacity), poolTime(poolTime), dontDestroy(dontDestroy), tmpl(tmpl) {}
    int Capacity() const override { return capacity; }
    float PoolTime() const override { return poolTime; }
    bool DontDestroy() const override { return dontDestroy; }
    const engine::Template* Template() const override { return tmpl; }
    const std::vector<std::string>& Components() const override { return components; }

    int capacity;
    float poolTime;
    bool dontDestroy;
    const engine::Template* tmpl;
    std::vector<std::string> components;
};

// One pooled object and its listed components by class.
struct ObjectData {
    engine::Ref<engine::Node> sceneObject;
    std::map<std::type_index, engine::Ref<engine::Component>> components;
    uint64_t handOut = 0;  // which hand-out this is; a timed return acts on its own only

    template <class T>
    T* Get() const {
        auto it = components.find(typeid(T));
        return it == components.end() ? nullptr : static_cast<T*>(it->second.Get());
    }
};

}  // namespace Ostrel

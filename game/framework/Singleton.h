#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace Ostrel {

// The first created component of class T becomes Instance; later ones leave it.
// A destroyed instance reads as absent, so the next one created takes over.
template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() { return instance.Get(); }
    void OnCreate() override {
        if (!instance) instance = static_cast<T*>(this);
    }

private:
    static inline engine::Ref<T> instance;
};

// Like Singleton, but the instance survives scene loads; any later one is
// destroyed at once together with its scene object.
template <class T>
class DontDestroySingleton : public engine::Component {
public:
    static T* Instance() { return instance.Get(); }
    void OnCreate() override {
        if (instance) {
            GetScene().Destroy(GetNode());
            return;
        }
        instance = static_cast<T*>(this);
        GetScene().KeepAcrossLoads(GetNode());
    }

private:
    static inline engine::Ref<T> instance;
};

}  // namespace Ostrel

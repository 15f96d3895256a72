#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/ContentName.h"
#include "engine/assets/Reflection.h"

namespace engine {

// What the engine knows of a component class by its content name.
struct ComponentType {
    std::string name;
    std::type_index cls = typeid(void);
    // Adds a new component of the class to a node (through AddComponent<T>, so
    // the class's hooks are known at compile time).
    Component* (*add)(Node&) = nullptr;
    // A detached instance holding the class's defaults (template prototypes
    // keep authored values in one). It never joins a scene, so a component's
    // constructor and destructor must not reach for its node.
    std::unique_ptr<Component> (*make)() = nullptr;
    // The class's reflected fields (none when it declares no Fields).
    void (*fields)(Component&, FieldVisitor&) = nullptr;
    // Whether a component is of this class or derived from it.
    bool (*is)(const Component&) = nullptr;
};

// Component classes by the name content uses for them ("HealthComponent").
// The code that defines a class registers it once per process, before content
// loads (the game does it in RegisterGame), by the name the class gives
// (ContentName.h):
//
//     engine::RegisterContent<HealthComponent>();   // ContentTypes.h
class ComponentRegistry {
public:
    template <class T>
    static void Register() {
        Register<T>(std::string(ContentNameOf<T>()));
    }
    // Under a name of the caller's choice (for classes whose name is not theirs to give).
    template <class T>
    static void Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        ComponentType t;
        t.name = std::move(name);
        t.cls = typeid(T);
        t.add = [](Node& n) -> Component* { return n.AddComponent<T>(); };
        t.make = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        if constexpr (HasFields<T>) t.fields = [](Component& c, FieldVisitor& v) { static_cast<T&>(c).Fields(v); };
        else t.fields = [](Component&, FieldVisitor&) {};
        t.is = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        Add(std::move(t));
    }

    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index cls);
    // The registered type of a component's run-time class, or nullptr.
    static const ComponentType* Of(const Component& c) { return Find(std::type_index(typeid(c))); }
    // For messages: the content name of a component's class, or its C++ name
    // when the class is not registered.
    static std::string NameOf(const Component& c);
    // Visits the reflected fields of a component of a registered class.
    static bool VisitFields(Component& c, FieldVisitor& v);
    // Injection (Reflection.h) into a component of a registered class; -1 when
    // the class is not registered, else the number of fields written.
    static int Inject(Component& c, std::span<Reflected* const> objects);
    static std::vector<std::string> Names();

private:
    static void Add(ComponentType type);
};

}  // namespace engine

#pragma once
// Field reflection: one declaration per class serves template loading, asset
// loading, record JSON text and the injection of shared objects.
//
// A class declares its authored fields in a member function
//
//     void Fields(engine::FieldVisitor& v) {
//         v.Field("Speed", Speed);          // bool, int, float, std::string
//         v.Field("offset", offset);        // glm::vec2 / vec3 / vec4
//         v.Colour("tint", tint);           // glm::vec4 RGBA 0..1, also "#rrggbb[aa]" in JSON
//         v.Field("Type", Type);            // an enum with EnumEntries (below): by name
//         v.Field("NextStage", NextStage);  // ScriptableStage*: an asset reference (by id)
//         v.Field("Object", Object);        // Template*: an object-template reference
//         v.Field("target", target);        // Ref<Node>: a node reference
//         v.Field("health", health);        // Ref<HealthComponent>: a component reference
//         v.Field("Stages", Stages);        // std::vector<any of these>
//         v.Field("MapData", MapData);      // a nested plain record (has its own Fields)
//         v.Field("Slots", Slots);          // std::shared_ptr<any of these>: may be absent (null)
//         v.Field("player", player);        // PlayerData*: an injectable shared object
//     }
//
// Rules every Fields function keeps:
//   * it declares the same fields in the same order for every object of its
//     class (consumers index fields by their position);
//   * a derived class calls its base's Fields first when it has one;
//   * a field name is unique within its class.
//
// Pointer fields. Anything a pointer field may point at derives from the
// polymorphic base Reflected: content assets (Asset) and shared records
// (PlayerData, GameData). A pointer field `T*` (or `const T*`) carries an
// acceptor that answers "does this field accept an object of that run-time
// class?" with dynamic_cast, so one mechanism serves asset references in
// content (an id that must name an asset of a fitting class) and injection
// (Inject below: each field ends up with the last object it accepts).
//
// Enumerations are written by name. Make an enum reflectable by declaring,
// in the enum's own namespace, a function found by argument lookup:
//
//     enum class EPointType { Food = 0, Npcs = 1 };
//     inline std::span<const engine::EnumEntry> EnumEntries(EPointType) {
//         static constexpr engine::EnumEntry entries[] = {{"Food", 0}, {"Npcs", 1}};
//         return entries;
//     }
//
// or, so that each name is written once, from one list of X(name, value):
//
//     #define OSTREL_POINT_TYPES(X) X(Food, 0) X(Npcs, 1)
//     ENGINE_REFLECTED_ENUM(EPointType, int, OSTREL_POINT_TYPES)
//
// Where the consumers live:
//   ComponentRegistry.h  component classes by content name (+ Inject for components)
//   Asset.h, Assets.h    asset classes by type name; the loaded content by id
//   Template.h           object templates and Instantiate
//   FieldJson.h          how each field kind looks in JSON
//   storage/RecordJson.h JSON text of plain records (the saved game)
// The content format itself is described in content/README.md.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"

namespace engine {

class FieldVisitor;

// Polymorphic base of everything a pointer field may refer to.
class Reflected {
public:
    virtual ~Reflected() = default;
    virtual void Fields(FieldVisitor&) {}
};

struct EnumEntry {
    const char* name;
    int value;
};

enum class FieldKind {
    Bool, Int, Float, String, Vec2, Vec3, Vec4, Colour,
    Enum,          // int-sized enum, by name
    Object,        // T* with T derived from Reflected (asset reference or injectable)
    NodeRef,       // Ref<Node>
    ComponentRef,  // Ref<T> with T derived from Component
    List,          // std::vector<element>
    Record,        // nested plain record with Fields
    Optional,      // std::shared_ptr<element>, null when absent
};

// What consumers know about the C++ type of a field. One static instance per
// type (TypeOf<T>()); consumers switch on `kind` and use the members that
// belong to it. Every `void*` is the address of the field itself.
struct FieldType {
    FieldKind kind;
    const char* description;  // for messages: "true or false", "an array", ...
    void (*copy)(void* dst, const void* src);  // value copy (an optional's element is copied too)

    // Enum
    std::span<const EnumEntry> enumEntries;
    int (*getEnum)(const void*) = nullptr;
    void (*setEnum)(void*, int) = nullptr;

    // Object: the pointee class, the current target and the acceptor.
    std::type_index objectClass = typeid(void);
    Reflected* (*getObject)(const void*) = nullptr;
    bool (*accepts)(const Reflected*) = nullptr;
    bool (*assignObject)(void*, Reflected*) = nullptr;  // false (field unchanged) if not accepted

    // ComponentRef
    std::type_index componentClass = typeid(void);
    Component* (*getComponent)(const void*) = nullptr;
    bool (*assignComponent)(void*, Component*) = nullptr;  // false if not accepted; nullptr clears

    // List and Optional: the element type
    const FieldType* element = nullptr;
    size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, size_t) = nullptr;
    void* (*at)(void*, size_t) = nullptr;
    void* (*optionalGet)(void*) = nullptr;      // nullptr when absent
    void* (*optionalEmplace)(void*) = nullptr;  // makes a fresh element, returns it
    void (*optionalReset)(void*) = nullptr;

    // Record
    void (*fields)(void*, FieldVisitor&) = nullptr;
};

// A field of one object: its address and type.
struct FieldRef {
    void* address;
    const FieldType* type;
};

template <class T>
const FieldType& TypeOf();

// Receives the fields of an object, in declaration order.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(std::string_view name, FieldRef field) = 0;

    template <class T>
    void Field(std::string_view name, T& value) {
        Visit(name, FieldRef{&value, &TypeOf<T>()});
    }
    void Colour(std::string_view name, glm::vec4& value);
};

// True when T declares `void Fields(FieldVisitor&)`.
template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) { t.Fields(v); };

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumEntries(e) } -> std::convertible_to<std::span<const EnumEntry>>;
};

// Name of an enum value, or nullptr; value of a name, or false.
const char* EnumName(std::span<const EnumEntry> entries, int value);
bool EnumValue(std::span<const EnumEntry> entries, std::string_view name, int& value);

// The enum `Enum` over `Underlying` and its EnumEntries, both from one list
// macro `LIST(X)` of X(name, value) entries (see the head of this file).
#define ENGINE_ENUM_VALUE_(name, value) name = value,
#define ENGINE_ENUM_ENTRY_(name, value) ::engine::EnumEntry{#name, value},
#define ENGINE_REFLECTED_ENUM(Enum, Underlying, LIST)                                \
    enum class Enum : Underlying { LIST(ENGINE_ENUM_VALUE_) };                        \
    inline std::span<const ::engine::EnumEntry> EnumEntries(Enum) {                   \
        static constexpr ::engine::EnumEntry entries[] = {LIST(ENGINE_ENUM_ENTRY_)}; \
        return entries;                                                               \
    }

// Injection: for every top-level pointer field of `target`, for each object
// in order, writes the object into the field when the field accepts its
// run-time class. A field thus ends with the last object it accepts and
// keeps its value when it accepts none. Returns the number of writes.
int InjectFields(const std::function<void(FieldVisitor&)>& fields, std::span<Reflected* const> objects);
template <HasFields T>
int Inject(T& target, std::span<Reflected* const> objects) {
    return InjectFields([&](FieldVisitor& v) { target.Fields(v); }, objects);
}

namespace detail {

template <class T>
void CopyAs(void* dst, const void* src) {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
}
template <class T>
FieldType Plain(FieldKind kind, const char* description) {
    return FieldType{kind, description, &CopyAs<T>, {}};
}

template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using Element = T; };
template <class T> struct IsShared : std::false_type {};
template <class T> struct IsShared<std::shared_ptr<T>> : std::true_type { using Element = T; };
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };

template <class T>
FieldType MakeType() {
    if constexpr (std::is_same_v<T, bool>) {
        return Plain<T>(FieldKind::Bool, "true or false");
    } else if constexpr (std::is_same_v<T, int>) {
        return Plain<T>(FieldKind::Int, "an integer");
    } else if constexpr (std::is_same_v<T, float>) {
        return Plain<T>(FieldKind::Float, "a number");
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Plain<T>(FieldKind::String, "a string");
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        return Plain<T>(FieldKind::Vec2, "an array of 2 numbers");
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        return Plain<T>(FieldKind::Vec3, "an array of 3 numbers");
    } else if constexpr (std::is_same_v<T, glm::vec4>) {
        return Plain<T>(FieldKind::Vec4, "an array of 4 numbers");
    } else if constexpr (ReflectedEnum<T>) {
        static_assert(sizeof(T) <= sizeof(int), "reflected enums hold int values");
        FieldType t = Plain<T>(FieldKind::Enum, "the name of an enum value");
        t.enumEntries = EnumEntries(T{});
        t.getEnum = [](const void* p) { return int(*static_cast<const T*>(p)); };
        t.setEnum = [](void* p, int v) { *static_cast<T*>(p) = T(v); };
        return t;
    } else if constexpr (std::is_pointer_v<T>) {
        using Target = std::remove_cv_t<std::remove_pointer_t<T>>;
        static_assert(std::is_base_of_v<Reflected, Target>, "pointer fields point at Reflected classes");
        FieldType t = Plain<T>(FieldKind::Object, "an asset id or null");
        t.objectClass = typeid(Target);
        t.getObject = [](const void* p) -> Reflected* { return const_cast<Target*>(*static_cast<const T*>(p)); };
        t.accepts = [](const Reflected* o) { return dynamic_cast<const Target*>(o) != nullptr; };
        t.assignObject = [](void* p, Reflected* o) {
            if (!o) {
                *static_cast<T*>(p) = nullptr;
                return true;
            }
            Target* typed = dynamic_cast<Target*>(o);
            if (!typed) return false;
            *static_cast<T*>(p) = typed;
            return true;
        };
        return t;
    } else if constexpr (std::is_same_v<T, Ref<Node>>) {
        return Plain<T>(FieldKind::NodeRef, "a node path");
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        static_assert(std::is_base_of_v<Component, Target>, "Ref fields point at nodes or components");
        FieldType t = Plain<T>(FieldKind::ComponentRef, "a component reference {\"path\", \"type\"}");
        t.componentClass = typeid(Target);
        t.getComponent = [](const void* p) -> Component* { return static_cast<const T*>(p)->Get(); };
        t.assignComponent = [](void* p, Component* c) {
            if (!c) {
                static_cast<T*>(p)->Reset();
                return true;
            }
            Target* typed = dynamic_cast<Target*>(c);
            if (!typed) return false;
            *static_cast<T*>(p) = Ref<Target>(typed);
            return true;
        };
        return t;
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        FieldType t = Plain<T>(FieldKind::List, "an array");
        t.element = &TypeOf<E>();
        t.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
        t.resize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
        t.at = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
        return t;
    } else if constexpr (IsShared<T>::value) {
        using E = typename IsShared<T>::Element;
        FieldType t = Plain<T>(FieldKind::Optional, TypeOf<E>().description);
        // A copy owns its own element: template copies must not share one.
        t.copy = [](void* dst, const void* src) {
            const T& from = *static_cast<const T*>(src);
            *static_cast<T*>(dst) = from ? std::make_shared<E>(*from) : nullptr;
        };
        t.element = &TypeOf<E>();
        t.optionalGet = [](void* p) -> void* { return static_cast<T*>(p)->get(); };
        t.optionalEmplace = [](void* p) -> void* {
            *static_cast<T*>(p) = std::make_shared<E>();
            return static_cast<T*>(p)->get();
        };
        t.optionalReset = [](void* p) { static_cast<T*>(p)->reset(); };
        return t;
    } else if constexpr (HasFields<T>) {
        FieldType t = Plain<T>(FieldKind::Record, "an object");
        t.fields = [](void* p, FieldVisitor& v) { static_cast<T*>(p)->Fields(v); };
        return t;
    } else {
        static_assert(sizeof(T) == 0, "this type cannot be a reflected field");
    }
}

}  // namespace detail

template <class T>
const FieldType& TypeOf() {
    static const FieldType type = detail::MakeType<T>();
    return type;
}

// Collects the fields of an object into a list, e.g. to index them.
class FieldList : public FieldVisitor {
public:
    struct Entry {
        std::string_view name;  // names are string literals in Fields functions
        FieldRef field;
    };
    void Visit(std::string_view name, FieldRef field) override { entries.push_back({name, field}); }
    std::vector<Entry> entries;
};

}  // namespace engine

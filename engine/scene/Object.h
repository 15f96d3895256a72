#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

// Index + generation of a slot in the process-wide object table. A handle
// whose generation no longer matches reads as absent.
struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectHandle&) const = default;
};

class Object;

class ObjectTable {
public:
    static ObjectHandle Add(Object* object);
    static void Remove(ObjectHandle handle);
    static Object* Lookup(ObjectHandle handle) {
        if (handle.index >= slots.size()) return nullptr;
        const Slot& s = slots[handle.index];
        return s.generation == handle.generation ? s.object : nullptr;
    }
    static size_t LiveCount() { return slots.size() - 1 - freeList.size(); }
    // Asks the memory for the handle's slot, a while before a lookup reads it.
    static void Prefetch(ObjectHandle handle) {
        if (handle.index < slots.size()) __builtin_prefetch(&slots[handle.index]);
    }

private:
    struct Slot {
        Object* object;
        uint32_t generation;
    };
    static inline std::vector<Slot> slots{Slot{nullptr, 1}};  // index 0 is never handed out
    static inline std::vector<uint32_t> freeList;
};

// Base of nodes and components: anything a Ref can point at.
class Object {
public:
    Object() : handle(ObjectTable::Add(this)) {}
    virtual ~Object() { ObjectTable::Remove(handle); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle Handle() const { return handle; }

private:
    ObjectHandle handle;
};

// A handle to a node or component that may go away. It reads as absent once
// its target has been destroyed (destruction takes effect at the end of the
// frame in which it was requested). Raw pointers are for the length of a call.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle(target ? static_cast<const Object*>(target)->Handle() : ObjectHandle{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return static_cast<T*>(ObjectTable::Lookup(handle)); }
    void Prefetch() const { ObjectTable::Prefetch(handle); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { handle = {}; }
    // Whether it names `target`, an object still there, without a table look-up.
    bool Names(const T* target) const { return target && handle == static_cast<const Object*>(target)->Handle(); }

private:
    ObjectHandle handle;
};

}  // namespace engine

#include "engine/scene/Object.h"

namespace engine {

ObjectHandle ObjectTable::Add(Object* object) {
    if (!freeList.empty()) {
        uint32_t index = freeList.back();
        freeList.pop_back();
        slots[index].object = object;
        return {index, slots[index].generation};
    }
    slots.push_back({object, 1});
    // Room for every slot to come free, so a frame that destroys never grows the list.
    if (freeList.capacity() < slots.capacity()) freeList.reserve(slots.capacity());
    return {uint32_t(slots.size() - 1), 1};
}

void ObjectTable::Remove(ObjectHandle handle) {
    Slot& s = slots[handle.index];
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;
    freeList.push_back(handle.index);
}

}  // namespace engine

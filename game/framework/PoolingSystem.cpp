/*
 * Keeps instances of templates ready, hands them out and takes them back. All tables are static
 * and keyed by template name, which is also the node name of each instance, so a pooled node must
 * keep its name. InitPool registers a description and fills the pool; GetData moves a record from
 * the idle queue in poolDictionary to busyDictionary, and Pool moves it back. Timed returns run on
 * the group node's PoolClock.
 */
#include "game/framework/PoolingSystem.h"

#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Scene.h"

namespace Ostrel {
namespace {

// Sits on each group node and carries the pool's timed returns, so they end
// with the group (a normal pool's group goes with its scene).
struct PoolClock : engine::Component {};

engine::Scene& CurrentScene() {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) throw std::logic_error("The pools need a current scene");
    return *scene;
}

}  // namespace

uint64_t PoolingSystem::InstanceId(const engine::Node* node) {
    engine::ObjectHandle h = node->Handle();
    // Puts the index above the low 32 bits and the generation in them: index 1 with generation 2
    // gives 4294967298.
    return (uint64_t(h.index) << 32) | h.generation;
}

const IPoolData& PoolingSystem::Data(const std::string& name) {
    auto it = dataDictionary.find(name);
    if (it == dataDictionary.end()) throw std::out_of_range("There is no pool for \"" + name + "\"");
    return *it->second;
}

void PoolingSystem::Init(const std::vector<const IPoolData*>& datas, int capacity) {
    // Zero or less keeps the current default. This is set before the loop because CreatePool reads
    // it.
    if (capacity > 0) baseCapacity = capacity;
    for (const IPoolData* data : datas)
        if (data) InitPool(*data);
}

void PoolingSystem::InitPool(const IPoolData& data) {
    if (!data.Template()) throw std::invalid_argument("A pool description names no template");
    const std::string& name = data.Template()->Name();
    // The first description for a name wins; later ones are ignored.
    if (dataDictionary.count(name)) return;
    // Registered descriptions are content assets, which outlive every scene.
    dataDictionary[name] = std::shared_ptr<const IPoolData>(std::shared_ptr<void>(), &data);
    // Registration comes first, because ExtendPool looks the description up by name.
    CreatePool(data);
}

void PoolingSystem::InitPool(const engine::Template& tmpl, int count, bool dontDestroy, float poolBackTime) {
    if (dataDictionary.count(tmpl.Name())) return;
    // The description is owned by the table, but it holds the template by bare pointer, so the
    // template must outlive the pool.
    auto data = std::make_shared<PoolingData>(&tmpl, count, dontDestroy, poolBackTime);
    dataDictionary[tmpl.Name()] = data;
    CreatePool(*data);
}

void PoolingSystem::CreatePool(const IPoolData& data) {
    const std::string& name = data.Template()->Name();
    if (poolDictionary.count(name)) return;
    // A description with capacity 0 and a baseCapacity of 16 gets 16 instances.
    int count = data.Capacity() > 0 ? data.Capacity() : baseCapacity;
    // Creates the empty queue, which marks the pool as existing for CheckQueue.
    poolDictionary[name];
    engine::Scene& scene = CurrentScene();
    engine::Node* group = scene.CreateNode("[POOL] " + name + " group");
    group->AddComponent<PoolClock>();
    if (data.DontDestroy()) scene.KeepAcrossLoads(group);
    // Must be stored before the loop: PoolEnqueue looks the group up to parent each new instance.
    objectGroupDictinary[name] = group;
    for (int i = 0; i < count; ++i) ExtendPool(*data.Template());
}

void PoolingSystem::ExtendPool(const engine::Template& tmpl) {
    const IPoolData& data = Data(tmpl.Name());
    engine::Scene& scene = CurrentScene();
    engine::Node* instance = tmpl.Instantiate(scene);
    if (data.DontDestroy()) scene.KeepAcrossLoads(instance);
    // PoolEnqueue and Pool find the pool through this name, so it has to be set before the record
    // is queued.
    instance->SetName(tmpl.Name());

    ObjectData record;
    record.sceneObject = instance;
    for (const std::string& componentName : data.Components()) {
        const engine::ComponentType* type = engine::ComponentRegistry::Find(componentName);
        if (!type) throw std::invalid_argument("Pool \"" + tmpl.Name() + "\" lists unknown component " + componentName);
        if (record.components.count(type->cls))
            throw std::invalid_argument("Pool \"" + tmpl.Name() + "\" lists component " + componentName + " twice");
        engine::Component* found = nullptr;
        // Takes the first component of exactly this class, not of a derived one. If there is none,
        // a null is stored under the class.
        for (auto& c : instance->Components())
            if (const engine::Component& component = *c; std::type_index(typeid(component)) == type->cls) {
                found = c.get();
                break;
            }
        record.components[type->cls] = found;
    }
    PoolEnqueue(record);
}

void PoolingSystem::PoolEnqueue(const ObjectData& record) {
    engine::Node* node = record.sceneObject.Get();
    // A record whose node is gone is dropped without an error.
    if (!node) return;
    auto group = objectGroupDictinary.find(node->Name());
    if (group == objectGroupDictinary.end()) throw std::out_of_range("There is no pool for \"" + node->Name() + "\"");
    node->SetParent(group->second.Get());
    poolDictionary[node->Name()].push_back(record);
    node->SetActive(false);
}

void PoolingSystem::CheckQueue(const engine::Template& tmpl) {
    auto it = poolDictionary.find(tmpl.Name());
    if (it == poolDictionary.end()) throw std::out_of_range("There is no pool for \"" + tmpl.Name() + "\"");
    // A pool that has run out grows by one instance instead of failing.
    if (it->second.empty()) ExtendPool(tmpl);
}

ObjectData PoolingSystem::GetData(const engine::Template& tmpl) {
    CheckQueue(tmpl);
    std::deque<ObjectData>& queue = poolDictionary[tmpl.Name()];
    ObjectData record = queue.front();
    queue.pop_front();
    // A new number for each hand-out. If an object goes out as 5, comes back by hand and goes out
    // again as 8, the timer set for 5 finds 8 and leaves it alone.
    record.handOut = ++handOuts;
    auto& busy = busyDictionary[tmpl.Name()];
    engine::Node* node = record.sceneObject.Get();
    float time = Data(tmpl.Name()).PoolTime();
    // Filed as busy before SetActive, so a call to Pool made during activation already finds the
    // node.
    busy[InstanceId(node)] = record;
    node->SetParent(nullptr);
    node->SetActive(true);
    if (time > 0.0f) {
        engine::Ref<engine::Node> ref(node);
        std::string name = tmpl.Name();
        uint64_t handOut = record.handOut;
        engine::Node* group = Group(name);
        // The callback looks everything up again when it fires, since the node or the pool's
        // tables may be gone by then.
        engine::InvokeRealtime(group ? group->GetComponent<PoolClock>() : nullptr, time, [ref, name, handOut] {
            auto b = busyDictionary.find(name);
            if (!ref || b == busyDictionary.end()) return;
            auto it = b->second.find(InstanceId(ref.Get()));
            if (it != b->second.end() && it->second.handOut == handOut) Pool(ref.Get());
        });
    }
    return record;
}

engine::Node* PoolingSystem::GetObject(const engine::Template& tmpl) { return GetData(tmpl).sceneObject.Get(); }

void PoolingSystem::Pool(engine::Node* sceneObject) {
    auto busy = busyDictionary.find(sceneObject->Name());
    if (busy == busyDictionary.end()) throw std::out_of_range("\"" + sceneObject->Name() + "\" is not handed out");
    auto it = busy->second.find(InstanceId(sceneObject));
    if (it == busy->second.end()) throw std::out_of_range("\"" + sceneObject->Name() + "\" is not handed out");
    // Copied first, because the erase destroys the entry.
    ObjectData record = it->second;
    busy->second.erase(it);
    PoolEnqueue(record);
}

void PoolingSystem::Pool(engine::Node* sceneObject, float time) {
    engine::Ref<engine::Node> ref(sceneObject);
    engine::Node* group = Group(sceneObject->Name());
    engine::InvokeRealtime(group ? group->GetComponent<PoolClock>() : nullptr, time, [ref] {
        // Already back (or gone): nothing left to return.
        if (ref && Busy(ref.Get())) Pool(ref.Get());
    });
}

void PoolingSystem::PoolEverything(const engine::Template& tmpl) {
    auto busy = busyDictionary.find(tmpl.Name());
    if (busy == busyDictionary.end()) return;
    // Pool erases from the live map, so the loop runs over a copy.
    std::map<uint64_t, ObjectData> snapshot = busy->second;
    for (auto& [id, record] : snapshot)
        if (record.sceneObject) Pool(record.sceneObject.Get());
}

void PoolingSystem::Clear() {
    // Entries are erased during the loop, so it runs over a copy, whose shared pointers also keep
    // descriptions made in code alive until the end.
    std::map<std::string, std::shared_ptr<const IPoolData>> snapshot = dataDictionary;
    for (auto& [name, data] : snapshot) {
        // A kept pool takes its handed-out objects back and stays registered; any other loses its
        // table entries.
        if (data->DontDestroy()) {
            PoolEverything(*data->Template());
            continue;
        }
        poolDictionary.erase(name);
        dataDictionary.erase(name);
        objectGroupDictinary.erase(name);
    }
    // Drops the busy records of the removed pools, and those of kept pools whose node was already
    // gone.
    busyDictionary = {};
}

bool PoolingSystem::Busy(const engine::Node* node) {
    auto b = busyDictionary.find(node->Name());
    return b != busyDictionary.end() && b->second.count(InstanceId(node)) > 0;
}

// handOuts is not reset, so a timer GetData set before the reset cannot match a later hand-out.
void PoolingSystem::Reset() {
    dataDictionary.clear();
    objectGroupDictinary.clear();
    poolDictionary.clear();
    busyDictionary.clear();
    baseCapacity = 16;
}

size_t PoolingSystem::IdleCount(const std::string& name) {
    auto it = poolDictionary.find(name);
    return it == poolDictionary.end() ? 0 : it->second.size();
}

size_t PoolingSystem::BusyCount(const std::string& name) {
    auto it = busyDictionary.find(name);
    return it == busyDictionary.end() ? 0 : it->second.size();
}

// Gives null for an unknown name, and callers must allow for it.
engine::Node* PoolingSystem::Group(const std::string& name) {
    auto it = objectGroupDictinary.find(name);
    return it == objectGroupDictinary.end() ? nullptr : it->second.Get();
}

}  // namespace Ostrel

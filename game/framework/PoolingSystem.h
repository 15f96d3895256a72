#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/scene/Node.h"
#include "game/framework/PoolData.h"

namespace Ostrel {

// The process-wide pools of pre-built scene objects, one per template, keyed
// by the template's name. Idle objects wait inactive under the pool's group
// node "[POOL] <name> group"; a taken object is active at the scene root
// until it is returned, by hand or after the pool's return time.
//
// Pools marked DontDestroy keep their group and objects across scene loads;
// Clear (called before every reload) forgets the others, and the next scene's
// PoolInstaller builds them again.
class PoolingSystem {
public:
    static inline int baseCapacity = 16;

    // A positive capacity replaces baseCapacity; then InitPool for each.
    static void Init(const std::vector<const IPoolData*>& datas, int capacity);
    // Registers and fills a pool unless one is registered under that name.
    static void InitPool(const IPoolData& data);
    static void InitPool(const engine::Template& tmpl, int count, bool dontDestroy, float poolBackTime);
    static void CreatePool(const IPoolData& data);
    // One more idle object.
    static void ExtendPool(const engine::Template& tmpl);
    // Takes an object out (growing an empty pool by one). Throws when the
    // template has no pool.
    static engine::Node* GetObject(const engine::Template& tmpl);
    static ObjectData GetData(const engine::Template& tmpl);
    static void CheckQueue(const engine::Template& tmpl);
    // Returns a handed-out object; throws when it is not handed out.
    static void Pool(engine::Node* sceneObject);
    // Returns it after `time` seconds of real time, unless it came back sooner.
    static void Pool(engine::Node* sceneObject, float time);
    static void PoolEverything(const engine::Template& tmpl);
    static void PoolEnqueue(const ObjectData& record);
    static void Clear();

    // Inspection (tests, tools).
    static size_t IdleCount(const std::string& name);
    static size_t BusyCount(const std::string& name);
    static bool Registered(const std::string& name) { return dataDictionary.count(name) > 0; }
    static engine::Node* Group(const std::string& name);
    static bool Busy(const engine::Node* node);
    // Forgets every pool, kept ones included (tests, tools).
    static void Reset();

private:
    static uint64_t InstanceId(const engine::Node* node);
    static const IPoolData& Data(const std::string& name);

    static inline std::map<std::string, std::shared_ptr<const IPoolData>> dataDictionary;
    static inline std::map<std::string, engine::Ref<engine::Node>> objectGroupDictinary;
    static inline std::map<std::string, std::deque<ObjectData>> poolDictionary;
    static inline std::map<std::string, std::map<uint64_t, ObjectData>> busyDictionary;
    static inline uint64_t handOuts = 0;
};

}  // namespace Ostrel

/*
 * Gathers every Pool asset under loadingPath at start and hands the list, with baseCapacity, to
 * PoolingSystem::Init. With pooling off it does nothing, and when no content is loaded it logs an
 * error instead of throwing.
 */
#include "game/framework/PoolInstaller.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "game/framework/PoolingSystem.h"

namespace Ostrel {

void PoolInstaller::Fields(engine::FieldVisitor& v) {
    v.Field("usePooling", usePooling);
    v.Field("baseCapacity", baseCapacity);
    v.Field("loadingPath", loadingPath);
}

void PoolInstaller::OnStart() {
    if (!usePooling) return;
    engine::Assets* assets = engine::Assets::Current();
    if (!assets) {
        engine::Log::Error("PoolInstaller: no content is loaded, so no pool description can be found");
        return;
    }
    std::vector<const IPoolData*> datas;
    for (Pool* pool : assets->LoadAll<Pool>(loadingPath)) datas.push_back(pool);
    PoolingSystem::Init(datas, baseCapacity);
}

}  // namespace Ostrel

/*
 * Holds the content data of a stage and links it to other assets: the stage after it, three
 * creature forms, and the templates for its chunks and objects. Fields names the members for the
 * loader, while the small structs for map, camera, points and look list their own. Load adds a
 * check of the look after the normal load.
 */
#pragma once
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Template.h"
#include "game/data/MapCamera.h"
#include "game/data/PointsList.h"
#include "game/data/ScriptableCreature.h"
#include "game/data/StageCamera.h"
#include "game/data/StageLook.h"

namespace Ostrel {

// One stage of a world: its goal, its creature forms on offer, its chunks and
// what spawns in them, and its light and air.
class ScriptableStage : public engine::Asset {
public:
    int Stage = 0;  // 0-based within the world
    int PointsToScore = 0;
    bool InDev = false;
    bool IsFinal = false;
    // Null by default, so test it before moving on.
    ScriptableStage* NextStage = nullptr;
    MapCamera MapData;
    // Its zeros mean the camera keeps its own values, so a stage can leave this out.
    StageCamera StageCameraData;
    ScriptableCreature* Omnivore = nullptr;
    ScriptableCreature* Herbivore = nullptr;
    ScriptableCreature* Carnivore = nullptr;
    engine::Template* StartingChunk = nullptr;
    std::vector<engine::Template*> ChunksList;
    std::vector<PointsList> PointsData;
    std::vector<engine::Template*> DestructablesArray;
    // Starts with all its fields marked as not given, so the scene's light stays until the content
    // sets something.
    StageLook Look;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("Stage", Stage);
        v.Field("PointsToScore", PointsToScore);
        v.Field("InDev", InDev);
        v.Field("IsFinal", IsFinal);
        v.Field("NextStage", NextStage);
        v.Field("MapData", MapData);
        v.Field("StageCameraData", StageCameraData);
        v.Field("Omnivore", Omnivore);
        v.Field("Herbivore", Herbivore);
        v.Field("Carnivore", Carnivore);
        v.Field("StartingChunk", StartingChunk);
        v.Field("ChunksList", ChunksList);
        v.Field("PointsData", PointsData);
        v.Field("DestructablesArray", DestructablesArray);
        v.Field("Look", Look);
    }

protected:
    void Load(const engine::Json& json, engine::AssetLoader& loader) override;
};

}  // namespace Ostrel

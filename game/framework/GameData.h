#pragma once
#include <map>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"

namespace Ostrel {

class EvolutionStage;
// What a spawn point spawns; its values and names are in game/data/EPointType.h.
enum class EPointType : int;

// What the systems of one run share: filled while a stage loads, read during
// play. Not stored; each scene load starts from a fresh one (Bootstrap).
class GameData : public engine::Reflected {
public:
    int StageNumber = 0;
    engine::Ref<engine::Node> PlayerTransform;  // the player's creature root
    std::vector<engine::Ref<EvolutionStage>> MapStages;  // evolution-map columns, in build order
    std::vector<engine::Template*> ChunkList;
    std::map<EPointType, std::vector<engine::Template*>> PointsData;
    float playerSpeed = 0.0f;
    int playerHealth = 0;
    int MaxWorlds = 0;  // index of the last world
};

}  // namespace Ostrel

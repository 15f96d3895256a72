#pragma once
#include <vector>

#include "engine/assets/Asset.h"
#include "game/data/EvolutionsChart.h"

namespace Ostrel {

// Which diets each diet may evolve into.
class ScriptableEvolutionChart : public engine::Asset {
public:
    std::vector<EvolutionsChart> Evolutions;

    void Fields(engine::FieldVisitor& v) override { v.Field("Evolutions", Evolutions); }
};

}  // namespace Ostrel

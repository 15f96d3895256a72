#pragma once
#include <vector>

#include "engine/assets/Reflection.h"
#include "game/data/EEvolutionType.h"

namespace Ostrel {

// One row of the evolution chart: what a diet may evolve into.
struct EvolutionsChart {
    EEvolutionType CurrentEvolution = EEvolutionType::Omnivore;
    std::vector<EEvolutionType> MutatableEvolution;

    void Fields(engine::FieldVisitor& v) {
        v.Field("CurrentEvolution", CurrentEvolution);
        v.Field("MutatableEvolution", MutatableEvolution);
    }
};

}  // namespace Ostrel

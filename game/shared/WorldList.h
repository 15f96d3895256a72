#pragma once
#include <vector>

#include "game/framework/EvolutionSaveData.h"

namespace Ostrel {

class ScriptableTheme;

// The game's worlds in order (the index is the world number) and the record
// each one starts from. The menu owns them; the evolution map reads them
// through this face, found in the scene by kind, when a world is finished.
class WorldList {
public:
    virtual ~WorldList() = default;
    virtual const std::vector<ScriptableTheme*>& GetWorlds() const = 0;
    // A fresh starting record of a world of the list (its own list of taken forms).
    virtual EvolutionSaveData StartingRecord(int worldNumber) const = 0;
};

}  // namespace Ostrel

/*
 * Registers the map's components and systems with the engine's content types in one call. A new
 * component or system of the map has to join this list before scene content can use it.
 */
#include "game/evolution_map/EvolutionMapTypes.h"

#include "engine/assets/ContentTypes.h"
#include "game/evolution_map/CameraScrollSystem.h"
#include "game/evolution_map/CreateEvolutionMapSystem.h"
#include "game/evolution_map/EvolutionIcon.h"
#include "game/evolution_map/EvolutionMap.h"
#include "game/evolution_map/EvolutionMapCard.h"
#include "game/evolution_map/EvolutionStage.h"
#include "game/evolution_map/LineRendererController.h"
#include "game/evolution_map/MapCutsceneSystem.h"
#include "game/evolution_map/MapMarkers.h"
#include "game/evolution_map/MapSprite.h"
#include "game/evolution_map/TutorMapSystem.h"

namespace Ostrel {

void RegisterEvolutionMapTypes() {
    // The flag lives as long as the program, so repeated calls return early and the types are
    // registered once.
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterContent<EvolutionIcon, LineRendererController, EvolutionStage, EvolutionMap, EvolutionMapCard,
                            CameraFollowPointComponent, CameraTargetPointComponent, MapHolder, EnvironmentHolder,
                            MappointComponent, MapSprite, CreateEvolutionMapSystem, MapCutsceneSystem,
                            CameraScrollSystem, TutorMapSystem>();
}

}  // namespace Ostrel

#pragma once
#include "engine/assets/Reflection.h"

namespace Ostrel {

// Where a stage sits on the evolution map's camera track.
struct MapCamera {
    int TrackIndex = 0;  // the stage's point on the map path, counted from 1

    void Fields(engine::FieldVisitor& v) { v.Field("TrackIndex", TrackIndex); }
};

}  // namespace Ostrel

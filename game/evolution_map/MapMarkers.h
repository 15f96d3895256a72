#pragma once
#include "engine/assets/Reflection.h"
#include "engine/scene/Component.h"
#include "game/creatures/BodyComponent.h"

namespace Ostrel {

// The map camera rides this node (the follow point) ...
class CameraFollowPointComponent : public engine::Component {};
// ... which glides towards this one (where the view is heading). Both share a parent.
class CameraTargetPointComponent : public engine::Component {};
// Root of the cutscene's map scenery.
class MapHolder : public engine::Component {};
// Root of the gameplay environment, hidden while the map cutscene plays.
class EnvironmentHolder : public engine::Component {};

// A point of the cutscene's path; a new form that arrives here grows to Scale.
class MappointComponent : public BodyComponent {
public:
    float Scale = 1.0f;
    void Fields(engine::FieldVisitor& v) { v.Field("Scale", Scale); }
};

}  // namespace Ostrel

#pragma once
#include "engine/assets/Reflection.h"
#include "engine/scene/Component.h"

namespace Ostrel {

// Gives the Image on its node a white rounded-rectangle sprite of the node's
// authored size (the UiRect's sizeDelta, in canvas units), to be tinted by
// the image's colour. Overlays made by the thousand share one sprite per size.
class RoundedImage : public engine::Component {
public:
    float cornerRadius = 8.0f;  // canvas units; at most half the shorter side

    void Fields(engine::FieldVisitor& v) { v.Field("cornerRadius", cornerRadius); }
    void OnCreate() override;
};

}  // namespace Ostrel

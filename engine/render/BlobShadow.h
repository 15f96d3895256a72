#pragma once
#include "engine/assets/Reflection.h"
#include "engine/render/RendererList.h"
#include "engine/scene/Component.h"

namespace engine {

// A soft dark disc on the ground under the node (a creature's shadow). It
// lies at RenderSettings::shadowGroundHeight and grows with the node's scale.
class BlobShadow : public Component {
public:
    float radius = 0.5f;   // world units at scale 1
    float opacity = 0.35f;

    void Fields(FieldVisitor& v) {
        v.Field("radius", radius);
        v.Field("opacity", opacity);
    }

    void OnEnable() override { RendererList<BlobShadow>::Add(this); }
    void OnDisable() override { RendererList<BlobShadow>::Remove(this); }

private:
    friend class RendererList<BlobShadow>;
    int listSlot = -1;
};

}  // namespace engine

#pragma once
#include <cstdint>

#include "engine/assets/Reflection.h"
#include "engine/render/RendererList.h"
#include "engine/scene/Component.h"

namespace engine {

class BlobShadow;

// The creature a shadow's node belongs to, for one collector's groups (see
// CullGroups::ShadowOutside): valid while the group's stamp is as measured.
struct ShadowCullTag {
    uint64_t owner = 0;
    int group = 0;
    uint32_t stamp = 0;
    uint32_t joint = 0;  // the node's place in the group's joints
};
template <>
struct RendererTag<BlobShadow> {
    using Type = ShadowCullTag;
};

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
    friend class CullGroups;
    int listSlot = -1;
};

}  // namespace engine

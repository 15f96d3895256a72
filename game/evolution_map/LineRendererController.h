#pragma once
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Ostrel {

// Keeps a line's points on nodes that move (the map's drifting icons).
class LineRendererController : public engine::Component {
public:
    engine::Ref<engine::LineRenderer> lineRenderer;

    void Fields(engine::FieldVisitor& v) { v.Field("lineRenderer", lineRenderer); }
    engine::LineRenderer* LineRenderer() const { return lineRenderer.Get(); }
    void SetPoints(std::vector<engine::Ref<engine::Node>> nodes) { points = std::move(nodes); }

    // After the frame's tweens, so the line meets the icons where they are drawn.
    void OnLateFrame() override;

private:
    std::vector<engine::Ref<engine::Node>> points;
};

}  // namespace Ostrel

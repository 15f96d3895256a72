#include "game/evolution_map/LineRendererController.h"

#include "engine/scene/Node.h"

namespace Ostrel {

void LineRendererController::OnLateFrame() {
    engine::LineRenderer* line = lineRenderer.Get();
    if (!line || points.empty()) return;  // no points: the line stays as the template drew it
    line->SetPositionCount(int(points.size()));
    for (size_t k = 0; k < points.size(); ++k)
        if (engine::Node* n = points[k].Get()) line->SetPosition(int(k), n->Position());
}

}  // namespace Ostrel

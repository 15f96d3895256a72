#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/render/RendererList.h"
#include "engine/scene/Component.h"

namespace engine {

// A strip through its positions, turned to face the camera, with the colour
// running from startColor at the first point to endColor at the last.
class LineRenderer : public Component {
public:
    std::vector<glm::vec3> positions;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    float width = 0.1f;         // world units
    bool useWorldSpace = true;  // false: positions are in the node's local space
    int sortingOrder = 0;

    void Fields(FieldVisitor& v) {
        v.Field("positions", positions);
        v.Colour("startColor", startColor);
        v.Colour("endColor", endColor);
        v.Field("width", width);
        v.Field("useWorldSpace", useWorldSpace);
        v.Field("sortingOrder", sortingOrder);
    }

    int PositionCount() const { return int(positions.size()); }
    void SetPositionCount(int n) { positions.resize(size_t(n < 0 ? 0 : n)); }
    void SetPosition(int index, const glm::vec3& p) {
        if (index >= 0 && index < PositionCount()) positions[size_t(index)] = p;
    }
    glm::vec3 GetPosition(int index) const {
        return index >= 0 && index < PositionCount() ? positions[size_t(index)] : glm::vec3(0.0f);
    }

    void OnEnable() override { RendererList<LineRenderer>::Add(this); }
    void OnDisable() override { RendererList<LineRenderer>::Remove(this); }

private:
    friend class RendererList<LineRenderer>;
    int listSlot = -1;
};

}  // namespace engine

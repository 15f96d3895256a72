#pragma once
#include <glm/glm.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/framework/GameSystem.h"
#include "game/framework/GameSystemCapabilities.h"

namespace Ostrel {

class CameraFollowPointComponent;
class CameraTargetPointComponent;

// Dragging the evolution map: once the map is shown, the map camera rides
// the follow point, which glides towards the target point; a drag moves the
// target point (against the drag, within limits) and inspecting an icon
// moves it onto the icon.
class CameraScrollSystem : public GameSystem, public IIniting, public IUpdating {
public:
    engine::Ref<engine::VirtualCamera> evolutionMapCamera;
    glm::vec2 clampX{-10.0f, 10.0f};
    glm::vec2 clampY{-10.0f, 10.0f};
    float mobileLerpTime = 2.0f;
    float sensitivity = 1.0f;

    void Fields(engine::FieldVisitor& v) override;
    void OnInit() override;
    void OnUpdate() override;

    void ActivateScroll(engine::Node* currentEvolutionObj);
    glm::vec3 GetClampedCameraPosition(glm::vec3 position) const;
    void LerpToCurrentMousePosition(float deltaTime);
    bool CanScroll() const { return canScroll; }

private:
    engine::Subscription activateListener;
    engine::Ref<CameraFollowPointComponent> cameraPoint;
    engine::Ref<CameraTargetPointComponent> cameraTargetPoint;
    glm::vec2 startMousePos{0.0f};
    bool canScroll = false;
};

}  // namespace Ostrel

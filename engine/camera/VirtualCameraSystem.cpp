/*
 * Hooks camera placement into the frame loop's Camera phase. Virtual cameras go before the brains,
 * because a brain copies the pose of its live camera and would otherwise show last frame's.
 */
#include "engine/camera/VirtualCameraSystem.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"

namespace engine {

VirtualCameraSystem::VirtualCameraSystem(FrameLoop& app)
    : phase(app.OnPhase(FramePhase::Camera, [] {
          float dt = Time::DeltaTime();
          const auto& cameras = VirtualCamera::Enabled();
          // Indexing stays valid if the list grows during a placement, where iterators might not.
          for (size_t i = 0; i < cameras.size(); ++i)
              if (VirtualCamera* c = cameras[i].Get(); c && c->IsActiveAndEnabled()) c->Place(dt);
          CameraBrain::PlaceAll(dt);
      })) {}

}  // namespace engine

namespace engine {

void VirtualCameraSystem::RegisterContentTypes() {
    ComponentRegistry::Register<VirtualCamera>("VirtualCamera");
    ComponentRegistry::Register<CameraBrain>("CameraBrain");
}

}  // namespace engine

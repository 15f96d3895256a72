#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"

namespace engine {

class FrameLoop;
class Node;

// Implemented by components that react to a tap on their node's collider
// (map icons, the map's information card). Mixed into a Component.
class TapHandler {
public:
    virtual ~TapHandler() = default;
    virtual void OnTapped() = 0;
};

// Taps on objects in the world. A press and a release on the same collider,
// neither over a UI control and with the pointer kept within the drag
// threshold in between, call OnTapped on every enabled TapHandler component
// of the collider's node. The ray comes from the main camera through the
// pointer and sees colliders where code has put them this frame.
//
// Runs in FramePhase::Animation, after the frame's OnFrame hooks and
// routines, so a system that reacts to the same press in its update (a view
// drag starting over the icon) has done so before the tap lands.
class WorldTaps {
public:
    explicit WorldTaps(FrameLoop& app);
    WorldTaps(const WorldTaps&) = delete;
    WorldTaps& operator=(const WorldTaps&) = delete;

    // Physics layers that take taps, and whether trigger volumes count.
    uint32_t layerMask = 0xffffffffu;
    bool hitTriggers = true;
    // Pointer travel in pixels that turns a press into a drag (no tap).
    float dragThreshold = 10.0f;

    static WorldTaps* Current() { return current; }
    ~WorldTaps();

    // One frame of pointer edges; the frame phase calls this.
    void Dispatch();

private:
    Node* NodeUnder(glm::vec2 screenPoint) const;

    static inline WorldTaps* current = nullptr;
    Subscription phase;
    Ref<Node> pressed;
    glm::vec2 pressAt{0.0f};
    bool dragged = false;
};

}  // namespace engine

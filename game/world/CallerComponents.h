#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/shared/CallersComponent.h"

namespace engine {
class Collider;
class Node;
}  // namespace engine

namespace Ostrel {

// The trigger volumes that travel with the player and stream the world
// around it. Each only reports its contacts through a class-wide event, and
// only when that event has a listener. The node handed on is the node of the
// volume that touched the caller; the second node, where given, is the
// caller's own.

// A volume entered / stays inside the chunk caller.
class ChunkCallerComponent : public engine::Component {
public:
    static inline engine::Event<engine::Node*, engine::Node*> OnChunkEnter;
    static inline engine::Event<engine::Node*, engine::Node*> OnChunkStay;

    void OnContactEnter(engine::Collider& other) override;
    void OnContactStay(engine::Collider& other) override;
};

// A volume entered the point caller.
class PointCallerComponent : public engine::Component {
public:
    static inline engine::Event<engine::Node*> OnPointEntered;

    void OnContactEnter(engine::Collider& other) override;
};

// A volume left the object caller. The caller keeps a world rotation of none
// after every frame, so the unloading volume does not turn with the player.
class ObjectCallerComponent : public engine::Component {
public:
    static inline engine::Event<engine::Node*, engine::Node*> OnObjectExited;

    void OnContactExit(engine::Collider& other) override;
    void OnLateFrame() override;
};

}  // namespace Ostrel

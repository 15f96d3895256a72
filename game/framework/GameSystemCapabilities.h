#pragma once

namespace Ostrel {

// What a system can do. A system implements any subset; the active game state
// calls them (never the engine). The capabilities share the marker as a
// virtual base, so a system with several of them is still one IGameSystem.
class IGameSystem {
public:
    virtual ~IGameSystem() = default;
};

// Called when a state holding the system is activated (once, or on every
// activation of a restarting state).
class IIniting : public virtual IGameSystem {
public:
    virtual void OnInit() = 0;
};

// Called once per frame while a state holding the system is current, from the
// frame after its activation.
class IUpdating : public virtual IGameSystem {
public:
    virtual void OnUpdate() = 0;
};

// Called once per physics step, same rule as IUpdating.
class IFixedUpdating : public virtual IGameSystem {
public:
    virtual void OnFixedUpdate() = 0;
};

// Called when a restarting state is deactivated, and for every state on a
// game restart.
class IDisposing : public virtual IGameSystem {
public:
    virtual void OnDispose() = 0;
};

}  // namespace Ostrel

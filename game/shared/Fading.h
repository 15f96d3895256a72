#pragma once
#include "engine/animation/Animator.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class FieldVisitor;
}

namespace Ostrel {

// What the start-up behind the fade asks of the menu once the cover is
// complete: take the menu's own objects (backdrop, cameras) out of the scene.
// The menu system implements it; the fade finds it among the registered systems.
class IMenuObjectsOwner {
public:
    virtual ~IMenuObjectsOwner() = default;
    virtual void RemoveMenuObjects() = 0;
};

// The full-screen cover that hides scene changes. It plays the cover's two
// animations through the animator on its node (triggers "FadeIn": the cover
// comes in; "FadeOut": it goes away) and runs the two delayed transitions of
// a run: a restart (cover, Loading, reload one second later) and a start-up
// from the menu (cover, one second, then menu out, Loading, Gameplay, save,
// uncover). Every scene begins by uncovering. Reached through `i`, the
// instance of the current scene. Keep it on a node that stays active: the
// FadeOut clip switches the cover off, and a switched-off owner stops its
// routines.
class Fading : public engine::Component {
public:
    static inline engine::Ref<Fading> i;
    static constexpr float kCoverSeconds = 1.0f;

    // Found on the same node when not authored.
    engine::Ref<engine::Animator> animator;

    void Fields(engine::FieldVisitor& v);
    void OnCreate() override;
    void OnStart() override;

    void FadeIn();
    void FadeOut();
    // A second call while its routine waits is ignored: the first one
    // already covers the screen and reloads.
    void GameRestart();
    void GameStartup();
    bool Busy() const { return restarting || startingUp; }

private:
    engine::Routine RestartRoutine();
    engine::Routine StartupRoutine();
    void SetTrigger(const char* name);
    bool restarting = false;
    bool startingUp = false;
};

}  // namespace Ostrel

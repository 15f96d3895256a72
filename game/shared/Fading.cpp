/*
 * Drives the cover's animator and runs the two timed transitions, restart and start-up. Each
 * public call sets its flag and starts a routine that fades in, waits kCoverSeconds, clears the
 * flag and then changes the scene or state.
 */
#include "game/shared/Fading.h"

#include "engine/assets/Reflection.h"
#include "game/framework/Bootstrap.h"

namespace Ostrel {

void Fading::Fields(engine::FieldVisitor& v) { v.Field("animator", animator); }

void Fading::OnCreate() { i = this; }

void Fading::OnStart() { FadeOut(); }

void Fading::SetTrigger(const char* name) {
    // Looked up on first use when not authored; with no animator at all the trigger is dropped and
    // the transitions still run.
    if (!animator) animator = GetComponent<engine::Animator>();
    if (engine::Animator* a = animator.Get()) a->SetTrigger(name);
}

void Fading::FadeIn() { SetTrigger("FadeIn"); }
void Fading::FadeOut() { SetTrigger("FadeOut"); }

void Fading::GameRestart() {
    if (restarting) return;
    restarting = true;
    engine::StartRoutine(this, RestartRoutine());
}

void Fading::GameStartup() {
    if (startingUp) return;
    startingUp = true;
    engine::StartRoutine(this, StartupRoutine());
}

engine::Routine Fading::RestartRoutine() {
    FadeIn();
    // Loading is entered before the wait here, while the start-up enters it only after the wait.
    Bootstrap::ChangeGameState(EGamestate::Loading);
    co_await engine::WaitSeconds(kCoverSeconds);
    // Cleared before the reload, so this flag no longer makes Busy() true while
    // Bootstrap::GameRestart runs.
    restarting = false;
    Bootstrap::GameRestart(0);
}

engine::Routine Fading::StartupRoutine() {
    FadeIn();
    co_await engine::WaitSeconds(kCoverSeconds);
    startingUp = false;
    for (GameSystem* system : Bootstrap::systems.Values())
        if (auto* menu = dynamic_cast<IMenuObjectsOwner*>(system)) menu->RemoveMenuObjects();
    Bootstrap::ChangeGameState(EGamestate::Loading);
    Bootstrap::ChangeGameState(EGamestate::Gameplay);
    Bootstrap::SaveGame();
    FadeOut();
}

}  // namespace Ostrel

#include "game/screens/DefeatedScreenUI.h"

#include "engine/assets/Reflection.h"
#include "game/shared/Fading.h"
#include "game/shared/ResetSystem.h"

namespace Ostrel {

void DefeatedScreenUI::Fields(engine::FieldVisitor& v) {
    UIScreen::Fields(v);
    v.Field("mainButton", mainButton);
}

void DefeatedScreenUI::Subscribe() {
    UIScreen::Subscribe();
    if (engine::Button* b = mainButton.Get()) click = b->onClick.Subscribe([this] { Retry(); });
}

void DefeatedScreenUI::Open() {
    retrying = false;
    UIScreen::Open();
}

void DefeatedScreenUI::Retry() {
    // A second tap would start a second restart behind the first one.
    if (retrying || (Fading::i && Fading::i->Busy())) return;
    ResetSystem* reset = ResetSystem::i.Get();
    if (!reset) return;
    retrying = true;
    reset->RetryLevel();
}

}  // namespace Ostrel

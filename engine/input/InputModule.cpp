/*
 * Connects the input sources to the frame loop. Open picks live and scripted input from the
 * options; each Input phase then runs Poll, which clears the old edges before the sources add
 * their changes to the shared Input state.
 */
#include "engine/input/InputModule.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/LiveInput.h"
#include "engine/input/ScriptedInput.h"

namespace engine {

InputModule::InputModule(FrameLoop& a) : app(a) {
    Input::Reset();
    phase = app.OnPhase(FramePhase::Input, [this] { Poll(); });
    current = this;
}

InputModule::~InputModule() {
    // A newer module may have taken the place, and it must stay.
    if (current == this) current = nullptr;
    Input::Reset();
}

bool InputModule::Open() {
    const AppOptions& options = app.Options();
    if (!options.inputScript.empty()) {
        std::string error;
        auto loaded = InputScript::Load(options.inputScript, error);
        if (!loaded) {
            Log::Error(error);
            return false;
        }
        Play(std::move(*loaded));
    }
    // Comes after the script is loaded, since a playing script turns device input off.
    if (!options.headless) live = std::make_unique<LiveInput>(/*deviceInput=*/!script);
    return true;
}

void InputModule::Play(InputScript s) {
    script = std::make_unique<ScriptedInput>(std::move(s));
    Input::Reset();
}

void InputModule::Poll() {
    Input::BeginFrame();
    if (live) live->Poll();
    if (script) script->Poll();
    if (driver) driver->Poll();
    // Checked last, so Escape counts from whichever source pressed it.
    if (escapeQuits && Input::KeyDown(Key::Escape)) app.RequestQuit(0);
}

}  // namespace engine

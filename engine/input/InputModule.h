#pragma once
#include <memory>

#include "engine/core/Event.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputScript.h"

namespace engine {

class FrameLoop;
class ScriptedInput;

// Runs input in FramePhase::Input: Input::BeginFrame, then the backends.
// Created once per run, after the App and before anything that reads input
// in the same phase (the UI module): the process does
//     InputModule input(app);
//     if (!input.Open()) return 2;
// Open picks the backends from the app's options: `--input FILE` plays that
// script; a window run (not --headless) pumps SDL events (device input too
// unless a script plays); a headless run without a script has no input.
class InputModule {
public:
    explicit InputModule(FrameLoop& app);
    ~InputModule();
    InputModule(const InputModule&) = delete;
    InputModule& operator=(const InputModule&) = delete;

    // False after logging why the input script cannot be played (the run
    // should exit with code 2).
    bool Open();
    // Plays a script from the next frame on, replacing any script playing.
    void Play(InputScript script);
    // The module of the running loop, or null (tests without input).
    static InputModule* Current() { return current; }
    // A program's own source of input (an autoplay bot, a replay), polled
    // after the device and the script, every frame from the next on.
    void Drive(std::unique_ptr<InputBackend> backend) { driver = std::move(backend); }
    InputBackend* Driver() const { return driver.get(); }
    // The script player, when a script plays.
    ScriptedInput* Script() const { return script.get(); }
    // Escape going down ends the run (exit code 0), from the keyboard or a
    // script. A screen that gives the key its own meaning (a pause screen)
    // turns this off while it shows.
    void SetEscapeQuits(bool on) { escapeQuits = on; }
    bool EscapeQuits() const { return escapeQuits; }

private:
    void Poll();

    FrameLoop& app;
    std::unique_ptr<ScriptedInput> script;
    std::unique_ptr<InputBackend> live;
    std::unique_ptr<InputBackend> driver;
    Subscription phase;
    bool escapeQuits = true;
    static inline InputModule* current = nullptr;
};

}  // namespace engine

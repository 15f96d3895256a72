#pragma once

namespace engine {

// A source of input: polled once per frame in FramePhase::Input, after
// Input::BeginFrame, and feeds the Input state.
class InputBackend {
public:
    virtual ~InputBackend() = default;
    virtual void Poll() = 0;
};

}  // namespace engine

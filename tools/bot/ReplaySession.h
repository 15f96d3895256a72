#pragma once
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/input/InputBackend.h"
#include "tools/bot/ReplayFile.h"

namespace engine {
class FrameLoop;
}  // namespace engine

namespace Ostrel {

// Calls `check` with the state hash at the end of every simulated second
// (every 1 / frameDelta frames), in the last phase of the frame.
class SecondHashes {
public:
    SecondHashes(engine::FrameLoop& app, float frameDelta);
    virtual ~SecondHashes() = default;

protected:
    virtual void OnSecond(long second, long frame, uint64_t hash) = 0;
    engine::FrameLoop& app;

private:
    long framesPerSecond;
    engine::Subscription phase;
};

// Writes a replay of this run: every input change by frame and the hashes.
class ReplayRecorder : public engine::InputListener, public SecondHashes {
public:
    ReplayRecorder(engine::FrameLoop& app, ReplayFile header, std::string path);
    ~ReplayRecorder() override;
    void OnInputChange(const engine::InputChange& change) override;
    // Writes the file; false after saying why.
    bool Finish();

private:
    void OnSecond(long second, long frame, uint64_t hash) override;
    ReplayFile file;
    std::string path;
};

// Plays a replay's input back frame for frame and checks its hashes; the
// first second that differs ends the run with code 1.
class ReplayPlayer : public engine::InputBackend, public SecondHashes {
public:
    ReplayPlayer(engine::FrameLoop& app, ReplayFile file, std::string path);
    void Poll() override;
    // Says how the check ended; false when the run differed.
    bool Finish();

private:
    void OnSecond(long second, long frame, uint64_t hash) override;
    ReplayFile file;
    std::string path;
    size_t next = 0;
    long checked = 0;
    long divergedAt = -1;
};

}  // namespace Ostrel

/*
 * A Render-phase callback counts frames and passes the game state's hash to the derived class
 * after each simulated second. When recording, input changes arrive through the engine::Input
 * listener and are stamped with the current frame; when playing, Poll applies them again once that
 * frame is reached. Finish belongs after the last frame, as it saves what was collected or reports
 * how the comparison went.
 */
#include "tools/bot/ReplaySession.h"

#include <cmath>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "tools/bot/StateHash.h"

namespace Ostrel {

// The quotient is rounded, not cut: a frameDelta of 0.016666668 gives slightly under 60. The floor
// of 1 keeps the modulo in the callback from dividing by zero when a step is longer than two
// seconds.
SecondHashes::SecondHashes(engine::FrameLoop& a, float frameDelta)
    : app(a), framesPerSecond(std::max(1L, std::lround(1.0 / double(frameDelta)))) {
    phase = app.OnPhase(engine::FramePhase::Render, [this] {
        const long frame = app.FramesRun();  // the frame ending now, from 0
        if ((frame + 1) % framesPerSecond == 0) OnSecond((frame + 1) / framesPerSecond, frame, HashGameState());
    });
}

// The base is initialised first, so header.frameDelta is read before header is moved from.
ReplayRecorder::ReplayRecorder(engine::FrameLoop& a, ReplayFile header, std::string p)
    : SecondHashes(a, header.frameDelta), file(std::move(header)), path(std::move(p)) {
    engine::Input::SetListener(this);
}

ReplayRecorder::~ReplayRecorder() { engine::Input::SetListener(nullptr); }

void ReplayRecorder::OnInputChange(const engine::InputChange& change) {
    file.events.push_back({app.FramesRun(), change});
}

void ReplayRecorder::OnSecond(long, long, uint64_t hash) { file.hashes.push_back(hash); }

bool ReplayRecorder::Finish() {
    engine::Input::SetListener(nullptr);
    file.frames = std::max(1L, app.FramesRun());
    std::string error;
    if (!file.Save(path, error)) {
        engine::Log::Error(error);
        return false;
    }
    engine::Log::Info(engine::Format("Recorded {0} frames, {1} input changes and {2} hashes to {3}", file.frames,
                                     file.events.size(), file.hashes.size(), path));
    return true;
}

ReplayPlayer::ReplayPlayer(engine::FrameLoop& a, ReplayFile f, std::string p)
    : SecondHashes(a, f.frameDelta), file(std::move(f)), path(std::move(p)) {}

void ReplayPlayer::Poll() {
    const long frame = app.FramesRun();
    while (next < file.events.size() && file.events[next].frame <= frame) engine::Input::Apply(file.events[next++].change);
}

void ReplayPlayer::OnSecond(long second, long frame, uint64_t hash) {
    // Seconds count from 1, so second 1 is compared with hashes[0]. Nothing is compared past the
    // recorded hashes or after the first difference.
    if (divergedAt >= 0 || size_t(second) > file.hashes.size()) return;
    const uint64_t recorded = file.hashes[size_t(second) - 1];
    if (hash == recorded) {
        checked = second;
        return;
    }
    divergedAt = second;
    engine::Log::Error(engine::Format("{0}: the game differs from the recording at second {1} (frame {2}): state {3}, "
                                      "recorded {4}",
                                      path, second, frame, HashText(hash), HashText(recorded)));
    app.RequestQuit(1);
}

bool ReplayPlayer::Finish() {
    if (divergedAt >= 0) return false;
    // A run shorter than the recording still passes: 10 seconds checked against 60 hashes logs "10
    // of 60".
    if (size_t(checked) < file.hashes.size())
        engine::Log::Info(engine::Format("{0}: {1} of {2} recorded seconds played, all matching", path, checked,
                                         file.hashes.size()));
    else
        engine::Log::Info(engine::Format("{0}: replay matches, {1} seconds", path, checked));
    return true;
}

}  // namespace Ostrel

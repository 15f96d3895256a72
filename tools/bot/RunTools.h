#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/AppOptions.h"
#include "tools/bot/ReplayFile.h"

namespace engine {
class FrameLoop;
class InputModule;
}  // namespace engine

namespace Ostrel {

class AutoplayBot;
class ReplayRecorder;
class ReplayPlayer;

// The bot and the replays around one run of the game process:
//     RunTools tools;
//     if (int code = tools.Prepare(options, contentRoot); code >= 0) return code;
//     engine::App app(options); ... input.Open(); tools.Install(app, input);
//     return tools.Finish(app.Run(scene));
class RunTools {
public:
    RunTools();
    ~RunTools();
    // Before the app: reads a replay and takes its seed, step and length, and
    // says when it was made on other content or another build. Returns -1 to
    // go on, else the exit code (a replay that cannot be read: 2).
    int Prepare(engine::AppOptions& options, const std::string& contentRoot);
    // Puts the bot or the replay at the input, the recorder behind it.
    void Install(engine::FrameLoop& app, engine::InputModule& input);
    // After the run: the bot's summary, the recording written, the replay's
    // verdict. Returns the run's exit code, 1 when a replay differed or a
    // recording could not be written.
    int Finish(int code);

private:
    engine::AppOptions options;
    std::string content, build;
    std::optional<ReplayFile> replay;
    std::unique_ptr<ReplayRecorder> recorder;
    AutoplayBot* bot = nullptr;       // owned by the input module
    ReplayPlayer* player = nullptr;   // owned by the input module
};

}  // namespace Ostrel

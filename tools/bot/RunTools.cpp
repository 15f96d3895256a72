/*
 * Wires recording, replay and the bot into one run, in three steps that must come in order.
 * Prepare changes the options before the app is built from them, Install hands the input module
 * its driver and starts the recorder, and Finish turns their results into the exit code. A loaded
 * replay takes precedence over the bot.
 */
#include "tools/bot/RunTools.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/input/InputModule.h"
#include "tools/bot/AutoplayBot.h"
#include "tools/bot/ReplaySession.h"
#include "tools/bot/RunIdentity.h"

namespace Ostrel {

// Defined here because destroying the unique_ptr needs the complete ReplayRecorder, which the
// header only declares.
RunTools::RunTools() = default;
RunTools::~RunTools() = default;

int RunTools::Prepare(engine::AppOptions& o, const std::string& contentRoot) {
    // Leaves early so that an ordinary run doesn't read and hash every content file.
    if (o.recordFile.empty() && o.replayFile.empty()) {
        options = o;
        return -1;
    }
    content = ContentIdentity(contentRoot);
    build = BuildIdentity();
    if (!o.replayFile.empty()) {
        std::string error;
        replay = ReplayFile::Load(o.replayFile, error);
        if (!replay) {
            engine::Log::Error(error);
            return 2;
        }
        o.seed = replay->seed;
        o.seedGiven = true;
        o.frameDelta = replay->frameDelta;
        // The recorded length applies only when both limits are negative; a given --frames or
        // --seconds value of 0 or more wins.
        if (o.frames < 0 && o.seconds < 0) o.frames = replay->frames;
        if (replay->content != content)
            engine::Log::Info(engine::Format("{0}: recorded on other content (content {1}, here {2}); expect it to "
                                             "differ",
                                             o.replayFile, replay->content, content));
        if (replay->build != build)
            engine::Log::Info(engine::Format("{0}: recorded by another build of the game (build {1}, this one {2})",
                                             o.replayFile, replay->build, build));
    }
    options = o;
    return -1;
}

void RunTools::Install(engine::FrameLoop& app, engine::InputModule& input) {
    // The app has settled the seed by now (from the clock when none was given).
    const engine::AppOptions& o = app.Options();
    if (replay) {
        auto owned = std::make_unique<ReplayPlayer>(app, std::move(*replay), o.replayFile);
        player = owned.get();
        input.Drive(std::move(owned));
        // Moving the value out leaves the optional engaged, so it is emptied explicitly.
        replay.reset();
    } else if (o.bot) {
        auto owned = std::make_unique<AutoplayBot>(o.seed);
        bot = owned.get();
        input.Drive(std::move(owned));
    }
    if (!o.recordFile.empty()) {
        ReplayFile header;
        header.seed = o.seed;
        header.content = content;
        header.build = build;
        header.frameDelta = o.frameDelta;
        recorder = std::make_unique<ReplayRecorder>(app, std::move(header), o.recordFile);
    }
}

int RunTools::Finish(int code) {
    if (bot) engine::Log::Info(bot->Summary());
    // The recorder's Finish runs even when code is already nonzero, so a failed run still gets its
    // recording; a save failure only replaces a code of 0.
    if (recorder && !recorder->Finish() && code == 0) code = 1;
    recorder.reset();
    // A difference from the recording overrides any earlier code with 1.
    if (player && !player->Finish()) code = 1;
    return code;
}

}  // namespace Ostrel

/*
 * Follows sound from synthesis through mixing to WAV files and the audio module of a headless app.
 * The synthesizer returns one channel at kAudioRate, while the mixer writes interleaved stereo, so
 * frame n starts at out[2 * n]. The mixer has no clock: each Mix call carries on where the last
 * one stopped, which makes the order and length of the calls part of every mixer test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundParams.h"
#include "engine/audio/WavFile.h"
#include "support/HeadlessApp.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Uses absolute values so that negative swings count too; an empty buffer gives 0.
float Peak(const std::vector<float>& s) {
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    return peak;
}

// Wraps the samples in the shared, constant form the mixer takes, so a test can pass a temporary.
Mixer::Samples Clip(std::vector<float> s) { return std::make_shared<const std::vector<float>>(std::move(s)); }

TEST(Synth, EverySoundShapeIsAudibleBoundedAndEndsInSilence) {
    for (Wave wave : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw, Wave::Noise}) {
        SoundParams p;
        p.wave = wave;
        p.startHz = 300.0f;
        p.endHz = 900.0f;
        p.seconds = 0.25f;
        p.noise = 0.2f;
        p.volume = 0.6f;
        std::vector<float> s = SynthesizeSound(p);
        ASSERT_EQ(s.size(), size_t(0.25f * kAudioRate)) << int(wave);
        EXPECT_GT(Peak(s), 0.1f) << int(wave);
        // The volume caps the whole sound, the blended noise included. The small margin is for
        // rounding.
        EXPECT_LE(Peak(s), 0.6f + 1e-5f) << int(wave);
        EXPECT_LT(std::fabs(s.back()), 1e-3f) << "a sound that stops loud clicks: " << int(wave);
    }
    SoundParams silly;
    silly.seconds = -5.0f;  // bad parameters give a short sound, never a crash
    silly.startHz = 0.0f;
    EXPECT_FALSE(SynthesizeSound(silly).empty());
}

TEST(Synth, AMusicLoopIsWholeBarsAndSameEveryTime) {
    MusicParams p;
    p.bpm = 120.0f;  // a bar is two seconds
    p.chords = {0, 3, 4};
    std::vector<float> loop = SynthesizeMusic(p);
    // Three chords of one bar each: four beats at 120 bpm take 2 seconds, so the loop is 6 seconds
    // long.
    EXPECT_EQ(loop.size(), size_t(3 * 2 * kAudioRate));
    EXPECT_GT(Peak(loop), 0.05f);
    EXPECT_LT(Peak(loop), 1.0f);
    EXPECT_EQ(loop, SynthesizeMusic(p)) << "runs are reproducible";
    // The join from the end back to the start stays small (no click at the loop point).
    EXPECT_LT(std::fabs(loop.back() - loop.front()), 0.05f);
}

TEST(MixerTest, EffectsMixAtTheirPitchAndStayBelowFullScaleHoweverManyPlay) {
    Mixer mixer;
    std::vector<float> out(2 * 100);
    // At double speed the 100 samples run out after 50 frames, so frame 60 is silent and the voice
    // has been released by the end of the Mix call.
    mixer.Play(Clip(std::vector<float>(100, 0.5f)), 2.0f, 1.0f);  // double speed: done in 50 frames
    mixer.Mix(out.data(), 100);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.5f) << "both channels";
    EXPECT_FLOAT_EQ(out[2 * 60], 0.0f) << "played through at twice the speed";
    EXPECT_EQ(mixer.Voices(), 0u);

    // Eight more than the limit: the count stops at kMaxVoices. Their plain sum would be 0.9 times
    // the number of voices, far over full scale.
    for (size_t i = 0; i < Mixer::kMaxVoices + 8; ++i) mixer.Play(Clip(std::vector<float>(1000, 0.9f)), 1.0f, 1.0f);
    EXPECT_EQ(mixer.Voices(), Mixer::kMaxVoices);
    mixer.Mix(out.data(), 100);
    EXPECT_GT(out[0], 0.8f);
    EXPECT_LT(out[0], 1.0f) << "the limiter keeps a pile of sounds from clipping";

    // The clips are 1000 samples long and only 100 have been mixed, so the silence comes from
    // muting and not from voices that ended.
    mixer.SetVolumes(1.0f, 1.0f, /*muted=*/true);
    mixer.Mix(out.data(), 100);
    EXPECT_EQ(Peak(out), 0.0f);
}

TEST(MixerTest, MusicLoopsAndACrossfadeMovesFromOneLoopToTheNext) {
    Mixer mixer;
    std::vector<float> out(2 * kAudioRate);
    // With a fade time of 0 the music is at full level from the first frame. Frame 240 falls in
    // the third pass through the 100-sample loop.
    mixer.PlayMusic(Clip(std::vector<float>(100, 0.4f)), 0.0f);
    mixer.Mix(out.data(), 250);
    EXPECT_FLOAT_EQ(out[2 * 240], 0.4f) << "the loop starts over";
    mixer.PlayMusic(Clip(std::vector<float>(100, -0.2f)), 1.0f);
    mixer.Mix(out.data(), kAudioRate / 2);
    // Half a second into a one second fade each loop has weight 0.5: 0.2 - 0.1 = 0.1 in the last
    // frame mixed.
    EXPECT_NEAR(out[2 * (kAudioRate / 2 - 1)], 0.5f * 0.4f - 0.5f * 0.2f, 1e-3f) << "halfway through the fade";
    // Runs past the end of the fade, so only the new loop is left.
    mixer.Mix(out.data(), kAudioRate);
    EXPECT_NEAR(out[2 * (kAudioRate - 1)], -0.2f, 1e-4f);
    mixer.SetVolumes(0.5f, 1.0f, false);
    mixer.Mix(out.data(), 10);
    EXPECT_NEAR(out[0], -0.1f, 1e-4f) << "the music volume scales it";
}

TEST(WavFileTest, WritesWhatItReadsBackAndRejectsOtherFiles) {
    fs::path path = fs::temp_directory_path() / "ostrel_wav_test.wav";
    std::string error;
    {
        WavWriter w;
        ASSERT_TRUE(w.Open(path.string(), kAudioRate, 2, error)) << error;
        // Three stereo frames. Write counts single samples, hence 6 and not 3.
        const float samples[] = {0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -3.0f};
        w.Write(samples, 6);
        EXPECT_TRUE(w.Close());
    }
    auto wav = WavData::Read(path.string(), error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->rate, kAudioRate);
    EXPECT_EQ(wav->channels, 2);
    // Samples are scaled by 32767 and rounded, so 0.5 becomes 16383.5 and then 16384. Values
    // beyond full scale are clamped: 2 gives 32767 and -3 gives -32767.
    EXPECT_EQ(wav->samples, (std::vector<int16_t>{0, 32767, -32767, 16384, 32767, -32767}));

    fs::path junk = fs::temp_directory_path() / "ostrel_wav_junk.wav";
    { std::ofstream(junk) << "not a sound"; }
    EXPECT_FALSE(WavData::Read(junk.string(), error));
    EXPECT_NE(error.find("ostrel_wav_junk.wav: not a WAV file"), std::string::npos) << error;
    WavWriter w;
    // The folder does not exist, so opening has to fail with a message.
    EXPECT_FALSE(w.Open((fs::temp_directory_path() / "no_such_dir" / "x.wav").string(), kAudioRate, 2, error));
    EXPECT_NE(error.find("cannot write the audio file"), std::string::npos);
    fs::remove(path);
    fs::remove(junk);
}

TEST(AudioModuleTest, TheNullBackendRecordsPlaysAndTakesTheFramesOfGameTime) {
    testing_support::HeadlessApp h(0.1f);
    AudioModule audio(h.app);
    ASSERT_TRUE(audio.Open());
    ASSERT_NE(audio.Recorder(), nullptr) << "a headless run records";
    SoundParams p;
    Audio::DefineSound("bite", p);
    Audio::DefineMusic("world", MusicParams{});
    Audio::Play("bite", 1.5f);
    // An unknown name does nothing and leaves no entry in the recorder.
    Audio::Play("no such sound");
    Audio::PlayMusic("world");
    Audio::PlayMusic("world");  // already playing: not started again
    h.Step(10);
    EXPECT_EQ(audio.Recorder()->played, (std::vector<std::string>{"bite", "music:world"}));
    // Ten steps of 0.1 seconds make one second of game time, which is kAudioRate frames however
    // fast the test itself runs.
    EXPECT_EQ(audio.Recorder()->framesWritten, size_t(kAudioRate));
}

}  // namespace

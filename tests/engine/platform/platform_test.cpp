/*
 * Checks the haptics calls and the app settings without a device or a window. The haptics tests
 * read back what a recording backend was handed or what the log captured, while the settings tests
 * read the values back through AppSettings, a running app or a subscriber. The backend, the log's
 * verbosity and the settings are reached through static calls, so what one step sets is still in
 * force for the next.
 */
#include <gtest/gtest.h>

#include "engine/platform/AppSettings.h"
#include "engine/platform/Haptics.h"
#include "support/HeadlessApp.h"

using namespace engine;

TEST(Haptics, RecordingBackendListsKindsInPlayOrderAndRefusesUnknownKinds) {
    LogCapture log;
    RecordingHaptics recording;
    Haptics::Play(1);
    Haptics::Play(HapticKind::LightImpact);
    Haptics::Play(3);
    Haptics::Play(10);
    Haptics::Play(-1);
    Haptics::Vibrate();
    EXPECT_EQ(recording.played, (std::vector<int>{1, 4, 3}));
    EXPECT_EQ(recording.vibrations, 1);
    EXPECT_EQ(log.Count("Haptics: unknown haptic kind 10 (kinds are 0 to 9)"), 1);
    EXPECT_EQ(log.Count("Haptics: unknown haptic kind -1 (kinds are 0 to 9)"), 1);
}

TEST(Haptics, RecordingsNestAndRestoreTheOuterBackend) {
    RecordingHaptics outer;
    {
        RecordingHaptics inner;
        Haptics::Play(0);
        EXPECT_EQ(inner.played.size(), 1u);
    }
    // The inner recording has ended by now, so 9 must reach the outer one. Its list holding 9
    // alone also shows that the 0 played earlier did not leak outward.
    Haptics::Play(9);
    EXPECT_EQ(outer.played, (std::vector<int>{9}));
}

TEST(Haptics, DesktopBackendWritesOnlyDebugLines) {
    LogCapture log;
    Log::SetVerbose(false);
    Haptics::Play(1);
    Haptics::Vibrate();
    EXPECT_TRUE(log.Lines().empty());
    Log::SetVerbose(true);
    Haptics::Play(1);
    Haptics::Vibrate();
    Log::SetVerbose(false);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Haptic: success (1)", "Vibration"}));
}

TEST(AppSettings, FrameRateCapGoesToTheRunningApp) {
    testing_support::HeadlessApp host;
    AppSettings::SetTargetFrameRate(144);
    EXPECT_EQ(host.app.TargetFrameRate(), 144);
    EXPECT_EQ(AppSettings::TargetFrameRate(), 144);
    AppSettings::SetTargetFrameRate(-1);
    EXPECT_EQ(host.app.TargetFrameRate(), 0) << "a negative rate means uncapped";
}

TEST(AppSettings, VSyncChangesAreAnnouncedOnce) {
    std::vector<int> seen;
    Subscription s = AppSettings::VSyncChanged().Subscribe([&](int n) { seen.push_back(n); });
    AppSettings::SetVSyncCount(2);
    AppSettings::SetVSyncCount(2);
    AppSettings::SetVSyncCount(0);
    // Counts as 0, which is already the current value, so the subscriber hears nothing. Of the
    // five calls only 2, 0 and 1 are news.
    AppSettings::SetVSyncCount(-3);
    AppSettings::SetVSyncCount(1);
    EXPECT_EQ(seen, (std::vector<int>{2, 0, 1})) << "no news when the count stays, negative counts as 0";
    EXPECT_EQ(AppSettings::VSyncCount(), 1);
}

TEST(AppSettings, MobileOnlyWhenTheRunAsksForIt) {
    {
        testing_support::HeadlessApp desktop;
        EXPECT_FALSE(AppSettings::IsMobile());
    }
    // The desktop app's block has closed before this one is built, so the two never run side by
    // side and the answer comes from the phone's options.
    AppOptions options = testing_support::HeadlessApp::Options();
    options.mobile = true;
    App phone(options);
    EXPECT_TRUE(AppSettings::IsMobile());
}

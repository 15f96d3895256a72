// The defeat screen's retry, again and again in one process: the scene
// reloads behind the fade each time, and nothing may pile up across reloads.
// Live nodes and the listeners of the class-wide events and of the signals
// are the same after every reload; resident memory stays flat.
// CI runs a short series; OSTREL_RELOADS=1000 runs the long one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/signals/Signals.h"
#include "engine/storage/MemoryPrefStore.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/creatures/HealthComponent.h"
#include "game/creatures/InputSystem.h"
#include "game/creatures/LevelComponent.h"
#include "game/creatures/ResizeComponent.h"
#include "game/creatures/TriggerComponent.h"
#include "game/creatures/UnitComponent.h"
#include "game/creatures/VisionComponent.h"
#include "game/interactions/AttackTrigger.h"
#include "game/interactions/HiringComponent.h"
#include "game/screens/SettingsSystem.h"
#include "game/shared/ResetSystem.h"
#include "game/world/CallerComponents.h"
#include "support/GameSceneRun.h"

using namespace Ostrel;

namespace {

size_t ClassWideListeners() {
    return TriggerComponent::OnEnteredTrigger.ListenerCount() + InputSystem::OnInputReceived.ListenerCount() +
           EvolutionComponent::OnPlayerProgress.ListenerCount() + EvolutionComponent::OnSizeChanged.ListenerCount() +
           UnitComponent::OnUnitDisabled.ListenerCount() + ResizeComponent::OnResizeCheck.ListenerCount() +
           LevelComponent::OnLevelAdded.ListenerCount() + LevelComponent::OnLevelRemoved.ListenerCount() +
           HealthComponent::OnHealthAdded.ListenerCount() + HealthComponent::OnHealthRemoved.ListenerCount() +
           VisionComponent::OnEnteredVision.ListenerCount() + VisionComponent::OnExitedVision.ListenerCount() +
           ChunkCallerComponent::OnChunkEnter.ListenerCount() + ChunkCallerComponent::OnChunkStay.ListenerCount() +
           PointCallerComponent::OnPointEntered.ListenerCount() + ObjectCallerComponent::OnObjectExited.ListenerCount() +
           Bootstrap::OnSaveEvent.ListenerCount() + Bootstrap::OnGameStartEvent.ListenerCount() +
           Bootstrap::OnGamePreStartEvent.ListenerCount() + Bootstrap::OnStateChangedEvent.ListenerCount() +
           AttackTrigger::OnEnemyKilled.ListenerCount() + HiringComponent::OnHiringEntered.ListenerCount() +
           SettingsSystem::OnSettingsChanged.ListenerCount();
}

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

struct Figures {
    long residentKiB;
    size_t nodes, events, signals;
};

TEST(ReloadLeak, RetriesReloadTheSceneWithNothingLeftBehind) {
    engine::MemoryPrefStore store;
    testing_support::GameSceneRun game(store);
    game.Start();
    engine::LogCapture log;  // a reload without the fade, or anything else going wrong, says so
    const char* env = std::getenv("OSTREL_RELOADS");
    const int reloads = env && std::atoi(env) > 10 ? std::atoi(env) : 60;
    Figures atTen{};
    for (int n = 1; n <= reloads; ++n) {
        const int loads = game.scene.LoadCount();
        ASSERT_TRUE(ResetSystem::i) << "reload " << n;
        ResetSystem::i->ResetDeath();
        ResetSystem::i->RetryLevel();
        for (int frame = 0; frame < 600 && game.scene.LoadCount() == loads; ++frame) game.host.Step(1);
        ASSERT_EQ(game.scene.LoadCount(), loads + 1) << "reload " << n << " never came";
        game.host.Step(3);
        ASSERT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Gameplay) << "reload " << n;
        const Figures now{ResidentKiB(), game.scene.NodeCount(), ClassWideListeners(), engine::Signals::ListenerCount()};
        for (const auto& line : log.Lines()) ASSERT_NE(line.level, engine::LogLevel::Error) << "reload " << n << ": " << line.text;
        log.Clear();
        if (n == 10) atTen = now;
        if (n > 10) {
            ASSERT_EQ(now.nodes, atTen.nodes) << "reload " << n;
            ASSERT_EQ(now.events, atTen.events) << "reload " << n;
            ASSERT_EQ(now.signals, atTen.signals) << "reload " << n;
        }
        if (n == reloads) {
            std::printf("reload 10: %ld KiB resident, %zu nodes, %zu class-wide listeners, %zu signal listeners\n",
                        atTen.residentKiB, atTen.nodes, atTen.events, atTen.signals);
            // Kept by design, one player record, configuration and run record a load.
            std::printf("reload %d: %zu items in the injection list\n", n, Bootstrap::itemsToInject.size());
            std::printf("reload %d: %ld KiB resident, %zu nodes, %zu class-wide listeners, %zu signal listeners\n", n,
                        now.residentKiB, now.nodes, now.events, now.signals);
            // The allocator keeps some memory between reloads; a leak of even
            // a few hundred bytes a reload shows over a long series. The
            // address sanitizer holds freed memory back on purpose, so its
            // build's resident figure says nothing about leaks (its own leak
            // check does).
#ifndef __SANITIZE_ADDRESS__
            EXPECT_LT(now.residentKiB - atTen.residentKiB, 16 * 1024);
#endif
        }
    }
}

}  // namespace

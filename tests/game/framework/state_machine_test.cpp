/*
 * Checks FSMProcessor with plain strings as its states. States are registered with the keys they
 * may move to, SetState picks the first one, and ChangeState follows the listed transitions and
 * logs the outcome. Log lines are compared word for word, so a change of wording in the machine
 * has to be made here too. The last test gives the machine an owner in a headless app, since a
 * delayed change needs frames to pass.
 */
#include <gtest/gtest.h>


#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/framework/EGamestate.h"
#include "game/framework/FSMProcessor.h"
#include "support/HeadlessApp.h"

using Ostrel::EGamestate;
using Machine = Ostrel::FSMProcessor<EGamestate, const char*>;

TEST(StateMachine, ChangesOnlyAlongListedTransitionsWithTheExactLines) {
    Machine fsm;
    fsm.AddState(EGamestate::Menu, "menu", {EGamestate::Loading});
    fsm.AddState(EGamestate::Loading, "loading", {EGamestate::Gameplay});
    fsm.AddState(EGamestate::Gameplay, "gameplay", {});
    fsm.SetState(EGamestate::Menu);
    {
        engine::LogCapture refused;
        fsm.SetState(EGamestate::Gameplay);  // refused once a state is set
        EXPECT_EQ(refused.Texts(), std::vector<std::string>{"SetState(Gameplay) was refused: the machine is already "
                                                            "in state Menu; use ChangeState to move on"});
    }
    EXPECT_STREQ(fsm.State(), "menu");

    // Opened after the inner capture has closed, so it holds just the four lines of the
    // ChangeState calls.
    engine::LogCapture log;
    // Menu lists only Loading, so this is refused and the machine stays in Menu; the next two
    // calls then follow the chain Menu, Loading, Gameplay.
    fsm.ChangeState(EGamestate::Gameplay);
    fsm.ChangeState(EGamestate::Loading);
    fsm.ChangeState(EGamestate::Gameplay);
    fsm.ChangeState(EGamestate::Menu);  // a setup with no transitions can never be left
    EXPECT_STREQ(fsm.State(), "gameplay");
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Not allowed transition from Menu to Gameplay!",
                                                     "State changed to Loading!", "State changed to Gameplay!",
                                                     "Not allowed transition from Gameplay to Menu!"}));
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.Lines()[1].level, engine::LogLevel::Info);
}

TEST(StateMachine, AllowedKeyWithoutAStateFailsAfterItsLineAndKeepsTheState) {
    Machine fsm;
    fsm.AddState(EGamestate::Menu, "menu", {EGamestate::Loading});
    fsm.SetState(EGamestate::Menu);
    engine::LogCapture log;
    // The transition is listed, so the change is logged before the lookup of the missing state
    // throws. The log line alone is therefore no proof that the state changed.
    EXPECT_THROW(fsm.ChangeState(EGamestate::Loading), std::out_of_range);
    EXPECT_TRUE(log.Contains("State changed to Loading!"));
    EXPECT_STREQ(fsm.State(), "menu");
    EXPECT_EQ(fsm.CurrentStateKey(), EGamestate::Menu);
}

TEST(StateMachine, RegistrationRefusesRepeatsAndUnknownKeys) {
    Machine fsm;
    fsm.AddState(EGamestate::Menu, "menu", {});
    // std::out_of_range derives from std::logic_error, so this check would accept either.
    EXPECT_THROW(fsm.AddState(EGamestate::Menu, "again", {}), std::logic_error);
    // AddState has already recorded transitions for Menu, even though the list is empty, so this
    // counts as a repeat.
    EXPECT_THROW(fsm.AddTransition(EGamestate::Menu, {}), std::logic_error);
    EXPECT_THROW(fsm.GetState(EGamestate::Waiting), std::out_of_range);
    // The refused calls left no state behind.
    EXPECT_EQ(fsm.GetAllStates().size(), 1u);
}

TEST(StateMachine, DelayedChangeWaitsRealTimeOnTheMainLoop) {
    testing_support::HeadlessApp host;
    auto* owner = host.Scene().CreateNode("owner")->AddComponent<engine::Component>();
    Machine fsm(owner);
    fsm.AddState(EGamestate::Menu, "menu", {EGamestate::Loading});
    fsm.AddState(EGamestate::Loading, "loading", {});
    fsm.SetState(EGamestate::Menu);
    // Game time is frozen: only real time can bring the change.
    engine::Time::SetTimeScale(0.0f);
    // Due at 0.05 s: the slow frame ends at 0.037 s and the next at 0.053 s, so the change falls
    // clearly between two checks.
    fsm.ChangeState(EGamestate::Loading, 0.05f);
    host.AdvanceRealTime(0.02);  // a slow frame: 0.02 + 1/60 s in all
    host.Step();
    EXPECT_STREQ(fsm.State(), "menu");
    host.Step();  // 0.053 s
    EXPECT_STREQ(fsm.State(), "loading");
    engine::Time::SetTimeScale(1.0f);
}

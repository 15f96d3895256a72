/*
 * Tests the replay shown after a death, from the buffer up to the screen. The first tests drive
 * the ring buffer alone, with hand-made times and poses, for its length, reuse and blending. The
 * rest play in the real game scene: frames are stepped so that the recap records, a blow or a
 * reset brings on the defeat, and the recap button starts the replay. Recording has to come before
 * the death, since both the killer and the replay are taken from the last few seconds.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScreenScene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/CreatureQueries.h"
#include "game/creatures/HealthComponent.h"
#include "game/screens/DeathRecap.h"
#include "game/screens/DefeatedScreenUI.h"
#include "game/screens/RecapBuffer.h"
#include "game/shared/ResetSystem.h"

using namespace Ostrel;

namespace {

TEST(RecapRing, KeepsExactlyTheLastSecondsInMemoryMadeOnce) {
    RecapBuffer ring;
    // Compared again at the end: the same address means the frames were reused in place and not
    // moved to new memory.
    const RecapBuffer::Frame* storage = ring.Storage();
    const double step = 1.0 / double(RecapBuffer::kRate);
    // Ten seconds at the fixed rate: the ring goes round twice.
    int frames = int(10.0 * RecapBuffer::kRate) + 1;
    // Frame k stores k as its x position, so the number can later tell which frames survived. The
    // extra frame in the count puts the last one at exactly 10 seconds.
    for (int k = 0; k < frames; ++k) {
        RecapBuffer::Frame& f = ring.Begin(k * step);
        f.Add({nullptr, glm::vec3(float(k), 0, 0)});
        EXPECT_LE(ring.Size(), RecapBuffer::kFrames);
    }
    EXPECT_EQ(ring.Storage(), storage) << "no frame storage made after the first";
    EXPECT_EQ(ring.Size(), RecapBuffer::kFrames);
    EXPECT_NEAR(ring.EndTime(), 10.0, 1e-9);
    // A run of n frames spans n - 1 steps, so this holds only if the ring has one frame more than
    // its rate times its seconds.
    EXPECT_NEAR(ring.EndTime() - ring.StartTime(), double(RecapBuffer::kSeconds), 1e-9);
    // Slot i must hold frame number frames - kFrames + i. For the newest slot, i = kFrames - 1,
    // that is frames - 1, the last one written.
    for (size_t i = 0; i < ring.Size(); ++i)  // oldest first, none lost or repeated
        EXPECT_EQ(ring.At(i).poses[0].position.x, float(frames - int(RecapBuffer::kFrames) + int(i))) << i;

    RecapBuffer::Frame& full = ring.Begin(11.0);
    for (size_t k = 0; k < RecapBuffer::kPoses; ++k) EXPECT_TRUE(full.Add({}));
    EXPECT_FALSE(full.Add({})) << "a full frame refuses more";
    // The refused pose must not raise the count, or readers would go past the end of the frame.
    EXPECT_EQ(full.count, RecapBuffer::kPoses);
    EXPECT_EQ(ring.Begin(11.05).count, 0u) << "a reused frame starts empty";
}

TEST(RecapRing, PosesBetweenTwoFramesAreBlendedAndOneThatLeftKeepsItsLastPose) {
    testing_support::HeadlessApp host;
    engine::Node* a = host.Scene().CreateNode("a");
    engine::Node* b = host.Scene().CreateNode("b");
    RecapBuffer ring;
    RecapBuffer::Frame& first = ring.Begin(1.0);
    first.Add({a, {0, 0, 0}, glm::quat(1, 0, 0, 0), glm::vec3(1)});
    // This node is missing from the second frame, as if it had left the scene between the two.
    first.Add({b, {5, 0, 0}});
    RecapBuffer::Frame& second = ring.Begin(2.0);
    second.Add({a, {10, 0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), glm::vec3(3)});
    // Time 1.25 is a quarter of the way from 1.0 to 2.0, so x is 10 * 0.25 = 2.5, the scale 1 + 2
    // * 0.25 = 1.5 and the turn 90 * 0.25 = 22.5 degrees. The turn must be blended along the arc:
    // a normalised straight blend would give about 21.6 degrees, outside the tolerance. Times 0.0
    // and 9.0 lie outside the recording and are held to its first and last frame.
    struct Case {
        double time;
        float ax, scale, turnDegrees;
    } cases[] = {{1.25, 2.5f, 1.5f, 22.5f}, {0.0, 0.0f, 1.0f, 0.0f}, {9.0, 10.0f, 3.0f, 90.0f}};
    for (const Case& c : cases) {
        int seen = 0;
        ring.PosesAt(c.time, [&](const RecapPose& p) {
            ++seen;
            if (p.node.Get() == b) {
                EXPECT_EQ(p.position.x, 5.0f) << "not in the later frame: where it was";
                return;
            }
            EXPECT_NEAR(p.position.x, c.ax, 1e-4f) << c.time;
            EXPECT_NEAR(p.scale.y, c.scale, 1e-4f) << c.time;
            EXPECT_NEAR(glm::degrees(glm::angle(p.rotation)), c.turnDegrees, 1e-2f) << c.time;
        });
        // Past the end only the last frame counts, and it holds one node. At the other two times
        // both nodes are reported.
        EXPECT_EQ(seen, c.time > 2.0 ? 1 : 2) << c.time;
    }
}

// The game scene in play with two creatures next to the player.
struct Recap : screens_test::ScreenScene {
    DeathRecap* recap = nullptr;
    DefeatedScreenUI* screen = nullptr;
    engine::Node* player = nullptr;
    HealthComponent* health = nullptr;
    engine::Node* wolf = nullptr;
    engine::Node* bear = nullptr;

    void SetUp() override {
        ScreenScene::SetUp();
        recap = game.scene.FindFirst<DeathRecap>();
        screen = UIManager::GetUIScreen<DefeatedScreenUI>();
        player = PlayerCreature();
        // A fatal failure in SetUp also keeps the test body from running, so the tests can use
        // these pointers without checking them.
        ASSERT_TRUE(recap && screen && player);
        // The test content's forms carry no health: the player gets one as the game's forms have.
        engine::Node* food = player->Find("Food");
        if (!food) food = game.scene.CreateNode("Food", player);
        health = food->GetComponent<HealthComponent>();
        if (!health) health = food->AddComponent<HealthComponent>();
        health->maxHealth = 5;
        // Negative damage is used to fill the health up to the new maximum, so that a one-point
        // bite does not kill.
        health->TakeDamage(-5, nullptr, false);
        ASSERT_TRUE(health);
        wolf = Creature("wolf", {4, 0, 2});
        bear = Creature("bear", {-4, 0, 3});
    }
    engine::Node* Creature(const char* name, glm::vec3 offset) {
        engine::Node* n = game.scene.CreateNode(name);
        n->SetPosition(player->Position() + offset);
        n->AddComponent<BrainComponent>();
        return n;
    }
    // Turns seconds into frames at 60 a second. The added half rounds to the nearest frame, as a
    // product just under a whole number would otherwise lose one.
    void Seconds(float s) { game.host.Step(int(s * 60.0f + 0.5f)); }
    // The killing blow, then the death the death component would start.
    void Kill(engine::Node* by) {
        health->TakeDamage(health->GetHealthAmount(), nullptr, false, by);
        // If the blow has already led to the defeat, starting the death again would ask for a
        // second change to the same state.
        if (Bootstrap::GetCurrentGamestate() != EGamestate::Defeated) ResetSystem::i->ResetDeath();
        game.host.Step(2);
        ASSERT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Defeated);
    }
    engine::Button* RecapButton() const { return screen->recapButton.Get(); }
};

TEST_F(Recap, TheKillerIsTheCreatureThatDealtTheDeathNotAnEarlierBiter) {
    Seconds(1.0f);
    // Takes one of five points, so the wolf is a recent attacker but not the one who lands the
    // last blow.
    health->TakeDamage(1, nullptr, false, wolf);
    Seconds(1.0f);
    Kill(bear);
    EXPECT_EQ(recap->Killer(), bear);
    // A later blow on the dead player changes nothing.
    health->TakeDamage(1, nullptr, false, wolf);
    EXPECT_EQ(recap->Killer(), bear);
}

TEST_F(Recap, ABlowOlderThanTheRecordingIsNoKiller) {
    health->TakeDamage(1, nullptr, false, wolf);
    // Longer than the recording reaches back, so the bite has dropped out of it by the time of the
    // death.
    Seconds(6.0f);
    ResetSystem::i->ResetDeath();  // a death nobody dealt
    game.host.Step(2);
    EXPECT_EQ(recap->Killer(), nullptr);
    EXPECT_TRUE(RecapButton()->GetNode()->ActiveSelf()) << "the recap shows all the same";
}

TEST_F(Recap, TheRecapReplaysTheRecordedPosesSlowlyMarksTheKillerAndEndsOnTheDefeatScreen) {
    EXPECT_FALSE(RecapButton()->GetNode()->ActiveSelf()) << "nothing to see before a death";
    // For six seconds the wolf walks two units a second across, the player
    // one unit a second ahead.
    // The camera follows the player; at the death it is taken elsewhere.
    engine::Node* camera = engine::Camera::Main()->GetNode();
    const glm::vec3 start = wolf->Position(), playerStart = player->Position(), behind(0, 11, -8);
    // 360 frames are six seconds, more than the ring holds, so it is full at the death. The wolf
    // covers nearly 12 units and the player nearly 6, far enough to tell the replayed places from
    // the final ones.
    for (int frame = 0; frame < 360; ++frame) {
        wolf->SetPosition(start + glm::vec3(-2.0f / 60.0f * float(frame), 0, 0));
        player->SetPosition(playerStart + glm::vec3(0, 0, 1.0f / 60.0f * float(frame)));
        camera->SetPosition(player->Position() + behind);
        game.host.Step();
    }
    const glm::vec3 end = wolf->Position();
    Kill(wolf);
    const RecapBuffer& ring = recap->Buffer();
    EXPECT_NEAR(ring.EndTime() - ring.StartTime(), double(RecapBuffer::kSeconds), 0.06);
    // Far from the player on purpose, so the test can tell whether the replay moves the camera and
    // whether it afterwards returns it here.
    const glm::vec3 cameraAfterDeath(100, 50, 100);
    camera->SetPosition(cameraAfterDeath);

    Tap(RecapButton()->GetNode());
    ASSERT_TRUE(recap->Playing());
    EXPECT_TRUE(screen->ShowingRecap());
    EXPECT_FALSE(screen->panel->ActiveSelf());
    // Two seconds of real time show one second of play, from five seconds before the death.
    Seconds(2.0f);
    double shown = recap->Clock();
    EXPECT_NEAR(shown - ring.StartTime(), 1.0, 0.1);
    // One second into a five-second replay is four seconds before the death. At two units a second
    // the wolf was then about 8 units further along x, so 5 leaves room for rounding.
    EXPECT_GT(wolf->Position().x, end.x + 5.0f) << "the wolf is back where it was four seconds before";
    EXPECT_TRUE(screen->killerMark->ActiveSelf()) << "the killer is marked";
    const engine::Camera* view = engine::Camera::Main();
    glm::vec2 feet = glm::vec2(view->WorldToScreenPoint(wolf->Position()));
    glm::vec2 over = glm::vec2(view->WorldToScreenPoint(wolf->Position() + recap->killerMarkOffset));
    glm::vec2 mark = screen->killerMark->GetComponent<engine::UiRect>()->Position();
    EXPECT_NEAR(mark.x, over.x, 1.0f) << "over the wolf";
    EXPECT_NEAR(mark.y, over.y, 1.0f) << "over the wolf";
    EXPECT_GT(mark.y, feet.y);
    EXPECT_NEAR(glm::distance(camera->Position(), player->Position() + behind), 0.0f, 0.05f)
        << "the view the player had then";
    // The player ended about 6 units ahead and was about 2 ahead at this moment of the replay.
    EXPECT_LT(player->Position().z, playerStart.z + 3.0f) << "the player is back where it was";

    // Five seconds at half speed take ten. Two have passed, so nine more run beyond the end.
    Seconds(9.0f);
    EXPECT_FALSE(recap->Playing());
    EXPECT_FALSE(screen->ShowingRecap());
    EXPECT_TRUE(screen->panel->ActiveSelf());
    EXPECT_FALSE(screen->killerMark->ActiveSelf());
    EXPECT_NEAR(glm::distance(wolf->Position(), end), 0.0f, 0.1f) << "left as it stood at the death";
    EXPECT_EQ(camera->Position(), cameraAfterDeath) << "the camera is given back";
    EXPECT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Defeated);
    // It can be seen again, and skipped.
    Tap(RecapButton()->GetNode());
    EXPECT_TRUE(recap->Playing());
    Tap(screen->skipButton->GetNode());
    EXPECT_FALSE(recap->Playing());
    EXPECT_TRUE(screen->panel->ActiveSelf());
}

}  // namespace

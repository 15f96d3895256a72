/*
 * Tests the level labels: the text they show, how they follow level changes, and when they are
 * made and removed. Changes are sent by raising the level's event by hand, and the text is
 * rewritten only after a short count, so the tests step time before reading it. The last test
 * closes the overlay screen to check that a change made while the label is hidden is not lost.
 */
#include <gtest/gtest.h>

#include "OverlayFixture.h"

using namespace Ostrel;
using overlay_test::Creature;
using overlay_test::OverlayTest;

namespace {

TEST(LevelLabelText, ReadsTheLevelPlusOne) {
    const std::pair<int, const char*> cases[] = {{0, "1 LVL"}, {4, "5 LVL"}, {9, "10 LVL"}, {41, "42 LVL"}};
    for (auto [level, text] : cases) EXPECT_EQ(LeveltextComponent::LabelFor(level), text) << level;
}

TEST_F(OverlayTest, ALabelShowsItsLevelAndFollowsItsChanges) {
    Creature c = Make("wolf");
    Announce();
    LeveltextComponent* label = labels->GetLevelLabel(c.level);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetNode()->Parent(), screen->GetLeveltextsTransform());
    EXPECT_EQ(TextOf(label), "1 LVL");

    c.level->OnLevelChanged.Raise(4);
    EXPECT_EQ(TextOf(label), "1 LVL") << "written when the short count finishes";
    StepSeconds(0.15f);
    EXPECT_EQ(TextOf(label), "5 LVL");

    // Left alone this change would end at "7 LVL". The later one must replace it, and the 0.3 s
    // stepped afterwards gives a leftover count time to show itself by overwriting the text.
    c.level->OnLevelChanged.Raise(6);
    host.Step(2);
    c.level->OnLevelChanged.Raise(2);
    StepSeconds(0.3f);
    EXPECT_EQ(TextOf(label), "3 LVL") << "two changes within the count end on the later one";
}

TEST_F(OverlayTest, OneLabelPerLevelAndItGoesWithIt) {
    Creature c = Make("wolf");
    Announce();
    LeveltextComponent* first = labels->GetLevelLabel(c.level);
    LevelComponent::OnLevelAdded.Raise(c.level);
    EXPECT_EQ(labels->LevelLabelCount(), 1u);
    EXPECT_EQ(labels->GetLevelLabel(c.level), first);
    labels->RemoveLevelLabel(nullptr);
    EXPECT_EQ(labels->LevelLabelCount(), 1u);

    engine::Ref<engine::Node> firstNode(first->GetNode());
    c.level->SetEnabled(false);
    host.Step();
    EXPECT_FALSE(firstNode);
    EXPECT_EQ(labels->LevelLabelCount(), 0u);
}

TEST_F(OverlayTest, ALevelEnabledAgainGetsANewLabelShowingItsLevelAtOnce) {
    Creature c = Make("wolf");
    Announce();
    c.level->OnLevelChanged.Raise(7);
    // The field is set as well as the event raised: the new label has no event to go by and must
    // start from this 7, shown as 8.
    c.level->level = 7;
    StepSeconds(0.2f);
    c.level->SetEnabled(false);
    host.Step();
    c.level->SetEnabled(true);
    LeveltextComponent* again = labels->GetLevelLabel(c.level);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(TextOf(again), "8 LVL") << "not the template's text until the next change";
}

// The overlay screen closed: a label made now is not created until it first
// shows, and a level change meanwhile must still reach its text.
class ClosedScreen : public OverlayTest {
protected:
    // The frame step is spelled out only because the screen flag comes after it.
    ClosedScreen() : OverlayTest(1.0f / 60.0f, false) {}
};

TEST_F(ClosedScreen, ALevelChangedBeforeTheLabelFirstShowsIsShownWhenItDoes) {
    Creature c = Make("wolf");
    Announce();
    LeveltextComponent* label = labels->GetLevelLabel(c.level);
    ASSERT_NE(label, nullptr);
    c.level->OnLevelChanged.Raise(3);
    StepSeconds(0.2f);
    screenRoot->SetActive(true);
    host.Step();
    EXPECT_EQ(TextOf(label), "4 LVL");

    screenRoot->SetActive(false);  // closed and opened again: the label still follows its level
    c.level->OnLevelChanged.Raise(5);
    StepSeconds(0.2f);
    screenRoot->SetActive(true);
    // No frame is stepped after reopening, so the text has to be right as soon as the root is
    // active.
    EXPECT_EQ(TextOf(label), "6 LVL");
}

}  // namespace

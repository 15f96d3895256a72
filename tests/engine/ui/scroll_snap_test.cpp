/*
 * Drives a paged horizontal list by direct calls and by scripted pointer input, then checks which
 * panel is centred, where the scroll comes to rest and what was notified. The fixture records the
 * (new, old) pairs and the button clicks, so a test can also prove that nothing was sent. Centring
 * and scrolling are checked apart: the centred index changes at the jump or the release, while
 * ScrollPosition() needs more frames to catch up unless the jump is instant.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollSnap.h"

using namespace engine;

namespace {

// A full-width list of four world panels (page = 1080 units = 1080 px),
// each with a button, as on the menu screen.
struct ScrollSnapList : UiFixture {
    ScrollSnap* list = nullptr;
    std::vector<std::pair<int, int>> centred;  // (new, old) notifications
    std::vector<int> clicks;
    // The subscriptions come after the vectors their callbacks write to, so they are destroyed
    // before them.
    Subscription listening;
    std::vector<Subscription> buttons;

    ScrollSnapList() {
        UiRect* area = AddRect(canvasNode, "Worlds", {0, 0.25f}, {1, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        list = area->GetNode()->AddComponent<ScrollSnap>();
        listening = list->onPanelCentered.Subscribe([this](int now, int old) { centred.emplace_back(now, old); });
    }
    Node* MakePanel(int world) {
        // Made without a parent, since AddPanel gives it its place. At 600 wide in a page of 1080,
        // a centred panel covers x 240 to 840 and leaves a bare strip on each side.
        UiRect* r = AddRect(nullptr, "World", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 600});
        r->GetNode()->AddComponent<Image>();
        auto* b = r->GetNode()->AddComponent<Button>();
        // Records the world number, not the position in the list; the two differ when panels are
        // added out of order.
        buttons.push_back(b->onClick.Subscribe([this, world] { clicks.push_back(world); }));
        return r->GetNode();
    }
    void AddWorlds(int count) {
        for (int i = 0; i < count; ++i) list->AddPanel(MakePanel(i), i);
    }
    // Screen x of a panel's centre after layout.
    float PanelX(int index) {
        // Layout runs while the draw list is built, so changes made since the last frame show up
        // in ScreenRect() only after this call.
        UiModule::BuildDrawList(UiDrawList::Current());
        return list->Panel(index)->GetComponent<UiRect>()->ScreenRect().Center().x;
    }
};

TEST_F(ScrollSnapList, AddPanelInsertsAtItsPositionAndLaysPanelsOutAPageApart) {
    list->AddPanel(MakePanel(0), 0);
    list->AddPanel(MakePanel(2), 1);
    list->AddPanel(MakePanel(1), 1);  // between the two
    // Set after the panels were added and still honoured, because the layout comes later: one page
    // is 1080 + 20 = 1100.
    list->panelSpacing = 20.0f;
    ASSERT_EQ(list->PanelCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(PanelX(i), 540.0f + 1100.0f * float(i), 1e-2f) << i;
    EXPECT_EQ(list->CenteredPanel(), 0);
    EXPECT_TRUE(centred.empty());  // building the list centres nothing new
}

TEST_F(ScrollSnapList, JumpNotifiesAtOnceAndGlidesOntoThePanel) {
    AddWorlds(4);
    list->snapSpeed = 4.0f;  // 40 % of the way per frame of 0.1 s
    list->JumpToPanel(2);
    EXPECT_EQ(centred, (std::vector<std::pair<int, int>>{{2, 0}}));
    EXPECT_EQ(list->CenteredPanel(), 2);
    h.Step();
    EXPECT_GT(list->ScrollPosition(), 0.0f);
    EXPECT_LT(list->ScrollPosition(), 2.0f);
    // A bare 40 % glide would still be 2 * 0.6^21, about 0.00004, short after 21 frames. That is
    // more than EXPECT_FLOAT_EQ allows, so the list has to land exactly on the panel.
    h.Step(20);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 2.0f);
    EXPECT_NEAR(PanelX(2), 540.0f, 1e-2f);

    list->JumpToPanel(2);  // already centred: no notification
    list->JumpToPanel(9, /*instant=*/true);  // clamped to the last panel
    EXPECT_EQ(centred, (std::vector<std::pair<int, int>>{{2, 0}, {3, 2}}));
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 3.0f);
}

TEST_F(ScrollSnapList, RemovingTheCentredLastPanelsCentresTheLastOneLeft) {
    AddWorlds(4);
    list->JumpToPanel(3, true);
    h.Scene().Destroy(list->Panel(3));
    h.Scene().Destroy(list->Panel(2));
    h.Step(2);
    EXPECT_EQ(list->PanelCount(), 2);
    EXPECT_EQ(list->CenteredPanel(), 1);
    // Both panels are gone before the next frame, so the last notice goes straight from 3 to 1,
    // with the old index as it was before the removal.
    EXPECT_EQ(centred.back(), std::make_pair(1, 3));
}

TEST_F(ScrollSnapList, JumpOnAnEmptyListDoesNothing) {
    list->JumpToPanel(1);
    // An empty list also reports 0, so this index alone does not prove that a panel exists.
    EXPECT_EQ(list->CenteredPanel(), 0);
    EXPECT_TRUE(centred.empty());
}

TEST_F(ScrollSnapList, DragsSnapToTheNextPanelOrBack) {
    AddWorlds(3);
    struct Case {
        const char* name;
        float dragX;  // pixels, negative = to the left
        int panel;
    } cases[] = {
        {"a short drag springs back", -100, 0},
        {"a swipe past the threshold goes on by one", -250, 1},
        {"a long drag also stops at the next panel", -1000, 2},
        {"dragging right goes back", 400, 1},
        {"nothing lies left of the first panel", 1500, 0},
        {"nor beyond the first, when dragged further", 700, 0},
    };
    // The cases depend on their order, as each drag starts from the panel the last one left: 0, 0,
    // 1, 2, 1, 0, 0. Some end off the screen, such as 540 - 1000 = -460, and still count in full.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int before = list->CenteredPanel();
        centred.clear();
        std::ostringstream s;
        s << R"({"events": [{"time": 0.1, "type": "drag", "from": [540, 960], "to": [)" << 540 + c.dragX
          << R"(, 960], "duration": 0.3}]})";
        Play(s.str());
        h.Step(4);  // press, two moves, release
        EXPECT_EQ(list->CenteredPanel(), c.panel);
        if (c.panel != before) {
            EXPECT_EQ(centred, (std::vector<std::pair<int, int>>{{c.panel, before}}));
        } else {
            EXPECT_TRUE(centred.empty());
        }
        // The index was settled at the release; these frames only let the glide finish, so that
        // the next drag starts from a list at rest.
        h.Step(30);
        EXPECT_FLOAT_EQ(list->ScrollPosition(), float(c.panel));
    }
    EXPECT_TRUE(clicks.empty());  // drags never click the buttons under them
}

TEST_F(ScrollSnapList, SwitchedOffMidDragTheListSettlesOnItsPanel) {
    AddWorlds(3);
    // The script lets go at 1.1 s. Four frames of 0.1 s before the switch-off and ten after it
    // reach 1.4 s, so the release falls in the time the list is inactive.
    Play(R"({"events": [{"time": 0.1, "type": "drag", "from": [540, 960], "to": [140, 960], "duration": 1}]})");
    h.Step(4);
    ASSERT_TRUE(list->Dragging());
    list->GetNode()->SetActive(false);
    h.Step(10);  // released while the menu is away: no release reaches the list
    list->GetNode()->SetActive(true);
    h.Step(30);
    EXPECT_FALSE(list->Dragging());
    EXPECT_EQ(list->CenteredPanel(), 0);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0.0f);
    EXPECT_TRUE(centred.empty());
}

TEST_F(ScrollSnapList, ANewScriptUnderADragEndsItWhereItWas) {
    AddWorlds(3);
    Play(R"({"events": [{"time": 0.1, "type": "drag", "from": [540, 960], "to": [440, 960], "duration": 1}]})");
    h.Step(3);
    ASSERT_TRUE(list->Dragging());
    // Taken as a move to x = 0, the reset would be a drag of 540 px to the left, well past the 250
    // px that turn a page in the drag test.
    Play(R"({"events": []})");  // the input starts afresh, the pointer at the origin
    h.Step(30);
    EXPECT_FALSE(list->Dragging());
    EXPECT_EQ(list->CenteredPanel(), 0);  // not carried half a page to where the pointer was reset
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ScrollSnapList, ATapClicksThePanelButtonWithoutMovingTheList) {
    AddWorlds(3);
    list->JumpToPanel(1, true);
    h.Step();
    // Panel 1 covers x 240 to 840 and panel 0 ends at -240, so x = 540 hits a button and x = 40
    // hits none.
    Play(R"({"events": [{"time": 0.1, "type": "tap", "x": 540, "y": 960},
                        {"time": 0.2, "type": "tap", "x": 40, "y": 960}]})");
    h.Step(2);
    EXPECT_EQ(clicks, std::vector<int>{1});  // the second tap is between panels
    EXPECT_EQ(list->CenteredPanel(), 1);
}

}  // namespace

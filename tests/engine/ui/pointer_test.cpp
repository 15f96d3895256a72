/*
 * Checks what lies under the pointer and what a press does there: which graphics count as
 * controls, how off-screen marks and scroll viewports remove parts of the interface, and when a
 * button clicks. Most tests build rects on the fixture's canvas, run a frame or rebuild the draw
 * list, and then ask about points or read the list. Hit tests use the interface as last drawn, so
 * that step has to come before the questions. The button tests play pointer scripts and count
 * clicks through a subscription.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

struct PointerOverControl : UiFixture {};

// The panel spans 150 to 250 both ways, so (249, 151) is just inside and (260, 200) just outside.
// A button counts without any graphic, while text alone does not.
TEST_F(PointerOverControl, OnlyControlsThatTakeThePointerCount) {
    auto* panel = AddBox(canvasNode, "Panel", {200, 200}, {100, 100})->GetNode()->AddComponent<Image>();
    auto* caption = AddBox(canvasNode, "Caption", {500, 200}, {100, 100})->GetNode()->AddComponent<Text>();
    caption->text = "LOCKED";
    auto* decor = AddBox(canvasNode, "Decor", {800, 200}, {100, 100})->GetNode()->AddComponent<Image>();
    decor->raycastTarget = false;
    AddBox(canvasNode, "BareButton", {200, 600}, {100, 100})->GetNode()->AddComponent<Button>();
    auto* hidden = AddBox(canvasNode, "Hidden", {500, 600}, {100, 100})->GetNode()->AddComponent<Image>();
    hidden->GetNode()->SetActive(false);
    auto* off = AddBox(canvasNode, "Off", {800, 600}, {100, 100})->GetNode()->AddComponent<Image>();
    off->SetEnabled(false);
    struct Case {
        const char* name;
        glm::vec2 at;
        bool over;
    } cases[] = {
        {"image", {200, 200}, true},          {"image edge", {249, 151}, true},
        {"beside the image", {260, 200}, false}, {"text", {500, 200}, false},
        {"image that ignores the pointer", {800, 200}, false}, {"button without a graphic", {200, 600}, true},
        {"inactive node", {500, 600}, false},  {"disabled image", {800, 600}, false},
        {"empty screen", {540, 1500}, false},
    };
    h.Step();  // hits are tested against the UI as drawn
    for (const Case& c : cases) EXPECT_EQ(UiModule::IsPointOverControl(c.at), c.over) << c.name;
    EXPECT_EQ(UiModule::ControlAt({200, 200}), panel->GetNode());

    panel->GetNode()->SetActive(false);  // gone at once, not only from the next drawing
    EXPECT_FALSE(UiModule::IsPointOverControl({200, 200}));
    // Switched on again so that the scripted press below has a control under it.
    panel->GetNode()->SetActive(true);

    Play(R"({"events": [{"time": 0.1, "type": "pointerDown", "x": 200, "y": 200},
                        {"time": 0.2, "type": "pointerMove", "x": 540, "y": 1500}]})");
    h.Step();
    EXPECT_TRUE(UiModule::IsPointerOverControl());
    // The pointer is still down when it moves away, yet the answer becomes false: it depends on
    // where the pointer is now, not on where the press began.
    h.Step();
    EXPECT_FALSE(UiModule::IsPointerOverControl());
}

// A rect marked off screen (an overlay parked away from its creature) leaves
// itself and everything under it out of the drawing and the hit tests, and
// comes back whole once unmarked.
TEST_F(PointerOverControl, ARectMarkedOffScreenIsNeitherDrawnNorHitWithItsSubtree) {
    UiRect* group = AddBox(canvasNode, "Group", {300, 300}, {200, 200});
    group->GetNode()->AddComponent<Image>();
    AddBox(group->GetNode(), "Inner", {300, 300}, {50, 50})->GetNode()->AddComponent<Text>()->text = "12 LVL";
    AddBox(canvasNode, "Beside", {800, 300}, {100, 100})->GetNode()->AddComponent<Image>();
    h.Step();
    // The full count is kept so that unmarking can be checked to bring back every item, the
    // child's text included.
    const size_t all = UiDrawList::Current().items.size();
    ASSERT_GE(all, 3u);
    EXPECT_TRUE(UiModule::IsPointOverControl({300, 300}));

    group->SetOffScreen(true);
    h.Step();
    EXPECT_EQ(UiDrawList::Current().items.size(), 1u) << "only the rect beside it";
    EXPECT_FALSE(UiModule::IsPointOverControl({300, 300}));
    EXPECT_TRUE(UiModule::IsPointOverControl({800, 300}));

    group->SetOffScreen(false);
    h.Step();
    EXPECT_EQ(UiDrawList::Current().items.size(), all);
    EXPECT_TRUE(UiModule::IsPointOverControl({300, 300}));
}

// The walk passes parked rects by their node alone, so the mark must follow
// the rect: a disabled rect no longer parks its node (which then fills its
// parent, as any node without a rect), a node switched off and on again is
// still parked, and a node made in the slot of a parked one that was
// destroyed is drawn.
TEST_F(PointerOverControl, AnOffScreenMarkHoldsOnlyWhileItsRectIsLive) {
    UiRect* group = AddBox(canvasNode, "Group", {300, 300}, {200, 200});
    group->GetNode()->AddComponent<Image>();
    group->SetOffScreen(true);
    h.Step();
    EXPECT_TRUE(UiDrawList::Current().items.empty());

    group->SetEnabled(false);
    h.Step();
    ASSERT_EQ(UiDrawList::Current().items.size(), 1u) << "a disabled rect parks nothing";
    // This point is far outside the 200 unit box around (300, 300), so a hit means the node has
    // taken its parent's area.
    EXPECT_TRUE(UiModule::IsPointOverControl({1000, 1800})) << "the node fills its parent";
    group->SetEnabled(true);
    h.Step();
    EXPECT_TRUE(UiDrawList::Current().items.empty());

    group->GetNode()->SetActive(false);
    group->GetNode()->SetActive(true);
    h.Step();
    EXPECT_TRUE(UiDrawList::Current().items.empty()) << "still marked after a switch off and on";

    group->GetNode()->SetActive(false);
    // The mark is cleared while the node is inactive, so it must not return from an older state
    // when the node is switched on again.
    group->SetOffScreen(false);  // unmarked while switched off
    group->GetNode()->SetActive(true);
    h.Step();
    EXPECT_EQ(UiDrawList::Current().items.size(), 1u);

    group->SetOffScreen(true);
    // Copied before the destroy, because the node cannot be asked for its handle afterwards.
    const ObjectHandle gone = group->GetNode()->Handle();
    h.Scene().Destroy(group->GetNode());
    h.Step();
    UiRect* next = nullptr;
    // New boxes are made until one lands in the freed slot, whatever order slots are reused in.
    // The boxes made on the way have no graphic, so only the one that is found can answer the hit
    // test below.
    for (int i = 0; i < 64 && !next; ++i) {
        UiRect* box = AddBox(canvasNode, "Next", {300, 300}, {200, 200});
        if (box->GetNode()->Handle().index == gone.index) next = box;
    }
    ASSERT_NE(next, nullptr) << "the slot is handed out again";
    next->GetNode()->AddComponent<Image>();
    h.Step();
    EXPECT_TRUE(UiModule::IsPointOverControl({300, 300})) << "the new node in the slot is drawn";
}

// A crowd of overlays under one node, most parked: the others are drawn in
// sibling order however the marks come and go, and a parked one moved under
// another node or destroyed takes its mark along.
TEST_F(PointerOverControl, ACrowdWithParkedOverlaysDrawsTheRestInSiblingOrder) {
    constexpr int kCount = 300;
    Node* crowd = AddBox(canvasNode, "Crowd", {540, 960}, {1080, 1920})->GetNode();
    Node* other = AddBox(canvasNode, "Other", {540, 960}, {1080, 1920})->GetNode();
    std::vector<UiRect*> bars;
    for (int i = 0; i < kCount; ++i) {
        bars.push_back(AddBox(crowd, "Bar", {float(i), 100}, {10, 10}));
        bars.back()->GetNode()->AddComponent<Image>();
    }
    // The drawn bars, by the x where each sits.
    auto drawn = [&] {
        h.Step();
        std::vector<int> xs;
        // A bar 10 wide centred on x = i starts at i - 5, so adding 5 to the rounded left edge
        // gives back its index.
        for (const UiDrawItem& item : UiDrawList::Current().items) xs.push_back(int(std::lround(item.min.x)) + 5);
        return xs;
    };
    // Sets the mark on every bar by the given rule and returns the indices that should still be
    // drawn, in sibling order. It touches all the bars, so it must not run once one of them has
    // been destroyed.
    auto park = [&](auto parked) {
        std::vector<int> expected;
        for (int i = 0; i < kCount; ++i) {
            bars[size_t(i)]->SetOffScreen(parked(i));
            if (!parked(i)) expected.push_back(i);
        }
        return expected;
    };
    // Leaves 3, 10, 17 and so on up to 297, which is 43 of the 300 bars.
    std::vector<int> expected = park([](int i) { return i % 7 != 3; });
    EXPECT_EQ(drawn(), expected);
    // Multiples of five come back between the bars already drawn, for example 0 before 3 and 5
    // before 10. Now 94 bars show, and each has to appear at its sibling position and not at the
    // end.
    expected = park([](int i) { return i % 5 != 0 && i % 7 != 3; });
    EXPECT_EQ(drawn(), expected) << "marks taken off and put on";

    // The other node has the same rect as the crowd, so the bar keeps its x and is still read back
    // as 11.
    bars[11]->GetNode()->SetParent(other, false);  // parked, now under a node drawn after the crowd
    h.Scene().Destroy(bars[22]->GetNode());        // parked
    bars[30]->GetNode()->SetSiblingIndex(0);       // drawn, now first
    bars[18]->SetOffScreen(false);
    // Bar 30 leads because it is now the first sibling. Bar 18 was parked by the rule and has just
    // been unmarked, so it is added by hand; 11 and 22 fail the rule and stay out.
    expected = {30};
    for (int i = 0; i < kCount; ++i)
        if (i != 30 && (i % 5 == 0 || i % 7 == 3 || i == 18)) expected.push_back(i);
    EXPECT_EQ(drawn(), expected);
    bars[11]->SetOffScreen(false);
    expected.push_back(11);
    EXPECT_EQ(drawn(), expected) << "a moved overlay unmarked where it went";
}

TEST_F(PointerOverControl, ContentOutsideAScrollViewportIsNeitherHitNorDrawn) {
    UiRect* view = AddBox(canvasNode, "Results", {540, 960}, {600, 400});
    auto* scroll = view->GetNode()->AddComponent<ScrollView>();
    // The content hangs from the top edge of the viewport and is 1200 high, room for six rows of
    // 200. The rows are all created at the same place, and stacking spreads them downwards.
    UiRect* content = AddRect(view->GetNode(), "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1200});
    scroll->content = content;
    scroll->stackContent = true;
    for (int i = 0; i < 6; ++i)
        AddRect(content->GetNode(), "Stage", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200})->GetNode()->AddComponent<Image>();
    // Building the list also lays out the stack, so no frame is needed. The rows then cover 960 to
    // 1160, 760 to 960, 560 to 760 and so on, and the third one only touches the viewport's lower
    // edge.
    UiModule::BuildDrawList(UiDrawList::Current());
    // The viewport spans y 760..1160: two rows show; the rest is clipped away.
    EXPECT_EQ(UiDrawList::Current().items.size(), 2u);
    for (const UiDrawItem& item : UiDrawList::Current().items) {
        EXPECT_TRUE(item.clip);
        EXPECT_EQ(item.clipMin, glm::vec2(240, 760));
        EXPECT_EQ(item.clipMax, glm::vec2(840, 1160));
    }
    EXPECT_TRUE(UiModule::IsPointOverControl({540, 1000}));
    EXPECT_FALSE(UiModule::IsPointOverControl({540, 700}));  // the third row lies here, outside the viewport
}

struct Buttons : UiFixture {
    Button* button = nullptr;
    Image* look = nullptr;
    int clicks = 0;
    // Keeps the counting handler subscribed; assigning another subscription here replaces it.
    Subscription counting;
    Buttons() {
        UiRect* r = AddBox(canvasNode, "Retry", {540, 960}, {400, 200});
        look = r->GetNode()->AddComponent<Image>();
        button = r->GetNode()->AddComponent<Button>();
        counting = button->onClick.Subscribe([this] { ++clicks; });
    }
};

// The button covers 340 to 740 across and 860 to 1060 up. A press at (400, 900) and a release at
// (700, 1000) are both inside, so moving between them still clicks, while y = 1500 is well off it.
TEST_F(Buttons, ClickNeedsPressAndReleaseOverTheButton) {
    struct Case {
        const char* name;
        const char* script;
        int clicks;
    } cases[] = {
        {"tap", R"({"events": [{"time": 0.1, "type": "tap", "x": 540, "y": 960}]})", 1},
        {"press, hold, release", R"({"events": [{"time": 0.1, "type": "pointerDown", "x": 400, "y": 900},
            {"time": 0.3, "type": "pointerUp", "x": 700, "y": 1000}]})", 1},
        {"released off the button", R"({"events": [{"time": 0.1, "type": "pointerDown", "x": 540, "y": 960},
            {"time": 0.3, "type": "pointerUp", "x": 540, "y": 1500}]})", 0},
        {"pressed off, released on it", R"({"events": [{"time": 0.1, "type": "pointerDown", "x": 540, "y": 1500},
            {"time": 0.3, "type": "pointerUp", "x": 540, "y": 960}]})", 0},
        {"two taps", R"({"events": [{"time": 0.1, "type": "tap", "x": 540, "y": 960},
            {"time": 0.3, "type": "tap", "x": 540, "y": 960}]})", 2},
    };
    for (const Case& c : cases) {
        clicks = 0;
        Play(c.script);
        // Four frames run past the latest event at 0.3, so each case is finished before its clicks
        // are counted.
        h.Step(4);
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

// The window losing focus under a held press lets go without a click.
TEST_F(Buttons, ACancelledPressIsNoClick) {
    Play(R"({"events": [{"time": 0.1, "type": "pointerDown", "x": 540, "y": 960},
        {"time": 0.5, "type": "pointerUp", "x": 540, "y": 960}]})");
    h.Step(3);
    ASSERT_TRUE(engine::Input::PointerHeld());
    engine::Input::CancelPointer();
    // This runs to 0.9 seconds, past the scripted release at 0.5. That release is over the button,
    // but the press it belonged to has been cancelled.
    h.Step(6);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(engine::Input::PointerUp());
}

TEST_F(Buttons, PressedLookWhileHeldAndNoClicksWhenNotInteractable) {
    Play(R"({"events": [{"time": 0.1, "type": "pointerDown", "x": 540, "y": 960},
                        {"time": 0.2, "type": "pointerUp"}]})");
    h.Step();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(look->Tint(), button->pressedColor);
    // The tint has to reach the draw list in the same frame as the press, not one frame later.
    EXPECT_EQ(UiDrawList::Current().items.at(0).color, button->pressedColor);
    h.Step();
    EXPECT_EQ(look->Tint(), button->normalColor);
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(false);
    // The disabled look appears at once, without a frame in between.
    EXPECT_EQ(look->Tint(), button->disabledColor);
    Play(R"({"events": [{"time": 0.1, "type": "tap", "x": 540, "y": 960}]})");
    h.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, ATopImageBlocksTheButtonBelowIt) {
    // Added after the button, so it is drawn on top. It covers 490 to 590 across, which leaves x =
    // 400 on the button but clear of the cover.
    AddBox(canvasNode, "Cover", {540, 960}, {100, 100})->GetNode()->AddComponent<Image>();
    Play(R"({"events": [{"time": 0.1, "type": "tap", "x": 540, "y": 960},
                        {"time": 0.2, "type": "tap", "x": 400, "y": 960}]})");
    h.Step(2);
    EXPECT_EQ(clicks, 1);  // only the tap beside the cover
}

TEST_F(UiFixture, AButtonShowsItsLookOnAGraphicAddedAfterIt) {
    Node* node = AddBox(canvasNode, "Play", {540, 960}, {400, 200})->GetNode();
    // The button comes first, so it finds no graphic when it is added and has to pick up the image
    // afterwards.
    auto* button = node->AddComponent<Button>();
    auto* look = node->AddComponent<Image>();
    Play(R"({"events": [{"time": 0.1, "type": "pointerDown", "x": 540, "y": 960}]})");
    h.Step();
    EXPECT_EQ(look->Tint(), button->pressedColor);
}

TEST_F(Buttons, AClickHandlerMayRemoveItsButton) {
    // Assigning over the fixture's subscription drops the first handler; if both stayed, a single
    // tap would count as two clicks.
    counting = button->onClick.Subscribe([this] {
        ++clicks;
        // The node is destroyed while its own click is being delivered. After that the button
        // pointer must not be used, and the second tap at the same place finds nothing to click.
        h.Scene().Destroy(button->GetNode());
    });
    Play(R"({"events": [{"time": 0.1, "type": "tap", "x": 540, "y": 960},
                        {"time": 0.2, "type": "tap", "x": 540, "y": 960}]})");
    h.Step(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(UiModule::IsPointOverControl({540, 960}));
}

}  // namespace

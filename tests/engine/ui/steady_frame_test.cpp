/*
 * Guards the rule that a settled UI frame makes no heap allocation. It builds a crowded screen,
 * runs a few frames so that buffers can grow, then compares the allocation count before and after
 * five more frames.
 */
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

using SteadyFrames = UiFixture;

TEST_F(SteadyFrames, AFrameOfTheGameUiAllocatesNothing) {
    // Bars, labels with texts longer than the small-string buffer, a button,
    // a scroll-snap list and the joystick, while the player drags the stick.
    for (int i = 0; i < 50; ++i) {
        UiRect* bar = AddBox(canvasNode, "Healthbar", {float(i * 20), 500}, {120, 16});
        auto* fill = bar->GetNode()->AddComponent<Image>();
        fill->fill = UiFill::Horizontal;
        fill->SetFillAmount(0.5f);
        AddBox(canvasNode, "Level", {float(i * 20), 540}, {300, 30})->GetNode()->AddComponent<Text>()->text =
            "a label longer than any small-string buffer";
    }
    AddBox(canvasNode, "Retry", {540, 1500}, {300, 100})->GetNode()->AddComponent<Button>();
    UiRect* worlds = AddRect(canvasNode, "Worlds", {0, 0.6f}, {1, 0.7f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* list = worlds->GetNode()->AddComponent<ScrollSnap>();
    // Each panel is made without a parent and handed to the list, which places it.
    for (int i = 0; i < 3; ++i) list->AddPanel(AddBox(nullptr, "World", {0, 0}, {300, 100})->GetNode(), i);
    UiRect* area = AddRect(canvasNode, "Joystick", {0, 0}, {1, 0.3f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    AddBox(area->GetNode(), "Background", {0, 0}, {300, 300});
    area->GetNode()->AddComponent<FloatingJoystick>();
    // The drag lasts 10 s, so the stick is still held through all eight frames run below.
    Play(R"({"events": [{"time": 0.1, "type": "drag", "from": [540, 200], "to": [700, 300], "duration": 10}]})");
    h.Step(3);  // warm up: buffers reach their steady sizes

    // Read only after the warm-up; building the screen and the first frames may allocate.
    long before = AllocationCount();
    h.Step(5);
    EXPECT_EQ(AllocationCount() - before, 0);
    // Proves the frames had work to do: 50 bars and 50 labels make 100 items at one each, so a
    // count of zero cannot come from an empty screen.
    EXPECT_GE(UiDrawList::Current().items.size(), 100u);
}

}  // namespace

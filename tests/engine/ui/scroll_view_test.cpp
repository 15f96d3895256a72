/*
 * Checks a vertical scroll view that stacks its rows itself, with positions read back as screen
 * edges after layout. The normalised position is 1 at the top and 0 at the bottom, and screen y
 * grows upwards, so scrolling down raises the rows.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"

using namespace engine;

namespace {

// A results list: a 400-unit viewport over rows of 100 units stacked 20 apart.
struct ResultsList : UiFixture {
    ScrollView* view = nullptr;
    UiRect* content = nullptr;
    ResultsList() {
        // Centred on y = 960 and 400 high, the viewport runs from 760 to 1160, the edges the tests
        // below compare with.
        UiRect* root = AddBox(canvasNode, "Results", {540, 960}, {600, 400});
        AddRect(root->GetNode(), "Viewport", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        // Anchored and pivoted at the viewport's top edge, so the content grows downwards as rows
        // are added.
        content = AddRect(root->GetNode()->Find("Viewport"), "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
        view = root->GetNode()->AddComponent<ScrollView>();
        view->stackContent = true;
        view->spacing = 20.0f;
    }
    void AddRows(int count) {
        for (int i = 0; i < count; ++i)
            AddRect(content->GetNode(), "Stage", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100})
                ->GetNode()
                ->AddComponent<Image>();
    }
    float RowTop(int index) {
        UiModule::BuildDrawList(UiDrawList::Current());
        return content->GetNode()->GetChild(index)->GetComponent<UiRect>()->ScreenRect().max.y;
    }
};

TEST_F(ResultsList, NormalisedPositionRunsFromTopToBottom) {
    AddRows(10);  // 10 rows: 1180 units, 780 hidden below the viewport (top at 1160)
    EXPECT_FLOAT_EQ(RowTop(0), 1160.0f);
    EXPECT_FLOAT_EQ(content->sizeDelta.y, 1180.0f);
    view->SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(RowTop(9), 760.0f + 100.0f);  // the last row sits on the bottom edge
    view->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(RowTop(0), 1160.0f + 390.0f);
    view->SetVerticalNormalizedPosition(7.0f);
    EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 1.0f);
}

TEST_F(ResultsList, ScrolledToTheBottomStaysThereWhileRowsArrive) {
    AddRows(5);
    view->SetVerticalNormalizedPosition(0.0f);
    // Lays out the five rows (580 units, 180 hidden) at the bottom before more arrive; the call is
    // made for that effect and its result is dropped.
    RowTop(0);
    AddRows(5);
    EXPECT_FLOAT_EQ(RowTop(9), 860.0f);
}

TEST_F(ResultsList, ShortContentSitsAtTheTop) {
    // Two rows take 2 * 100 + 20 = 220 of 400 units, so nothing is hidden and the position stays 1
    // whatever is asked for.
    AddRows(2);
    view->SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(RowTop(0), 1160.0f);
    EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 1.0f);
}

TEST_F(ResultsList, DraggingUpRevealsLowerRows) {
    AddRows(10);
    RowTop(0);
    Play(R"({"events": [{"time": 0.1, "type": "drag", "from": [540, 900], "to": [540, 1290], "duration": 0.2}]})");
    h.Step(3);
    EXPECT_NEAR(view->VerticalNormalizedPosition(), 0.5f, 1e-4f);  // 390 of 780 hidden units
    EXPECT_NEAR(RowTop(0), 1160.0f + 390.0f, 1e-3f);
}

}  // namespace

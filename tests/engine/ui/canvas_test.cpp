/*
 * Checks how a canvas turns anchors, pivots, sizes and local scales into screen pixels, and in
 * which order graphics reach the draw list. The layout tests set up rects and read their placement
 * directly, without running a frame. The draw order tests give their images different colours,
 * rebuild the shared list and compare the colours in it, so a colour stands for a node. The last
 * test runs whole frames instead and looks at the list from the render phase.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

void ExpectRect(const UiPlacement& p, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(p.min.x, min.x, 1e-3f);
    EXPECT_NEAR(p.min.y, min.y, 1e-3f);
    EXPECT_NEAR(p.max.x, max.x, 1e-3f);
    EXPECT_NEAR(p.max.y, max.y, 1e-3f);
}

using CanvasLayout = UiFixture;

// The reference size is 1080 by 1920. At 540 by 1170 the width ratio is 0.5 and the height ratio
// 1170 / 1920, about 0.609; match 0 takes the first and match 1 the second.
TEST_F(CanvasLayout, ScaleFactorFollowsTheMatchedSide) {
    struct Case {
        int w, h;
        float match, scale;
    } cases[] = {
        {1080, 1920, 0.0f, 1.0f},  {540, 1170, 0.0f, 0.5f},   {540, 1170, 1.0f, 1170.0f / 1920.0f},
        {2160, 1920, 1.0f, 1.0f},  {2160, 1920, 0.5f, std::sqrt(2.0f)},  // geometric blend of 2 and 1
        {1080, 960, 1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
    }
}

// The anchors pick a span of the parent, the size is added to that span, and the position moves
// the pivot away from the anchor. In the stretched row the span is 540 by 960 pixels and -40 units
// take off 20, which leaves 10 to 530 and 10 to 950.
TEST_F(CanvasLayout, AnchorsPivotPositionAndSizePlaceRectsInPixels) {
    // Half the reference width: one canvas unit is half a pixel.
    Screen::SetSize(540, 960);
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        glm::vec2 min, max;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455}, {320, 505}},
        {"bottom left corner", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}, {10, 15}, {60, 40}},
        {"top right, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {-20, -40}, {100, 50}, {480, 915}, {530, 940}},
        {"stretched with a 20-unit margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {10, 10}, {530, 950}},
        {"bottom bar over the full width", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 120}, {0, 5}, {540, 65}},
        {"pivot offsets a centred rect", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 100}, {270, 430}, {320, 480}},
    };
    for (const Case& c : cases) {
        UiRect* r = AddRect(canvasNode, c.name, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        SCOPED_TRACE(c.name);
        ExpectRect(r->ScreenRect(), c.min, c.max);
    }
}

TEST_F(CanvasLayout, LocalScaleScalesARectAndItsChildrenAboutThePivot) {
    UiRect* panel = AddBox(canvasNode, "Panel", {540, 960}, {200, 200});
    // The 200 unit panel grows to 400 pixels around its pivot at (540, 960), so its lower left
    // corner lands on (340, 760). The child sits 10 units from that corner, now 20 pixels, and its
    // 50 units become 100 pixels, hence 360 to 460 across.
    panel->GetNode()->SetLocalScale({2, 2, 1});
    UiRect* child = AddRect(panel->GetNode(), "Child", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50});
    ExpectRect(panel->ScreenRect(), {340, 760}, {740, 1160});
    ExpectRect(child->ScreenRect(), {360, 780}, {460, 880});
    EXPECT_FLOAT_EQ(child->ScreenRect().scale.x, 2.0f);
}

TEST_F(CanvasLayout, SetPositionPutsThePivotOnAScreenPixel) {
    Screen::SetSize(540, 960);
    // At half scale the pivot lands on (490, 50), and the doubled panel is 300 pixels wide, so it
    // spans 190 to 490 and 50 to 350. The marker is anchored to the top left corner at (190, 350),
    // and SetPosition has to work back through both scales to reach a given pixel.
    UiRect* panel = AddRect(canvasNode, "Panel", {1, 0}, {1, 0}, {1, 0}, {-100, 100}, {300, 300});
    panel->GetNode()->SetLocalScale({2, 2, 1});
    UiRect* marker = AddRect(panel->GetNode(), "Marker", {0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    marker->SetPosition({123, 456});
    EXPECT_NEAR(marker->Position().x, 123.0f, 1e-3f);
    EXPECT_NEAR(marker->Position().y, 456.0f, 1e-3f);
    // The anchored position is in the panel's units: one unit is a pixel at half scale times two.
    glm::vec2 before = marker->anchoredPosition;
    marker->SetPosition({133, 456});
    EXPECT_NEAR(marker->anchoredPosition.x - before.x, 10.0f, 1e-3f);
}

struct DrawOrder : UiFixture {
    Image* AddImage(Node* parent, const std::string& name, glm::vec4 colour) {
        UiRect* r = AddBox(parent, name, {540, 960}, {100, 100});
        auto* img = r->GetNode()->AddComponent<Image>();
        img->color = colour;
        return img;
    }
    // Rebuilds the shared list on every call, so the result shows the tree as it stands now and no
    // frame has to run between a change and the check.
    std::vector<glm::vec4> Colours() {
        UiModule::BuildDrawList(UiDrawList::Current());
        std::vector<glm::vec4> out;
        for (const UiDrawItem& item : UiDrawList::Current().items) out.push_back(item.color);
        return out;
    }
};

TEST_F(DrawOrder, NodesDrawBeforeTheirChildrenAndInSiblingOrder) {
    const glm::vec4 a{1, 0, 0, 1}, a1{0, 1, 0, 1}, b{0, 0, 1, 1}, c{1, 1, 0, 1};
    Image* ia = AddImage(canvasNode, "A", a);
    AddImage(ia->GetNode(), "A1", a1);
    Image* ib = AddImage(canvasNode, "B", b);
    AddImage(canvasNode, "C", c);
    EXPECT_EQ(Colours(), (std::vector<glm::vec4>{a, a1, b, c}));

    // A child travels with its parent: B moves ahead of A, and A1 still comes straight after A.
    ib->GetNode()->SetAsFirstSibling();
    EXPECT_EQ(Colours(), (std::vector<glm::vec4>{b, a, a1, c}));

    ia->GetNode()->SetActive(false);  // hides its child too
    ib->SetEnabled(false);
    EXPECT_EQ(Colours(), (std::vector<glm::vec4>{c}));
}

// The canvases are made in a different order from their sort orders, so a list in creation order
// would fail. The fixture's own canvas has to sort between -1 and 5.
TEST_F(DrawOrder, CanvasesDrawBySortOrder) {
    const glm::vec4 back{1, 0, 0, 1}, middle{0, 0, 1, 1}, over{0, 1, 0, 1};
    Node* overlay = h.Scene().CreateNode("Overlay");
    overlay->AddComponent<Canvas>()->sortOrder = 5;  // enabled before the others, drawn last
    AddImage(overlay, "Over", over);
    Node* backdrop = h.Scene().CreateNode("Backdrop");
    backdrop->AddComponent<Canvas>()->sortOrder = -1;
    AddImage(backdrop, "Back", back);
    AddImage(canvasNode, "Middle", middle);
    Node* hidden = h.Scene().CreateNode("Hidden");
    // Switched off before the canvas is added, so this canvas is never active; its sort order of 9
    // would otherwise put white at the end of the list.
    hidden->SetActive(false);
    hidden->AddComponent<Canvas>()->sortOrder = 9;
    AddImage(hidden, "Hidden", {1, 1, 1, 1});
    EXPECT_EQ(Colours(), (std::vector<glm::vec4>{back, middle, over}));
}

TEST_F(DrawOrder, TheDrawListIsFilledEveryFrameBeforeRendering) {
    AddImage(canvasNode, "A", {1, 1, 1, 1});
    auto* label = AddBox(canvasNode, "Label", {100, 100}, {200, 50})->GetNode()->AddComponent<Text>();
    label->text = "12 LVL";
    label->fontSize = 40;
    Screen::SetSize(540, 960);
    size_t seen = 0;
    // The count is taken inside the render phase, so a list filled only later in the frame would
    // leave it at 0 after the first step.
    auto probe = h.app.OnPhase(FramePhase::Render, [&] { seen = UiDrawList::Current().items.size(); });
    h.Step();
    ASSERT_EQ(seen, 2u);
    // This refers into the shared list, which the next step fills again, so it has to be read
    // before then.
    const UiDrawItem& text = UiDrawList::Current().items[1];
    EXPECT_EQ(text.text, "12 LVL");
    EXPECT_FLOAT_EQ(text.fontSize, 20.0f);  // font size follows the canvas scale
    label->text.clear();  // an empty text draws nothing (not a blank quad)
    h.Step();
    EXPECT_EQ(seen, 1u);
}

}  // namespace

// Rects anchored to the world are placed from the camera of the frame they
// are drawn in, though the UI module is made before the camera system (as
// the process makes them).
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/camera/VirtualCameraSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/WorldAnchor.h"

using namespace engine;

namespace {

// The colours double as tags: Drawn() finds an item by exact comparison, so they must differ from
// each other and from every other colour on the screen.
constexpr glm::vec4 kLabelColour{0.9f, 0.1f, 0.2f, 1.0f};
constexpr glm::vec4 kBarColour{0.1f, 0.9f, 0.2f, 1.0f};

// A camera that follows the player from 10 units behind, looking along +z,
// and a label over a tree, inside an off-centre panel on a screen of half
// the reference size (one canvas unit is half a pixel).
struct WorldAnchors : UiFixture {
    // Base classes are built before members, which gives the order described at the top of the
    // file.
    VirtualCameraSystem cameras{h.app};
    Camera* lens = nullptr;
    Node* player = nullptr;
    Node* tree = nullptr;
    WorldAnchor* anchor = nullptr;

    WorldAnchors() {
        Screen::SetSize(540, 960);
        Node* mainNode = h.Scene().CreateNode("Main Camera");
        lens = mainNode->AddComponent<Camera>();
        mainNode->AddComponent<CameraBrain>();
        player = h.Scene().CreateNode("Player");
        auto* follow = h.Scene().CreateNode("Follow")->AddComponent<VirtualCamera>();
        follow->follow = player;
        follow->followOffset = {0, 0, -10};
        tree = h.Scene().CreateNode("Tree");
        // Level with the player in z, so the tree is 10 units in front of the camera and stays at
        // that depth when the player moves along x.
        tree->SetPosition({3, 0, 0});

        // Stretched between uneven anchors and shifted, so that the label's local position differs
        // from its screen position. An anchor that skipped the conversion into the parent's space
        // would miss.
        UiRect* panel = AddRect(canvasNode, "Panel", {0.2f, 0.1f}, {0.9f, 0.6f}, {0.5f, 0.5f}, {40, -30}, {0, 0});
        UiRect* label = AddBox(panel->GetNode(), "Label", {0, 0}, {80, 20});
        label->GetNode()->AddComponent<Image>()->color = kLabelColour;
        anchor = label->GetNode()->AddComponent<WorldAnchor>();
        anchor->target = tree;
        anchor->offset = {0, 1, 0};
        UiRect* bar = AddBox(label->GetNode(), "Bar", {40, 0}, {60, 6});
        bar->GetNode()->AddComponent<Image>()->color = kBarColour;
    }

    // Returns the first item of that colour, or null when none was drawn, which is what the
    // NotDrawn cases look for. The pointer leads into the current list, so use it before the next
    // Step().
    const UiDrawItem* Drawn(glm::vec4 colour) const {
        for (const UiDrawItem& item : UiDrawList::Current().items)
            if (item.color == colour) return &item;
        return nullptr;
    }
    // Uses the camera as it stands now, so call it after Step(), once the brain has moved it.
    glm::vec2 TreeOnScreen() const { return glm::vec2(lens->WorldToScreenPoint(tree->Position() + anchor->offset)); }
};

TEST_F(WorldAnchors, RectSitsOnTheScreenPointOfThisFramesCamera) {
    h.Step();
    glm::vec2 before = TreeOnScreen();
    for (float x : {4.0f, -3.0f, 0.5f}) {
        SCOPED_TRACE(x);
        player->SetPosition({x, 0, 0});
        h.Step();
        ASSERT_FLOAT_EQ(lens->GetNode()->Position().x, x) << "the brain moved the camera this frame";
        glm::vec2 now = TreeOnScreen();
        // A rect placed from the previous frame's camera would be off by this distance, over 20
        // px, against the tolerance of 0.01 px below.
        ASSERT_GT(glm::length(now - before), 20.0f) << "the move shifts the tree on screen";
        const UiDrawItem* label = Drawn(kLabelColour);
        ASSERT_TRUE(label);
        glm::vec2 centre = (label->min + label->max) * 0.5f;
        EXPECT_NEAR(centre.x, now.x, 1e-2f);
        EXPECT_NEAR(centre.y, now.y, 1e-2f);
        // 80 canvas units at half scale are 40 px, whatever the distance to the tree.
        EXPECT_NEAR(label->max.x - label->min.x, 40.0f, 1e-3f) << "the size stays in canvas units";
        const UiDrawItem* bar = Drawn(kBarColour);
        ASSERT_TRUE(bar) << "children ride along";
        // The bar's centre is 40 units from the label's left edge and its half width is 30, so it
        // starts 10 units, or 5 px, to the right.
        EXPECT_NEAR(bar->min.x, label->min.x + 5.0f, 1e-2f);
        before = now;
    }
}

struct Hidden {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    std::function<void(WorldAnchors&)> change;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Hidden;
// without it a failure would print the raw bytes.
void PrintTo(const Hidden& c, std::ostream* out) { *out << c.name; }

class NotDrawn : public WorldAnchors, public ::testing::WithParamInterface<Hidden> {};

TEST_P(NotDrawn, WithoutAPointToStandOn) {
    h.Step();
    // The label must be visible first, or its absence later would prove nothing about the change.
    ASSERT_TRUE(Drawn(kLabelColour));
    GetParam().change(*this);
    h.Step(2);
    EXPECT_FALSE(Drawn(kLabelColour));
    EXPECT_FALSE(Drawn(kBarColour));
}

// Each case takes away one thing the anchor needs. In BehindTheCamera the camera stands at z = -10
// looking along +z, so a tree at z = -20 is 10 units behind it.
INSTANTIATE_TEST_SUITE_P(
    WorldAnchor, NotDrawn,
    ::testing::Values(Hidden{"TargetDestroyed", [](WorldAnchors& f) { f.h.Scene().Destroy(f.tree); }},
                      Hidden{"NoTarget", [](WorldAnchors& f) { f.anchor->target = Ref<Node>(); }},
                      Hidden{"BehindTheCamera", [](WorldAnchors& f) { f.tree->SetPosition({3, 0, -20}); }},
                      Hidden{"NoMainCamera", [](WorldAnchors& f) { f.lens->SetEnabled(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ScreenScene.h"
#include "engine/render/Font.h"
#include "support/ScreenShowcase.h"

using namespace Ostrel;

namespace {

struct ScreenShape {
    const char* name;
    int width, height;
};

// Every screen on a tall phone and on a wide desktop window: everything it
// draws is on screen, every text fits its box and is big enough to read, and
// its buttons are large enough to hit.
struct ScreenLayout : screens_test::ScreenScene, ::testing::WithParamInterface<ScreenShape> {
    ScreenLayout() : ScreenScene(GetParam().width, GetParam().height) {}

    void Show(const char* screen) {
        float settle = testing_support::ShowcaseScreen(screen, game.content.assets);
        ASSERT_GE(settle, 0.0f) << screen;
        game.host.Step(int(settle * 60.0f) + 1);
    }
};

TEST_P(ScreenLayout, EveryScreenFitsAndReads) {
    const float w = float(GetParam().width), h = float(GetParam().height);
    const float minText = 0.016f * h;    // about 12 pixels on a 720-line window
    const float minControl = 0.05f * h;  // a thumb on a phone
    std::vector<engine::GlyphQuad> glyphs;
    for (const char* screen : {"menu", "gameplay", "defeated", "completed"}) {
        SCOPED_TRACE(screen);
        Show(screen);
        int texts = 0;
        for (const engine::UiDrawItem& item : Draw()) {
            if (item.clip) continue;  // the world list scrolls its cards off screen
            EXPECT_GE(item.min.x, -1.0f) << item.text;
            EXPECT_GE(item.min.y, -1.0f) << item.text;
            EXPECT_LE(item.max.x, w + 1.0f) << item.text;
            EXPECT_LE(item.max.y, h + 1.0f) << item.text;
            if (item.text.empty()) continue;
            ++texts;
            EXPECT_GE(item.fontSize, minText) << item.text;
            engine::Font::Default().Layout(item.text, item.fontSize, item.min, item.max, item.alignX, item.alignY,
                                           glyphs);
            for (const engine::GlyphQuad& g : glyphs) {
                EXPECT_GE(g.min.x, item.min.x - 1.0f) << "\"" << item.text << "\" overflows its box";
                EXPECT_LE(g.max.x, item.max.x + 1.0f) << "\"" << item.text << "\" overflows its box";
            }
        }
        EXPECT_GT(texts, 0);
        for (engine::Button* b : game.scene.FindAll<engine::Button>()) {
            if (!b->GetNode()->ActiveInHierarchy()) continue;
            glm::vec2 size = engine::UiRect::PlacementOf(b->GetNode()).Size();
            EXPECT_GE(std::min(size.x, size.y), minControl) << b->GetNode()->Name();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayout,
                         ::testing::Values(ScreenShape{"phone_9x19_5", 1080, 2340},
                                           ScreenShape{"desktop_16x9", 1280, 720},
                                           ScreenShape{"desktop_16x9_large", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

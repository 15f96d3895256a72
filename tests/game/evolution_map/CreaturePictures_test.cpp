// Creature pictures on the map are rendered from the creature's own template.
#include <gtest/gtest.h>

#include <set>

#include "engine/render/Renderer.h"
#include "game/data/ScriptableCreature.h"
#include "support/GameContent.h"
#include "support/HeadlessApp.h"

using namespace Ostrel;

namespace {

struct Coverage {
    int covered = 0;
    std::set<uint32_t> colours;
};

Coverage Look(const engine::Sprite& s) {
    Coverage c;
    for (size_t i = 0; i + 3 < s.pixels.size(); i += 4) {
        if (s.pixels[i + 3] == 0) continue;
        ++c.covered;
        c.colours.insert(uint32_t(s.pixels[i]) << 16 | uint32_t(s.pixels[i + 1]) << 8 | s.pixels[i + 2]);
    }
    return c;
}

// Each form's picture is its model in its own colours; its silhouette is the
// same shape in one flat colour; the background is a disc of its diet's colour.
TEST(CreaturePictures, EachFormsIconAndSilhouetteComeFromItsTemplate) {
    engine::Assets& assets = testing_support::GameContent();
    engine::Assets::SetCurrent(&assets);
    testing_support::HeadlessApp host;
    engine::Renderer renderer(host.app);
    for (const char* id : {"creatures/omnivore_mouse", "creatures/herbivore_rabbit", "creatures/carnivore_wolf"}) {
        auto* creature = assets.Find<ScriptableCreature>(id);
        ASSERT_NE(creature, nullptr) << id;
        ASSERT_TRUE(creature->Sprite && creature->Silhouette && creature->BackgroundSprite) << id;
        EXPECT_EQ(creature->Sprite->Source, creature->Object) << id;
        EXPECT_EQ(creature->Silhouette->Source, creature->Object) << id;
        Coverage icon = Look(*creature->Sprite->Sprite());
        Coverage silhouette = Look(*creature->Silhouette->Sprite());
        int pixels = creature->Sprite->Sprite()->width * creature->Sprite->Sprite()->height;
        EXPECT_GT(icon.covered, pixels / 10) << id << ": the model fills the picture";
        EXPECT_LT(icon.covered, pixels * 9 / 10) << id << ": with clear space around it";
        EXPECT_GE(icon.colours.size(), 3u) << id << ": lit in its own colours";
        EXPECT_EQ(silhouette.colours.size(), 1u) << id << ": one flat colour";
        EXPECT_NEAR(silhouette.covered, icon.covered, icon.covered / 20) << id << ": the same shape";
    }
    engine::Assets::SetCurrent(nullptr);
}

}  // namespace

// The creature contract as --validate checks it: each broken template is
// named with its file and node, and the game's own creatures are clean.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "game/app/GameModule.h"
#include "game/creatures/CreatureTemplateCheck.h"
#include "support/GameContent.h"

namespace {

using Ostrel::FindCreatureProblems;

// A minimal sound creature over the real mouse model; every broken fixture
// below is a variant of it with one mistake.
constexpr const char* kSound = R"({"type": "Template", "name": "Tester",
  "components": [
    {"type": "SphereCollider", "radius": 0.4},
    {"type": "BrainComponent", "foodPart": {"path": "Food", "type": "FoodComponent"}},
    {"type": "DeathComponent", "animator": {"path": "Food/Model", "type": "Animator"}, "deathAnimation": "Death"}],
  "children": [{"name": "Food", "tag": "Creature", "components": [
      {"type": "FoodComponent"}, {"type": "HealthComponent", "maxHealth": 2}, {"type": "BoxCollider"}],
    "children": [{"name": "Model", "base": "templates/models/omnivore_mouse"},
                 {"name": "Mouth", "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "MouthTrigger"}]},
                 {"name": "Loot"}]},
    {"name": "Vision", "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "VisionComponent", "Body": ""}]}]})";

// A controller that forgets the attack.
constexpr const char* kNoAttack = R"({"type": "AnimatorController",
  "parameters": [{"name": "Run", "type": "bool"}, {"name": "Death", "type": "trigger"}],
  "clips": [{"name": "Death", "builder": "DeathFall", "target": "Rig"}],
  "states": [{"name": "Death", "clip": "Death"}]})";

// One row of the table: a fixture with a single mistake and the single message expected for it.
struct Broken {
    // Must be unique within the table, because it becomes the asset id and is also how the tests
    // find the template again.
    const char* name;  // the fixture's id is templates/creatures/<name>
    const char* json;
    // Empty when the problem is reported on the root itself.
    const char* node;  // the node the problem names, as a path below the root
    // Matched anywhere after or within the message, so it only needs the part that tells this
    // mistake from the others.
    const char* what;  // a piece of its message
};

// Rows based on "test/sound" restate just the nodes and components they change, which are matched
// to the base by name and type. Rows about a node or component that is absent, such as "no_sight"
// or "no_root_collider", are written out in full, since the base would supply the missing part.
// Each row must break exactly one rule: a second mistake in the same fixture fails both the
// single-message test and the folder count.
const Broken kBroken[] = {
    {"no_food",
     R"({"type": "Template", "name": "Tester", "components": [{"type": "SphereCollider"}, {"type": "BrainComponent"}],
        "children": [{"name": "Body"}, {"name": "Vision", "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "VisionComponent", "Body": ""}]}]})",
     "", "no \"Food\" child"},
    {"food_too_deep",
     R"({"type": "Template", "name": "Tester", "components": [{"type": "SphereCollider"}, {"type": "BrainComponent"}],
        "children": [{"name": "Body", "children": [{"name": "Food"}]}, {"name": "Vision", "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "VisionComponent", "Body": ""}]}]})",
     "", "no \"Food\" child"},
    {"no_food_part", R"({"type": "Template", "base": "test/sound", "components": [{"type": "BrainComponent", "foodPart": null}]})",
     "", "BrainComponent has no foodPart"},
    {"food_part_elsewhere",
     R"({"type": "Template", "base": "test/sound",
        "components": [{"type": "BrainComponent", "foodPart": {"path": "Food/Mouth", "type": "FoodComponent"}}],
        "children": [{"name": "Food", "children": [{"name": "Mouth", "components": [{"type": "FoodComponent"}]}]}]})",
     "", "foodPart is on \"food_part_elsewhere/Food/Mouth\""},
    {"zero_health",
     R"({"type": "Template", "base": "test/sound",
        "children": [{"name": "Food", "components": [{"type": "HealthComponent", "maxHealth": 0}]}]})",
     "Food", "maxHealth is 0"},
    {"loot_without_pieces",
     R"({"type": "Template", "base": "test/sound", "components": [{"type": "DeathComponent", "hasLoot": true}]})", "",
     "hasLoot is on, but \"Food/Loot\" holds no loot piece"},
    {"loot_piece_showing",
     R"({"type": "Template", "base": "test/sound", "components": [{"type": "DeathComponent", "hasLoot": true}],
        "children": [{"name": "Food", "children": [{"name": "Loot", "children": [{"name": "Nut", "base": "templates/food/loot/nut", "active": true}]}]}]})",
     "Food/Loot/Nut", "must start inactive"},
    {"loot_piece_edible",
     R"({"type": "Template", "base": "test/sound", "components": [{"type": "DeathComponent", "hasLoot": true}],
        "children": [{"name": "Food", "children": [{"name": "Loot", "children": [{"name": "Nut", "base": "templates/food/loot/nut",
          "children": [{"name": "Food", "components": [{"type": "FoodComponent", "enabled": true}]}]}]}]}]})",
     "Food/Loot/Nut/Food", "starts disabled"},
    {"no_attack",
     R"({"type": "Template", "base": "test/sound",
        "children": [{"name": "Food", "children": [{"name": "Model", "components": [{"type": "Animator", "controller": "test/no_attack"}]}]}]})",
     "Food/Model", "\"test/no_attack\" has no trigger parameter \"Attack\""},
    {"no_controller",
     R"({"type": "Template", "base": "test/sound",
        "children": [{"name": "Food", "children": [{"name": "Model", "components": [{"type": "Animator", "controller": null}]}]}]})",
     "Food/Model", "no Animator with a controller"},
    {"unknown_death_clip",
     R"({"type": "Template", "base": "test/sound", "components": [{"type": "DeathComponent", "deathAnimation": "Fall"}]})",
     "", "deathAnimation \"Fall\" is no clip"},
    {"eaten_tag",
     R"({"type": "Template", "base": "test/sound", "children": [{"name": "Food", "tag": "Untagged"}]})", "Food",
     "tagged \"Untagged\""},
    {"mouth_not_trigger",
     R"({"type": "Template", "base": "test/sound",
        "children": [{"name": "Food", "children": [{"name": "Mouth", "components": [{"type": "SphereCollider", "isTrigger": false}]}]}]})",
     "Food/Mouth", "no trigger collider"},
    {"mouth_that_never_eats",
     R"({"type": "Template", "name": "Tester", "components": [{"type": "SphereCollider"},
          {"type": "BrainComponent", "foodPart": {"path": "Food", "type": "FoodComponent"}}],
        "children": [{"name": "Food", "tag": "Creature", "components": [{"type": "FoodComponent"}, {"type": "HealthComponent"}, {"type": "BoxCollider"}],
          "children": [{"name": "Model", "base": "templates/models/omnivore_mouse"},
                       {"name": "Mouth", "components": [{"type": "SphereCollider", "isTrigger": true}]}]},
          {"name": "Vision", "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "VisionComponent", "Body": ""}]}]})",
     "Food/Mouth", "no MouthTrigger"},
    {"no_sight",
     R"({"type": "Template", "name": "Tester", "components": [{"type": "SphereCollider"},
          {"type": "BrainComponent", "foodPart": {"path": "Food", "type": "FoodComponent"}}],
        "children": [{"name": "Food", "tag": "Creature", "components": [{"type": "FoodComponent"}, {"type": "HealthComponent"}, {"type": "BoxCollider"}],
          "children": [{"name": "Model", "base": "templates/models/omnivore_mouse"},
                       {"name": "Mouth", "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "MouthTrigger"}]}]}]})",
     "", "no \"Vision\" child"},
    {"sight_for_nobody",
     R"({"type": "Template", "base": "test/sound",
        "children": [{"name": "Vision", "components": [{"type": "VisionComponent", "Body": "Food"}]}]})",
     "Vision", "Body is not the creature root"},
    {"no_root_collider",
     R"({"type": "Template", "name": "Tester", "components": [{"type": "BrainComponent", "foodPart": {"path": "Food", "type": "FoodComponent"}}],
        "children": [{"name": "Food", "tag": "Creature", "components": [{"type": "FoodComponent"}, {"type": "HealthComponent"}, {"type": "BoxCollider"}],
          "children": [{"name": "Model", "base": "templates/models/omnivore_mouse"},
                       {"name": "Mouth", "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "MouthTrigger"}]}]},
          {"name": "Vision", "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "VisionComponent", "Body": ""}]}]})",
     "", "no collider on the root"},
    {"player_without_flag", R"({"type": "Template", "base": "test/sound", "tag": "Player"})", "Food",
     "needs HealthComponent player: true"},
    {"flag_without_player",
     R"({"type": "Template", "base": "test/sound",
        "children": [{"name": "Food", "components": [{"type": "HealthComponent", "player": true}]}]})",
     "Food", "the root is not tagged \"Player\""},
    {"player_with_unit",
     R"({"type": "Template", "base": "test/sound", "tag": "Player", "components": [{"type": "UnitComponent"}],
        "children": [{"name": "Food", "components": [{"type": "HealthComponent", "player": true}]}]})",
     "", "a UnitComponent on the player's form"},
};

// The game's content with the fixtures beside it, loaded once.
engine::Assets& Fixtures() {
    // A function-local static, so the first caller builds the assets and later tests share them.
    // The object is never deleted, which keeps every template pointer taken from it valid until
    // the process ends. The tests must only read from it, as a change would be seen by the tests
    // that follow.
    static engine::Assets* assets = [] {
        // Comes before any content is read, since the JSON names the game's own component types.
        Ostrel::RegisterGame();
        auto* a = new engine::Assets(engine::Assets::DefaultContentRoot());
        a->LoadContent();
        // The sound base and the controller live under "test/", outside the creature folder, so
        // the folder check does not visit them. The broken fixtures go under
        // "templates/creatures/" precisely so that it does.
        a->AddText("test/sound", kSound, "sound.json");
        a->AddText("test/no_attack", kNoAttack, "no_attack.json");
        for (const Broken& b : kBroken) a->AddText(std::string("templates/creatures/") + b.name, b.json, b.name);
        // Runs once, after every text is in. The fixtures refer to "test/sound", to
        // "test/no_attack" and to real models and loot, so both the game's content and the
        // fixtures have to be present by now.
        a->Resolve();
        return a;
    }();
    return *assets;
}

// Puts each message on its own line; an empty list gives an empty string. Comparing the result
// with "" therefore checks that there are no problems and prints all of them when there are some,
// where comparing sizes would show only a number.
std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// The other tests lean on this one. If the base had a problem of its own, every fixture built on
// it would report that as well as its own mistake, and the counts below would be off for a reason
// unrelated to the rows.
TEST(CreatureTemplateCheck, TheFixturesLoadAndTheirSoundBaseHasNoProblem) {
    engine::Assets& assets = Fixtures();
    // Non-fatal on purpose of coverage: the loop goes on, so one run lists every load error of the
    // content and the fixtures together.
    for (const auto& e : assets.Errors()) ADD_FAILURE() << e.Text();
    const auto* sound = assets.Find<engine::Template>("test/sound");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(Lines(FindCreatureProblems(*sound)), "");
}

// Takes each row by itself and checks the number of messages, how the message starts and what it
// says.
TEST(CreatureTemplateCheck, EachMistakeIsNamedOnceWithItsFileAndNode) {
    for (const Broken& b : kBroken) {
        SCOPED_TRACE(b.name);
        const auto* creature = Fixtures().Find<engine::Template>(std::string("templates/creatures/") + b.name);
        ASSERT_NE(creature, nullptr);
        const std::vector<std::string> problems = FindCreatureProblems(*creature);
        // Fatal, because problems[0] is read below. It also ends the whole test, so rows after the
        // first wrong count are not tried in that run.
        ASSERT_EQ(problems.size(), 1u) << Lines(problems);
        // The path starts with the template's own name, not the row's, because the fixtures
        // written out in full call themselves "Tester". The slash is added only when b.node is not
        // empty, which is tested by its first character. For "zero_health", with node "Food", the
        // path ends in "/Food"; for "no_sight" it is the root's name alone.
        const std::string node = creature->Name() + (*b.node ? "/" : "") + b.node;
        const std::string head = std::string("templates/creatures/") + b.name + ".json: node \"" + node + "\": ";
        // Searching backwards from position 0 can only match at the very start, so this is a
        // starts-with test: the file and node must lead the message, not merely occur in it.
        EXPECT_EQ(problems[0].rfind(head, 0), 0u) << problems[0];
        EXPECT_NE(problems[0].find(b.what), std::string::npos) << problems[0];
    }
}

// The fixtures sit beside the game's real creatures in the same assets, so a count equal to the
// table's size means two things at once: each broken fixture gave its one message, and no real
// creature gave any.
TEST(CreatureTemplateCheck, TheFolderCheckReportsEveryBrokenFixtureAndNothingElse) {
    const std::vector<std::string> problems = Ostrel::FindCreatureTemplateProblems(Fixtures());
    EXPECT_EQ(problems.size(), std::size(kBroken)) << Lines(problems);
    for (const std::string& p : problems) EXPECT_EQ(p.find("test/sound"), std::string::npos) << "outside the folder: " << p;
}

// Uses the plain game content rather than Fixtures(), whose creature folder also holds the broken
// templates.
TEST(CreatureTemplateCheck, TheGamesOwnCreaturesKeepTheContract) {
    const engine::Assets& assets = testing_support::GameContent();
    ASSERT_TRUE(assets.Errors().empty()) << assets.Errors().front().Text();
    int creatures = 0;
    // Adds one for each id that is in the creature folder and is also a template. The lookup runs
    // only for ids with the right prefix, and an asset of another type there counts as zero.
    for (const std::string& id : assets.Ids())
        creatures += id.starts_with(Ostrel::kCreatureTemplateFolder) && assets.Find<engine::Template>(id);
    // Guards the next check: with an empty or renamed folder there would be nothing to examine,
    // and the empty problem list would pass without proving anything. It is a lower bound, so
    // adding creatures does not break it.
    EXPECT_GE(creatures, 18) << "six forms, each as its body, the world's creature and the player's form";
    EXPECT_EQ(Lines(Ostrel::FindCreatureTemplateProblems(assets)), "");
}

}  // namespace

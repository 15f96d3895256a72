/*
 * Tests turning records into JSON text and reading that text back over existing records. A record
 * names its members once, in Fields, and that one function serves both directions. Asset pointers
 * are written as ids and looked up again in the current Assets, which the fixture fills with two
 * forms. Reading works in place: a member that is absent or of the wrong kind keeps its value, and
 * wrong kinds are logged with their path and make the call return false. The float tests pin down
 * both the exact value and the shortest text.
 */
#include "engine/storage/RecordJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace record_test {

// The values leave a gap at 1, so code that mistook a value for an index into the entries would
// fail on Carnivorous, which has value 2 at index 1.
enum class EDiet { Omnivore = 0, Carnivorous = 2 };
// The unnamed parameter only selects the overload. The array is static because the returned span
// merely points at it.
inline std::span<const engine::EnumEntry> EnumEntries(EDiet) {
    static constexpr engine::EnumEntry entries[] = {{"Omnivore", 0}, {"Carnivorous", 2}};
    return entries;
}

struct Form : engine::Asset {};

struct Slot {
    float Progress = 0;
    Form* Creature = nullptr;
    std::vector<Form*> UsedCreatures;
    // The order of these calls is the order of keys in the text. Not const, since a reading
    // visitor assigns to the members it is given.
    void Fields(engine::FieldVisitor& v) {
        v.Field("Progress", Progress);
        v.Field("Creature", Creature);
        v.Field("UsedCreatures", UsedCreatures);
    }
};

struct Save {
    Form* PlayerCreature = nullptr;
    bool IsFirstLaunch = true;
    int World = 0;
    float CurrentProgress = 0;
    std::string Name = "me";
    EDiet Diet = EDiet::Omnivore;
    glm::vec3 Where{0.0f};
    // A null pointer is written as null, which is distinct from an empty list.
    std::shared_ptr<std::vector<Slot>> Slots;  // absent until created
    void Fields(engine::FieldVisitor& v) {
        v.Field("PlayerCreature", PlayerCreature);
        v.Field("IsFirstLaunch", IsFirstLaunch);
        v.Field("World", World);
        v.Field("CurrentProgress", CurrentProgress);
        v.Field("Name", Name);
        v.Field("Diet", Diet);
        v.Field("Where", Where);
        v.Field("Slots", Slots);
    }
};

class RecordJsonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before Resolve, because the texts below name this type.
        engine::AssetTypes::Register<Form>("Form");
        assets.AddText("creatures/fox", R"({"type": "Form"})");
        assets.AddText("creatures/owl", R"({"type": "Form"})");
        ASSERT_TRUE(assets.Resolve());
        engine::Assets::SetCurrent(&assets);
        fox = assets.Find<Form>("creatures/fox");
        owl = assets.Find<Form>("creatures/owl");
    }
    // Cleared here because the current set is a member of this fixture and would otherwise be left
    // dangling.
    void TearDown() override { engine::Assets::SetCurrent(nullptr); }
    engine::Assets assets{"unused"};
    Form* fox = nullptr;
    Form* owl = nullptr;
};

}  // namespace record_test

using namespace record_test;

TEST_F(RecordJsonTest, WritesMembersInDeclarationOrderAndRoundTrips) {
    Save s;
    // Compares the whole text, so it pins the defaults, the key order, enums written by name and
    // whole floats keeping their ".0".
    EXPECT_EQ(engine::ToJson(s),
              R"({"PlayerCreature":null,"IsFirstLaunch":true,"World":0,"CurrentProgress":0.0,"Name":"me",)"
              R"("Diet":"Omnivore","Where":[0.0,0.0,0.0],"Slots":null})");

    s.PlayerCreature = fox;
    s.IsFirstLaunch = false;
    s.World = -3;
    s.CurrentProgress = 0.1f;
    s.Name = "quote \" and \n";
    s.Diet = EDiet::Carnivorous;
    s.Where = {1.5f, -2.0f, 1e-7f};
    // Slot 0 stays at its defaults and slot 1 is filled, so both kinds of element take the round
    // trip.
    s.Slots = std::make_shared<std::vector<Slot>>(2);
    (*s.Slots)[1].Progress = 7.25f;
    (*s.Slots)[1].Creature = owl;
    (*s.Slots)[1].UsedCreatures = {fox, owl, nullptr};
    std::string text = engine::ToJson(s);
    EXPECT_NE(text.find(R"("CurrentProgress":0.1,)"), std::string::npos) << text;  // shortest form
    EXPECT_NE(text.find(R"("UsedCreatures":["creatures/fox","creatures/owl",null])"), std::string::npos) << text;

    Save back;
    ASSERT_TRUE(engine::OverwriteFromJson(text, back));
    // Equal text covers the written members in one go; the checks after it confirm that ids became
    // the same asset objects again.
    EXPECT_EQ(engine::ToJson(back), text);
    EXPECT_EQ(back.PlayerCreature, fox);
    ASSERT_TRUE(back.Slots);
    EXPECT_EQ((*back.Slots)[1].Creature, owl);
    EXPECT_EQ((*back.Slots)[1].UsedCreatures[2], nullptr);
    EXPECT_EQ(back.Name, s.Name);
}

TEST_F(RecordJsonTest, FloatsRoundTripBitForBit) {
    // Includes the edges of the type: 1e-45f is the smallest subnormal, 1.17549435e-38f the
    // smallest normal and 3.4028235e38f the largest finite value. 16777217 is 2^24 + 1, which a
    // float can't hold, so that literal is already 16777216.
    const float values[] = {0.1f, 1.0f / 3.0f, 16777217.0f, 1e-45f, 1.17549435e-38f, 3.4028235e38f, -0.0f,
                            123456.789f, 0.3f, 2.5f, -7.0e-10f, 8388609.5f};
    for (float f : values) {
        Save s;
        s.CurrentProgress = f;
        Save back;
        // Differs from the listed values, so a member that was not read can't pass by chance.
        back.CurrentProgress = 99.0f;
        ASSERT_TRUE(engine::OverwriteFromJson(engine::ToJson(s), back)) << f;
        uint32_t a, b;
        // Bits are compared because -0.0f == 0.0f is true and would hide a lost sign.
        std::memcpy(&a, &f, 4);
        std::memcpy(&b, &back.CurrentProgress, 4);
        EXPECT_EQ(a, b) << engine::ToJson(s);
    }
    // A deterministic sweep over many bit patterns, as a guard on the narrowing read.
    for (uint32_t bits = 0x00000001; bits < 0x7f000000; bits += 0x00012345) {
        float f;
        std::memcpy(&f, &bits, 4);
        nlohmann::json j = nlohmann::json::parse(engine::FloatJson(f).dump());
        // The parser yields a double; converting it to float must land on the starting value
        // exactly.
        ASSERT_EQ(float(j.get<double>()), f) << bits;
    }
}

TEST_F(RecordJsonTest, FloatsAreWrittenWithTheFewestDigitsThatReadBack) {
    const struct {
        float value;
        // The float nearest 0.1 is 0.10000000149... as a double, yet "0.1" is enough to read it
        // back. 1/3 needs eight digits, because 0.3333333 is a different float.
        const char* text;
    } cases[] = {{0.1f, "0.1"},          {0.3f, "0.3"},           {2.5f, "2.5"},
                 {1.0f / 3.0f, "0.33333334"}, {123456.789f, "123456.79"}, {-7.0e-10f, "-7e-10"},
                 {16777217.0f, "16777216.0"}, {3.4028235e38f, "3.4028235e+38"}, {1e-45f, "1e-45"}};
    for (const auto& c : cases) EXPECT_EQ(engine::FloatJson(c.value).dump(), c.text) << c.value;
}

TEST_F(RecordJsonTest, OverwriteKeepsAbsentMembersAndReportsWrongKinds) {
    Save s;
    // These differ from the defaults, so a kept value can be told from one that was reset.
    s.World = 4;
    s.Name = "kept";
    s.PlayerCreature = fox;
    engine::LogCapture log;
    // An older build's text: no Name, an unknown member, a wrong kind, an id that no longer resolves.
    bool clean = engine::OverwriteFromJson(
        R"({"World": "two", "IsFirstLaunch": false, "Retired": 5, "PlayerCreature": "creatures/gone", "Diet": "Carnivorous"})",
        s, "prefs saveKey");
    EXPECT_FALSE(clean);
    EXPECT_EQ(s.World, 4);  // wrong kind: kept
    EXPECT_FALSE(s.IsFirstLaunch);
    EXPECT_EQ(s.Name, "kept");  // absent: kept
    EXPECT_EQ(s.PlayerCreature, nullptr);  // dangling id reads as absent
    EXPECT_EQ(s.Diet, EDiet::Carnivorous);
    // The one line is about World. The unknown member "Retired" and the id that no longer resolves
    // are passed over without a report.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("prefs saveKey: /World: expected a 32-bit integer"), std::string::npos)
        << log.Lines()[0].text;

    log.Clear();
    // Text cut short and a root that is not an object each return false, log one line and change
    // no member.
    EXPECT_FALSE(engine::OverwriteFromJson("{\"World\": 1", s));
    EXPECT_FALSE(engine::OverwriteFromJson("[1]", s));
    EXPECT_EQ(s.World, 4);
    EXPECT_EQ(log.Lines().size(), 2u);
}

// A member of the wrong kind keeps its value, also an absent one; lists and
// nested records read element by element, so one bad element costs only itself.
TEST_F(RecordJsonTest, WrongKindsKeepTheirValueAndListsReadAsFarAsTheyGo) {
    struct Case {
        const char* text;
        bool clean;
        // Runs on a Save that started from its defaults. In the first rows Slots must stay null
        // rather than become an empty list, and Where is taken as a whole: one bad component out
        // of three leaves it at zero.
        std::function<void(const Save&)> check;
    } cases[] = {
        {R"({"Slots": 5})", false, [](const Save& s) { EXPECT_FALSE(s.Slots); }},
        {R"({"Slots": {"Progress": 1}})", false, [](const Save& s) { EXPECT_FALSE(s.Slots); }},
        {R"({"Where": [1, "a", 3]})", false, [](const Save& s) { EXPECT_EQ(s.Where, glm::vec3(0.0f)); }},
        {R"({"Slots": [{"Progress": 1}, {"Progress": "x", "Creature": "creatures/owl"}]})", false,
         [this](const Save& s) {
             ASSERT_TRUE(s.Slots);
             ASSERT_EQ(s.Slots->size(), 2u);
             EXPECT_EQ((*s.Slots)[0].Progress, 1.0f);
             // The bad Progress keeps its default, while Creature after it in the same slot is
             // still read.
             EXPECT_EQ((*s.Slots)[1].Progress, 0.0f);
             EXPECT_EQ((*s.Slots)[1].Creature, owl);
         }},
        {R"({"Slots": [{"Progress": 2, "Retired": 1}]})", true,
         [](const Save& s) {
             // An unknown member inside a slot does not count as an error, so this row is expected
             // to be clean.
             ASSERT_TRUE(s.Slots);
             ASSERT_EQ(s.Slots->size(), 1u);
             EXPECT_EQ((*s.Slots)[0].Progress, 2.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::LogCapture log;
        Save s;
        EXPECT_EQ(engine::OverwriteFromJson(c.text, s), c.clean);
        c.check(s);
    }

    // A list that is there is read into in place: whoever shares it sees the new values.
    Save s;
    // Starts with one slot while the text has two, so the shared vector has to grow in place.
    s.Slots = std::make_shared<std::vector<Slot>>(1);
    auto shared = s.Slots;
    engine::LogCapture log;
    EXPECT_FALSE(engine::OverwriteFromJson(R"({"Slots": [{"Progress": 3}, {"UsedCreatures": ["creatures/fox", 7]}]})", s));
    EXPECT_EQ(s.Slots, shared);
    ASSERT_EQ(shared->size(), 2u);
    EXPECT_EQ((*shared)[0].Progress, 3.0f);
    // The bad element 7 becomes null instead of being dropped, so positions in the list still
    // match the text.
    EXPECT_EQ((*shared)[1].UsedCreatures, (std::vector<Form*>{fox, nullptr}));
    EXPECT_TRUE(log.Contains("/Slots/1/UsedCreatures/1: expected the id of a"));
}

TEST_F(RecordJsonTest, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    Save s;
    s.Name = "ok \xff\xfe";
    std::string text;
    // By default nlohmann's dump throws on invalid UTF-8, so ToJson has to replace the bad bytes
    // instead.
    ASSERT_NO_THROW(text = engine::ToJson(s));
    Save back;
    ASSERT_TRUE(engine::OverwriteFromJson(text, back));
    // Two bad bytes give two replacement characters, not one for the pair.
    EXPECT_EQ(back.Name, "ok \xEF\xBF\xBD\xEF\xBF\xBD");
}

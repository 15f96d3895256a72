/*
 * Checks the layer that lets the engine handle fields and classes without knowing them at compile
 * time. A class lists its fields to a visitor, and that one list serves injection of object
 * pointers and the listing of fields, while type descriptions give each field's kind and how to
 * copy it. The component registry adds creation by name and recovers the entry of a live
 * component. Registration goes through static tables that outlast a test, so the names used here
 * carry a prefix of their own.
 */
#include "engine/assets/Reflection.h"

#include <gtest/gtest.h>

#include "engine/assets/Asset.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace refl_test {

enum class EKind { Small = 0, Large = 5 };
// The argument is unnamed because only its type matters: it selects this overload for the enum.
// The entries are static, so the returned span stays valid after the call.
inline std::span<const engine::EnumEntry> EnumEntries(EKind) {
    static constexpr engine::EnumEntry entries[] = {{"Small", 0}, {"Large", 5}};
    return entries;
}

// Config stands beside the Shared branch and not under it, so a Shared pointer can take a Player
// but not a Config.
struct Shared : engine::Reflected {};
struct Player : Shared {};
struct NewerPlayer : Player {};
struct Config : engine::Reflected {};

struct System {
    // The three pointers differ in how much they accept, and the plain number after them has to be
    // left alone by injection.
    Player* player = nullptr;
    Shared* anything = nullptr;
    Config* config = nullptr;
    int count = 3;
    void Fields(engine::FieldVisitor& v) {
        v.Field("player", player);
        v.Field("anything", anything);
        v.Field("config", config);
        v.Field("count", count);
    }
};

struct Ticker : engine::Component {
    int ticks = 0;
    EKind kind = EKind::Small;
    void OnFrame() override { ++ticks; }
    void Fields(engine::FieldVisitor& v) {
        v.Field("ticks", ticks);
        v.Field("kind", kind);
    }
};
// Adds nothing of its own, so its frame hook and its fields can be found only through inheritance.
struct LoudTicker : Ticker {};

}  // namespace refl_test

using namespace refl_test;

TEST(Reflection, FieldTypesDescribeTheirKind) {
    EXPECT_EQ(engine::TypeOf<EKind>().kind, engine::FieldKind::Enum);
    EXPECT_EQ(engine::TypeOf<std::vector<EKind>>().element->kind, engine::FieldKind::Enum);
    EXPECT_EQ(engine::TypeOf<Player*>().kind, engine::FieldKind::Object);
    EXPECT_EQ(engine::TypeOf<const Player*>().kind, engine::FieldKind::Object);
    EXPECT_EQ(engine::TypeOf<engine::Ref<engine::Node>>().kind, engine::FieldKind::NodeRef);
    EXPECT_EQ(engine::TypeOf<engine::Ref<Ticker>>().kind, engine::FieldKind::ComponentRef);
    EXPECT_EQ(engine::TypeOf<System>().kind, engine::FieldKind::Record);
    // A shared pointer is described as a wrapper whose element is the list inside it, one level
    // above the numbers themselves.
    EXPECT_EQ(engine::TypeOf<std::shared_ptr<std::vector<int>>>().element->kind, engine::FieldKind::List);

    int value = 0;
    EXPECT_TRUE(engine::EnumValue(engine::TypeOf<EKind>().enumEntries, "Large", value));
    EXPECT_EQ(value, 5);
    // Enum names are matched with their case, so "large" is refused where "Large" gives 5.
    EXPECT_FALSE(engine::EnumValue(engine::TypeOf<EKind>().enumEntries, "large", value));
    EXPECT_STREQ(engine::EnumName(engine::TypeOf<EKind>().enumEntries, 0), "Small");
}

TEST(Reflection, InjectionLeavesEachFieldWithTheLastObjectItAccepts) {
    Player oldPlayer;
    NewerPlayer newPlayer;
    Config config;
    Shared plain;
    System s;
    // The order decides the result. The player field takes oldPlayer, then newPlayer, and refuses
    // plain, which is no Player. The general field takes both players and ends with plain.
    std::vector<engine::Reflected*> objects{&oldPlayer, &config, &newPlayer, &plain};
    engine::Inject(s, objects);
    EXPECT_EQ(s.player, &newPlayer);  // a derived class is accepted by its base's field
    EXPECT_EQ(s.config, &config);
    EXPECT_EQ(s.anything, &plain);  // a general field takes the last of everything
    EXPECT_EQ(s.count, 3);

    System untouched;
    Config other;
    untouched.player = &oldPlayer;
    std::vector<engine::Reflected*> onlyConfig{&other};
    engine::Inject(untouched, onlyConfig);
    EXPECT_EQ(untouched.player, &oldPlayer);  // accepts nothing: keeps its value
    EXPECT_EQ(untouched.config, &other);
}

TEST(Reflection, RegistryBuildsTheConcreteClassWithItsHooks) {
    engine::ComponentRegistry::Register<Ticker>("ReflTicker");
    engine::ComponentRegistry::Register<LoudTicker>("ReflLoudTicker");
    const engine::ComponentType* type = engine::ComponentRegistry::Find("ReflLoudTicker");
    ASSERT_NE(type, nullptr);

    engine::Scene scene;
    engine::Node* node = scene.CreateNode("n");
    engine::Component* c = type->add(*node);
    ASSERT_NE(dynamic_cast<LoudTicker*>(c), nullptr);
    // Runs before the frame hooks are counted, so the component has been through its start when
    // the list is read.
    scene.RunStarts();
    EXPECT_EQ(scene.HookListSize(engine::HookList::Frame), 1u);  // OnFrame was seen through the factory
    scene.RunHook(engine::HookList::Frame);
    EXPECT_EQ(static_cast<Ticker*>(c)->ticks, 1);

    // Of gives the entry of the exact class, while "is" also accepts derived ones. Thus this
    // object belongs to ReflLoudTicker yet passes as a ReflTicker, and a plain Ticker does not
    // pass as a LoudTicker.
    EXPECT_EQ(engine::ComponentRegistry::Of(*c), type);
    EXPECT_TRUE(engine::ComponentRegistry::Find("ReflTicker")->is(*c));  // a derived class is a Ticker
    EXPECT_FALSE(type->is(*engine::ComponentRegistry::Find("ReflTicker")->make()));

    engine::FieldList fields;
    EXPECT_TRUE(engine::ComponentRegistry::VisitFields(*c, fields));
    ASSERT_EQ(fields.entries.size(), 2u);  // inherited Fields
    // Entries keep the order in which Fields names them, so index 1 is the second field.
    EXPECT_EQ(fields.entries[1].name, "kind");

    Shared shared;
    std::vector<engine::Reflected*> objects{&shared};
    EXPECT_EQ(engine::ComponentRegistry::Inject(*c, objects), 0);  // no pointer fields
    struct Unregistered : engine::Component {};
    // A count of 0 means the class is known but took nothing, while -1 means it was never
    // registered. Callers need to tell these two apart.
    EXPECT_EQ(engine::ComponentRegistry::Inject(*node->AddComponent<Unregistered>(), objects), -1);
}

TEST(Reflection, CopiedOptionalsOwnTheirElement) {
    using Slots = std::shared_ptr<std::vector<int>>;
    Slots a = std::make_shared<std::vector<int>>(std::vector<int>{1, 2});
    Slots b;
    // The target comes first and the source second. The vector itself is duplicated, so a later
    // change through one pointer does not show through the other.
    engine::TypeOf<Slots>().copy(&b, &a);
    ASSERT_TRUE(b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(*b, *a);
    Slots none;
    // Copying an empty source clears the target, which held a list until now, instead of leaving
    // the old value there.
    engine::TypeOf<Slots>().copy(&b, &none);
    EXPECT_FALSE(b);
}

// A content name taken by one class is never handed to another: the first
// registration stays and the clash is reported.
TEST(Reflection, ANameRegisteredForAnotherClassIsRefused) {
    struct Asset1 : engine::Asset {};
    struct Asset2 : engine::Asset {};
    engine::LogCapture log;
    engine::ComponentRegistry::Register<Ticker>("ReflClash");
    engine::ComponentRegistry::Register<Ticker>("ReflClash");  // again for the same class: harmless
    EXPECT_TRUE(log.Lines().empty());
    engine::ComponentRegistry::Register<LoudTicker>("ReflClash");
    EXPECT_EQ(engine::ComponentRegistry::Find("ReflClash")->cls, std::type_index(typeid(Ticker)));
    EXPECT_TRUE(log.Contains("Component name 'ReflClash' is already registered for another class"));

    engine::AssetTypes::Register<Asset1>("ReflClashAsset");
    engine::AssetTypes::Register<Asset2>("ReflClashAsset");
    EXPECT_EQ(engine::AssetTypes::Find("ReflClashAsset")->cls, std::type_index(typeid(Asset1)));
    // The refused class is missing from the lookup by type too, so a clash leaves it wholly
    // unregistered and not half known.
    EXPECT_EQ(engine::AssetTypes::Find(std::type_index(typeid(Asset2))), nullptr);
    EXPECT_TRUE(log.Contains("Asset type name 'ReflClashAsset' is already registered for another class"));
}

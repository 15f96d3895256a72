/*
 * Checks the name under which a class appears in content files and that registration uses this
 * name. The name is the bare class name without its namespaces, unless the class declares one
 * itself. Registering a mixed list of classes then sorts components and assets into separate
 * tables, where they are looked up by that name.
 */
#include "engine/assets/ContentName.h"

#include <gtest/gtest.h>

#include "engine/assets/ContentTypes.h"

namespace content_name_test {

struct Wolf : engine::Component {};
struct Meadow : engine::Asset {};
struct Sprite : engine::Asset {
    // A declared name replaces the class name altogether, so content must say "Picture", and
    // "Sprite" is not known.
    static constexpr std::string_view ContentName = "Picture";
};
namespace deeper {
struct Den : engine::Component {};
}  // namespace deeper
namespace {
struct Hidden : engine::Component {};
}  // namespace

}  // namespace content_name_test

using namespace content_name_test;

TEST(ContentNames, AClassIsNamedByItsOwnNameOrTheOneItDeclares) {
    struct Local : engine::Component {};
    struct Case {
        std::string_view name, expected;
    };
    // Being constexpr, this line fails to compile if the name can no longer be worked out without
    // running code.
    constexpr std::string_view wolf = engine::ContentNameOf<Wolf>();  // known at compile time
    const Case cases[] = {
        {wolf, "Wolf"},
        {engine::ContentNameOf<deeper::Den>(), "Den"},
        {engine::ContentNameOf<Hidden>(), "Hidden"},  // in an unnamed namespace
        {engine::ContentNameOf<Local>(), "Local"},    // local to a function
        {engine::ContentNameOf<Sprite>(), "Picture"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.name, c.expected);
}

TEST(ContentNames, RegisterContentPutsComponentsAndAssetsInTheirTablesByThatName) {
    // One call takes both kinds of class. The base class of each decides its table, so the lookup
    // of "Wolf" among the assets below finds nothing.
    engine::RegisterContent<Wolf, Meadow, Sprite>();
    const engine::ComponentType* wolf = engine::ComponentRegistry::Find("Wolf");
    ASSERT_NE(wolf, nullptr);
    EXPECT_EQ(wolf->cls, std::type_index(typeid(Wolf)));
    EXPECT_EQ(engine::AssetTypes::Find("Wolf"), nullptr);
    ASSERT_NE(engine::AssetTypes::Find("Meadow"), nullptr);
    EXPECT_EQ(engine::AssetTypes::Find("Meadow")->cls, std::type_index(typeid(Meadow)));
    EXPECT_EQ(engine::AssetTypes::NameOf(typeid(Sprite)), "Picture");
    EXPECT_EQ(engine::AssetTypes::Find("Sprite"), nullptr);
}

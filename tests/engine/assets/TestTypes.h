/*
 * Gives the asset tests types whose Fields methods hand each authored member, with its content
 * name, to a visitor, which is what lets the JSON in the tests set them. Between them they cover
 * numbers, enums, colours, lists, nested structs, asset pointers and references to nodes and
 * components. RegisterTypes ties the classes to their type names and has to run before content
 * that uses those names is resolved.
 */
#pragma once
// Small asset and component classes the asset tests author content against.
#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ResourcePaths.h"
#include "engine/assets/Template.h"

namespace assets_test {

enum class EDiet { Omnivore = 0, Herbivorous = 1, Carnivorous = 2 };
// The parameter has no name because only its type matters, to select the overload. The table is
// static, so the returned span stays valid after the call.
inline std::span<const engine::EnumEntry> EnumEntries(EDiet) {
    static constexpr engine::EnumEntry entries[] = {{"Omnivore", 0}, {"Herbivorous", 1}, {"Carnivorous", 2}};
    return entries;
}

// A plain struct rather than an asset: it has no id and lives by value inside the PointsData list.
struct Spawn {
    EDiet Type = EDiet::Omnivore;
    std::vector<engine::Template*> Objects;
    void Fields(engine::FieldVisitor& v) {
        v.Field("Type", Type);
        v.Field("Objects", Objects);
    }
};

// Stage and Creature point to each other, so one has to be declared ahead.
struct Creature;
struct Stage : engine::Asset {
    int Number = 0;
    Stage* NextStage = nullptr;
    const Creature* Omnivore = nullptr;
    std::vector<Spawn> PointsData;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("Number", Number);
        v.Field("NextStage", NextStage);
        v.Field("Omnivore", Omnivore);
        v.Field("PointsData", PointsData);
    }
};

struct Creature : engine::Asset {
    float Speed = 1.0f;
    glm::vec4 Tint{1.0f};
    EDiet Diet = EDiet::Omnivore;
    engine::Template* Object = nullptr;
    Stage* Home = nullptr;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("Speed", Speed);
        v.Colour("Tint", Tint);
        v.Field("Diet", Diet);
        v.Field("Object", Object);
        v.Field("Home", Home);
    }
};

struct Health : engine::Component {
    int maxHealth = 10;
    float regen = 0.5f;
    // This and the next field are left out of Fields, so content cannot set them. They keep -1 and
    // false until OnCreate runs.
    int maxAtCreate = -1;
    bool followerSeenAtCreate = false;
    void OnCreate() override;
    void Fields(engine::FieldVisitor& v) {
        v.Field("maxHealth", maxHealth);
        v.Field("regen", regen);
    }
};

struct Follower : engine::Component {
    engine::Ref<engine::Node> target;
    engine::Ref<Health> health;
    std::vector<engine::Ref<engine::Node>> waypoints;
    std::string label = "none";
    void Fields(engine::FieldVisitor& v) {
        v.Field("target", target);
        v.Field("health", health);
        v.Field("waypoints", waypoints);
        v.Field("label", label);
    }
};

// Defined down here because it needs the complete Follower type. The search starts at the root, so
// a Health on a child finds a Follower on the top node; with none in the tree the flag stays
// false.
inline void Health::OnCreate() {
    maxAtCreate = maxHealth;
    if (auto* f = GetNode()->Root()->GetComponentInChildren<Follower>(true)) followerSeenAtCreate = bool(f->target);
}

// The template fixture calls this before each of its tests, so registering the same names again in
// one process has to work.
inline void RegisterTypes() {
    engine::AssetTypes::Register<Stage>("Stage");
    engine::AssetTypes::Register<Creature>("Creature");
    engine::ComponentRegistry::Register<Health>("Health");
    engine::ComponentRegistry::Register<Follower>("Follower");
    // The resource paths these tests load by, mapped as a game maps its own.
    engine::MapResourcePath("Stages", "stages");
    engine::MapResourcePath("Pooling", "pools");
    engine::MapResourcePath("Prefabs", "templates");
}

}  // namespace assets_test

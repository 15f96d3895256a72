/*
 * Describes a creature form as content data: its images, its template, its speed and health, and a
 * link to another form. Fields ties the members to their names in the content.
 */
#pragma once
#include "engine/assets/Asset.h"
#include "engine/assets/Template.h"
#include "game/framework/ImageAsset.h"

namespace Ostrel {

// One creature form the player can take.
class ScriptableCreature : public engine::Asset {
public:
    ImageAsset* Sprite = nullptr;
    ImageAsset* Silhouette = nullptr;
    ImageAsset* BackgroundSprite = nullptr;
    ImageAsset* ProgressBarSprite = nullptr;
    engine::Template* Object = nullptr;
    // Null unless the content names a form, so code following the chain must test it before each
    // step.
    ScriptableCreature* NextCreature = nullptr;
    float Speed = 0.0f;
    int Health = 0;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("Sprite", Sprite);
        v.Field("Silhouette", Silhouette);
        v.Field("BackgroundSprite", BackgroundSprite);
        v.Field("ProgressBarSprite", ProgressBarSprite);
        v.Field("Object", Object);
        v.Field("NextCreature", NextCreature);
        v.Field("Speed", Speed);
        v.Field("Health", Health);
    }
};

}  // namespace Ostrel

/*
 * Holds the shared look as a content asset and answers by role: a colour, a font size or a sprite
 * for a shape. Load runs the base class first and then replaces sizes that are out of range.
 * Callers such as UiLook reach the style through Current; the shape sprites are built on first
 * request and kept in the style.
 */
#include "game/screens/UiStyle.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/draw2d/Sprites.h"

namespace Ostrel {

void UiStyle::Fields(engine::FieldVisitor& v) {
    v.Colour("Backdrop", Backdrop);
    v.Colour("Surface", Surface);
    v.Colour("SurfaceRaised", SurfaceRaised);
    v.Colour("Ink", Ink);
    v.Colour("InkMuted", InkMuted);
    v.Colour("OnPrimary", OnPrimary);
    v.Colour("Primary", Primary);
    v.Colour("Secondary", Secondary);
    v.Colour("Danger", Danger);
    v.Colour("Locked", Locked);
    v.Colour("Herbivore", Herbivore);
    v.Colour("Omnivore", Omnivore);
    v.Colour("Carnivore", Carnivore);
    v.Colour("Track", Track);
    v.Colour("Scrim", Scrim);
    v.Colour("Cover", Cover);
    v.Field("Display", Display);
    v.Field("Title", Title);
    v.Field("Heading", Heading);
    v.Field("Body", Body);
    v.Field("Caption", Caption);
    v.Field("CornerRadius", CornerRadius);
    v.Colour("PressedTint", PressedTint);
}

void UiStyle::Load(const engine::Json& json, engine::AssetLoader& loader) {
    engine::Asset::Load(json, loader);
    struct Size {
        const char* field;
        float& value;
        float fallback;
    } sizes[] = {{"/Display", Display, 120.0f}, {"/Title", Title, 84.0f},     {"/Heading", Heading, 60.0f},
                 {"/Body", Body, 44.0f},       {"/Caption", Caption, 32.0f}, {"/CornerRadius", CornerRadius, 36.0f}};
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. 1000
    // passes; a CornerRadius of 0 is reported and becomes 36. `value` is a reference, so the
    // fallback lands in the member itself.
    for (Size& s : sizes)
        if (!(s.value > 0.0f && s.value <= 1000.0f)) {
            loader.Error(s.field, engine::Format("expected a size above 0 and at most 1000 canvas units, got {0}", s.value));
            s.value = s.fallback;
        }
}

glm::vec4 UiStyle::Colour(EUiColour role) const {
    switch (role) {
    case EUiColour::Keep: return glm::vec4(1.0f);
    case EUiColour::Backdrop: return Backdrop;
    case EUiColour::Surface: return Surface;
    case EUiColour::SurfaceRaised: return SurfaceRaised;
    case EUiColour::Ink: return Ink;
    case EUiColour::InkMuted: return InkMuted;
    case EUiColour::OnPrimary: return OnPrimary;
    case EUiColour::Primary: return Primary;
    case EUiColour::Secondary: return Secondary;
    case EUiColour::Danger: return Danger;
    case EUiColour::Locked: return Locked;
    case EUiColour::Herbivore: return Herbivore;
    case EUiColour::Omnivore: return Omnivore;
    case EUiColour::Carnivore: return Carnivore;
    case EUiColour::Track: return Track;
    case EUiColour::Scrim: return Scrim;
    case EUiColour::Cover: return Cover;
    }
    // Reached only by a number outside the enumeration, such as a cast integer; it gets the same
    // white as Keep.
    return glm::vec4(1.0f);
}

// The 0 for Keep is no usable size, so UiLook tests for Keep before it asks.
float UiStyle::FontSize(EUiFont step) const {
    switch (step) {
    case EUiFont::Keep: return 0.0f;
    case EUiFont::Display: return Display;
    case EUiFont::Title: return Title;
    case EUiFont::Heading: return Heading;
    case EUiFont::Body: return Body;
    case EUiFont::Caption: return Caption;
    }
    return 0.0f;
}

const engine::SpritePtr& UiStyle::ShapeSprite(EUiShape shape) const {
    static const engine::SpritePtr none;
    if (shape == EUiShape::Circle) {
        // Built once per style object; the member is mutable because this method is const. The
        // returned reference points at that member and lasts as long as the style does.
        if (!circle) circle = engine::Sprites::Circle(128);
        return circle;
    }
    // Rounded and Pill share one sprite. UiLook tells them apart by the image's slice:
    // CornerRadius for one, 1000 for the other.
    if (shape == EUiShape::Rounded || shape == EUiShape::Pill) {
        // Each quarter is one round corner, so the sprite slices at its middle.
        if (!rounded) rounded = engine::Sprites::RoundedRect(128, 128, 63.0f);
        return rounded;
    }
    return none;
}

const UiStyle& UiStyle::Current() {
    // Looked up on every call rather than remembered, so a style that is loaded later is found by
    // the next call.
    if (engine::Assets* assets = engine::Assets::Current())
        if (const UiStyle* style = assets->Find<UiStyle>(kId)) return *style;
    static const UiStyle fallback;
    return fallback;
}

}  // namespace Ostrel

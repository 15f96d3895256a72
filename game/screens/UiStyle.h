#pragma once
#include <glm/glm.hpp>
#include <span>

#include "engine/assets/Asset.h"
#include "engine/assets/Reflection.h"
#include "engine/draw2d/Sprite.h"

namespace Ostrel {

// The colours of the screens' palette, by role.
enum class EUiColour {
    Keep = 0,  // leave the authored colour
    Backdrop,
    Surface,
    SurfaceRaised,
    Ink,
    InkMuted,
    OnPrimary,
    Primary,
    Secondary,
    Danger,
    Locked,
    Herbivore,
    Omnivore,
    Carnivore,
    Track,
    Scrim,
    Cover,
};
// The font size ladder, largest first.
enum class EUiFont { Keep = 0, Display, Title, Heading, Body, Caption };
// What an image is cut to: a rounded panel, a pill (ends fully round), a disc.
enum class EUiShape { Keep = 0, Rounded, Pill, Circle };

inline std::span<const engine::EnumEntry> EnumEntries(EUiColour) {
    static constexpr engine::EnumEntry entries[] = {
        {"Keep", 0},       {"Backdrop", 1},   {"Surface", 2},    {"SurfaceRaised", 3}, {"Ink", 4},
        {"InkMuted", 5},   {"OnPrimary", 6},  {"Primary", 7},    {"Secondary", 8},     {"Danger", 9},
        {"Locked", 10},    {"Herbivore", 11}, {"Omnivore", 12},  {"Carnivore", 13},    {"Track", 14},
        {"Scrim", 15},     {"Cover", 16}};
    return entries;
}
inline std::span<const engine::EnumEntry> EnumEntries(EUiFont) {
    static constexpr engine::EnumEntry entries[] = {{"Keep", 0},    {"Display", 1}, {"Title", 2},
                                                    {"Heading", 3}, {"Body", 4},    {"Caption", 5}};
    return entries;
}
inline std::span<const engine::EnumEntry> EnumEntries(EUiShape) {
    static constexpr engine::EnumEntry entries[] = {{"Keep", 0}, {"Rounded", 1}, {"Pill", 2}, {"Circle", 3}};
    return entries;
}

// The one look every screen shares (content: ui/style): the palette, the
// font ladder in canvas units, the corner radius of panels and buttons and
// the tint of a pressed button. Elements name roles (UiLook), never values.
class UiStyle : public engine::Asset {
public:
    static constexpr const char* kId = "ui/style";

    glm::vec4 Backdrop{0.09f, 0.13f, 0.20f, 1.0f};
    glm::vec4 Surface{0.98f, 0.96f, 0.91f, 1.0f};
    glm::vec4 SurfaceRaised{1.0f};
    glm::vec4 Ink{0.16f, 0.18f, 0.24f, 1.0f};
    glm::vec4 InkMuted{0.45f, 0.47f, 0.52f, 1.0f};
    glm::vec4 OnPrimary{1.0f};
    glm::vec4 Primary{0.20f, 0.72f, 0.42f, 1.0f};
    glm::vec4 Secondary{0.27f, 0.52f, 0.90f, 1.0f};
    glm::vec4 Danger{0.90f, 0.33f, 0.30f, 1.0f};
    glm::vec4 Locked{0.55f, 0.57f, 0.62f, 1.0f};
    glm::vec4 Herbivore{0.36f, 0.78f, 0.33f, 1.0f};
    glm::vec4 Omnivore{0.98f, 0.78f, 0.22f, 1.0f};
    glm::vec4 Carnivore{0.96f, 0.52f, 0.20f, 1.0f};
    glm::vec4 Track{0.0f, 0.0f, 0.0f, 0.35f};
    glm::vec4 Scrim{0.05f, 0.07f, 0.12f, 0.72f};
    glm::vec4 Cover{0.0f, 0.0f, 0.0f, 1.0f};
    float Display = 120.0f;
    float Title = 84.0f;
    float Heading = 60.0f;
    float Body = 44.0f;
    float Caption = 32.0f;
    float CornerRadius = 36.0f;
    glm::vec4 PressedTint{0.82f, 0.82f, 0.82f, 1.0f};

    void Fields(engine::FieldVisitor& v) override;
    // Refuses font sizes and a radius that are not positive, naming the field.
    void Load(const engine::Json& json, engine::AssetLoader& loader) override;

    // The palette colour of a role (white for Keep).
    glm::vec4 Colour(EUiColour role) const;
    // The font size of a step of the ladder (0 for Keep).
    float FontSize(EUiFont step) const;
    // The white sprite a shape is drawn with; one per shape, shared.
    const engine::SpritePtr& ShapeSprite(EUiShape shape) const;

    // The loaded style, or a default one when content has none.
    static const UiStyle& Current();

private:
    mutable engine::SpritePtr rounded, circle;
};

}  // namespace Ostrel

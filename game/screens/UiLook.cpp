#include "game/screens/UiLook.h"

#include "engine/assets/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Ostrel {

void UiLook::Fields(engine::FieldVisitor& v) {
    v.Field("colour", colour);
    v.Field("font", font);
    v.Field("shape", shape);
    v.Field("icon", icon);
}

void UiLook::OnCreate() { Apply(); }

void UiLook::Apply() {
    const UiStyle& s = style ? *style : UiStyle::Current();
    if (auto* image = GetComponent<engine::Image>()) {
        // A picture code gave the image before this look was applied (on an
        // inactive node creation waits for the first activation) stays.
        if (!image->GetSprite()) {
            if (icon) image->SetSprite(icon->Sprite());
            else if (shape != EUiShape::Keep) image->SetSprite(s.ShapeSprite(shape));
        }
        // A pill's corners are as large as the slicing allows: half its height.
        if (shape == EUiShape::Rounded) image->slice = s.CornerRadius;
        else if (shape == EUiShape::Pill) image->slice = 1000.0f;
        else if (shape == EUiShape::Circle) image->slice = 0.0f;
        if (colour != EUiColour::Keep) image->SetColor(s.Colour(colour));
    }
    if (auto* text = GetComponent<engine::Text>()) {
        if (font != EUiFont::Keep) text->fontSize = s.FontSize(font);
        if (colour != EUiColour::Keep && !GetComponent<engine::Image>()) text->SetColor(s.Colour(colour));
    }
    if (auto* button = GetComponent<engine::Button>()) button->pressedColor = s.PressedTint;
}

}  // namespace Ostrel

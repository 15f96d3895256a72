/*
 * Checks the style of the screens from both ends: bad JSON values are reported with their file and
 * field, and a UiLook puts style values onto the components of its node. The first test adds JSON
 * text to Assets, resolves it and searches the collected errors. The second fills a UiStyle in
 * code, points a UiLook at it and calls Apply once the role fields are set.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/GameModule.h"
#include "game/screens/UiLook.h"
#include "support/ContentErrors.h"
#include "support/HeadlessApp.h"

using namespace Ostrel;

namespace {

TEST(UiStyleContent, SizesThatCannotBeDrawnAreRefusedNamingTheField) {
    RegisterGame();
    struct Case {
        const char* json;
        const char* field;
    } cases[] = {{R"({"type": "UiStyle", "Title": 0})", "/Title"},
                 {R"({"type": "UiStyle", "Caption": -12})", "/Caption"},
                 {R"({"type": "UiStyle", "CornerRadius": 50000})", "/CornerRadius"},
                 {R"({"type": "UiStyle", "Body": "big"})", "/Body"},
                 {R"({"type": "UiStyle", "Primry": "#ffffff"})", "Primry"}};
    for (const Case& c : cases) {
        // The root folder is not meant to exist, so the style comes from the text added below and
        // not from disk.
        engine::Assets assets("/nonexistent");
        assets.AddText("ui/style", c.json, "ui/style.json");
        assets.Resolve();
        std::string errors = testing_support::ErrorsOf(assets);
        EXPECT_NE(errors.find("ui/style.json"), std::string::npos) << c.json;
        EXPECT_NE(errors.find(c.field), std::string::npos) << c.json << "\n" << errors;
        // What loads is still drawable.
        if (auto* style = assets.Find<UiStyle>("ui/style")) {
            // A refused style may be missing altogether, which the test accepts. If one is found,
            // a size such as Title 0 or CornerRadius 50000 must not have got through to it.
            EXPECT_GT(style->Title, 0.0f);
            EXPECT_GT(style->Caption, 0.0f);
            EXPECT_LE(style->CornerRadius, 1000.0f);
        }
    }
}

TEST(UiLookRoles, ANodeTakesItsRolesColourSizeShapeAndPressedTint) {
    testing_support::HeadlessApp host;
    UiStyle style;
    style.Danger = {0.9f, 0.1f, 0.1f, 1.0f};
    style.Heading = 61.0f;
    style.CornerRadius = 22.0f;
    style.PressedTint = {0.5f, 0.5f, 0.5f, 1.0f};

    engine::Node* button = host.Scene().CreateNode("Button");
    auto* image = button->AddComponent<engine::Image>();
    auto* control = button->AddComponent<engine::Button>();
    auto* look = button->AddComponent<UiLook>();
    look->style = &style;
    look->colour = EUiColour::Danger;
    look->shape = EUiShape::Rounded;
    look->Apply();
    EXPECT_EQ(image->Color(), style.Danger);
    EXPECT_EQ(image->GetSprite(), style.ShapeSprite(EUiShape::Rounded));
    EXPECT_FLOAT_EQ(image->slice, 22.0f);
    EXPECT_EQ(control->pressedColor, style.PressedTint);

    engine::Node* label = host.Scene().CreateNode("Label");
    auto* text = label->AddComponent<engine::Text>();
    text->SetColor({0.1f, 0.2f, 0.3f, 1.0f});
    auto* words = label->AddComponent<UiLook>();
    words->style = &style;
    // Only the font role is set on this look, so Apply takes the size 61 from the style and leaves
    // the colour given by SetColor above.
    words->font = EUiFont::Heading;  // colour kept
    words->Apply();
    EXPECT_FLOAT_EQ(text->fontSize, 61.0f);
    EXPECT_EQ(text->Color(), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
}

}  // namespace

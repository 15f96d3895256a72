/*
 * Drives the keyboard and gamepad focus through scripted input and checks which button holds it,
 * what a confirm clicks and how the focused button looks. The fixture builds a column of buttons,
 * two of which cannot take the focus, and logs each click by button name. Press plays one input
 * event and runs the frame that receives it; the tests then compare the focused name, the click
 * log and the image tints.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFocus.h"

using namespace engine;

namespace {

// Four buttons in a column, drawn top to bottom: Play, Locked (not
// interactable), Hidden (switched off) and Quit. Only Play and Quit take the focus.
struct Focus : UiFixture {
    std::vector<std::string> clicks;
    // Holds the click subscriptions for as long as the fixture lives, since the handlers write to
    // its click log.
    std::vector<Subscription> held;
    Button *play = nullptr, *locked = nullptr, *hidden = nullptr, *quit = nullptr;

    Focus() {
        play = Add("Play", 1500);
        locked = Add("Locked", 1200);
        hidden = Add("Hidden", 900);
        quit = Add("Quit", 600);
        locked->SetInteractable(false);
        hidden->GetNode()->SetActive(false);
        h.Step();  // drawn once
    }
    // Buttons are siblings drawn in the order they are added, so the order of the constructor's
    // calls is also the order in which the focus visits them.
    Button* Add(const std::string& name, float y) {
        Node* n = AddBox(canvasNode, name, {540, y}, {400, 150})->GetNode();
        n->AddComponent<Image>();
        auto* b = n->AddComponent<Button>();
        held.push_back(b->onClick.Subscribe([this, name] { clicks.push_back(name); }));
        return b;
    }
    std::string FocusedName() const {
        Button* b = UiFocus::Focused();
        return b ? b->GetNode()->Name() : "-";
    }
    // One event at t = 0.1 s (the next frame), then that frame runs.
    void Press(const std::string& type, const std::string& field, const std::string& value) {
        // The strings go into the JSON without escaping, so they must not contain quotes or
        // backslashes. Script time starts over with each Play, which is why 0.1 works for every
        // press.
        Play(R"({"events": [{"time": 0.1, "type": ")" + type + R"(", ")" + field + R"(": ")" + value + R"("}]})");
        h.Step();
    }
};

TEST_F(Focus, StepsVisitTheVisibleInteractableButtonsInDrawOrderAndWrap) {
    struct Case {
        const char* type;
        const char* field;
        const char* value;
        const char* focused;
    } cases[] = {
        {"keyDown", "key", "Down", "Play"},  // nothing focused: the first
        {"keyDown", "key", "Tab", "Quit"},   // past the locked and the hidden one
        {"keyDown", "key", "S", "Play"},     // wraps round
        {"keyDown", "key", "Up", "Quit"},
        {"padDown", "button", "Up", "Play"},
        {"padDown", "button", "Down", "Quit"},
        {"keyDown", "key", "W", "Play"},
    };
    // The rows depend on each other: each one starts from the focus the row before it left, so
    // they cannot be reordered or removed singly.
    for (const Case& c : cases) {
        Press(c.type, c.field, c.value);
        EXPECT_EQ(FocusedName(), c.focused) << c.type << " " << c.value;
    }
    EXPECT_TRUE(clicks.empty()) << "moving the focus clicks nothing";
}

TEST_F(Focus, EveryConfirmClicksTheFocusedButtonOnce) {
    Press("keyDown", "key", "Enter");
    EXPECT_TRUE(clicks.empty()) << "no focus, no click";
    // One Set is enough for three confirms, because a click leaves the focus where it is.
    UiFocus::Set(quit);
    for (auto [type, field, value] : {std::tuple{"keyDown", "key", "Enter"}, std::tuple{"keyDown", "key", "Space"},
                                      std::tuple{"padDown", "button", "A"}})
        Press(type, field, value);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Quit", "Quit", "Quit"}));
}

TEST_F(Focus, TheFocusShowsThePressedTintAndGoesWithItsButton) {
    UiFocus::Set(play);
    auto* image = play->GetComponent<Image>();
    EXPECT_EQ(image->Tint(), play->pressedColor);
    UiFocus::Set(quit);
    EXPECT_EQ(image->Tint(), play->normalColor) << "the old focus goes back to its own look";

    // Hiding the focused button drops the focus, and Enter does not pass it on to Play. Showing
    // the button again does not bring the focus back either, so it returns in its normal colour.
    quit->GetNode()->SetActive(false);
    h.Step();
    Press("keyDown", "key", "Enter");
    EXPECT_EQ(UiFocus::Focused(), nullptr);
    EXPECT_TRUE(clicks.empty()) << "a hidden button is never clicked from the keyboard";
    quit->GetNode()->SetActive(true);
    EXPECT_EQ(quit->GetComponent<Image>()->Tint(), quit->normalColor);
}

}  // namespace

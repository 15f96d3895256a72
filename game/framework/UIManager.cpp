/*
 * Rebuilds two process-wide lookup lists from the scene's screens in OnStart, one by state and one
 * by run-time class, and serves the static open, close and fetch calls from them. Until OnStart
 * has run for a scene, those calls find nothing of that scene. The preview methods instead search
 * the scene on each call, so they work without the lists. Both lists hold references that may go
 * empty, which is why lookups test the reference as well as the key.
 */
#include "game/framework/UIManager.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace Ostrel {
namespace {

// Null covers both an unknown state and a screen that has been destroyed; Require turns either
// into a throw.
UIScreen* Find(EGamestate type) {
    for (auto& [key, screen] : UIManager::StateScreens())
        if (key == type && screen) return screen.Get();
    return nullptr;
}

UIScreen* Require(EGamestate type) {
    if (UIScreen* s = Find(type)) return s;
    throw std::out_of_range(engine::Format("There is no screen for state {0}", type));
}

}  // namespace

void UIManager::OnStart() {
    std::vector<UIScreen*> found = GetScene().FindAll<UIScreen>();
    stateScreens.clear();
    uiScreens.clear();
    for (UIScreen* s : found) {
        // Find searches the list being filled, so the second screen with a key meets the first one
        // here.
        if (Find(s->Type()))
            throw std::logic_error(engine::Format("Two screens are keyed {0}: \"{1}\" and \"{2}\"", s->Type(),
                                                  Find(s->Type())->GetNode()->Name(), s->GetNode()->Name()));
        stateScreens.emplace_back(s->Type(), s);
    }
    for (auto& [key, screen] : stateScreens) {
        const UIScreen& shown = *screen.Get();
        std::type_index cls(typeid(shown));
        // Plain UIScreen objects are told apart by state alone. Listing them by class would make
        // two of them in one scene throw below.
        if (cls == std::type_index(typeid(UIScreen))) continue;
        for (auto& [c, other] : uiScreens)
            if (c == cls)
                throw std::logic_error("Two screens of class " + std::string(cls.name()) + ": \"" +
                                       other->GetNode()->Name() + "\" and \"" + screen->GetNode()->Name() + "\"");
        uiScreens.emplace_back(cls, screen);
    }
    // Subscribe waits until both lists are complete, so a screen can look up any other screen from
    // it. Indexing, unlike an iterator, stays usable if a callback changes the list.
    for (size_t i = 0; i < stateScreens.size(); ++i)
        if (UIScreen* s = stateScreens[i].second.Get()) s->Subscribe();
    // The static methods have no instance to ask, so they reach the image through this shared
    // copy.
    background = backgroundScreen;
}

void UIManager::OpenScreen(EGamestate type) {
    // The target is closed too, and closing comes first: Close may switch shared elements on, and
    // the target's Open must have the last word on those it hides.
    for (size_t i = 0; i < stateScreens.size(); ++i)
        if (UIScreen* s = stateScreens[i].second.Get()) s->Close();
    UIScreen* screen = Find(type);
    if (!screen) return;
    screen->Open();
    if (engine::Image* b = background.Get()) b->GetNode()->SetActive(screen->UseBackground());
    // Image and tint are replaced even when the screen has just switched the background off.
    ChangeBackground(screen->BackgroundSprite(), screen->BackgroundColor());
}

void UIManager::OpenScreenAdditionaly(EGamestate type) { Require(type)->Open(); }

void UIManager::CloseScreen(EGamestate type) { Require(type)->Close(); }

UIScreen* UIManager::GetUIScreen(EGamestate type) { return Require(type); }

UIScreen* UIManager::GetUIScreen(std::type_index cls) {
    for (auto& [c, screen] : uiScreens)
        if (c == cls && screen) return screen.Get();
    throw std::out_of_range(std::string("There is no screen of class ") + cls.name());
}

void UIManager::ChangeBackground(engine::SpritePtr image) { ChangeBackground(std::move(image), glm::vec4(1.0f)); }

void UIManager::ChangeBackground(engine::SpritePtr image, const glm::vec4& colour) {
    if (engine::Image* b = background.Get()) {
        b->SetSprite(std::move(image));
        b->SetColor(colour);
    }
}

void UIManager::ShowPreview() {
    std::vector<UIScreen*> active = GetScene().FindAll<UIScreen>();
    UIScreen* preview = nullptr;
    for (UIScreen* s : active)
        if (s->Type() == previewScreen) {
            preview = s;
            break;
        }
    // The check precedes any closing, so a missing preview screen leaves the scene as it was.
    if (!preview) throw std::out_of_range(engine::Format("There is no active screen for state {0}", previewScreen));
    for (UIScreen* s : active) s->Close();
    preview->Open();
}

void UIManager::HidePreview() {
    for (UIScreen* s : GetScene().FindAll<UIScreen>()) s->Close();
}

}  // namespace Ostrel

#pragma once
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/HealthComponent.h"
#include "game/creatures/LevelComponent.h"
#include "game/framework/Bootstrap.h"
#include "game/framework/GameData.h"
#include "game/framework/GameState.h"
#include "game/framework/PlayerData.h"
#include "game/framework/UIManager.h"
#include "game/overlays/HealthbarsScreenUI.h"
#include "game/overlays/HealthbarsSystem.h"
#include "game/overlays/LeveltextsSystem.h"
#include "support/GameContent.h"
#include "support/HeadlessApp.h"

namespace overlay_test {

// A creature as far as the overlays see it: a root with brain and level,
// its "Food" node with the health, and the two anchors above it.
struct Creature {
    engine::Node* root = nullptr;
    engine::Node* barAnchor = nullptr;
    engine::Node* levelAnchor = nullptr;
    Ostrel::BrainComponent* brain = nullptr;
    Ostrel::HealthComponent* health = nullptr;
    Ostrel::LevelComponent* level = nullptr;
};

// The overlay screen (open unless asked otherwise) with both systems, over
// the game's own bar and label templates, a main camera looking down at the
// origin from behind, and a frame step of the test's choosing:
//
//   UI (Canvas, UIManager) / HealthBarsScreen (HealthbarsScreenUI) / Root / Healthbars, Leveltexts
//   Systems / HealthbarsSystem, LeveltextsSystem     (player record and run record injected)
//   Main Camera at (0, 10, -10) looking at the origin
class OverlayTest : public ::testing::Test {
protected:
    explicit OverlayTest(float frameDelta = 1.0f / 60.0f, bool screenOpen = true) : host(frameDelta) {
        engine::Screen::SetSize(1080, 1920);
        engine::Assets::SetCurrent(&assets);
        Ostrel::Bootstrap::currentState = std::make_shared<Ostrel::GameState>(
            Ostrel::EGamestate::Gameplay, false, std::vector<Ostrel::EGamestate>{}, std::vector<Ostrel::GameSystem*>{});
        scene.BeginBuild();
        engine::Node* ui = scene.CreateNode("UI");
        ui->AddComponent<engine::Canvas>();
        ui->AddComponent<Ostrel::UIManager>();
        engine::Node* screenNode = scene.CreateNode("HealthBarsScreen", ui);
        screenRoot = scene.CreateNode("Root", screenNode);
        screenRoot->SetActive(screenOpen);
        screen = screenNode->AddComponent<Ostrel::HealthbarsScreenUI>();
        screen->type = Ostrel::EGamestate::HealthBars;
        screen->healthbarsTransform = Stretched("Healthbars");
        screen->leveltextsTransform = Stretched("Leveltexts");
        engine::Node* systems = scene.CreateNode("Systems");
        bars = scene.CreateNode("HealthbarsSystem", systems)->AddComponent<Ostrel::HealthbarsSystem>();
        labels = scene.CreateNode("LeveltextsSystem", systems)->AddComponent<Ostrel::LeveltextsSystem>();
        std::array<engine::Reflected*, 2> shared{&player, &game};
        engine::Inject(*bars, shared);
        engine::Inject(*labels, shared);
        cameraNode = scene.CreateNode("Main Camera");
        cameraNode->SetLocalPosition({0.0f, 10.0f, -10.0f});
        cameraNode->LookAt(glm::vec3(0.0f));
        camera = cameraNode->AddComponent<engine::Camera>();
        scene.EndBuild();
        host.Step();  // start steps: the screen manager, then the systems take their screen
    }
    ~OverlayTest() override {
        Ostrel::Bootstrap::currentState.reset();
        engine::Assets::SetCurrent(nullptr);
    }

    // A creature at `at` of the diet `type`; its health announces itself a
    // few frames later (Announce() steps past that).
    Creature Make(const std::string& name, glm::vec3 at = glm::vec3(0.0f),
                  Ostrel::EEvolutionType type = Ostrel::EEvolutionType::Carnivorous, int maxHealth = 3,
                  bool withBrain = true) {
        Creature c;
        scene.BeginBuild();
        c.root = scene.CreateNode(name);
        c.root->SetLocalPosition(at);
        engine::Node* food = scene.CreateNode("Food", c.root);
        c.barAnchor = scene.CreateNode("Bar Anchor", c.root);
        c.barAnchor->SetLocalPosition({0.0f, 1.4f, 0.0f});
        c.levelAnchor = scene.CreateNode("Level Anchor", c.root);
        c.levelAnchor->SetLocalPosition({-0.6f, 1.4f, 0.0f});
        c.health = food->AddComponent<Ostrel::HealthComponent>();
        c.health->maxHealth = maxHealth;
        c.health->barTransform = c.barAnchor;
        if (withBrain) {
            c.brain = c.root->AddComponent<Ostrel::BrainComponent>();
            c.brain->Type = type;
        }
        c.level = c.root->AddComponent<Ostrel::LevelComponent>();
        c.level->attachmentTransform = c.levelAnchor;
        scene.EndBuild();
        return c;
    }
    void Announce() { host.Step(4); }
    void StepSeconds(float seconds) { host.Step(int(seconds / host.app.Options().frameDelta + 0.5f)); }

    glm::vec2 Projected(const engine::Node* anchor) const {
        return glm::vec2(camera->WorldToScreenPoint(anchor->Position()));
    }
    // The screen point of an overlay's pivot, as the UI lays it out.
    static glm::vec2 PivotOf(const engine::Component* overlay) {
        return overlay->GetNode()->GetComponent<engine::UiRect>()->Position();
    }
    static engine::Image* FillOf(const Ostrel::HealthbarComponent* bar) { return bar->fillerImage.Get(); }
    static std::string TextOf(const Ostrel::LeveltextComponent* label) {
        return label->GetNode()->GetComponentInChildren<engine::Text>(true)->GetText();
    }

    testing_support::HeadlessApp host;
    engine::TweenManager tweens{host.app};
    engine::Scene& scene = host.Scene();
    engine::Assets& assets = testing_support::GameContent();
    Ostrel::PlayerData player;
    Ostrel::GameData game;
    engine::Node* screenRoot = nullptr;
    Ostrel::HealthbarsScreenUI* screen = nullptr;
    Ostrel::HealthbarsSystem* bars = nullptr;
    Ostrel::LeveltextsSystem* labels = nullptr;
    engine::Node* cameraNode = nullptr;
    engine::Camera* camera = nullptr;

private:
    engine::Node* Stretched(const char* name) {
        engine::Node* n = scene.CreateNode(name, screenRoot);
        n->AddComponent<engine::UiRect>()->Stretch();
        return n;
    }
};

}  // namespace overlay_test

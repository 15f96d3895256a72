/*
 * Sets up a staged fight in which health bars and level labels appear over a row of creatures.
 * Build makes the canvas and its screen first, then the two overlay systems, then the creatures,
 * and fills the fight driver with references as it goes. At its start the driver hands the shared
 * game data to the bars system; once game time reaches the hit time it announces the levels and
 * then deals the damage, both in the same frame and once only.
 */
#include "game/app/OverlayDemo.h"

#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "game/app/CreatureDemo.h"
#include "game/creatures/HealthComponent.h"
#include "game/creatures/LevelComponent.h"
#include "game/framework/GameData.h"
#include "game/framework/UIManager.h"
#include "game/overlays/HealthbarsScreenUI.h"
#include "game/overlays/HealthbarsSystem.h"
#include "game/overlays/LeveltextsSystem.h"

namespace Ostrel {
namespace {
using namespace engine;

// Names the player's creature to the bars, then sets the levels and deals the hits.
class FightDriver : public Component {
public:
    GameData game;
    Ref<HealthbarsSystem> bars;
    std::vector<Ref<HealthComponent>> healths;
    std::vector<Ref<LevelComponent>> levels;
    // One-shot flags, set before their loops run, so later frames past kHitAt change nothing.
    bool hit = false, levelled = false;

    void OnStart() override {
        std::array<Reflected*, 1> shared{&game};
        if (bars) {
            // Injection comes before OnInit, so that the game data, with the player's creature in
            // it, is in place when the system initialises.
            Inject(*bars.Get(), shared);
            bars->OnInit();
        }
    }
    void OnFrame() override {
        if (!levelled && Time::GameTime() >= OverlayDemo::kHitAt) {  // after the levels' own first announcement
            levelled = true;
            for (size_t i = 0; i < levels.size(); ++i)
                if (LevelComponent* l = levels[i].Get()) {
                    // The field is written before the event is raised, so a listener that reads
                    // the component sees the same level as the event carries.
                    l->level = OverlayDemo::kLevels[i];
                    l->OnLevelChanged.Raise(l->level);
                }
        }
        if (!hit && Time::GameTime() >= OverlayDemo::kHitAt) {
            hit = true;
            // A damage of 0 makes no TakeDamage call at all, rather than a hit of nothing.
            for (size_t i = 0; i < healths.size(); ++i)
                if (HealthComponent* h = healths[i].Get(); h && OverlayDemo::kDamage[i] > 0)
                    h->TakeDamage(OverlayDemo::kDamage[i], nullptr, false);
        }
    }
};

Node* Container(Scene& scene, const char* name, Node* parent) {
    Node* n = scene.CreateNode(name, parent);
    n->AddComponent<UiRect>()->Stretch();
    return n;
}

void Build(Scene& scene) {
    Node* ui = scene.CreateNode("UI");
    ui->AddComponent<Canvas>();
    ui->AddComponent<UIManager>();
    Node* screenNode = scene.CreateNode("HealthBarsScreen", ui);
    Node* root = scene.CreateNode("Root", screenNode);
    auto* screen = screenNode->AddComponent<HealthbarsScreenUI>();
    screen->type = EGamestate::HealthBars;
    screen->healthbarsTransform = Container(scene, "Healthbars", root);
    screen->leveltextsTransform = Container(scene, "Leveltexts", root);
    auto* bars = scene.CreateNode("HealthbarsSystem")->AddComponent<HealthbarsSystem>();
    scene.CreateNode("LeveltextsSystem")->AddComponent<LeveltextsSystem>();
    auto* driver = scene.CreateNode("Fight")->AddComponent<FightDriver>();
    driver->bars = bars;
    // The creatures after the overlay systems, which hear them announce themselves.
    const auto forms = CreatureDemo::BuildRow(scene);

    // The forms are whole creatures: their healths start full at the demo's
    // maximum, so every bar shows the same fractions of it.
    for (size_t i = 0; i < forms.size(); ++i) {
        Node* creature = forms[i];
        if (!creature) continue;
        // Health sits on the creature's "Food" child, while the level sits on its root.
        Node* food = creature->Find("Food");
        auto* health = food ? food->GetComponent<HealthComponent>() : nullptr;
        auto* level = creature->GetComponent<LevelComponent>();
        if (!health || !level) continue;
        // The maximum goes in first and the current health last, so the creature ends up full
        // whatever SetMaxHealth does to the current value.
        health->SetMaxHealth(OverlayDemo::kMaxHealth);
        health->health = OverlayDemo::kMaxHealth;
        driver->healths.push_back(health);
        driver->levels.push_back(level);
        // The creature's root is stored, not the Food child that holds its health.
        if (i == OverlayDemo::kPlayerForm) driver->game.PlayerTransform = creature;
    }
}

}  // namespace

// main starts the scene by this same index, so Build must be registered before the app runs.
void OverlayDemo::Register() { Scene::RegisterBuilder(kBuildIndex, Build); }

}  // namespace Ostrel

// Plays the first stage of the game's own content in a real window, lets the
// biggest creature near the player walk up and deal it the death, then opens
// the recap of the death on the defeat screen, for screenshots under a
// virtual display:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/recap_shot
//       --window 540x1170 --seconds 8.5 --screenshot /tmp/recap.png    (one line)
//
// The recap opens at 5.8 s of game time and plays at half speed. The flags
// are the game's own; the save (written anew, straight into play) goes to a
// fresh folder under /tmp unless --data-dir names one.
#include <algorithm>
#include <string>

#include "engine/app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/app/GameScene.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/CreatureQueries.h"
#include "game/creatures/HealthComponent.h"
#include "game/screens/DefeatedScreenUI.h"
#include "support/ShotRun.h"

namespace {

constexpr int kRecapShotScene = 92;

// The biggest creature within reach of the player walks up to it over three
// seconds and deals the death; then the recap is asked for.
class RecapShotDriver : public engine::Component {
public:
    void OnStart() override { engine::StartRoutine(this, Drive()); }
    engine::Routine Drive() {
        co_await engine::WaitSeconds(1.5f);
        engine::Node* player = Ostrel::PlayerCreature();
        engine::Node* killer = nullptr;
        float biggest = 0.0f;
        Ostrel::BrainComponent::List.ForEach([&](Ostrel::BrainComponent& brain) {
            engine::Node* node = brain.GetNode();
            float size = node->LossyScale().y;
            if (player && node != player && glm::distance(node->Position(), player->Position()) < 25.0f &&
                size > biggest) {
                biggest = size;
                killer = node;
            }
        });
        if (!player || !killer) {
            engine::Log::Error("recap_shot: no creature near the player to deal the death");
            co_return;
        }
        engine::Log::Info("recap_shot: " + killer->Name() + " deals the death");
        engine::Ref<engine::Node> by(killer), victim(player);
        const glm::vec3 from = killer->Position();
        for (float t = 0.0f; t < 1.0f && by && victim; t += engine::Time::DeltaTime() / 3.0f) {
            glm::vec3 to = victim->Position() + glm::normalize(from - victim->Position()) * 1.5f;
            by->SetPosition(glm::mix(from, to, t));
            co_await engine::NextFrame();
        }
        if (!by || !victim) co_return;
        if (auto* health = victim->GetComponentInChildren<Ostrel::HealthComponent>())
            health->TakeDamage(health->GetHealthAmount(), nullptr, false, by.Get());
        co_await engine::WaitSeconds(1.3f);
        if (auto* screen = GetNode()->GetScene().FindFirst<Ostrel::DefeatedScreenUI>())
            if (engine::Button* b = screen->recapButton.Get()) b->onClick.Raise();
    }
};

void BuildRecapShot(engine::Scene& scene) {
    Ostrel::BuildGameScene(scene);
    scene.CreateNode("Recap Shot")->AddComponent<RecapShotDriver>();
}

}  // namespace

int main(int argc, char** argv) {
    engine::AppOptions options;
    int code = engine::ParseCommandLine(argc, argv, options);
    if (code >= 0) return code;
    // Straight into the first stage, as a retry leaves the save.
    return testing_support::RunShotScene(options, kRecapShotScene, BuildRecapShot, "ostrel-recap",
                                         R"({"IsFirstLaunch": false, "IsSkippingMenu": true,
        "CurrentWorld": "worlds/meadow", "CurrentStage": "stages/meadow_0", "PlayerCreature": "creatures/omnivore_mouse",
        "EvolutionSaveFiles": [{"Progress": 0, "Stage": "stages/meadow_0", "Creature": "creatures/omnivore_mouse"}]})");
}

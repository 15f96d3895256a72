#include "tools/bot/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/UiRect.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/creatures/FoodComponent.h"
#include "game/creatures/HealthComponent.h"
#include "game/creatures/PoisonComponent.h"
#include "game/creatures/PlayerComponent.h"
#include "game/creatures/UnitComponent.h"
#include "game/evolution_map/EvolutionIcon.h"
#include "game/evolution_map/EvolutionMapCard.h"
#include "game/data/ScriptableCreature.h"
#include "game/framework/Bootstrap.h"
#include "game/overlays/WorldButtonUI.h"
#include "game/screens/CompletedScreenUI.h"
#include "game/screens/DefeatedScreenUI.h"
#include "game/screens/MenuScreenUI.h"
#include "game/screens/ResultsScreenUI.h"

namespace Ostrel {
namespace {

constexpr long kFramesPerDecision = 4;
constexpr float kThreatRadius = 14.0f;   // world units; flee from hunters nearer than this
constexpr float kTeammateRadius = 30.0f;
constexpr double kTapInterval = 0.75;    // seconds between taps on one screen
constexpr double kHeadingSeconds = 3.0;
constexpr double kStuckCheckSeconds = 1.5;
constexpr float kReachedDistance = 1.0f;  // on top of the food
constexpr double kGiveUpSeconds = 2.0;     // on a food this long without eating it: leave it
constexpr double kForgetSeconds = 20.0;
constexpr double kFollowSeconds = 8.0;     // after a teammate this long without hiring it: leave it
constexpr double kChaseSeconds = 15.0;     // after one food this long without eating it (circling it, or it flees): leave it
// A creature is worth chasing only when it is much nearer than plain food:
// each bite it still takes (with the push back after it) counts as this many
// world units of walking.
constexpr float kBiteDistance = 2.5f;
// The map after a completed stage: the zoom, the cut and the view's glide onto the current form.
constexpr double kMapSettleSeconds = 4.0;
// A death this soon after play began is the stage's fault, not the player's.
constexpr double kSpawnSafeSeconds = 10.0;

glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }

glm::vec2 Normalised(glm::vec2 v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec2(0.0f);
}

}  // namespace

AutoplayBot::AutoplayBot(uint64_t seed) : random(seed ^ 0x9e3779b97f4a7c15ull) {}

double AutoplayBot::NextUnit() {
    // splitmix64: the same numbers on every platform.
    uint64_t z = (random += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return double(z >> 11) * (1.0 / double(1ull << 53));
}

void AutoplayBot::OnStateChanged(int state) {
    const double now = engine::Time::GameTime();
    stateSince = now;
    mapPick = -1;
    switch (EGamestate(state)) {
    case EGamestate::Gameplay:
        if (tally.stageStart < 0.0) tally.stageStart = now;
        tally.playSince = now;
        foodSeenAt = now;
        break;
    case EGamestate::Completed: {
        ++tally.stagesCompleted;
        tally.stageTimes.push_back(tally.stageStart < 0.0 ? 0.0 : now - tally.stageStart);
        tally.stageStart = -1.0;
        if (auto* player = engine::Scene::Current()->FindFirst<PlayerComponent>())
            if (auto* evolution = player->GetComponent<EvolutionComponent>()) tally.points += evolution->GetPoints();
        break;
    }
    case EGamestate::Defeated: {
        ++tally.deaths;
        if (tally.playSince >= 0.0 && now - tally.playSince < kSpawnSafeSeconds) ++tally.earlyDeaths;
        const size_t stage = size_t(tally.stagesCompleted);
        if (tally.stageDeaths.size() <= stage) tally.stageDeaths.resize(stage + 1, 0);
        ++tally.stageDeaths[stage];
        break;
    }
    case EGamestate::MapCutscene:
        // The card's form is the one chosen: the cutscene walks to it.
        if (auto* card = engine::Scene::Current()->FindFirst<EvolutionMapCard>())
            if (EvolutionIcon* icon = card->LastIcon(); icon && icon->GetCreature())
                tally.forms.push_back(icon->GetCreature()->Id());
        break;
    default: break;
    }
}

void AutoplayBot::Poll() {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene || !Bootstrap::currentState) return;
    const long frame = engine::Time::FrameCount();
    const EGamestate state = Bootstrap::GetCurrentGamestate();
    if (int(state) != seenState) {
        seenState = int(state);
        OnStateChanged(seenState);
    }
    if (state == EGamestate::Gameplay) {
        if (frame >= nextDecision) {
            nextDecision = frame + kFramesPerDecision;
            Steer();
        }
        return;
    }
    if (holding) {
        engine::Input::ReleaseAxes();
        holding = false;
    }
    if (state == EGamestate::Defeated) {
        if (auto* screen = scene->FindFirst<DefeatedScreenUI>()) TapWhenShown(screen->mainButton.Get());
    } else if (state == EGamestate::Completed) {
        // A world's last stage shows the screen's button and nothing to choose on the map.
        auto* screen = scene->FindFirst<CompletedScreenUI>();
        engine::Button* button = screen ? screen->RestartButton() : nullptr;
        if (button && button->GetNode()->ActiveInHierarchy()) TapWhenShown(button);
        else ChooseOnMap(*scene);
    } else if (state == EGamestate::ResultsTree) {
        if (auto* results = scene->FindFirst<ResultsScreenUI>()) TapWhenShown(results->RestartButton());
    } else if (state == EGamestate::Menu) {
        // A new playthrough opens on the menu, centred on the world last played: play it.
        auto* menu = scene->FindFirst<MenuScreenUI>();
        engine::ScrollSnap* list = menu ? menu->scrollSnap.Get() : nullptr;
        if (list && engine::Time::GameTime() >= stateSince + kTapInterval) {
            const int panel = list->CenteredPanel();
            if (panel >= 0 && size_t(panel) < menu->Buttons().size())
                if (WorldButtonUI* world = menu->Buttons()[size_t(panel)].Get()) TapWhenShown(world->GetButton());
        }
    }
}

void AutoplayBot::ChooseOnMap(engine::Scene& scene) {
    const double now = engine::Time::GameTime();
    if (now < stateSince + kMapSettleSeconds || now < nextTap) return;
    // The choosable icons are the ones the map listens to and shows on screen
    // (a person does not tap what the view has cut off); the scene keeps them in one order.
    std::vector<EvolutionIcon*> choosable;
    for (EvolutionIcon* icon : scene.FindAll<EvolutionIcon>())
        if (icon->clickAction.ListenerCount() > 0 && icon->IsActiveAndEnabled() && ScreenPointOf(icon->GetNode()))
            choosable.push_back(icon);
    if (choosable.empty()) return;
    if (mapPick < 0 || mapPick >= int(choosable.size()))
        mapPick = std::min(int(NextUnit() * double(choosable.size())), int(choosable.size()) - 1);
    EvolutionIcon* icon = choosable[size_t(mapPick)];
    auto* card = scene.FindFirst<EvolutionMapCard>();
    // The first tap inspects the form and brings the card onto it; a tap on the card chooses.
    const bool inspected = icon->IsClicked() && card && card->LastIcon() == icon;
    if (TapInWorld(inspected ? card->GetNode() : icon->GetNode())) nextTap = now + kTapInterval;
}

std::optional<glm::vec2> AutoplayBot::ScreenPointOf(const engine::Node* node) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera || !node) return std::nullopt;
    const glm::vec3 p = camera->WorldToScreenPoint(node->Position());
    if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x >= float(engine::Screen::Width()) ||
        p.y >= float(engine::Screen::Height()))
        return std::nullopt;
    return glm::vec2(p.x, p.y);
}

bool AutoplayBot::TapInWorld(engine::Node* node) {
    const std::optional<glm::vec2> at = ScreenPointOf(node);
    if (!at) return false;
    engine::Input::ReleasePointer();
    engine::Input::PressPointer(*at);
    engine::Input::ReleasePointer();
    return true;
}

void AutoplayBot::TapWhenShown(engine::Button* button) {
    const double now = engine::Time::GameTime();
    if (!button || now < nextTap || !button->Interactable() || !button->GetNode()->ActiveInHierarchy()) return;
    const auto* rect = button->GetComponent<engine::UiRect>();
    if (!rect) return;
    const glm::vec2 at = rect->ScreenRect().Center();
    engine::Input::ReleasePointer();
    engine::Input::PressPointer(at);
    engine::Input::ReleasePointer();
    nextTap = now + kTapInterval;
}

glm::vec2 AutoplayBot::Wander(const glm::vec3& position) {
    const double now = engine::Time::GameTime();
    if (now >= lastMoveCheck + kStuckCheckSeconds) {
        // Pushing and not moving: against a wall or a rock; turn for a while.
        const bool stuck = holding && glm::length(Flat(position - lastPosition)) < 0.5f;
        lastMoveCheck = now;
        lastPosition = position;
        if (stuck) {
            headingUntil = now;
            unstickUntil = now + 1.0;
        }
    }
    if (now >= headingUntil) {
        const double angle = NextUnit() * 6.283185307179586;
        heading = glm::vec2(float(std::cos(angle)), float(std::sin(angle)));
        headingUntil = now + kHeadingSeconds * (0.5 + NextUnit());
    }
    return heading;
}

void AutoplayBot::Steer() {
    engine::Scene& scene = *engine::Scene::Current();
    PlayerComponent* player = scene.FindFirst<PlayerComponent>();
    BrainComponent* brain = player ? player->GetComponent<BrainComponent>() : nullptr;
    if (!brain) return;
    const glm::vec3 position = brain->GetNode()->Position();
    const glm::vec2 here = Flat(position);
    const FoodComponent* myFood = brain->foodPart.Get();

    // Away from every creature that could eat the player, the nearer the harder.
    glm::vec2 flee(0.0f);
    BrainComponent::List.ForEach([&](BrainComponent& other) {
        if (&other == brain || !myFood || !other.CanEatFood(*myFood)) return;
        const UnitComponent* unit = other.GetComponent<UnitComponent>();
        if (unit && unit->isHired) return;
        const glm::vec2 away = here - Flat(other.GetNode()->Position());
        const float distance = glm::length(away);
        if (distance < kThreatRadius) flee += Normalised(away) * (1.0f - distance / kThreatRadius);
    });

    // Toward the nearest food the diet rule allows, creatures counted as far as
    // the bites they take; stinging prey is left alone, as a player soon learns.
    const double now = engine::Time::GameTime();
    foods.clear();
    for (engine::Node* root : scene.Roots()) root->GetComponentsInChildren<FoodComponent>(foods, false);
    if (now >= forgetAt) {
        passedBy.clear();
        forgetAt = now + kForgetSeconds;
    }
    glm::vec2 toFood(0.0f);
    const FoodComponent* nearestFood = nullptr;
    bool foodOnScreen = false;
    float nearest = std::numeric_limits<float>::max();
    for (FoodComponent* food : foods) {
        if (food == myFood || !food->IsActiveAndEnabled() || !brain->CanEatFood(*food)) continue;
        if (food->GetComponent<PoisonComponent>()) continue;
        if (!foodOnScreen && ScreenPointOf(food->GetNode())) foodOnScreen = true;
        if (std::find(passedBy.begin(), passedBy.end(), food) != passedBy.end()) continue;
        const glm::vec2 to = Flat(food->GetNode()->Position()) - here;
        const HealthComponent* health = food->GetHealth();
        const float bites = health ? float(std::max(health->GetHealthAmount() - 1, 0)) : 0.0f;
        const float distance = glm::length(to) + kBiteDistance * bites;
        if (distance < nearest) {
            nearest = distance;
            toFood = to;
            nearestFood = food;
        }
    }

    if (foodOnScreen) foodSeenAt = now;
    tally.longestWithoutFood = std::max(tally.longestWithoutFood, now - foodSeenAt);

    glm::vec2 want = Normalised(flee) * 2.0f;
    if (now < unstickUntil) {
        want += Wander(position);
    } else if (nearest < std::numeric_limits<float>::max()) {
        want += Normalised(toFood);
        // A food reached and not eaten (too hard, or out of the mouth's reach) is left behind for a while.
        if (glm::length(toFood) > kReachedDistance) {
            reachedSince = -1.0;
        } else if (reachedSince < 0.0) {
            reachedSince = now;
        } else if (now - reachedSince > kGiveUpSeconds && nearestFood) {
            passedBy.push_back(nearestFood);
            reachedSince = -1.0;
        }
        if (nearestFood != chased) {
            chased = nearestFood;
            chasedSince = now;
        } else if (now - chasedSince > kChaseSeconds) {
            passedBy.push_back(nearestFood);
            chased = nullptr;
        }
        Wander(position);  // keeps the stuck check going
    } else {
        // Nothing to eat in sight: pass by a teammate to hire (one of the
        // player's diet), else wander. A teammate followed for long without
        // being hired (behind water or rocks) is left like uneaten food.
        glm::vec2 toTeammate(0.0f);
        float nearestTeammate = kTeammateRadius;
        const FoodComponent* teammate = nullptr;
        for (FoodComponent* food : foods) {
            const UnitComponent* unit = food->GetUnit();
            if (!unit || unit->isHired || unit->GetNode() == brain->GetNode()) continue;
            const auto* theirs = unit->GetComponent<BrainComponent>();
            if (!theirs || theirs->Type != brain->Type) continue;
            if (std::find(passedBy.begin(), passedBy.end(), food) != passedBy.end()) continue;
            const glm::vec2 to = Flat(unit->GetNode()->Position()) - here;
            if (glm::length(to) < nearestTeammate) {
                nearestTeammate = glm::length(to);
                toTeammate = to;
                teammate = food;
            }
        }
        if (teammate != followed) {
            followed = teammate;
            followedSince = now;
        } else if (teammate && now - followedSince > kFollowSeconds) {
            passedBy.push_back(teammate);
            followed = nullptr;
        }
        want += teammate ? Normalised(toTeammate) : Wander(position);
    }
    const glm::vec2 next = Normalised(want);
    if (next == glm::vec2(0.0f)) {
        if (holding) engine::Input::ReleaseAxes();
        holding = false;
        return;
    }
    // Axes are the world's x and z; a change of heading below a degree is not worth an input change.
    if (!holding || glm::dot(next, axes) < 0.99985f) {
        axes = next;
        engine::Input::HoldAxes(axes);
        holding = true;
    }
}

std::string AutoplayBot::Summary() const {
    std::string times;
    for (double t : tally.stageTimes) times += (times.empty() ? "" : ", ") + engine::Format("{0} s", std::round(t * 10.0) / 10.0);
    std::string line = engine::Format("Bot: stages completed {0}, deaths {1}, points {2}, time per stage {3}",
                                      tally.stagesCompleted, tally.deaths, std::lround(tally.points),
                                      times.empty() ? std::string("-") : times);
    if (tally.stageStart >= 0.0)
        line += engine::Format(" (stage {0} under way for {1} s)", tally.stagesCompleted + 1,
                               std::round((engine::Time::GameTime() - tally.stageStart) * 10.0) / 10.0);
    // Deaths for every stage begun, so that a stage without any still has its column.
    std::string deaths;
    const size_t begun = size_t(tally.stagesCompleted) + (tally.stageStart >= 0.0 ? 1 : 0);
    for (size_t s = 0; s < std::max(begun, tally.stageDeaths.size()); ++s)
        deaths += engine::Format("{0}{1}", deaths.empty() ? "" : ", ", s < tally.stageDeaths.size() ? tally.stageDeaths[s] : 0);
    line += "; deaths per stage " + (deaths.empty() ? std::string("-") : deaths) +
            engine::Format(" ({0} in the first 10 s); longest without edible food on screen {1} s", tally.earlyDeaths,
                           std::round(tally.longestWithoutFood * 10.0) / 10.0);
    std::string forms;
    for (const std::string& form : tally.forms) forms += (forms.empty() ? "" : ", ") + form;
    if (!forms.empty()) line += "; forms " + forms;
    return line;
}

}  // namespace Ostrel

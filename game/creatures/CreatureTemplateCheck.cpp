/*
 * Checks authored creature templates for the nodes, components, tags and animation parameters that
 * the creature code relies on, and reports each fault as a readable line.
 * FindCreatureTemplateProblems picks the templates by their folder and passes each to
 * FindCreatureProblems, which builds it dormant in a scratch scene and runs a CreatureCheck over
 * the node tree. The checks share one list of problems and carry on after a fault, so one pass can
 * report several.
 */
#include "game/creatures/CreatureTemplateCheck.h"

#include <tuple>
#include <utility>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerAsset.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/DeathComponent.h"
#include "game/creatures/FoodComponent.h"
#include "game/creatures/HealthComponent.h"
#include "game/creatures/TriggerComponent.h"
#include "game/creatures/VisionComponent.h"
#include "game/creatures/UnitComponent.h"

namespace Ostrel {
namespace {

using engine::Node;

// The tag that eating, attack and catch give a victim's food node, so no diet
// rule accepts it again.
constexpr std::string_view kEatenTag = "Untagged";
constexpr std::string_view kPlayerTag = "Player";

// Prepends each ancestor's name while climbing, so the result reads from the root down, such as
// "Wolf/Food/Mouth".
std::string PathOf(const Node* node) {
    std::string path = node->Name();
    for (const Node* p = node->Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

// Looks through the whole set of colliders because a node can carry several: a solid one listed
// first must not hide a trigger behind it.
bool HasTrigger(const Node& node) {
    std::vector<engine::Collider*> colliders;
    node.GetComponents(colliders);
    for (const engine::Collider* c : colliders)
        if (c->isTrigger) return true;
    return false;
}

// Used for a single Run, which moves the problem list out to the caller. It keeps a reference to
// the built root and a pointer to its brain, so the scene holding them must outlive it. The brain
// may be null and is tested before each use.
class CreatureCheck {
public:
    CreatureCheck(const engine::Template& creature, Node& root)
        : file(creature.Id() + ".json"), root(root), brain(root.GetComponent<BrainComponent>()) {}

    std::vector<std::string> Run() {
        if (!brain) Problem(&root, "no BrainComponent: every creature's root carries its brain");
        if (!root.GetComponent<engine::Collider>())
            Problem(&root, "no collider on the root: hiring and the spawn callers touch the creature there");
        Node* food = root.Find("Food");
        // Has to be a direct child: BrainComponent::OnCreate looks for the model under the path
        // "Food/Model" from the root.
        if (!food || food->Parent() != &root) {
            Problem(&root, "no \"Food\" child: the creature's food, health and body box live there");
        } else {
            Food(*food);
        }
        Vision();
        // The food node may be null here; Player then skips the health test but still checks the
        // root for a UnitComponent.
        Player(food);
        Loot();
        return std::move(problems);
    }

private:
    void Problem(const Node* node, const std::string& what) {
        problems.push_back(engine::Format("{0}: node \"{1}\": {2}", file, PathOf(node), what));
    }

    void Food(Node& food) {
        auto* foodPart = food.GetComponent<FoodComponent>();
        if (!foodPart) Problem(&food, "no FoodComponent: nothing could eat this creature");
        // A missing brain was already reported by Run, so it is passed over here. A foodPart on
        // another node matters because ResetStrength writes the creature's hardness through it,
        // while eaters would read the one on "Food".
        if (brain && !brain->foodPart)
            Problem(&root, "BrainComponent has no foodPart: set it to {\"path\": \"Food\", \"type\": \"FoodComponent\"}");
        else if (brain && brain->foodPart->GetNode() != &food)
            Problem(&root, engine::Format("BrainComponent's foodPart is on \"{0}\", not on \"Food\"",
                                          PathOf(brain->foodPart->GetNode())));
        // BrainComponent::CanEatFood compares this tag with the eater's FoodTags before anything
        // else, so a wrong tag rules the creature out whatever its stage or strength.
        if (food.Tag() == kEatenTag)
            Problem(&food, "tagged \"Untagged\", the tag of food already eaten: give it a tag the eaters list in FoodTags");
        if (!food.GetComponent<engine::BoxCollider>())
            Problem(&food, "no BoxCollider: mouths, attacks and catches touch the creature's body box");
        if (auto* health = food.GetComponent<HealthComponent>()) {
            if (health->maxHealth < 1)
                Problem(&food, engine::Format("HealthComponent maxHealth is {0}; it must be at least 1", health->maxHealth));
        } else {
            Problem(&food, "no HealthComponent: the creature could not be hurt or die");
        }
        Node* mouth = food.Find("Mouth");
        // Chained so that only the first fault of the mouth is reported; the later tests also need
        // the node to exist.
        if (!mouth) Problem(&food, "no \"Mouth\" child: the creature could not eat");
        else if (!HasTrigger(*mouth)) Problem(mouth, "no trigger collider: the mouth never touches food");
        else if (!mouth->GetComponent<TriggerComponent>())
            Problem(mouth, "no MouthTrigger: the mouth touches food but never eats it");
        if (Node* model = food.Find("Model")) Model(*model);
        else Problem(&food, "no \"Model\" child: the creature has no animated model");
    }

    void Model(Node& model) {
        // Dormant, the animator has not taken its controller yet: read the authored asset.
        auto* animator = model.GetComponent<engine::Animator>();
        // The animator, its asset and the asset's controller can each be missing. One message
        // covers the three cases, and the tests below need a controller to look into.
        const engine::AnimatorControllerAsset* asset = animator ? animator->controllerAsset : nullptr;
        const engine::AnimatorController* controller = asset ? asset->controller.get() : nullptr;
        if (!controller) {
            Problem(&model, "no Animator with a controller: the creature could not run, attack or die");
            return;
        }
        using engine::ParameterType;
        for (auto [name, type, kind] : {std::tuple{"Run", ParameterType::Bool, "bool"},
                                        {"Attack", ParameterType::Trigger, "trigger"},
                                        {"Death", ParameterType::Trigger, "trigger"}}) {
            const int p = controller->FindParameter(name);
            // The negative index for an unknown name is tested first, since converted to size_t it
            // would reach far outside the array. The type counts as well as the name: a "Run"
            // parameter that is a trigger is reported, because a bool is expected.
            if (p < 0 || controller->parameters[size_t(p)].type != type)
                Problem(&model, engine::Format("animation controller \"{0}\" has no {1} parameter \"{2}\"",
                                               asset->Id(), kind, name));
        }
        const auto* death = root.GetComponent<DeathComponent>();
        // Both the DeathComponent and its clip name are optional; only a name that the controller
        // has no clip for is a problem.
        if (death && !death->deathAnimation.empty() && !controller->FindClip(death->deathAnimation))
            Problem(&root, engine::Format("DeathComponent deathAnimation \"{0}\" is no clip of \"{1}\"",
                                          death->deathAnimation, asset->Id()));
    }

    // Loot switched on needs pieces to drop, each dormant food: an inactive
    // piece whose first child holds a disabled FoodComponent, a collider and an edible tag.
    void Loot() {
        const auto* death = root.GetComponent<DeathComponent>();
        // Loot pieces are examined only when the switch is on, so a creature may keep unused
        // pieces without being reported.
        if (!death || !death->hasLoot) return;
        Node* loot = root.Find("Food/Loot");
        if (!loot || loot->ChildCount() == 0) {
            Problem(&root, "DeathComponent hasLoot is on, but \"Food/Loot\" holds no loot piece");
            return;
        }
        for (Node* piece : loot->Children()) {
            // Reads the piece's own switch rather than its state in the hierarchy, so an inactive
            // ancestor cannot hide a piece that was left on.
            if (piece->ActiveSelf()) Problem(piece, "a loot piece must start inactive: it shows when the creature dies");
            Node* edible = piece->ChildCount() > 0 ? piece->GetChild(0) : nullptr;
            auto* food = edible ? edible->GetComponent<FoodComponent>() : nullptr;
            if (!food) {
                Problem(piece, "a loot piece's first child must carry a FoodComponent");
                // The tests below read both the first child and its food, so this piece is done;
                // the next one is still checked.
                continue;
            }
            if (food->Enabled()) Problem(edible, "the FoodComponent of a loot piece starts disabled: it is edible once landed");
            if (!edible->GetComponent<engine::Collider>()) Problem(edible, "loot food needs a collider");
            if (edible->Tag() == kEatenTag) Problem(edible, "loot food needs an edible tag, not \"Untagged\"");
        }
    }

    // Sight is how a computer creature finds prey and predators.
    void Vision() {
        Node* eye = root.Find("Vision");
        auto* vision = eye ? eye->GetComponent<VisionComponent>() : nullptr;
        // A null eye also leaves vision null, so the parent is only asked for when the node
        // exists. As with the mouth, the chain reports the first fault alone.
        if (!vision || eye->Parent() != &root)
            Problem(&root, "no \"Vision\" child with a VisionComponent: the creature never sees food or predators");
        else if (!HasTrigger(*eye))
            Problem(eye, "no trigger collider: the sight never touches anything");
        else if (vision->Body.Get() != &root)
            Problem(eye, "VisionComponent Body is not the creature root (\"\"): nobody would act on what it sees");
    }

    // The player's form is marked on its root and its health, and never idles itself.
    void Player(Node* food) {
        const bool tagged = root.Tag() == kPlayerTag;
        auto* health = food ? food->GetComponent<HealthComponent>() : nullptr;
        // The tag on the root and the flag on the health must agree, so a mismatch is reported in
        // either direction: a tagged root with the flag off, or an untagged root with it on.
        if (health && health->player != tagged)
            Problem(food, tagged ? "the player's form (tagged \"Player\") needs HealthComponent player: true"
                                 : "HealthComponent player is on, but the root is not tagged \"Player\"");
        if (tagged && root.GetComponent<UnitComponent>())
            Problem(&root, "a UnitComponent on the player's form: the player would idle itself");
    }

    std::string file;
    Node& root;
    BrainComponent* brain;
    std::vector<std::string> problems;
};

}  // namespace

std::vector<std::string> FindCreatureProblems(const engine::Template& creature) {
    // An open build scope keeps every built node dormant: no creation, start
    // or destruction callback runs, yet every authored field and reference is set.
    engine::Scene scratch;
    // Has to come before Instantiate, or the nodes would be built live and their callbacks could
    // run during the check.
    scratch.BeginBuild();
    Node* root = creature.Instantiate(scratch);
    // The result holds plain strings with no link to the nodes, so it stays valid once the scratch
    // scene is gone.
    return CreatureCheck(creature, *root).Run();
}

std::vector<std::string> FindCreatureTemplateProblems(const engine::Assets& assets) {
    std::vector<std::string> problems;
    for (const std::string& id : assets.Ids()) {
        if (!id.starts_with(kCreatureTemplateFolder)) continue;
        // An id in the folder for which Find gives no Template is skipped without a report. The
        // strings are moved because the list returned for each creature is a temporary.
        if (const auto* creature = assets.Find<engine::Template>(id))
            for (std::string& p : FindCreatureProblems(*creature)) problems.push_back(std::move(p));
    }
    return problems;
}

}  // namespace Ostrel

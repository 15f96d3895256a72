/*
 * Fills a snapping list with one panel per world and turns the list's centring and the panels'
 * taps into this screen's own events. Initialize does the work: it drops the old listeners and
 * panels, listens to the list, then builds, captions and wires each new panel. The subscriptions
 * are held as members, so clearing them is what detaches the earlier listeners.
 */
#include "game/screens/MenuScreenUI.h"

#include <cmath>
#include <string>

#include "engine/assets/Reflection.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/data/ScriptableTheme.h"
#include "game/overlays/WorldButtonUI.h"

namespace Ostrel {

void MenuScreenUI::Fields(engine::FieldVisitor& v) {
    UIScreen::Fields(v);
    v.Field("scrollSnap", scrollSnap);
    v.Field("buttonTemplate", buttonTemplate);
}

float MenuScreenUI::ProgressFraction(int curProgress, int maxProgress) {
    if (maxProgress <= 0) return 0.0f;
    return float(curProgress) / float(maxProgress);
}

std::string MenuScreenUI::PercentText(int curProgress, int maxProgress) {
    double percent = maxProgress <= 0 ? 0.0 : double(curProgress) / double(maxProgress) * 100.0;
    return std::to_string(static_cast<long long>(std::nearbyint(percent))) + "%";
}

void MenuScreenUI::Initialize(const std::vector<ScriptableTheme*>& scriptableWorlds, int worldProgress,
                              int curProgress, int maxProgress) {
    engine::ScrollSnap* list = scrollSnap.Get();
    // A second call replaces the first one's panels and listeners.
    clicks.clear();
    buttons.clear();
    panelCentred = {};
    // The loop ends only when Panel(0) gives null, so each destruction has to take its panel out
    // of the list at once.
    if (list && list->content)
        while (engine::Node* old = list->Panel(0)) GetNode()->GetScene().DestroyImmediate(old);
    if (list) panelCentred = list->onPanelCentered.Subscribe([this](int now, int before) { PanelSelected(now, before); });
    if (!list || !buttonTemplate) return;
    for (int i = 0; i < int(scriptableWorlds.size()); ++i) {
        engine::Node* panel = buttonTemplate->Instantiate(GetNode()->GetScene(), list->GetNode());
        list->AddPanel(panel, i);
        WorldButtonUI* button = panel->GetComponentInChildren<WorldButtonUI>(true);
        // A panel without a world button stays in the list but adds nothing to `buttons`, so from
        // there on an index into Buttons() is lower than the panel's number.
        if (!button) continue;
        ScriptableTheme* world = scriptableWorlds[size_t(i)];
        button->SetWorld(world);
        button->SetWorldNumber(i);
        if (engine::Node* title = panel->Find("Title"))
            if (auto* text = title->GetComponent<engine::Text>()) text->SetText(world ? world->Name : std::string());
        // The listener holds a Ref and tests it at the tap, because the button may be destroyed in
        // the meantime.
        if (engine::Button* b = button->GetButton())
            clicks.push_back(b->onClick.Subscribe([this, ref = engine::Ref<WorldButtonUI>(button)] {
                if (ref) ButtonClick(ref.Get());
            }));
        // With worldProgress 1 and 1 of 8 stages done, panels 0 and 1 are full, panel 2 is filled
        // to 0.125 and reads "12%", and the rest are locked. A worldProgress of -1 makes the first
        // world the one in progress.
        if (i <= worldProgress) {
            button->SetFiller(1.0f);
            button->SetMainText("");
        } else if (i == worldProgress + 1) {
            button->SetFiller(ProgressFraction(curProgress, maxProgress));
            button->SetMainText(PercentText(curProgress, maxProgress));
        } else {
            // No filler is set here, so a locked panel keeps the fill its template came with.
            button->SetMainText("LOCKED");
        }
        buttons.emplace_back(button);
    }
}

void MenuScreenUI::SelectButton(int number) {
    if (engine::ScrollSnap* list = scrollSnap.Get()) list->JumpToPanel(number);
}

void MenuScreenUI::PanelSelected(int newPanelNum, int) { OnPanelCentered.Raise(newPanelNum); }

void MenuScreenUI::ButtonClick(WorldButtonUI* inputWorldButton) { OnButtonClicked.Raise(inputWorldButton); }

}  // namespace Ostrel

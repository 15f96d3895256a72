#pragma once
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/ui/ScrollSnap.h"
#include "game/framework/UIScreen.h"

namespace Ostrel {

class ScriptableTheme;
class WorldButtonUI;

// The menu: one world button per world in a horizontal snapping list. It
// reports which panel the list centred and which world button was tapped;
// the menu system fills it and reacts.
class MenuScreenUI : public UIScreen {
public:
    engine::Ref<engine::ScrollSnap> scrollSnap;
    // One world panel; carries a WorldButtonUI in its subtree.
    engine::Template* buttonTemplate = nullptr;

    engine::Event<int> OnPanelCentered;
    engine::Event<WorldButtonUI*> OnButtonClicked;

    void Fields(engine::FieldVisitor& v);

    // Builds a panel per world: worlds up to worldProgress open (full, no
    // caption), the next one filling with the current world's progress
    // (curProgress of maxProgress stages, as a percentage), the rest locked.
    // Called again, it replaces the panels it made.
    void Initialize(const std::vector<ScriptableTheme*>& scriptableWorlds, int worldProgress, int curProgress,
                    int maxProgress);
    void SelectButton(int number);
    void PanelSelected(int newPanelNum, int oldPanelNum);
    void ButtonClick(WorldButtonUI* inputWorldButton);

    const std::vector<engine::Ref<WorldButtonUI>>& Buttons() const { return buttons; }

    // "12%" for 1 of 8: halves round to even, as the list has always shown;
    // a world without stages shows 0 rather than a division by zero.
    static float ProgressFraction(int curProgress, int maxProgress);
    static std::string PercentText(int curProgress, int maxProgress);

private:
    engine::Subscription panelCentred;
    std::vector<engine::Subscription> clicks;
    std::vector<engine::Ref<WorldButtonUI>> buttons;
};

}  // namespace Ostrel

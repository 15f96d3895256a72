#include "game/framework/EGamestate.h"

namespace Ostrel {

std::string_view ToString(EGamestate state) {
    switch (state) {
        case EGamestate::Loading: return "Loading";
        case EGamestate::Waiting: return "Waiting";
        case EGamestate::Gameplay: return "Gameplay";
        case EGamestate::Defeated: return "Defeated";
        case EGamestate::Completed: return "Completed";
        case EGamestate::ResultsTree: return "ResultsTree";
        case EGamestate::MapCutscene: return "MapCutscene";
        case EGamestate::FrameRate: return "FrameRate";
        case EGamestate::Progress: return "Progress";
        case EGamestate::Shared: return "Shared";
        case EGamestate::HealthBars: return "HealthBars";
        case EGamestate::Settings: return "Settings";
        case EGamestate::Menu: return "Menu";
    }
    return {};
}

std::span<const engine::EnumEntry> EnumEntries(EGamestate) {
    static constexpr engine::EnumEntry entries[] = {
        {"Loading", 1},    {"Waiting", 2},   {"Gameplay", 3},    {"Defeated", 10}, {"Completed", 11},
        {"ResultsTree", 12}, {"MapCutscene", 13}, {"FrameRate", 100}, {"Progress", 101}, {"Shared", 102},
        {"HealthBars", 103}, {"Settings", 104}, {"Menu", 106},
    };
    return entries;
}

std::ostream& operator<<(std::ostream& out, EGamestate state) {
    std::string_view name = ToString(state);
    if (name.empty()) return out << int32_t(state);
    return out << name;
}

}  // namespace Ostrel

/*
 * Converts the marker mode to and from its stored word, steps it for the settings button and
 * decides whether markers show. Word holds the only spellings: Save writes what it gives and Parse
 * compares against it, so a saved mode reads back as itself.
 */
#include "game/data/MarkerSetting.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"

namespace Ostrel {

const char* MarkerSetting::Word(MarkerMode mode) {
    switch (mode) {
    case MarkerMode::On: return "on";
    case MarkerMode::Off: return "off";
    case MarkerMode::Auto: break;
    }
    return "auto";
}

// Matches whole words with exact case, so "On" is refused. `out` is written only on a match, which
// lets a caller keep its preset value on false.
bool MarkerSetting::Parse(std::string_view word, MarkerMode& out) {
    for (MarkerMode mode : {MarkerMode::Auto, MarkerMode::On, MarkerMode::Off})
        if (word == Word(mode)) {
            out = mode;
            return true;
        }
    return false;
}

MarkerMode MarkerSetting::Load(const engine::PrefStore& store) {
    MarkerMode mode = MarkerMode::Auto;
    if (!store.HasKey(kKey)) return mode;
    std::string word = store.GetString(kKey);
    if (Parse(word, mode)) return mode;
    engine::Log::Error(engine::Format("Saved marker setting {0}: expected auto, on or off, got \"{1}\"; auto is used",
                                      kKey, word));
    return MarkerMode::Auto;
}

void MarkerSetting::Save(engine::PrefStore& store, MarkerMode mode) { store.SetString(kKey, Word(mode)); }

MarkerMode MarkerSetting::Next(MarkerMode mode) {
    switch (mode) {
    case MarkerMode::Auto: return MarkerMode::On;
    case MarkerMode::On: return MarkerMode::Off;
    case MarkerMode::Off: break;
    }
    return MarkerMode::Auto;
}

// Auto with 0 finished stages shows the markers, with 1 it hides them; a negative count is treated
// like 0.
bool MarkerSetting::Shows(MarkerMode mode, int stagesFinished) {
    return mode == MarkerMode::On || (mode == MarkerMode::Auto && stagesFinished <= 0);
}

}  // namespace Ostrel

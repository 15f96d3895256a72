#pragma once
#include <string_view>

#include "engine/core/Event.h"

namespace engine {
class PrefStore;
}

namespace Ostrel {

// When the edibility markers show over the creatures near the player. Auto
// shows them until the player has finished a first stage (they teach the
// diet rule), then no more; On and Off hold everywhere. Kept in the
// preference store under a key of its own, as the word "auto", "on" or "off".
enum class MarkerMode { Auto, On, Off };

struct MarkerSetting {
    static constexpr const char* kKey = "markerSetting";
    // Raised by the settings when the player changes the mode.
    static inline engine::Event<MarkerMode> OnChanged;

    // The stored mode; absent, Auto; an unknown word is logged (naming the
    // key and the word) and reads as Auto.
    static MarkerMode Load(const engine::PrefStore& store);
    static void Save(engine::PrefStore& store, MarkerMode mode);
    // The word a mode is stored as, and back; false for any other word.
    static const char* Word(MarkerMode mode);
    static bool Parse(std::string_view word, MarkerMode& out);
    // The next mode of the settings button: Auto, On, Off, then Auto again.
    static MarkerMode Next(MarkerMode mode);
    // Whether markers show in this mode for a player who has finished
    // `stagesFinished` stages.
    static bool Shows(MarkerMode mode, int stagesFinished);
};

}  // namespace Ostrel

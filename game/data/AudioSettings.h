#pragma once
#include <string>
#include <string_view>

namespace engine {
class PrefStore;
}

namespace Ostrel {

// The player's sound choices: music and effects volume in [0, 1] and mute.
// Kept in the preference store under a key of their own, beside the player
// record, as JSON: {"music": 0.75, "effects": 1, "muted": false}.
struct AudioSettings {
    static constexpr const char* kKey = "audioSettings";
    float music = 1.0f;
    float effects = 1.0f;
    bool muted = false;

    // The stored settings; absent or unreadable, the defaults (bad text is
    // logged, naming the key and the field).
    static AudioSettings Load(const engine::PrefStore& store);
    void Save(engine::PrefStore& store) const;
    // Reads `text` over the defaults; false with `error` naming the field.
    static bool Parse(std::string_view text, AudioSettings& out, std::string& error);
    std::string ToText() const;
    // The next volume of a button that steps down in quarters: 1, 0.75, 0.5, 0.25, 0, then 1 again.
    static float NextVolume(float volume);
    // Applied to the mixer.
    void Apply() const;
    bool operator==(const AudioSettings&) const = default;
};

}  // namespace Ostrel

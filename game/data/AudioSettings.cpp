#include "game/data/AudioSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"

namespace Ostrel {
namespace {

using json = nlohmann::json;

bool ReadVolume(const json& doc, const char* field, float& out, std::string& error) {
    auto it = doc.find(field);
    if (it == doc.end()) return true;
    if (!it->is_number() || !(it->get<double>() >= 0.0 && it->get<double>() <= 1.0)) {
        error = std::string(AudioSettings::kKey) + "." + field + ": expected a number from 0 to 1, got " + it->dump();
        return false;
    }
    out = it->get<float>();
    return true;
}

}  // namespace

bool AudioSettings::Parse(std::string_view text, AudioSettings& out, std::string& error) {
    json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) {
        error = std::string(kKey) + ": not a JSON object";
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "music" && it.key() != "effects" && it.key() != "muted") {
            error = std::string(kKey) + "." + it.key() + ": unknown field";
            return false;
        }
    if (!ReadVolume(doc, "music", out.music, error) || !ReadVolume(doc, "effects", out.effects, error)) return false;
    if (auto it = doc.find("muted"); it != doc.end()) {
        if (!it->is_boolean()) {
            error = std::string(kKey) + ".muted: expected true or false, got " + it->dump();
            return false;
        }
        out.muted = it->get<bool>();
    }
    return true;
}

AudioSettings AudioSettings::Load(const engine::PrefStore& store) {
    AudioSettings settings;
    if (!store.HasKey(kKey)) return settings;
    std::string error;
    if (Parse(store.GetString(kKey), settings, error)) return settings;
    engine::Log::Error(engine::Format("Saved sound settings: {0}; the defaults are used", error));
    return AudioSettings{};
}

std::string AudioSettings::ToText() const {
    return json{{"music", music}, {"effects", effects}, {"muted", muted}}.dump();
}

void AudioSettings::Save(engine::PrefStore& store) const { store.SetString(kKey, ToText()); }

float AudioSettings::NextVolume(float volume) {
    // Back to a step first, so a stored 0.6 goes on to 0.5.
    float step = std::ceil(volume * 4.0f - 1e-3f) / 4.0f;
    return step <= 0.0f ? 1.0f : step - 0.25f;
}

void AudioSettings::Apply() const { engine::Audio::SetVolumes(music, effects, muted); }

}  // namespace Ostrel

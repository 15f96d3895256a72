/*
 * Loads a controller asset by handing its JSON to ReadAnimatorController, then either keeps the
 * finalized result or reports the failing field as a slash-separated path.
 */
#include "engine/animation/AnimatorControllerAsset.h"

#include "engine/animation/AnimatorControllerJson.h"
#include "engine/assets/Assets.h"

namespace engine {
namespace {

// "states[0].transitions[1].to" -> "/states/0/transitions/1/to", the content report's form.
std::string Pointer(const std::string& field) {
    if (field.empty()) return "";
    std::string out = "/";
    for (char ch : field) {
        // An opening bracket starts a new segment and a closing one is dropped, so "a[0].b" gives
        // "/a/0/b".
        if (ch == '.' || ch == '[') out += '/';
        else if (ch != ']') out += ch;
    }
    return out;
}

}  // namespace

void AnimatorControllerAsset::Load(const Json& json, AssetLoader& loader) {
    ControllerReadError error;
    auto read = ReadAnimatorController(json, Id(), error);
    if (!read) {
        loader.Error(Pointer(error.field), error.problem);
        return;
    }
    controller = std::move(read);
}

}  // namespace engine

/*
 * Routes haptic calls to one active backend, or to the desktop one while none is set. Play checks
 * the number before Backend() picks the receiver. RecordingHaptics puts itself into the same
 * pointer and later restores the one it found, so recordings must end in the reverse order of
 * their start.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
DesktopHaptics desktop;
HapticsBackend* active = nullptr;

// Indexed by the kind's number, so the order must follow HapticKind.
constexpr std::string_view kNames[] = {"selection",     "success",     "warning",      "failure",      "light impact",
                                       "medium impact", "heavy impact", "rigid impact", "soft impact", "none"};
}  // namespace

std::string_view HapticKindName(HapticKind kind) {
    int k = int(kind);
    return k >= 0 && k < int(std::size(kNames)) ? kNames[k] : "unknown";
}

void DesktopHaptics::PlayHaptic(HapticKind kind) {
    if (!Log::Verbose()) return;  // the line would be dropped: skip formatting it on every bite
    Log::Debug(Format("Haptic: {0} ({1})", HapticKindName(kind), int(kind)));
}

void DesktopHaptics::Vibrate() { Log::Debug("Vibration"); }

RecordingHaptics::RecordingHaptics() : previous(active) { active = this; }
RecordingHaptics::~RecordingHaptics() { active = previous; }

void Haptics::Play(int kind) {
    if (kind < 0 || kind > int(HapticKind::None)) {
        Log::Error(Format("Haptics: unknown haptic kind {0} (kinds are 0 to 9)", kind));
        return;
    }
    Backend().PlayHaptic(HapticKind(kind));
}

void Haptics::Vibrate() { Backend().Vibrate(); }

// Only the pointer is kept: the backend must stay alive while it is set.
void Haptics::SetBackend(HapticsBackend* backend) { active = backend; }

HapticsBackend& Haptics::Backend() { return active ? *active : desktop; }

}  // namespace engine

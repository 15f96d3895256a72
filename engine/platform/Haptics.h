#pragma once
#include <string_view>
#include <vector>

namespace engine {

// Haptic patterns by the kind numbers the game passes around as ints.
enum class HapticKind : int {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};
std::string_view HapticKindName(HapticKind kind);

// Where haptics and the plain device vibration go. The desktop has no motor,
// so its backend only writes a debug line; tests install a recording backend.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void PlayHaptic(HapticKind kind) = 0;
    virtual void Vibrate() = 0;
};

class DesktopHaptics : public HapticsBackend {
public:
    void PlayHaptic(HapticKind kind) override;
    void Vibrate() override;
};

// Remembers what was played. Installs itself while alive (like LogCapture);
// recordings nest, the innermost one receives the calls.
class RecordingHaptics : public HapticsBackend {
public:
    RecordingHaptics();
    ~RecordingHaptics() override;
    RecordingHaptics(const RecordingHaptics&) = delete;
    RecordingHaptics& operator=(const RecordingHaptics&) = delete;

    void PlayHaptic(HapticKind kind) override { played.push_back(int(kind)); }
    void Vibrate() override { ++vibrations; }

    std::vector<int> played;  // kind numbers in play order
    int vibrations = 0;

private:
    HapticsBackend* previous;
};

// The game's entry points. Main thread only.
class Haptics {
public:
    // Plays the pattern of kind 0..9; any other number is refused with an error line.
    static void Play(int kind);
    static void Play(HapticKind kind) { Play(int(kind)); }
    // The platform's plain device vibration, once.
    static void Vibrate();

    // nullptr restores the desktop backend.
    static void SetBackend(HapticsBackend* backend);
    static HapticsBackend& Backend();
};

}  // namespace engine

/*
 * Makes ready-made clips from a few parameters: each builder picks a length and sizes, falling
 * back to its own defaults, and lays out keys at fractions of that length, so a longer clip has
 * the same shape played slower. Build finds a builder by name in a table and is the route the JSON
 * reader takes. No state is kept between calls.
 */
#include "engine/animation/ClipBuilders.h"

namespace engine {
namespace {

// Zero and negative values both mean "use the default", so a caller cannot ask for an amount of
// exactly 0.
float Or(float value, float fallback) { return value > 0.0f ? value : fallback; }

AnimationTrack Track(const std::string& path, TrackProperty property, std::vector<TrackKey> keys) {
    AnimationTrack t;
    t.path = path;
    t.property = property;
    // Position, rotation and scale keys are marked relative, so the builders can write them as
    // offsets starting from zero. Active and value keys are absolute.
    t.relative = property != TrackProperty::Active && property != TrackProperty::Value;
    t.keys = std::move(keys);
    return t;
}

AnimationTrack Channel(const std::string& path, const std::string& channel, std::vector<TrackKey> keys) {
    AnimationTrack t = Track(path, TrackProperty::Value, std::move(keys));
    t.channel = channel.empty() ? "Alpha" : channel;
    return t;
}

}  // namespace

AnimationClip ClipBuilders::IdleBob(const ClipBuildParams& p) {
    float l = Or(p.length, 1.2f), h = Or(p.amount, 0.05f);
    AnimationClip c{"IdleBob", l, {}, {}};
    c.tracks.push_back(Track(p.target, TrackProperty::Position, {{0, {0, 0, 0}}, {l * 0.5f, {0, h, 0}}, {l, {0, 0, 0}}}));
    return c;
}

AnimationClip ClipBuilders::RunCycle(const ClipBuildParams& p) {
    float l = Or(p.length, 0.5f), a = Or(p.amount, 30.0f), h = Or(p.height, 0.04f);
    AnimationClip c{"RunCycle", l, {}, {}};
    for (size_t i = 0; i < p.legs.size(); ++i) {
        // Neighbouring legs swing in opposite directions. With length 0.4 and amount 30, leg 0 is
        // at +30 degrees at 0.1 and -30 at 0.3, while leg 1 is at -30 and then +30.
        float s = i % 2 == 0 ? 1.0f : -1.0f;
        c.tracks.push_back(Track(p.legs[i], TrackProperty::Rotation,
                                 {{0, {0, 0, 0}}, {l * 0.25f, {s * a, 0, 0}}, {l * 0.5f, {0, 0, 0}},
                                  {l * 0.75f, {-s * a, 0, 0}}, {l, {0, 0, 0}}}));
    }
    c.tracks.push_back(Track(p.target, TrackProperty::Position,
                             {{0, {0, 0, 0}}, {l * 0.25f, {0, h, 0}}, {l * 0.5f, {0, 0, 0}},
                              {l * 0.75f, {0, h, 0}}, {l, {0, 0, 0}}}));
    return c;
}

AnimationClip ClipBuilders::AttackLunge(const ClipBuildParams& p) {
    float l = Or(p.length, 0.5f), d = Or(p.amount, 0.3f);
    // A hit time outside the clip, including the -1 for "not given", falls back to the middle.
    // With the defaults the hit is at 0.25: the target draws back to z -0.09 at 0.15, reaches 0.3
    // at the hit and is back at 0 by 0.5.
    float hit = p.hitTime >= 0.0f && p.hitTime <= l ? p.hitTime : l * 0.5f;
    AnimationClip c{"AttackLunge", l, {}, {}};
    c.tracks.push_back(Track(p.target, TrackProperty::Position,
                             {{0, {0, 0, 0}}, {hit * 0.6f, {0, 0, -0.3f * d}}, {hit, {0, 0, d}}, {l, {0, 0, 0}}}));
    c.events.push_back({hit, p.eventName.empty() ? "AttackComplete" : p.eventName});
    return c;
}

AnimationClip ClipBuilders::DeathFall(const ClipBuildParams& p) {
    float l = Or(p.length, 0.8f), a = Or(p.amount, 90.0f), h = p.height;
    AnimationClip c{"DeathFall", l, {}, {}};
    c.tracks.push_back(Track(p.target, TrackProperty::Rotation, {{0, {0, 0, 0}}, {l * 0.66f, {0, 0, a}}, {l, {0, 0, a}}}));
    // Height has no default here: unless it is positive, the clip only rotates and has no position
    // track.
    if (h > 0.0f) c.tracks.push_back(Track(p.target, TrackProperty::Position, {{0, {0, 0, 0}}, {l, {0, -h, 0}}}));
    return c;
}

AnimationClip ClipBuilders::FadeIn(const ClipBuildParams& p) {
    float l = Or(p.length, 0.5f);
    AnimationClip c{"FadeIn", l, {}, {}};
    c.tracks.push_back(Track(p.target, TrackProperty::Active, {{0, {1, 0, 0}}}));
    c.tracks.push_back(Channel(p.target, p.channel, {{0, {0, 0, 0}}, {l, {1, 0, 0}}}));
    return c;
}

AnimationClip ClipBuilders::FadeOut(const ClipBuildParams& p) {
    float l = Or(p.length, 0.5f);
    AnimationClip c{"FadeOut", l, {}, {}};
    // The active key turns to 0 at the moment the channel reaches 0, so the node stays on for the
    // fade.
    c.tracks.push_back(Track(p.target, TrackProperty::Active, {{0, {1, 0, 0}}, {l, {0, 0, 0}}}));
    c.tracks.push_back(Channel(p.target, p.channel, {{0, {1, 0, 0}}, {l, {0, 0, 0}}}));
    return c;
}

// `out` is written only when the name matches, and matching is exact, including case.
bool ClipBuilders::Build(std::string_view builder, const ClipBuildParams& p, AnimationClip& out) {
    using Fn = AnimationClip (*)(const ClipBuildParams&);
    static const std::pair<std::string_view, Fn> table[] = {
        {"IdleBob", IdleBob},         {"RunCycle", RunCycle}, {"AttackLunge", AttackLunge},
        {"DeathFall", DeathFall},     {"FadeIn", FadeIn},     {"FadeOut", FadeOut},
    };
    for (auto& [name, fn] : table)
        if (name == builder) {
            out = fn(p);
            return true;
        }
    return false;
}

const std::vector<std::string>& ClipBuilders::Names() {
    // Kept by hand alongside the table in Build; a new builder has to be added to both, or error
    // messages will not list it.
    static const std::vector<std::string> names{"IdleBob", "RunCycle", "AttackLunge", "DeathFall", "FadeIn", "FadeOut"};
    return names;
}

}  // namespace engine

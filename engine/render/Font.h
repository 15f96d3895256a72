#pragma once
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw2d/Sprite.h"
#include "engine/draw2d/UiDrawList.h"

namespace engine {

// One glyph placed on screen: pixel corners and atlas coordinates (0..1,
// v from the bottom as in every Sprite).
struct GlyphQuad {
    glm::vec2 min, max;
    glm::vec2 uvMin, uvMax;
};

// The game's typeface, from a TrueType file (DejaVu Sans by default), baked
// into glyph atlases on first use and cached: one per step of a fixed ladder
// of pixel sizes (12 to 160), other sizes scale the next step's glyphs. Covers
// printable ASCII and Latin-1; other characters show as '?'. Works without a
// GPU: layout and the atlases are CPU data, the renderer uploads them.
class Font {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // The default font; when its file is missing an error line says so once
    // and text measures and draws as nothing.
    static Font& Default();
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool Loaded() const { return !data.empty(); }
    float LineHeight(float size) const;
    // Width of the widest line of `text` at `size` pixels.
    float Measure(std::string_view text, float size);
    // Lays out `text` (lines split at '\n') inside the rect with the given
    // alignment; fills `out` and returns the atlas sprite the quads refer to.
    const SpritePtr& Layout(std::string_view text, float size, glm::vec2 rectMin, glm::vec2 rectMax,
                            UiAlign alignX, UiAlign alignY, std::vector<GlyphQuad>& out);
    // Number of atlases baked so far (one per step of the size ladder used).
    size_t AtlasCount() const { return atlases.size(); }

private:
    struct Atlas;
    Atlas& AtlasFor(float size);

    std::vector<unsigned char> data;
    struct Info;
    std::unique_ptr<Info> info;
    std::map<int, std::unique_ptr<Atlas>> atlases;
    SpritePtr empty;
};

}  // namespace engine

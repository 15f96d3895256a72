/*
 * Bakes a TrueType font's glyphs into sprite atlases and turns UTF-8 text into textured quads on
 * the CPU. Measuring and layout both decode the text one code point at a time, map it to a slot of
 * the baked range and move a pen by that glyph's advance. Their atlas comes from a cache keyed by
 * baked pixel size, and its metrics are multiplied by wanted size over baked size. A font that
 * failed to load holds no data, and both test for that before they ask for an atlas.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr int kFirstChar = 32, kCharCount = 224;  // ' ' .. U+00FF
// The pixel sizes atlases are baked at. Text of any other size uses the next
// larger one scaled down (the largest scaled up), so a tween of a text's
// scale bakes a handful of atlases once instead of one per size it passes.
constexpr int kBakedSizes[] = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128, 160};

// Next code point of UTF-8 text; malformed bytes read as '?'.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) return '?';
    // Keeps the payload bits of the lead byte: five, four or three of them for one, two or three
    // following bytes. C3 A9 gives 3, then (3 << 6) | 0x29 = 233, which is U+00E9.
    uint32_t cp = c & (0x3f >> extra);
    for (int k = 0; k < extra; ++k) {
        // On a broken sequence i stays on the byte that did not fit, so the next call starts there
        // and a newline or letter after a cut-off sequence is not lost.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) >> 6) != 2) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3f);
    }
    return cp;
}

int GlyphIndex(uint32_t cp) {
    if (cp < uint32_t(kFirstChar) || cp >= uint32_t(kFirstChar + kCharCount) || cp == 127) cp = '?';
    return int(cp) - kFirstChar;
}
}  // namespace

struct Font::Info {
    stbtt_fontinfo font;
};

struct Font::Atlas {
    int pixelSize = 0;
    float ascent = 0, lineHeight = 0;
    stbtt_packedchar chars[kCharCount];
    SpritePtr sprite;
};

Font& Font::Default() {
    static Font font(kDefaultPath);
    return font;
}

Font::Font(const std::string& path) : info(std::make_unique<Info>()), empty(std::make_shared<Sprite>()) {
    std::ifstream in(path, std::ios::binary);
    if (in) data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // stb_truetype keeps a pointer into this buffer, not a copy, so data must stay unchanged for
    // as long as info is used. Clearing it on failure is what makes Loaded() false.
    if (data.empty() || !stbtt_InitFont(&info->font, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        Log::Error(Format("Font: cannot read '{0}' (install the package fonts-dejavu-core); text will not show", path));
        data.clear();
    }
}

// Defined here because the unique_ptr members need Info and Atlas to be complete types when they
// delete them.
Font::~Font() = default;

Font::Atlas& Font::AtlasFor(float size) {
    int px = kBakedSizes[std::size(kBakedSizes) - 1];
    // Size 33 picks 40, and 200 matches nothing and keeps 160. The 0.01 of slack lets a size of
    // 24.005 still use the 24 atlas.
    for (int baked : kBakedSizes)
        if (float(baked) >= size - 0.01f) {
            px = baked;
            break;
        }
    auto& slot = atlases[px];
    if (slot) return *slot;
    slot = std::make_unique<Atlas>();
    Atlas& a = *slot;
    a.pixelSize = px;
    float scale = stbtt_ScaleForPixelHeight(&info->font, float(px));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info->font, &ascent, &descent, &gap);
    a.ascent = float(ascent) * scale;
    a.lineHeight = float(ascent - descent + gap) * scale;
    // Room for every glyph with padding; power-of-two sides.
    int side = 64;
    while (side * side < px * px * kCharCount * 3 / 4) side *= 2;
    std::vector<unsigned char> gray;
    // The first side comes from an area estimate: 12 pixels needs 24192 and starts at 256, 160
    // needs 4300800 and starts at 4096. If packing fails, the next try uses a blank buffer of
    // twice the side; 4096 is the last try whatever its result.
    for (;; side *= 2) {
        gray.assign(size_t(side) * size_t(side), 0);
        stbtt_pack_context pack{};
        stbtt_PackBegin(&pack, gray.data(), side, side, 0, 1, nullptr);
        int ok = stbtt_PackFontRange(&pack, data.data(), 0, float(px), kFirstChar, kCharCount, a.chars);
        stbtt_PackEnd(&pack);
        if (ok || side >= 4096) break;
    }
    // White glyphs with coverage in alpha, rows flipped to bottom-up.
    auto s = std::make_shared<Sprite>();
    s->name = Format("FontAtlas{0}", px);
    s->width = s->height = side;
    s->pixels.assign(size_t(side) * size_t(side) * 4, 255);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            s->pixels[(size_t(side - 1 - y) * size_t(side) + size_t(x)) * 4 + 3] = gray[size_t(y) * size_t(side) + size_t(x)];
    a.sprite = std::move(s);
    return a;
}

float Font::LineHeight(float size) const {
    if (!Loaded()) return size;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info->font, &ascent, &descent, &gap);
    return float(ascent - descent + gap) * stbtt_ScaleForPixelHeight(&info->font, size);
}

float Font::Measure(std::string_view text, float size) {
    if (!Loaded() || size <= 0.0f) return 0.0f;
    Atlas& a = AtlasFor(size);
    float k = size / float(a.pixelSize), widest = 0.0f, x = 0.0f;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodePoint(text, i);
        if (cp == '\n') {
            widest = std::max(widest, x);
            x = 0.0f;
            continue;
        }
        x += a.chars[GlyphIndex(cp)].xadvance * k;
    }
    return std::max(widest, x);
}

const SpritePtr& Font::Layout(std::string_view text, float size, glm::vec2 rectMin, glm::vec2 rectMax,
                              UiAlign alignX, UiAlign alignY, std::vector<GlyphQuad>& out) {
    out.clear();
    if (!Loaded() || size <= 0.0f || text.empty()) return empty;
    Atlas& a = AtlasFor(size);
    const float k = size / float(a.pixelSize);
    const float lineH = a.lineHeight * k, ascent = a.ascent * k;
    int lines = 1 + int(std::count(text.begin(), text.end(), '\n'));
    float blockH = lineH * float(lines);
    // Y points up here, so lines go down from top. In a rect from 0 to 100 a centred block 40 high
    // gets top = 70 and covers 30 to 70.
    float top = alignY == UiAlign::Start ? rectMax.y
              : alignY == UiAlign::End   ? rectMin.y + blockH
                                         : (rectMin.y + rectMax.y + blockH) * 0.5f;
    const float inv = 1.0f / float(a.sprite->width);
    size_t lineStart = 0;
    for (int line = 0; line < lines; ++line) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::string_view row = text.substr(lineStart, lineEnd - lineStart);
        float w = Measure(row, size);
        float x = alignX == UiAlign::Start ? rectMin.x
                : alignX == UiAlign::End   ? rectMax.x - w
                                           : (rectMin.x + rectMax.x - w) * 0.5f;
        float baseline = top - ascent - lineH * float(line);
        for (size_t i = 0; i < row.size();) {
            const stbtt_packedchar& c = a.chars[GlyphIndex(NextCodePoint(row, i))];
            // A glyph without pixels, such as the space, adds no quad but still moves the pen.
            if (c.x1 > c.x0) {
                // Atlas rows are stored bottom-up; glyph offsets are y-down from the baseline.
                GlyphQuad q;
                q.min = {x + c.xoff * k, baseline - c.yoff2 * k};
                q.max = {x + c.xoff2 * k, baseline - c.yoff * k};
                q.uvMin = {float(c.x0) * inv, 1.0f - float(c.y1) * inv};
                q.uvMax = {float(c.x1) * inv, 1.0f - float(c.y0) * inv};
                out.push_back(q);
            }
            x += c.xadvance * k;
        }
        // Steps over the newline. When the text ends in one, lineStart equals text.size(), which
        // find and substr both accept, and the last row is empty.
        lineStart = lineEnd + 1;
    }
    return a.sprite;
}

}  // namespace engine

/*
 * Checks the vertices and draw runs made from UI items, and the text measuring and layout behind
 * them. The fixture tests put items in the shared draw list, render one frame and read the
 * resulting triangles back, comparing area, extent and texture coordinates with values worked out
 * by hand. The Font tests call the font directly, without a renderer. Tests that need glyphs skip
 * themselves when the default font cannot be loaded.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/draw2d/Sprites.h"
#include "engine/draw2d/UiDrawList.h"
#include "engine/render/Font.h"

using namespace engine;

namespace {

class UiGeometry : public RenderFixture {
protected:
    // The draw list is shared state outside the fixture, so it is emptied here even when an ASSERT
    // ends a test early.
    ~UiGeometry() override { UiDrawList::Current().Clear(); }
    // Replaces the whole list, so a frame holds just the items passed in. The result is a
    // reference to the renderer's last frame: finish reading one before calling Draw again, as the
    // tests here do.
    const RenderFrame& Draw(std::vector<UiDrawItem> items) {
        UiDrawList::Current().items = std::move(items);
        renderer->RenderNow();
        return renderer->LastFrame();
    }
    // The rect is 200 x 100 with its low corner at (100, 200), an area of 20000. The divisors and
    // expected corners in the tests below rely on these numbers.
    static UiDrawItem Image(UiFill fill, float amount, bool fromEnd = false) {
        UiDrawItem i;
        i.min = {100, 200};
        i.max = {300, 300};
        i.fill = fill;
        i.fillAmount = amount;
        i.fillFromEnd = fromEnd;
        return i;
    }
    // Reads the vertices as a plain triangle list and adds up half the absolute cross product of
    // two edges. The triangle (100,200), (300,200), (300,300) gives |200 * 100 - 0 * 200| / 2 =
    // 10000, half the rect. The absolute value makes winding irrelevant, and overlapping triangles
    // count twice, so an exact area also shows there is no overlap where the extent matches.
    static float Area(const RenderFrame& f) {
        float a = 0.0f;
        // Written as i + 2 < size because size is unsigned: size - 2 would wrap around on an empty
        // frame.
        for (size_t i = 0; i + 2 < f.uiVertices.size(); i += 3) {
            glm::vec2 p = f.uiVertices[i].position, q = f.uiVertices[i + 1].position, r = f.uiVertices[i + 2].position;
            a += std::abs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) * 0.5f;
        }
        return a;
    }
    // An empty frame gives back the starting value 1e9 (and -1e9 from Hi), which no expected
    // corner matches.
    static glm::vec2 Lo(const RenderFrame& f) {
        glm::vec2 m(1e9f);
        for (const QuadVertex& v : f.uiVertices) m = glm::min(m, glm::vec2(v.position));
        return m;
    }
    static glm::vec2 Hi(const RenderFrame& f) {
        glm::vec2 m(-1e9f);
        for (const QuadVertex& v : f.uiVertices) m = glm::max(m, glm::vec2(v.position));
        return m;
    }
};

}  // namespace

TEST_F(UiGeometry, FillAmountsCoverTheirShareOfTheRect) {
    struct Case {
        UiFill fill;
        float amount;
        bool fromEnd;
        glm::vec2 lo, hi;  // expected extent (radial: not checked)
    };
    const Case cases[] = {
        {UiFill::None, 0.3f, false, {100, 200}, {300, 300}},  // no fill mode: the whole image
        {UiFill::Horizontal, 0.25f, false, {100, 200}, {150, 300}},
        {UiFill::Horizontal, 0.25f, true, {250, 200}, {300, 300}},
        {UiFill::Vertical, 0.4f, false, {100, 200}, {300, 240}},
        {UiFill::Vertical, 0.4f, true, {100, 260}, {300, 300}},
        {UiFill::Horizontal, 1.7f, false, {100, 200}, {300, 300}},  // clamped
        // Radial: at whole quarters the swept area is the fill share for any rect.
        {UiFill::Radial, 0.25f, false, {}, {}},
        {UiFill::Radial, 0.5f, true, {}, {}},
        {UiFill::Radial, 0.75f, false, {}, {}},
        {UiFill::Radial, 1.0f, false, {100, 200}, {300, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.fill) << " " << c.amount << (c.fromEnd ? " from end" : ""));
        const RenderFrame& f = Draw({Image(c.fill, c.amount, c.fromEnd)});
        // This value survives for radial cases alone, where the swept share equals the amount. For
        // the other modes the next line takes the share from the expected corners: Vertical at 0.4
        // gives 200 * 40 / 20000 = 0.4.
        float expected = c.fill == UiFill::None ? 1.0f : std::min(c.amount, 1.0f);
        if (c.fill != UiFill::Radial) expected = (c.hi.x - c.lo.x) * (c.hi.y - c.lo.y) / 20000.0f;
        EXPECT_NEAR(Area(f) / 20000.0f, expected, 1e-4f);
        // Partial radial cases leave both corners at zero, which marks their extent as unchecked.
        // The full radial case does give corners and is checked.
        if (c.hi != glm::vec2(0)) {
            EXPECT_EQ(Lo(f), c.lo);
            EXPECT_EQ(Hi(f), c.hi);
        }
        // Texture coordinates follow the position inside the full rect.
        for (const QuadVertex& v : f.uiVertices) {
            // A fill cuts the image instead of squeezing it: at x = 150 u is 0.25, however much is
            // filled. v grows with y, so there is no flip between the two.
            EXPECT_NEAR(v.uv.x, (v.position.x - 100) / 200, 1e-5f);
            EXPECT_NEAR(v.uv.y, (v.position.y - 200) / 100, 1e-5f);
        }
    }
    // An empty fill must give no vertices at all, not quads of zero size, and a negative amount
    // counts as empty.
    EXPECT_TRUE(Draw({Image(UiFill::Radial, 0.0f)}).uiVertices.empty());
    EXPECT_TRUE(Draw({Image(UiFill::Horizontal, -1.0f)}).uiVertices.empty());
}

TEST_F(UiGeometry, RadialFillStartsAtTheTopAndTurnsClockwise) {
    // A quarter turn clockwise from the top covers the top-right quarter only.
    const RenderFrame& f = Draw({Image(UiFill::Radial, 0.25f)});
    // The rect's centre is (200, 250) and y grows upward, so the top-right quarter runs from the
    // centre to (300, 300).
    EXPECT_EQ(Lo(f), glm::vec2(200, 250));
    EXPECT_EQ(Hi(f), glm::vec2(300, 300));
    const RenderFrame& g = Draw({Image(UiFill::Radial, 0.25f, true)});
    EXPECT_EQ(Lo(g), glm::vec2(100, 250)) << "from the end: counter-clockwise, the top-left quarter";
    EXPECT_EQ(Hi(g), glm::vec2(200, 300));
}

TEST_F(UiGeometry, DrawOrderIsKeptAndRunsSplitOnlyWhereTheTextureChanges) {
    SpritePtr disc = Sprites::Circle(16);
    // The four items cover the same rect, so the sprite is the one thing that can split a run.
    UiDrawItem a = Image(UiFill::None, 1), b = a, c = a, d = a;
    b.sprite = disc;
    c.sprite = disc;
    const RenderFrame& f = Draw({a, b, c, d});
    // The runs are a, then b with c, then d. The last has no sprite, just like the first, but
    // joining them would draw d below b and c.
    ASSERT_EQ(f.uiRuns.size(), 3u);
    EXPECT_EQ(f.uiRuns[0].sprite, nullptr);
    EXPECT_EQ(f.uiRuns[1].sprite, disc);
    // Two quads of six vertices share this run. It follows the six of the first item, so the third
    // run starts at 6 + 12 = 18.
    EXPECT_EQ(f.uiRuns[1].count, 12u);
    EXPECT_EQ(f.uiRuns[2].first, 18u);
}

TEST_F(UiGeometry, TextIsPlacedByItsAlignment) {
    if (!Font::Default().Loaded()) GTEST_SKIP() << "DejaVu Sans is not installed";
    UiDrawItem t;
    t.text = "Level 12";
    t.fontSize = 40;
    t.min = {100, 100};
    t.max = {500, 300};
    t.color = {1, 1, 0, 1};
    struct Case {
        UiAlign x, y;
    };
    for (Case c : {Case{UiAlign::Start, UiAlign::Start}, Case{UiAlign::Center, UiAlign::Center},
                   Case{UiAlign::End, UiAlign::End}}) {
        t.alignX = c.x;
        t.alignY = c.y;
        const RenderFrame& f = Draw({t});
        ASSERT_EQ(f.uiRuns.size(), 1u);
        ASSERT_EQ(f.uiVertices.size(), 7u * 6u) << "one quad per visible glyph, the space has none";
        EXPECT_EQ(f.uiVertices[0].color, t.color);
        glm::vec2 lo = Lo(f), hi = Hi(f);
        EXPECT_NEAR(hi.x - lo.x, Font::Default().Measure(t.text, 40), 6.0f);
        EXPECT_LT(hi.y - lo.y, 40.0f);
        // The box runs from 100 to 500 in x, so its middle is 300. The tolerances leave room for
        // the gap between a glyph's quad and the edge the text is aligned to.
        if (c.x == UiAlign::Start) {
            EXPECT_NEAR(lo.x, 100, 5);
        }
        if (c.x == UiAlign::Center) {
            EXPECT_NEAR((lo.x + hi.x) * 0.5f, 300, 5);
        }
        if (c.x == UiAlign::End) {
            EXPECT_NEAR(hi.x, 500, 5);
        }
        // y grows upward, so Start in the vertical direction means the top edge at 300 and End the
        // bottom edge at 100.
        if (c.y == UiAlign::Start) {
            EXPECT_NEAR(hi.y, 300, 12);
        }
        if (c.y == UiAlign::Center) {
            EXPECT_NEAR((lo.y + hi.y) * 0.5f, 200, 8);
        }
        if (c.y == UiAlign::End) {
            EXPECT_NEAR(lo.y, 100, 12);
        }
    }
}

TEST(Font, MeasuresLinesAndCachesOneAtlasPerSize) {
    Font& font = Font::Default();
    if (!font.Loaded()) GTEST_SKIP() << "DejaVu Sans is not installed";
    float w20 = font.Measure("Evolve", 20), w40 = font.Measure("Evolve", 40);
    EXPECT_GT(w20, 30.0f);
    EXPECT_NEAR(w40, 2.0f * w20, 2.0f);
    EXPECT_FLOAT_EQ(font.Measure("Evolve\nab", 20), w20) << "the widest line";
    EXPECT_GT(font.Measure("héé", 20), font.Measure("h", 20)) << "Latin-1 letters through UTF-8";
    EXPECT_EQ(font.Measure("", 20), 0.0f);
    // Sizes 20 and 40 have both been measured by now, so measuring new text at them must not add
    // an atlas.
    size_t atlases = font.AtlasCount();
    font.Measure("again", 20);
    font.Measure("again", 40);
    EXPECT_EQ(font.AtlasCount(), atlases);
    // Malformed UTF-8 is drawn as '?' rather than read past the end.
    EXPECT_FLOAT_EQ(font.Measure("\xE2\x82", 20), font.Measure("?", 20));
}

TEST(Font, TextWhoseSizeIsTweenedBakesAFewAtlasesOnly) {
    // A font of its own, so the atlas count at the end comes from this loop alone.
    Font font(Font::kDefaultPath);
    if (!font.Loaded()) GTEST_SKIP() << "DejaVu Sans is not installed";
    std::vector<GlyphQuad> quads;
    float last = 0.0f;
    // Steps of 0.25 from 6 to 240 make 937 different sizes, so nearby sizes have to share atlases
    // to stay within the limit checked below.
    for (float size = 6.0f; size <= 240.0f; size += 0.25f) {
        font.Layout("Level 12", size, {0, 0}, {2000, 400}, UiAlign::Start, UiAlign::Start, quads);
        ASSERT_FALSE(quads.empty());
        const float width = quads.back().max.x - quads.front().min.x;
        // Half a pixel of shrinking is allowed between neighbouring sizes. A bigger drop would
        // show as a jump while the size is animated.
        EXPECT_GE(width, last - 0.5f) << "text grows steadily with its size, at " << size;
        last = width;
    }
    EXPECT_LE(font.AtlasCount(), 12u);
}

TEST(Font, AMissingFileIsReportedAndDrawsNothing) {
    // The capture has to exist before the font, because the constructor is what reports the
    // missing file.
    LogCapture log;
    Font font("/nonexistent/font.ttf");
    EXPECT_FALSE(font.Loaded());
    EXPECT_TRUE(log.Contains("/nonexistent/font.ttf"));
    std::vector<GlyphQuad> quads;
    font.Layout("hi", 20, {0, 0}, {100, 100}, UiAlign::Center, UiAlign::Center, quads);
    EXPECT_TRUE(quads.empty());
    EXPECT_EQ(font.Measure("hi", 20), 0.0f);
}

// A sliced sprite keeps its corners at the slice size on any rect and maps
// the sprite's quarters onto them; a fill shortens the shape, keeping its
// end round.
TEST_F(UiGeometry, SlicedImagesKeepTheirCornersAndAFillShortensTheShape) {
    UiDrawItem item = Image(UiFill::None, 1.0f);  // 200 x 100 at (100, 200)
    item.sprite = Sprites::RoundedRect(64, 64, 24.0f);
    item.slice = 30.0f;
    const RenderFrame& whole = Draw({item});
    // Three columns by three rows of cells, six vertices for each cell.
    EXPECT_EQ(whole.uiVertices.size(), 9u * 6u);
    EXPECT_FLOAT_EQ(Area(whole), 200.0f * 100.0f);
    // The bottom-left corner cell spans 30 x 30 pixels and the sprite's quarter.
    bool cornerFound = false;
    // The inner corner of that cell is (100 + 30, 200 + 30), and it must sample the middle of the
    // sprite.
    for (const QuadVertex& v : whole.uiVertices)
        if (v.position.x == 130.0f && v.position.y == 230.0f) {
            cornerFound = true;
            EXPECT_FLOAT_EQ(v.uv.x, 0.5f);
            EXPECT_FLOAT_EQ(v.uv.y, 0.5f);
        }
    // Without this the loop would pass silently if no vertex sat at that point.
    EXPECT_TRUE(cornerFound);

    item.slice = 80.0f;  // more than half the height: a pill, with round (square) corners
    // The slice is cut down to half the height, 50, in both directions, so the inner column edges
    // are at 100 + 50 = 150 and 300 - 50 = 250. Two rows of three cells are left.
    const RenderFrame& pill = Draw({item});
    EXPECT_FLOAT_EQ(Area(pill), 200.0f * 100.0f);
    EXPECT_EQ(pill.uiVertices.size(), 6u * 6u);  // the middle row has no height
    for (const QuadVertex& v : pill.uiVertices) {
        if (v.uv.x == 0.5f && v.position.y == 200.0f) {
            EXPECT_TRUE(v.position.x == 150.0f || v.position.x == 250.0f);
        }
    }

    item.fill = UiFill::Horizontal;
    item.fillAmount = 0.6f;  // 120 pixels long, still ending in the sprite's right edge
    const RenderFrame& filled = Draw({item});
    EXPECT_FLOAT_EQ(Area(filled), 120.0f * 100.0f);
    EXPECT_EQ(Hi(filled).x, 220.0f);
    for (const QuadVertex& v : filled.uiVertices) {
        // 100 + 0.6 * 200 = 220 is the new right edge. It still samples u = 1, so the right cap
        // moves inward whole instead of being cut off.
        if (v.position.x == 220.0f) {
            EXPECT_FLOAT_EQ(v.uv.x, 1.0f);
        }
    }
}

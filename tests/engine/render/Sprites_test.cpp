/*
 * Checks the sprites that are drawn in code, the canvas they are drawn on and the PNG files they
 * are saved to. The shape tests probe single pixels at places where the geometry leaves no doubt,
 * such as the centre, a corner or the rim, and count covered pixels for the icons. The canvas test
 * works through one blend by hand. The file test writes a sprite, reads it back and compares the
 * bytes, then tries paths and sprites that must fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/draw2d/SpriteCanvas.h"
#include "engine/draw2d/Sprites.h"
#include "engine/render/PngFile.h"

using namespace engine;

namespace {
// Four bytes a pixel with alpha last. The factors are widened before multiplying, and the
// coordinates must be inside the sprite.
int Alpha(const Sprite& s, int x, int y) { return s.pixels[(size_t(y) * size_t(s.width) + size_t(x)) * 4 + 3]; }
int Channel(const Sprite& s, int x, int y, int c) { return s.pixels[(size_t(y) * size_t(s.width) + size_t(x)) * 4 + size_t(c)]; }
}  // namespace

TEST(Sprites, GeneratedShapesCoverWhatTheyShould) {
    SpritePtr circle = Sprites::Circle(64, {1, 0, 0, 1});
    ASSERT_EQ(circle->pixels.size(), 64u * 64u * 4u);
    EXPECT_EQ(Alpha(*circle, 32, 32), 255);
    EXPECT_EQ(Channel(*circle, 32, 32, 0), 255);
    EXPECT_EQ(Channel(*circle, 32, 32, 1), 0);
    EXPECT_EQ(Alpha(*circle, 1, 1), 0) << "corners are outside the disc";
    EXPECT_EQ(Alpha(*circle, 32, 62), 255);
    // Row 63 is the outermost of 64, so the edge of the disc runs through it and covers it in
    // part, while row 62 is still fully inside.
    int edge = Alpha(*circle, 32, 63);
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255) << "edges are smoothed";

    SpritePtr ring = Sprites::Ring(64, 8);
    EXPECT_EQ(Alpha(*ring, 32, 32), 0) << "a ring is open in the middle";
    // A band 8 wide at the rim of a 64 pixel disc covers radii of about 24 to 32. Row 60 is 28
    // from the centre and falls on it; row 50 is only 18 away and falls in the hole.
    EXPECT_EQ(Alpha(*ring, 32, 60), 255);
    EXPECT_EQ(Alpha(*ring, 32, 50), 0);

    SpritePtr rect = Sprites::RoundedRect(100, 40, 15);
    EXPECT_EQ(Alpha(*rect, 50, 20), 255);
    EXPECT_EQ(Alpha(*rect, 1, 1), 0) << "the corner is rounded off";
    EXPECT_EQ(Alpha(*rect, 50, 1), 255) << "the edge between corners is straight";

    SpritePtr soft = Sprites::SoftDisc(64);
    EXPECT_GT(Alpha(*soft, 32, 32), 240);
    EXPECT_GT(Alpha(*soft, 32, 32), Alpha(*soft, 32, 48));
    EXPECT_EQ(Alpha(*soft, 0, 0), 0);

    // Sizes out of range (they may come from content) are kept in bounds.
    for (int asked : {0, -3, 1 << 30}) {
        SpritePtr s = Sprites::RoundedRect(asked, 2, 0);
        // Widths of 0 and -3 become 1, and the huge one becomes kMaxSide. The height of 2 keeps
        // even that sprite small.
        EXPECT_EQ(s->width, std::clamp(asked, 1, SpriteCanvas::kMaxSide)) << asked;
        EXPECT_EQ(s->pixels.size(), size_t(s->width) * 2u * 4u);
    }
    EXPECT_EQ(Sprites::SoftDisc(-1)->width, 1);
}

TEST(Sprites, IconsAreDrawnFromShapes) {
    for (const char* name : {"lock", "check", "cross", "play", "star", "heart", "arrow"}) {
        SpritePtr s = Sprites::Icon(name, 64);
        int covered = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) covered += Alpha(*s, x, y) > 128;
        // Between a tenth and nine tenths of the 4096 pixels must be covered, which rules out both
        // a blank and a filled square.
        EXPECT_GT(covered, 64 * 64 / 10) << name;
        EXPECT_LT(covered, 64 * 64 * 9 / 10) << name;
        EXPECT_EQ(s->name, name);
    }
    // The play arrow points right: more ink on the left half's middle than at its tip's corners.
    SpritePtr play = Sprites::Icon("play", 64);
    EXPECT_EQ(Alpha(*play, 20, 32), 255);
    EXPECT_EQ(Alpha(*play, 50, 55), 0);

    // The star is solid inside: no faint seams where its pieces meet (the
    // lines from its centre to the notches, and between neighbouring notches).
    SpritePtr star = Sprites::Icon("star", 128);
    const glm::vec2 centre(64.0f, 0.48f * 128.0f);
    // The notches lie between the star's points: k = 0 is at 90 + 36 = 126 degrees, and each
    // further one is 72 degrees on.
    auto notch = [&](int k) {
        float a = 1.5707964f + 3.1415927f * float(2 * k + 1) / 5.0f;
        return centre + glm::vec2(std::cos(a), std::sin(a)) * (0.19f * 128.0f);
    };
    for (int k = 0; k < 5; ++k)
        for (float t : {0.15f, 0.4f, 0.7f, 0.85f}) {
            glm::vec2 spoke = centre + (notch(k) - centre) * t;
            // The factor 0.9 draws the sample in towards the centre, away from the notches on the
            // outline. The remainder by 5 joins the last notch to the first.
            glm::vec2 chord = centre + (glm::mix(notch(k), notch((k + 1) % 5), t) - centre) * 0.9f;
            EXPECT_EQ(Alpha(*star, int(spoke.x), int(spoke.y)), 255) << "spoke " << k << " at " << t;
            EXPECT_EQ(Alpha(*star, int(chord.x), int(chord.y)), 255) << "chord " << k << " at " << t;
        }

    LogCapture log;
    SpritePtr unknown = Sprites::Icon("dragon", 32);
    EXPECT_TRUE(log.Contains("unknown icon 'dragon'"));
    // An unknown name is logged but still gives a sprite with something visible in its middle.
    EXPECT_EQ(Alpha(*unknown, 16, 16), 255);
}

TEST(SpriteCanvas, ShapesBlendOverEachOther) {
    SpriteCanvas c(10, 10);
    c.FillRect({0, 0}, {10, 10}, {0, 0, 1, 1});
    // Half-transparent red over opaque blue leaves 0.5 of each, and the alpha is 0.5 + 0.5 * 1 =
    // 1. The right half is not touched.
    c.FillRect({0, 0}, {5, 10}, {1, 0, 0, 0.5f});
    glm::vec4 left = c.Pixel(2, 5), right = c.Pixel(7, 5);
    EXPECT_NEAR(left.x, 0.5f, 1e-5f);
    EXPECT_NEAR(left.z, 0.5f, 1e-5f);
    EXPECT_NEAR(left.w, 1.0f, 1e-5f);
    EXPECT_EQ(right, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(c.Pixel(-1, 3), glm::vec4(0)) << "outside reads as clear";
}

TEST(PngFile, WritesAndReadsBackBottomUpRows) {
    SpriteCanvas c(8, 4);
    // Only one row is coloured, so rows that came back in another order would change the
    // comparison below.
    c.FillRect({0, 0}, {8, 1}, {1, 0, 0, 1});  // bottom row red
    SpritePtr s = c.ToSprite("rows");
    const std::string path = testing::TempDir() + "rows.png";
    std::string error;
    ASSERT_TRUE(WritePng(path, *s, error)) << error;
    SpritePtr back = ReadPng(path, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 8);
    EXPECT_EQ(back->height, 4);
    EXPECT_EQ(back->pixels, s->pixels);
    std::remove(path.c_str());

    EXPECT_FALSE(ReadPng("/nonexistent/shot.png", error));
    EXPECT_NE(error.find("/nonexistent/shot.png"), std::string::npos);
    EXPECT_FALSE(WritePng("/nonexistent/dir/shot.png", *s, error));
    EXPECT_NE(error.find("/nonexistent/dir/shot.png"), std::string::npos);
    // The path could be written to, so the refusal here comes from the sprite, which has no
    // pixels.
    EXPECT_FALSE(WritePng(path, Sprite{}, error));
}

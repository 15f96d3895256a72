/*
 * Checks partly filled images at three points: the amount stored on the image, the draw item built
 * from it, and the test of which points a fill leaves visible. The first two go through a real
 * canvas and the draw list. The geometry test builds draw items by hand, so it needs neither a
 * canvas nor a frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

using ImageFill = UiFixture;

TEST_F(ImageFill, FillAmountIsClampedToZeroToOne) {
    Image* img = AddBox(canvasNode, "Bar", {540, 960}, {400, 40})->GetNode()->AddComponent<Image>();
    struct Case {
        float set, read;
    } cases[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.7f, 1.0f}, {NAN, 0.0f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        img->SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(img->FillAmount(), c.read) << "set " << c.set;
    }
}

TEST_F(ImageFill, TheDrawItemCarriesTheFillAndAnEmptyFillDrawsNothing) {
    Image* img = AddBox(canvasNode, "Bar", {540, 960}, {400, 40})->GetNode()->AddComponent<Image>();
    img->fill = UiFill::Horizontal;
    img->fillFromEnd = true;
    img->SetFillAmount(0.55f);
    UiModule::BuildDrawList(UiDrawList::Current());
    ASSERT_EQ(UiDrawList::Current().items.size(), 1u);
    const UiDrawItem& item = UiDrawList::Current().items[0];
    EXPECT_EQ(item.fill, UiFill::Horizontal);
    EXPECT_FLOAT_EQ(item.fillAmount, 0.55f);
    EXPECT_TRUE(item.fillFromEnd);
    // The rect stays whole: the renderer cuts the fill, so the sprite is not squeezed.
    EXPECT_FLOAT_EQ(item.max.x - item.min.x, 400.0f);

    // An amount of 0 leaves the item out of the list altogether, rather than adding one with
    // nothing to show.
    img->SetFillAmount(0.0f);
    UiModule::BuildDrawList(UiDrawList::Current());
    EXPECT_TRUE(UiDrawList::Current().items.empty());

    // The image still stores 0 here, yet the item is back and carries 1, so switching the fill off
    // shows the whole image without touching the stored amount.
    img->fill = UiFill::None;  // without a fill the amount does not matter
    UiModule::BuildDrawList(UiDrawList::Current());
    ASSERT_EQ(UiDrawList::Current().items.size(), 1u);
    EXPECT_FLOAT_EQ(UiDrawList::Current().items[0].fillAmount, 1.0f);
}

// Which points of a 100x100 quad at the origin a fill shows.
TEST(UiFillGeometry, EachFillShowsItsShareFromItsOrigin) {
    struct Case {
        const char* name;
        UiFill fill;
        bool fromEnd;
        float amount;
        glm::vec2 shown, hidden;
    } cases[] = {
        {"horizontal from the left", UiFill::Horizontal, false, 0.25f, {20, 50}, {30, 50}},
        {"horizontal from the right", UiFill::Horizontal, true, 0.25f, {80, 50}, {70, 50}},
        {"vertical from the bottom", UiFill::Vertical, false, 0.6f, {50, 55}, {50, 65}},
        {"vertical from the top", UiFill::Vertical, true, 0.6f, {50, 45}, {50, 35}},
        {"radial quarter: 12 to 3 o'clock", UiFill::Radial, false, 0.25f, {70, 70}, {30, 70}},
        {"radial half: the right side", UiFill::Radial, false, 0.5f, {70, 30}, {30, 30}},
        {"radial quarter counter-clockwise: 12 to 9", UiFill::Radial, true, 0.25f, {30, 70}, {70, 70}},
        {"radial three quarters leaves 9 to 12", UiFill::Radial, false, 0.75f, {30, 30}, {30, 70}},
    };
    for (const Case& c : cases) {
        UiDrawItem item;
        item.min = {0, 0};
        item.max = {100, 100};
        item.fill = c.fill;
        item.fillFromEnd = c.fromEnd;
        item.fillAmount = c.amount;
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(UiFillShows(item, c.shown));
        EXPECT_FALSE(UiFillShows(item, c.hidden));
        item.fillAmount = 0.0f;  // an empty fill shows not even its first column
        // The point (51, 99) lies just clockwise of 12 o'clock, where even a tiny clockwise sweep
        // would begin to show.
        EXPECT_FALSE(UiFillShows(item, c.fill == UiFill::Radial ? glm::vec2(51, 99) : item.min + 0.5f));
        item.fillAmount = 1.0f;
        EXPECT_TRUE(UiFillShows(item, c.hidden));
    }
}

}  // namespace

// The look both renderers read: twips to the screen's pixels, OLE colours and
// the kind of face a font names.
#include <gtest/gtest.h>

#include "ui/controls/control.h"
#include "ui/controls/screen.h"
#include "ui/look.h"

namespace {

// The tests change the resolution of the one shared screen, so it is put back after each of them.
class LookTest : public ::testing::Test {
protected:
    ~LookTest() override { ui::ResetScreen(); }
};

// 7 of 15 twips is under half a pixel and gives 0, 8 is over half and gives 1. Exact halves go
// away from zero: -15 twips at 10 a pixel is -1.5 and becomes -2.
TEST_F(LookTest, TwipsRoundToTheNearestPixelOfTheScreen) {
    struct Case {
        int32_t perPixel, twips;
        int pixels;
    };
    // 15 twips a pixel at 96 dpi, 10 at 150 %; a screen that knows none counts 15.
    for (const Case& c : {Case{15, 7, 0}, Case{15, 8, 1}, Case{15, 9660, 644}, Case{10, 9660, 966},
                          Case{10, -15, -2}, Case{0, 30, 2}}) {
        // The vertical value is twice the horizontal one, so a mix-up of the two directions gives
        // wrong numbers wherever the value is not 0.
        ui::Screen().SetTwipsPerPixel(c.perPixel, c.perPixel * 2);
        EXPECT_EQ(ui::PixelsX(c.twips), c.pixels) << c.perPixel << " " << c.twips;
        EXPECT_EQ(ui::TwipsX(c.pixels), c.pixels * c.perPixel);
    }
    ui::Screen().SetTwipsPerPixel(15, 10);
    EXPECT_EQ(ui::PixelsY(95), 10);
    EXPECT_EQ(ui::TwipsY(3), 30);
}

TEST_F(LookTest, ColoursAreSystemIndexesOrRedGreenBlue) {
    EXPECT_TRUE(ui::IsSystemColor(ui::color::ButtonFace));
    EXPECT_EQ(ui::SystemColorIndex(ui::color::ButtonFace), 15);
    EXPECT_FALSE(ui::IsSystemColor(0x00336699));
    // Red is in the lowest byte and blue in the third, the reverse of the usual web order:
    // 0x336699 has red 0x99.
    const ui::RgbColor rgb = ui::RgbOf(0x00336699);
    EXPECT_EQ(rgb.r, 0x99);
    EXPECT_EQ(rgb.g, 0x66);
    EXPECT_EQ(rgb.b, 0x33);
}

TEST(Look, FacesAreKnownByNameInAnyCase) {
    struct Case {
        const char* name;
        ui::FontFace face;
    };
    for (const Case& c : {Case{"MS Sans Serif", ui::FontFace::Dialog},
                          Case{"ms shell dlg", ui::FontFace::Dialog}, Case{"Fixedsys", ui::FontFace::Fixed},
                          Case{"COURIER NEW", ui::FontFace::Fixed}, Case{"Courier", ui::FontFace::Fixed},
                          Case{"Tahoma", ui::FontFace::Named}, Case{"", ui::FontFace::Named}}) {
        ui::Font font;
        font.name = c.name;
        EXPECT_EQ(ui::FaceOf(font), c.face) << c.name;
    }
    // A font without a size falls back to 8.25 points.
    ui::Font unsized;
    unsized.size = 0;
    EXPECT_EQ(ui::PointSizeOf(unsized), 8.25);
}

} // namespace

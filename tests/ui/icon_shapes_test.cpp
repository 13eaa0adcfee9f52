// Every picture the main window names is one the icon set draws, and every
// shape carries the points its renderers read.
#include <gtest/gtest.h>

#include "ui/frm_qzaddin_fixture.h"
#include "ui/icon_shapes.h"

namespace {

class IconShapesTest : public qztest::MainWindowTest {};

TEST_F(IconShapesTest, EveryImageTheMainWindowNamesIsDrawn) {
    frmQZAddIn& window = Open();
    // Counts the names seen, because a window that yields no names would otherwise pass without a
    // single check.
    int named = 0;
    // Looks at every control but collects names only from image lists and from picture boxes that
    // have a picture; an empty picture name means there is nothing to draw.
    for (const ui::Control* control : window.Controls()) {
        std::vector<std::string> keys;
        if (const auto* images = dynamic_cast<const ui::ImageList*>(control))
            for (int32_t i = 1; i <= images->ImageCount(); ++i)
                keys.push_back(images->ImageKey(i));
        if (const auto* picture = dynamic_cast<const ui::PictureBox*>(control);
            picture && !picture->Picture().empty())
            keys.push_back(picture->Picture());
        for (const std::string& key : keys) {
            ++named;
            EXPECT_TRUE(ui::HasIcon(key)) << control->Name() << " names " << key;
        }
    }
    EXPECT_GT(named, 0);
}

TEST(IconShapes, EveryShapeHasThePointsAndPaintItsKindNeeds) {
    using Kind = ui::IconShape::Kind;
    for (std::string_view key : ui::IconKeys()) {
        // Without this a key that has no shapes would pass, since the loop below would not run for
        // it.
        ASSERT_FALSE(ui::IconShapes(key).empty()) << key;
        for (const ui::IconShape& shape : ui::IconShapes(key)) {
            const size_t points = shape.points.size();
            switch (shape.kind) {
            case Kind::Line:
                EXPECT_EQ(points, 2u) << key;
                break;
            case Kind::Polyline:
                EXPECT_GE(points, 2u) << key;
                break;
            case Kind::Dot:
                EXPECT_EQ(points, 1u) << key;
                break;
            // The remaining kinds are laid out in a box, so they need a size instead of points.
            // Arc is among them although it counts as open below.
            default:
                EXPECT_GT(shape.width, 0) << key;
                EXPECT_GT(shape.height, 0) << key;
            }
            // An open shape can be painted by its pen alone, so a fill does not make up for a
            // missing pen there; a closed shape may have either or both.
            const bool open = shape.kind == Kind::Arc || shape.kind == Kind::Line ||
                              shape.kind == Kind::Polyline || shape.kind == Kind::Dot;
            EXPECT_TRUE(shape.pen || (!open && shape.fill)) << key << ": a shape that paints nothing";
            EXPECT_FALSE(open && shape.fill) << key << ": an open shape has no inside to fill";
        }
    }
    // An unknown name gives an empty result and not an error.
    EXPECT_TRUE(ui::IconShapes("no-such-image").empty());
}

} // namespace

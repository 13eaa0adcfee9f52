/*
 * Changes a list view's extended styles in one read-modify-write, and splits its visible pixel
 * width among the columns in proportion to the given ratios. The two functions are independent and
 * keep no state.
 */
#include "ui/lv_helpers.h"

#include <cmath>

#include "errors/vb_error.h"
#include "ui/controls/screen.h"
#include "util/vbstring.h"

namespace Common32 {

void LVSetStyle(ui::Control& control, int32_t styleBits, bool switchOn) {
    vb::Frame frame("Common32.LVSetStyle");
    frame.Step(1);
    // This type name test is all that justifies the static_cast below, so it has to come first.
    if (vb::LCase(control.TypeName()) != "listview") return;
    auto& list = static_cast<ui::ListView&>(control);
    frame.Step(2);
    const int32_t style = list.ExtendedStyle();
    list.SetExtendedStyle(switchOn ? (style | styleBits) : (style ^ styleBits));
    list.Refresh();
}

void DoColHeaders(ui::ListView& list, std::initializer_list<double> ratios) {
    vb::Frame frame("Common32.DoColHeaders");
    frame.Step(1);
    const int32_t edge = ui::Screen().EdgeWidth();
    int32_t allowance = ui::Screen().VScrollWidth();
    if (list.Appearance() == 1) {
        allowance += 2 * edge;
        allowance += list.BorderStyle() == 1 ? edge : 2;
    } else if (list.BorderStyle() == 1) {
        allowance += 2;
    }
    frame.Step(2);
    float total = 0;
    for (const double ratio : ratios)
        total += static_cast<float>(ratio);
    frame.Step(3);
    const float usable =
        static_cast<float>(list.Width()) / static_cast<float>(ui::Screen().TwipsPerPixelX()) -
        static_cast<float>(allowance);
    frame.Step(4);
    if (total == 0) vb::Raise(vb::errnum::DivisionByZero);
    int32_t column = 0;
    // Each width is rounded on its own: 100 usable pixels with ratios 1, 1, 1 give 33 each,
    // leaving one over.
    for (const double ratio : ratios) {
        // CLng: the nearest whole number, halves to the even neighbour.
        const double width =
            std::nearbyint(static_cast<double>(usable) * (ratio / static_cast<double>(total)));
        // The negated test also rejects NaN, and the cast below is defined only within the int32_t
        // range.
        if (!(std::fabs(width) <= 2147483647.0)) vb::Raise(vb::errnum::Overflow);
        list.SetColumnWidthPixels(column++, static_cast<int32_t>(width));
    }
}

} // namespace Common32

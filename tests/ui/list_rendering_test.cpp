// A user's clicks on a list view's rows as both renderers pass them on: the
// keys held decide which rows end up marked.
#include <gtest/gtest.h>

#include "ui/controls/controls.h"
#include "ui/list_rendering.h"

namespace {

struct ListForm : ui::Form {
    ListForm() : ui::Form("frmList") {
        for (int i = 1; i <= 6; ++i)
            list.AddItem("r" + std::to_string(i));
        Show();
    }
    ui::ListView& list = Add<ui::ListView>("lvRoutines");

    std::string Marked() const {
        std::string out;
        for (int32_t i = 1; i <= list.ItemCount(); ++i)
            if (list.Item(i).Selected()) out += std::to_string(i - 1);
        return out;
    }
};

TEST(ListRenderingTest, ClicksWithCtrlAndShiftMarkRowsAsTheListAllows) {
    struct Click {
        int row;
        bool control, shift;
    };
    struct Case {
        bool multiSelect;
        std::vector<Click> clicks;
        std::string marked; // the rows marked after the clicks, from 0
    };
    const Case cases[] = {
        {true, {{1, false, false}, {3, true, false}}, "13"},
        {true, {{1, false, false}, {4, false, true}}, "1234"},
        {true, {{4, false, false}, {2, false, true}}, "234"}, // upwards from the focus row
        {true, {{1, false, false}, {9, false, true}}, "1"},   // past the end: no click
        {false, {{1, false, false}, {3, true, false}}, "3"},  // one row only: the keys do nothing
        {false, {{1, false, false}, {4, false, true}}, "4"},
    };
    for (const Case& c : cases) {
        ListForm f;
        f.list.SetMultiSelect(c.multiSelect);
        for (const Click& click : c.clicks)
            ui::ClickListRow(f.list, click.row, click.control, click.shift);
        EXPECT_EQ(f.Marked(), c.marked)
            << "multi-select " << c.multiSelect << ", last row " << c.clicks.back().row;
    }
}

} // namespace

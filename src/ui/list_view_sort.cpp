/*
 * Sorts a list view by switching on the list's own text sort for a moment. Text columns are sorted
 * directly; for numbers and dates, SortListViewControl first writes a fixed-width key for each row
 * into a temporary column, sorts by that and removes it. NumberSortText and DateSortText build
 * these keys, in which comparing characters from the left gives the order of the values.
 */
#include "ui/list_view_sort.h"

#include <cmath>
#include <cstdio>

#include "errors/vb_error.h"
#include "util/vbstring.h"

namespace ListViewSort {
namespace {

// Reads up to three numbers parted by any of `separators`; false when the text is not so.
bool ReadParts(std::string_view text, std::string_view separators, int (&parts)[3], int& count) {
    count = 0;
    size_t i = 0;
    while (i < text.size() && count < 3) {
        if (text[i] < '0' || text[i] > '9') return false;
        int value = 0;
        size_t digits = 0;
        // At most five digits per part keep the value within int; a sixth digit then fails the
        // separator test.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 5) {
            value = value * 10 + (text[i] - '0');
            ++i;
            ++digits;
        }
        parts[count++] = value;
        if (i == text.size()) return true;
        if (separators.find(text[i]) == std::string_view::npos) return false;
        ++i;
    }
    // True when the text ends right after a separator, and also for an empty text, so callers must
    // check the count too: "1/2/" passes with 2 parts.
    return i == text.size();
}

bool ValidDate(int y, int m, int d) {
    // February is given 29 days here; the last line turns the 29th down outside leap years, as in
    // 1900 but not 2000.
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1 || d > days[m - 1]) return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m != 2 || d != 29 || leap;
}

} // namespace

std::string NumberSortText(std::string_view text) {
    if (!vb::IsNumeric(text)) return std::string(text);
    const double value = vb::Val(vb::Trim(text));
    char buf[64];
    // Fourteen digits, the point and four decimals: 9 becomes 00000000000009.0000 and sorts before
    // 10, which as plain text it would not.
    std::snprintf(buf, sizeof buf, "%s%019.4f", value < 0 ? "-" : "", std::fabs(value));
    return buf;
}

std::string DateSortText(std::string_view text) {
    // Dates as y-m-d or m/d/y (a first part above 31 is the year), then an optional time.
    const std::string trimmed = vb::Trim(text);
    // A view into trimmed, which has to live as long as the parts cut from it.
    std::string_view rest = trimmed;
    const size_t space = rest.find(' ');
    const std::string_view datePart = rest.substr(0, space);
    std::string_view timePart =
        space == std::string_view::npos ? std::string_view() : vb::TrimView(rest.substr(space));
    int d[3] = {};
    int n = 0;
    if (!ReadParts(datePart, "/-.", d, n) || n != 3) return std::string(text);
    int year, month, day;
    if (d[0] > 31)
        year = d[0], month = d[1], day = d[2];
    else
        month = d[0], day = d[1], year = d[2];
    // Two-digit years up to 29 fall in the 2000s, and 30 to 99 in the 1900s.
    if (year < 100) year += year < 30 ? 2000 : 1900;
    if (!ValidDate(year, month, day)) return std::string(text);
    int t[3] = {};
    int tn = 0;
    if (!timePart.empty()) {
        bool pm = false, am = false;
        if (vb::EndsWith(timePart, "PM", vb::Compare::Text))
            pm = true;
        else if (vb::EndsWith(timePart, "AM", vb::Compare::Text))
            am = true;
        if (pm || am) timePart = vb::TrimView(timePart.substr(0, timePart.size() - 2));
        // Hours and minutes are required; missing seconds stay 0.
        if (!ReadParts(timePart, ":", t, tn) || tn < 2 || t[0] > 23 || t[1] > 59 || t[2] > 59)
            return std::string(text);
        if ((am || pm) && (t[0] < 1 || t[0] > 12)) return std::string(text);
        // 1 PM becomes 13 and 12 PM stays 12, while 12 AM becomes 0.
        if (pm && t[0] != 12) t[0] += 12;
        if (am && t[0] == 12) t[0] = 0;
    }
    char buf[80];
    // "3/7/24 1:05 PM" gives 20240307130500.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", year, month, day, t[0], t[1], t[2]);
    return buf;
}

void SortListViewControl(ui::ListView& list, const ui::ColumnHeader& header, int32_t sortType) {
    vb::Frame frame("ListViewSort.SortListViewControl");
    frame.Step(1);
    // Returns before the order is flipped, so clicks on a list of one row leave it alone.
    if (list.ItemCount() < 2) return;
    frame.Step(2);
    // Sorting stays off while the key, the order and the cells change, so rows do not move during
    // the loop over them.
    list.SetSorted(false);
    list.SetSortKey(header.Index() - 1);
    frame.Step(3);
    // The order flips at each sort, also when another column was clicked.
    list.SetSortOrder(list.SortOrder() == 1 ? 0 : 1);
    if (sortType == kSortDate || sortType == kSortNumber) {
        // Sort once by fixed-width texts of the values, kept in a hidden column.
        frame.Step(4);
        ui::ColumnHeader& temp = list.AddColumn("", 0);
        const int32_t key = list.SortKey();
        frame.Step(5);
        for (int32_t i = 1; i <= list.ItemCount(); ++i) {
            ui::ListItem& item = list.Item(i);
            const std::string& value = key == 0 ? item.Text() : item.SubItem(key);
            item.SetSubItem(temp.Index() - 1,
                            sortType == kSortNumber ? NumberSortText(value) : DateSortText(value));
        }
        frame.Step(6);
        list.Refresh();
        list.SetSortKey(temp.Index() - 1);
        list.SetSorted(true);
        list.Refresh();
        // Sorting is switched off before the column it used is removed.
        list.SetSorted(false);
        frame.Step(7);
        list.RemoveColumn(temp.Index());
        list.Refresh();
        frame.Step(8);
        // The selected row may have moved out of sight.
        if (ui::ListItem* selected = list.SelectedItem()) selected->EnsureVisible();
        list.Refresh();
    } else {
        frame.Step(9);
        list.SetSorted(true);
        list.Refresh();
        list.SetSorted(false);
    }
}

} // namespace ListViewSort

#include "ide/line_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ide::Eol;
using ide::FileForm;
using ide::LineStore;

// What the store must give back for a line.
struct Expected {
    std::string text;
    std::string file; // its bytes as its file is to hold them
    std::string hidden;
    Eol eol = Eol::None;
};

void ExpectSame(const LineStore& store, const std::vector<Expected>& lines, const std::string& when) {
    ASSERT_EQ(store.Size(), lines.size()) << when;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string file;
        store.AppendFileBytes(i, file);
        ASSERT_EQ(store.Text(i), lines[i].text) << when << ", line " << i;
        ASSERT_EQ(file, lines[i].file) << when << ", line " << i;
        ASSERT_EQ(store.FileBytesSize(i), lines[i].file.size()) << when << ", line " << i;
        ASSERT_EQ(store.Hidden(i), lines[i].hidden) << when << ", line " << i;
        ASSERT_EQ(store.EolOf(i), lines[i].eol) << when << ", line " << i;
    }
}

// Many more edits than the store lets lie unused: its texts are copied together
// again and again, loaded lines of every form among the edited ones.
TEST(LineStore, EditsKeepEveryLinesBytesAsSpaceIsReclaimed) {
    LineStore store;
    std::vector<Expected> lines;
    store.ReserveLoaded(200, 200 * 64);
    for (int i = 0; i < 200; ++i) {
        const std::string n = std::to_string(i);
        Expected line{"    x = " + n, "    x = " + n, "", Eol::CrLf};
        FileForm form;
        form.eol = line.eol;
        switch (i % 5) {
        case 1: // indented with a tab in its file
            line.file = "\tx = " + n;
            form.leadingTabs = 1;
            form.leadingSpaces = 4;
            break;
        case 2: // tabs further on: its bytes kept
            line.file = "\tx\t= " + n;
            form.raw = line.file;
            break;
        case 3:
            line.hidden = "Attribute x" + n + ".VB_VarHelpID = -1\r\n";
            break;
        case 4:
            line.file = "\tx\t= " + n;
            form.raw = line.file;
            line.hidden = "Attribute y" + n + ".VB_VarHelpID = -1\n";
            break;
        }
        store.AppendLoaded(line.text, form, line.hidden);
        lines.push_back(line);
    }
    store.EndLoading();
    ExpectSame(store, lines, "loaded");

    for (size_t edit = 0; edit < 400; ++edit) {
        const std::string n = std::to_string(edit);
        const size_t at = (edit * 37) % (lines.size() - 8);
        switch (edit % 4) {
        case 0: { // a run of lines rewritten, as a routine is
            const std::vector<std::string> texts = {"\tnew " + n, "", "\t\tand " + n + " more"};
            const std::vector<std::string_view> views(texts.begin(), texts.end());
            store.Erase(at, 4);
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at),
                        lines.begin() + static_cast<std::ptrdiff_t>(at + 4));
            store.Insert(at, views);
            for (size_t k = 0; k < texts.size(); ++k)
                lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at + k),
                             {texts[k], texts[k], "", {}});
            break;
        }
        case 1: // its text replaced: its file's bytes go, its hidden lines stay
            store.SetText(at, "    set " + n);
            lines[at].text = lines[at].file = "    set " + n;
            break;
        case 2:
            store.SetHidden(at, "Attribute z" + n + ".VB_UserMemId = 0\r\n");
            lines[at].hidden = "Attribute z" + n + ".VB_UserMemId = 0\r\n";
            break;
        case 3: { // lines added where others went: the store grows back
            const std::string one = "    one " + n;
            store.Insert(at, std::vector<std::string_view>{one, "    two"});
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                         {{one, one, "", {}}, {"    two", "    two", "", {}}});
            break;
        }
        }
        ASSERT_NO_FATAL_FAILURE(ExpectSame(store, lines, "edit " + n));
    }
}

} // namespace

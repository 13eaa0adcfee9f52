#pragma once
// The connection object against our IDE, and views of the IDE's command bars.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "commands/code_window_fixture.h"
#include "host/error_handle.h"
#include "settings/settings.h"

namespace qztest {

// What a control shows, and what a pop-up holds.
struct ControlView {
    int32_t type = 0, id = 0;
    std::string caption, parameter;
    int32_t faceId = 0;
    std::vector<ControlView> children;
    bool operator==(const ControlView&) const = default;
};

inline std::vector<ControlView> ViewOf(vbide::CommandBarControls& controls) {
    std::vector<ControlView> views;
    for (int32_t i = 1; i <= controls.Count(); ++i) {
        vbide::CommandBarControl& c = controls.Item(i);
        ControlView v{c.Type(), c.Id(), c.Caption(), c.Parameter(), c.FaceId(), {}};
        if (c.Type() == vbide::cbt::Popup) v.children = ViewOf(c.Controls());
        views.push_back(std::move(v));
    }
    return views;
}

inline std::ostream& operator<<(std::ostream& out, const ControlView& v) {
    out << "{" << v.type << " " << v.id << " '" << v.caption << "' '" << v.parameter << "' " << v.faceId;
    for (const auto& child : v.children)
        out << " " << child;
    return out << "}";
}

class HostTest : public CodeWindowTest {
protected:
    HostTest() { g_VBInst = nullptr; } // the connection keeps the root itself

    vbide::CommandBarControls& Bar(std::string_view name) { return ide.CommandBars().Item(name).Controls(); }

    // Every bar of the IDE, by name.
    std::map<std::string, std::vector<ControlView>> AllBars() {
        std::map<std::string, std::vector<ControlView>> bars;
        for (int32_t i = 1; i <= ide.CommandBars().Count(); ++i) {
            vbide::CommandBar& bar = ide.CommandBars().Item(i);
            bars[bar.Name()] = ViewOf(bar.Controls());
        }
        return bars;
    }

    static int32_t IndexOfId(vbide::CommandBarControls& controls, int32_t id) {
        for (int32_t i = 1; i <= controls.Count(); ++i)
            if (controls.Item(i).Id() == id) return i;
        return 0;
    }

    void SetMenuSetting(const char* value) { AddIn::StoreSave("menu", value); }

    // Created after the IDE, so that it ends first.
    std::optional<ErrorHandle> handle;
};

} // namespace qztest

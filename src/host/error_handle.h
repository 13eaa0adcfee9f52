#pragma once
// The add-in's connection object: what the IDE creates, connects,
// disconnects and releases. It puts the add-in's buttons on the IDE's
// command bars and keeps one click sink per button for its whole life.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/vbe_events.h"
#include "vbide/vbide.h"

namespace AddIn {
struct AddInContext;
}

struct ButtonSpec {
    std::string Caption;   // "&" marks the access key
    std::string Parameter; // the dispatcher's command word
    int16_t FaceID = 0;    // the IDE's built-in image number
};

class ErrorHandle {
public:
    // The IDE's connect mode of an external connection: no buttons, one
    // "Add Error Handling" instead.
    static constexpr int32_t kExternalConnection = 2;
    static constexpr const char* kPopupCaption = "&QZ Addin";

    // Creation: crash filter, settings, button tables, main window (hidden).
    // The connection works by `context` (which outlives it); by default the
    // process's connection context, g_connection.
    ErrorHandle();
    explicit ErrorHandle(AddIn::AddInContext& context);
    // End: unloads the main window and removes the crash filter; a pending
    // error survives. Never fails.
    ~ErrorHandle();
    ErrorHandle(const ErrorHandle&) = delete;
    ErrorHandle& operator=(const ErrorHandle&) = delete;

    // `AddInInst` (the IDE's add-in object) and `custom` are not used.
    void OnConnection(vbide::VBE& vbinst, int32_t ConnectMode, const void* AddInInst = nullptr,
                      const std::vector<std::string>& custom = {});
    // Removes what the matching connection added. Never fails.
    void OnDisconnection(int32_t RemoveMode = 0, const std::vector<std::string>& custom = {});
    void OnStartupComplete(const std::vector<std::string>& custom = {});
    void OnAddInsUpdate(const std::vector<std::string>& custom = {});

    // "Add Error Handling" on the IDE's active code pane.
    void Show();
    void Hide();

    const std::vector<ButtonSpec>& CodeWindowButtons() const { return m_codeWindowButtons; }
    const std::vector<ButtonSpec>& ToolbarButtons() const { return m_toolbarButtons; }
    const std::vector<ButtonSpec>& ProjectButtons() const { return m_projectButtons; }
    AddIn::AddInContext& Context() const { return m_context; }
    bool IndividualItems() const { return m_individualItems; }
    int16_t MenuEventCount() const { return m_menuEventCount; }
    clsVBEEvents& MenuEvents(int16_t index) { return *m_menuEvents.at(static_cast<size_t>(index)); }

private:
    // Puts one table of buttons on the bar `barName`, after the control
    // `anchorId` (first when the bar lacks it; at the end for anchor 0).
    void AddComBar(std::string_view barName, const std::vector<ButtonSpec>& table, int32_t anchorId);
    void AttachSink(vbide::CommandBarControl& control);

    // Removes the crash filter last, after the destructor's body, even when creation fails.
    struct FilterInstallation {
        FilterInstallation();
        ~FilterInstallation();
    } m_filter;

    AddIn::AddInContext& m_context;

    std::vector<ButtonSpec> m_projectButtons;
    std::vector<ButtonSpec> m_toolbarButtons;
    std::vector<ButtonSpec> m_codeWindowButtons;
    bool m_individualItems = false;
    std::vector<std::unique_ptr<clsVBEEvents>> m_menuEvents;
    int16_t m_menuEventCount = 0;
};

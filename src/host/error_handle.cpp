/*
 * Puts the add-in's buttons on the IDE's command bars when it connects and takes them off when it
 * disconnects, with the crash filter, settings and main window set up around that. Construction
 * fills the button tables; OnConnection stores the IDE's root object in the context, and
 * AddComBar, AttachSink, OnDisconnection and Show all reach the IDE through it, so it has to come
 * before them. The flag m_individualItems, read once per connection, chooses between single
 * buttons and one popup per bar, and the removal relies on the same value to look for the right
 * controls.
 */
#include "host/error_handle.h"

#include "commands/code_window.h"
#include "errors/crash_filter.h"
#include "errors/vb_error.h"
#include "settings/globals.h"
#include "settings/settings.h"
#include "tidy/engine.h"
#include "ui/main_window.h"
#include "util/error_log.h"

namespace {

constexpr const char* kCodeWindowBar = "Code Window";
constexpr const char* kStandardBar = "Standard";
constexpr const char* kMenuBar = "Menu Bar";
constexpr const char* kFormFolderBar = "Project Window Form Folder";
constexpr const char* kModuleFolderBar = "Project Window Module/Class Folder";

// The IDE's own control Ids that the buttons follow.
constexpr int32_t kCodeWindowAnchor = 32805;
constexpr int32_t kStandardAnchor = 548;
constexpr int32_t kProjectWindowAnchor = 222;
// Not a control Id: AddComBar skips its search for it and adds the popup at position 0, the end of
// the bar. OnConnection passes it only in popup mode.
constexpr int32_t kEndOfBar = 0;

constexpr const char* kCloseWindowsCaption = "Close &Windows";
constexpr int16_t kCloseWindowsFace = 1670;

// Failures ignored, as every step of a disconnection and an end.
template <class F> void Quietly(F&& step) noexcept {
    // The function is noexcept, so an exception that got past these catches would end the process.
    try {
        step();
    } catch (...) {
    }
}

} // namespace

// m_filter is the first data member, so this runs before any step of the constructor's body.
ErrorHandle::FilterInstallation::FilterInstallation() {
    modException::InstallExceptionFilter();
}
ErrorHandle::FilterInstallation::~FilterInstallation() {
    modException::RemoveExceptionFilter();
}

ErrorHandle::ErrorHandle() : ErrorHandle(g_connection) {}

ErrorHandle::ErrorHandle(AddIn::AddInContext& context) : m_context(context) {
    vb::Frame frame("ErrorHandle.Class_Initialize");
    // The main window fills its options page from the settings, so they come first.
    frame.Step(2);
    AddIn::GetSettings(m_context);
    frame.Step(3);
    // The parameter words must be ones that clsVBEEvents::cMenu_Click compares with.
    // OnDisconnection finds the individual buttons again by these same captions and parameters, so
    // the rows must not change while connected.
    m_projectButtons = {
        {"&Check Error Handling", cmd::Check, 1090},
        {kCloseWindowsCaption, cmd::CloseWindows, kCloseWindowsFace},
    };
    frame.Step(4);
    m_toolbarButtons = {
        {"&Full-screen interface for qzaddin", cmd::Tool, 1382},
        {kCloseWindowsCaption, cmd::CloseWindows, kCloseWindowsFace},
    };
    frame.Step(5);
    m_codeWindowButtons = {
        {"Add &Error Handling", cmd::CodeAdd, 1090},
        {"Add &Line Numbers", cmd::CodeLine, 11},
        {"&Tidy Routine", cmd::CodeTidy, 2138},
        {kCloseWindowsCaption, cmd::CloseWindows, kCloseWindowsFace},
        {"&Comment", cmd::CodeComment, 938},
    };
    frame.Step(6);
    // If this throws, the destructor's body does not run; only the members already built, m_filter
    // among them, are undone.
    ui::LoadMainWindow(m_context);
}

ErrorHandle::~ErrorHandle() {
    // Plain catches, not Err: a failure of the clean-up never replaces the
    // error in flight, nor the source chain of one that is unwinding.
    Quietly([] {
        // Saved before the window is unloaded, so that the unloading cannot overwrite a pending
        // error.
        if (vb::Err().Number() != 0) Error::ErrorSave();
    });
    Quietly([this] { ui::UnloadMainWindow(m_context); });
    Quietly([] { Error::ErrorRestore(); });
    // m_filter goes after this body: the crash filter is removed last.
}

void ErrorHandle::OnConnection(vbide::VBE& vbinst, int32_t ConnectMode, const void*,
                               const std::vector<std::string>&) {
    vb::Frame frame("ErrorHandle.IDTExtensibility_OnConnection");
    frame.Step(1);
    // Only the address is kept, so the IDE object must outlive its use here. It is set before the
    // bars are touched because AddComBar and AttachSink read it.
    m_context.g_VBInst = &vbinst;
    frame.Step(2);
    Tidy::ReadInTidy(m_context.g_keywordTables);
    frame.Step(3);
    // Read afresh at each connection and kept for the matching disconnection.
    m_individualItems = AddIn::GetMySetting(m_context, "menu", 9) == "1";
    frame.Step(4);
    // No bar gets a button in this mode. OnDisconnection does not ask for the mode and still looks
    // for them; Quietly swallows the failures that may bring.
    if (ConnectMode == kExternalConnection) {
        Show();
        return;
    }
    frame.Step(5);
    AddComBar(kCodeWindowBar, m_codeWindowButtons, kCodeWindowAnchor);
    frame.Step(6);
    if (m_individualItems)
        AddComBar(kStandardBar, m_toolbarButtons, kStandardAnchor);
    else
        AddComBar(kMenuBar, m_toolbarButtons, kEndOfBar);
    frame.Step(7);
    AddComBar(kFormFolderBar, m_projectButtons, kProjectWindowAnchor);
    frame.Step(8);
    AddComBar(kModuleFolderBar, m_projectButtons, kProjectWindowAnchor);
}

void ErrorHandle::AddComBar(std::string_view barName, const std::vector<ButtonSpec>& table,
                            int32_t anchorId) {
    vb::Frame frame("ErrorHandle.AddComBar");
    frame.Step(1);
    vbide::CommandBarControls& controls =
        vb::Deref(m_context.g_VBInst).CommandBars().Item(barName).Controls();
    frame.Step(2);
    // Stays 0 when the bar lacks the anchor, which puts the new controls at index 1, the front.
    // With the anchor found at 4 they start at 5.
    int32_t position = 0;
    if (anchorId != kEndOfBar) {
        const int32_t count = controls.Count();
        for (int32_t i = 1; i <= count; ++i) {
            if (controls.Item(i).Id() == anchorId) {
                position = i;
                break;
            }
        }
    }
    if (!m_individualItems) {
        frame.Step(3);
        vbide::CommandBarControl& popup =
            controls.Add(vbide::cbt::Popup, 1, {}, anchorId == kEndOfBar ? 0 : position + 1, true);
        frame.Step(4);
        popup.SetCaption(kPopupCaption);
        for (const ButtonSpec& row : table) {
            frame.Step(5);
            // Position 0 appends, so the popup lists the rows in table order, unlike the
            // individual buttons below.
            vbide::CommandBarControl& button =
                popup.Controls().Add(vbide::cbt::Button, 1, row.Parameter, 0, true);
            frame.Step(6);
            button.SetCaption(row.Caption);
            button.SetFaceId(row.FaceID);
            frame.Step(7);
            // The control is fetched again by its caption, so captions must be unique within one
            // table.
            AttachSink(popup.Controls().Item(row.Caption));
        }
        return;
    }
    // Each button goes in at the same index, so the last row goes first.
    for (auto row = table.rbegin(); row != table.rend(); ++row) {
        frame.Step(8);
        // With the anchor at 4 and rows A, B, C, each goes in at 5: C first, then B pushes it to
        // 6, then A pushes both on, leaving A, B, C at 5, 6, 7.
        vbide::CommandBarControl& button = controls.Add(vbide::cbt::Button, 1, {}, position + 1, true);
        frame.Step(9);
        // Add got no parameter here, and without one the click would match no command and
        // OnDisconnection would not recognise the button.
        button.SetParameter(row->Parameter);
        button.SetCaption(row->Caption);
        button.SetFaceId(row->FaceID);
        frame.Step(10);
        AttachSink(controls.Item(row->Caption));
    }
}

void ErrorHandle::AttachSink(vbide::CommandBarControl& control) {
    // Held by pointer because the click handler captures the sink's address: growth of the vector
    // moves the pointers, never the sinks.
    m_menuEvents.push_back(std::make_unique<clsVBEEvents>(m_context));
    m_menuEvents.back()->SetcMenu(vb::Deref(m_context.g_VBInst).Events().CommandBarEvents(control));
    ++m_menuEventCount;
}

void ErrorHandle::OnDisconnection(int32_t, const std::vector<std::string>&) {
    // Called only inside Quietly, so a missing bar costs no more than the step that asked for it.
    auto bar = [this](const char* name) -> vbide::CommandBarControls& {
        return vb::Deref(m_context.g_VBInst).CommandBars().Item(name).Controls();
    };
    if (m_individualItems) {
        // Mirrors the calls in OnConnection for individual items; a bar or table changed there
        // must change here too.
        const std::pair<const char*, const std::vector<ButtonSpec>*> pairs[] = {
            {kCodeWindowBar, &m_codeWindowButtons},
            {kStandardBar, &m_toolbarButtons},
            {kFormFolderBar, &m_projectButtons},
            {kModuleFolderBar, &m_projectButtons},
        };
        for (const auto& pair : pairs) {
            const char* barName =
                pair.first; // a plain local: lambdas may not capture bindings everywhere yet
            for (const ButtonSpec& row : *pair.second) {
                Quietly([&] {
                    vbide::CommandBarControls& controls = bar(barName);
                    // From the end, so that a deletion moves nothing still to be examined.
                    for (int32_t i = controls.Count(); i >= 1; --i) {
                        Quietly([&] {
                            vbide::CommandBarControl& control = controls.Item(i);
                            // Both must match, so that another control with the same caption
                            // stays. The loop goes on after a match and so also removes duplicates
                            // left on the bar.
                            if (control.Caption() == row.Caption && control.Parameter() == row.Parameter)
                                control.Delete();
                        });
                    }
                });
            }
        }
    } else {
        // Deleting the popup is enough for its buttons. The Menu Bar stands here in place of
        // Standard, as in OnConnection.
        for (const char* barName : {kCodeWindowBar, kMenuBar, kFormFolderBar, kModuleFolderBar})
            Quietly([&] { bar(barName).Item(kPopupCaption).Delete(); });
    }
}

void ErrorHandle::OnStartupComplete(const std::vector<std::string>&) {
    vb::Frame frame("ErrorHandle.IDTExtensibility_OnStartupComplete");
}

void ErrorHandle::OnAddInsUpdate(const std::vector<std::string>&) {
    vb::Frame frame("ErrorHandle.IDTExtensibility_OnAddInsUpdate");
}

void ErrorHandle::Show() {
    vb::Frame frame("ErrorHandle.Show");
    frame.Step(1);
    // The same command as a click on the cmd::CodeAdd button, but a failure here goes on to the
    // caller instead of being reported and swallowed.
    AddIn::AddErrorHandling(m_context,
                            vb::Deref(vb::Deref(m_context.g_VBInst).ActiveCodePane()).CodeModule());
}

void ErrorHandle::Hide() {
    vb::Frame frame("ErrorHandle.Hide");
}

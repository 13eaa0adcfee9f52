/*
 * Keeps the add-in list file and the life of the one add-in this program can connect. The list
 * functions load the file afresh on each call, so they share no state in memory, and a change is a
 * load, an edit and a save under a lock. The host holds the add-in's handle and a connected flag:
 * loading creates the handle, connects it and then sets the flag, and unloading goes back in the
 * opposite order.
 */
#include "addin_host.h"

#include <stdexcept>

#include "errors/vb_error.h"
#include "platform/config_folder.h"
#include "platform/posix_services.h"
#include "platform/profile_file.h"
#include "platform/profile_lock.h"
#include "platform/services.h"
#include "settings/registration.h"
#include "text_encoding.h"
#include "util/vbstring.h"

namespace desktop {

std::filesystem::path AddInList::File() {
    return platform::ConfigHome() / AddIn::kAddInListFile;
}

namespace {

platform::ProfileFile LoadList() {
    platform::ProfileFile file = platform::ProfileFile::Load(AddInList::File());
    if (std::string damage = file.Damage(); !damage.empty()) throw std::runtime_error(damage);
    return file;
}

} // namespace

std::vector<AddInEntry> AddInList::Read() {
    std::vector<AddInEntry> entries;
    for (auto& [key, value] : LoadList().Entries(AddIn::kAddInListSection))
        entries.push_back({key, static_cast<int32_t>(vb::Val(value))});
    return entries;
}

void AddInList::SetLoadOnStartup(const std::string& progId, bool onStartup) {
    // The lock is taken before the load and held past the save, so that another holder of the same
    // lock cannot write in between and have its change overwritten.
    platform::ProfileLock lock(File());
    platform::ProfileFile file = LoadList();
    int32_t behaviour =
        static_cast<int32_t>(vb::Val(file.Get(AddIn::kAddInListSection, progId).value_or("0")));
    // Only the lowest bit changes: 2 becomes 3 when switched on, and 3 becomes 2 when switched
    // off. An entry not yet listed starts from 0.
    behaviour = onStartup ? (behaviour | 1) : (behaviour & ~1);
    file.Set(AddIn::kAddInListSection, progId, std::to_string(behaviour));
    file.Save();
}

// An entry whose startup bit is cleared also ends the search, so a user who switched the add-in
// off does not find it on again at the next start.
void AddInList::EnterOnFirstStart() {
    for (const AddInEntry& entry : Read())
        if (AddInHost::Knows(entry.progId)) return;
    SetLoadOnStartup(AddIn::kProgId, true);
}

AddInHost::~AddInHost() {
    Unload();
}

bool AddInHost::Knows(const std::string& progId) {
    return vb::TextEqual(progId, AddIn::kProgId);
}

std::string AddInHost::DisplayName(const std::string& progId) {
    return Knows(progId) ? "QZ Addin" : progId;
}

std::string AddInHost::Description(const std::string& progId) {
    return Knows(progId) ? platform::App().description + "." : std::string();
}

std::string AddInHost::Load(int32_t connectMode) {
    if (m_connected) return {};
    AddIn::Main();
    try {
        m_handle.emplace(m_context);
    } catch (const vb::Error& e) {
        return "The add-in cannot start: " + apptext::DisplayText(e.Description()) + " (" +
               apptext::DisplayText(e.Source()) + "). Check its settings in " +
               platform::FileSettingsStore::FileOf(platform::App().exeName).string() + ".";
    }
    try {
        m_handle->OnConnection(m_ide, connectMode);
    } catch (const vb::Error& e) {
        // m_connected is still false here, so Unload would release the handle without
        // disconnecting it. The disconnection is therefore made directly, before the reset, to
        // undo whatever OnConnection had done before it failed.
        m_handle->OnDisconnection();
        m_handle.reset();
        return "The add-in cannot connect: " + apptext::DisplayText(e.Description()) + " (" +
               apptext::DisplayText(e.Source()) + ").";
    }
    m_connected = true;
    // Comes after the flag is set, so Loaded() is already true while the add-in handles the end of
    // startup. A load by hand (mode 0) skips it.
    if (connectMode == connect_mode::Startup) vb::ResumeNext([this] { m_handle->OnStartupComplete(); });
    return {};
}

// Can be called repeatedly: without a handle it returns at once, which also covers the destructor
// running after an explicit unload.
void AddInHost::Unload() {
    if (!m_handle) return;
    if (m_connected) m_handle->OnDisconnection();
    m_connected = false;
    m_handle.reset();
}

} // namespace desktop

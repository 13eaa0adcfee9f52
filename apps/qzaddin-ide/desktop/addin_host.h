#pragma once
// The add-ins of our IDE's add-in list (vbaddin.ini, [Add-Ins32]) and the one
// this program can connect, qzAddIn2.ErrorHandle. Loading starts and
// connects it as the IDE does; unloading disconnects and releases it, so its
// buttons go and its crash filter with it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/error_handle.h"
#include "ide/ide.h"
#include "settings/context.h"

namespace desktop {

// The IDE's connect modes (vbext_ConnectMode).
namespace connect_mode {
inline constexpr int32_t AfterStartup = 0; // loaded by hand in the Add-In Manager
inline constexpr int32_t Startup = 1;      // loaded as the IDE starts
} // namespace connect_mode

struct AddInEntry {
    std::string progId;
    int32_t behaviour = 0; // the list's value: bit 1 is "load on startup"
    bool LoadOnStartup() const { return (behaviour & 1) != 0; }
};

class AddInList {
public:
    // <config folder>/vbaddin.ini
    static std::filesystem::path File();
    // The entries of [Add-Ins32] in file order; a missing file lists none.
    // Fails (std::runtime_error naming the file) for a damaged file.
    static std::vector<AddInEntry> Read();
    // Sets or clears "load on startup" of one entry, keeping its other bits
    // and every other line of the file.
    static void SetLoadOnStartup(const std::string& progId, bool onStartup);
    // The first start: enters this program's add-in, to load on startup, when
    // the list does not name it yet; an entry there already is left as it is.
    static void EnterOnFirstStart();
};

class AddInHost {
public:
    explicit AddInHost(ide::Ide& ide) : m_ide(ide) {}
    ~AddInHost();
    AddInHost(const AddInHost&) = delete;
    AddInHost& operator=(const AddInHost&) = delete;

    // Whether this program can load an add-in of that programmatic identifier.
    static bool Knows(const std::string& progId);
    // What the Add-In Manager shows of an add-in: a readable name and what it
    // does (the identifier itself, and "", for one this program cannot load).
    static std::string DisplayName(const std::string& progId);
    static std::string Description(const std::string& progId);
    bool Loaded() const { return m_connected; }
    // Creates and connects the add-in; a second load changes nothing. Returns
    // "" or why it failed (the add-in is then released).
    std::string Load(int32_t connectMode);
    // Disconnects and releases it; never fails.
    void Unload();
    ErrorHandle* Connection() { return m_handle ? &*m_handle : nullptr; }

private:
    ide::Ide& m_ide;
    AddIn::AddInContext m_context; // the connection's, kept across loads
    std::optional<ErrorHandle> m_handle;
    bool m_connected = false;
};

} // namespace desktop

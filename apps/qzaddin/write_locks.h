#pragma once
// The folders a run writes into, locked against other runs (platform/folder_lock.h)
// from before it reads the files there until the process ends, so that two
// runs on one project take turns instead of writing over each other's work.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ide/ide.h"
#include "platform/folder_lock.h"
#include "terminal.h"

namespace cli {

class WriteLocks {
public:
    // `wait`: wait for another run that holds a folder (saying so on a terminal);
    // otherwise refuse at once with exit 4, naming it (--no-wait).
    WriteLocks(const Terminal& terminal, bool wait) : m_terminal(terminal), m_wait(wait) {}

    // The folders of the projects and module files named, before they are loaded.
    void LockFoldersOf(const std::vector<std::string>& paths);
    // The folders that `modules` are written into. True when each was locked
    // before its files were read, or they are unchanged since; false when the
    // modules must be loaded again, every folder being locked now.
    bool Cover(const std::vector<ide::ComponentImpl*>& modules);

private:
    // The folder a file is written in: its target's when it is a symlink; "" when it cannot be told.
    std::filesystem::path WriteFolder(const std::filesystem::path& file);
    // Waits for the lock when the run waits; fails with exit 4 when it does not.
    void Take(const std::filesystem::path& folder, const std::string& label);
    // Without waiting; false when another process holds the folder.
    bool TryTake(const std::filesystem::path& folder, const std::string& label);
    void Held(const std::filesystem::path& folder, std::optional<platform::FolderLock> lock);
    void Unlockable(const std::string& label, const std::exception& e);

    const Terminal& m_terminal;
    bool m_wait;
    // In the order the folders are taken: one order for every run, so that no
    // two runs each wait for a folder the other holds. nullopt: it cannot be locked.
    std::map<std::filesystem::path, std::optional<platform::FolderLock>> m_held;
    std::map<std::filesystem::path, std::filesystem::path> m_folders; // canonical, by folder as named
};

} // namespace cli

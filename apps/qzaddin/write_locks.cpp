#include "write_locks.h"

#include <cstdio>
#include <set>
#include <system_error>

#include "cli_error.h"
#include "errors/vb_error.h"
#include "file_key.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

std::string LabelOf(const fs::path& file) {
    const fs::path folder = file.parent_path();
    return folder.empty() ? "." : folder.string();
}

} // namespace

fs::path WriteLocks::WriteFolder(const fs::path& file) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    if (ec) return {};
    if (fs::is_symlink(absolute, ec)) {
        const fs::path target = FileKey(absolute, ec);
        return ec ? fs::path() : target.parent_path();
    }
    // A project's modules mostly share a folder, which is made canonical once (a walk
    // along every folder of the path, slow where each look is a round trip to a server).
    auto known = m_folders.find(absolute.parent_path());
    if (known == m_folders.end()) {
        fs::path folder = FileKey(absolute.parent_path(), ec);
        known = m_folders.emplace(absolute.parent_path(), ec ? fs::path() : std::move(folder)).first;
    }
    return known->second;
}

void WriteLocks::LockFoldersOf(const std::vector<std::string>& paths) {
    std::map<fs::path, std::string> folders;
    // A folder that is not there holds nothing to write; loading says what is missing.
    std::error_code ec;
    for (const std::string& path : paths)
        if (fs::path folder = WriteFolder(path); !folder.empty() && fs::is_directory(folder, ec))
            folders.emplace(folder, LabelOf(path));
    for (const auto& [folder, label] : folders)
        if (!m_held.count(folder)) Take(folder, label);
}

bool WriteLocks::Cover(const std::vector<ide::ComponentImpl*>& modules) {
    std::map<fs::path, std::string> missing;
    std::vector<ide::ComponentImpl*> readUnlocked;
    for (ide::ComponentImpl* module : modules) {
        if (!module->File()) continue;
        const fs::path folder = WriteFolder(module->SourcePath());
        if (folder.empty() || m_held.count(folder)) continue;
        missing.emplace(folder, LabelOf(module->SourcePath()));
        readUnlocked.push_back(module);
    }
    if (missing.empty()) return true;
    // Never wait while holding a folder out of order: another run may hold this one and wait for ours.
    bool all = true;
    for (const auto& [folder, label] : missing)
        if (!(all = TryTake(folder, label))) break;
    if (all) {
        try {
            for (ide::ComponentImpl* module : readUnlocked)
                module->CheckUnchangedOnDisk();
            return true;
        } catch (const vb::Error&) {
            return false; // changed before we held it: read it again
        }
    }
    std::map<fs::path, std::string> every = missing;
    for (auto& [folder, lock] : m_held)
        every.emplace(folder, folder.string());
    m_held.clear();
    for (const auto& [folder, label] : every)
        Take(folder, label);
    return false;
}

void WriteLocks::Take(const fs::path& folder, const std::string& label) {
    if (TryTake(folder, label)) return;
    const std::string holder = platform::FolderLock::Holder(folder);
    if (!m_wait)
        Fail(exitcode::Refused, label + ": " + holder +
                                    " is writing in this folder; not waiting (--no-wait), "
                                    "nothing written");
    if (m_terminal.stderrTty)
        std::fprintf(stderr, "qzaddin: waiting for %s, which is writing in %s\n", holder.c_str(),
                     label.c_str());
    try {
        Held(folder, platform::FolderLock::Take(folder));
    } catch (const std::system_error& e) {
        Unlockable(label, e);
        Held(folder, std::nullopt);
    }
}

bool WriteLocks::TryTake(const fs::path& folder, const std::string& label) {
    try {
        std::optional<platform::FolderLock> lock = platform::FolderLock::TryTake(folder);
        if (!lock) return false;
        Held(folder, std::move(lock));
    } catch (const std::system_error& e) {
        Unlockable(label, e);
        Held(folder, std::nullopt);
    }
    return true;
}

void WriteLocks::Held(const fs::path& folder, std::optional<platform::FolderLock> lock) {
    m_held.insert_or_assign(folder, std::move(lock));
}

void WriteLocks::Unlockable(const std::string& label, const std::exception& e) {
    // The check of each file just before it is replaced still guards it.
    std::fprintf(stderr, "qzaddin: warning: %s: cannot be locked against other runs (%s); going on without\n",
                 label.c_str(), e.what());
}

} // namespace cli

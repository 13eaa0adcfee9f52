/*
 * Decides whether a file may be written, from the paths a command was given. The constructor turns
 * each .vbp or .vbg into a root folder, its repository or else its own folder, and keeps other
 * paths as single named files. OutsideOf then resolves a file's links and answers with an empty
 * string when it is a named file or lies under a root, otherwise with words for the refusal.
 * Folders and verdicts are remembered between calls.
 */
#include "write_boundary.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/utf8_path.h"
#include "repository.h"

namespace cli {
namespace fs = std::filesystem;
namespace {

bool IsProjectFile(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".vbp" || ext == ".vbg";
}

// `path` is `folder` or lies under it (both canonical).
bool IsWithin(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) continue; // the empty last element of a folder ending in a separator
        // Whole elements are compared, not characters: /a/bc is not within /a/b, since "bc"
        // differs from "b".
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

} // namespace

WriteBoundary::WriteBoundary(const std::vector<std::string>& paths) {
    for (const std::string& name : paths) {
        const fs::path path = platform::PathFromUtf8(name);
        if (!IsProjectFile(path)) {
            // Stored in the form Target gives, because Verdict looks files up by that same form.
            m_named.insert(Target(path));
            continue;
        }
        std::error_code ec;
        const fs::path folder = fs::weakly_canonical(fs::absolute(path, ec).parent_path(), ec);
        const fs::path repository = RepositoryRootOf(folder);
        Root root{repository.empty() ? folder : repository, !repository.empty()};
        // Two projects in one repository give one root, so the refusal names it once.
        if (std::none_of(m_roots.begin(), m_roots.end(),
                         [&](const Root& r) { return r.folder == root.folder; }))
            m_roots.push_back(std::move(root));
    }
}

fs::path WriteBoundary::Target(const fs::path& file) const {
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    // A file that is itself a link is judged by where it leads; for others resolving the folder is
    // enough, and its files share that result.
    if (fs::is_symlink(absolute, ec)) return fs::weakly_canonical(absolute, ec);
    auto known = m_folders.find(absolute.parent_path());
    if (known == m_folders.end())
        known =
            m_folders.emplace(absolute.parent_path(), fs::weakly_canonical(absolute.parent_path(), ec)).first;
    return known->second / absolute.filename();
}

std::string WriteBoundary::OutsideOf(const fs::path& file) const {
    // Asked several times a run for each module: its links are looked at once.
    auto known = m_verdicts.find(file);
    if (known == m_verdicts.end()) known = m_verdicts.emplace(file, Verdict(file)).first;
    return known->second;
}

std::string WriteBoundary::Verdict(const fs::path& file) const {
    const fs::path target = Target(file);
    if (m_named.count(target)) return {};
    std::string bounds;
    for (const Root& root : m_roots) {
        if (IsWithin(target, root.folder)) return {};
        bounds += (bounds.empty() ? "" : " or ") + root.folder.string() +
                  (root.repository ? "" : " (the project's folder: no repository holds it)");
    }
    // No roots means no project file was among the paths.
    if (bounds.empty()) return "outside the module files named";
    return (m_roots.size() == 1 && m_roots.front().repository ? "outside the project's repository "
                                                              : "outside ") +
           bounds;
}

} // namespace cli

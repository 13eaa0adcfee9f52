#pragma once
// Where a run may write. A project may name modules (and a group projects)
// anywhere, by ..\ and absolute paths, as shared modules are named; a run
// reads them all, but writes only the files that lie, once symbolic links
// are followed, inside the repository of a project or group file named on
// the command line (outside any repository: inside that file's folder), and
// the module files named on the command line themselves.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace cli {

class WriteBoundary {
public:
    // The bounds of a run over the paths named (as the command line gives them).
    explicit WriteBoundary(const std::vector<std::string>& paths);

    // "" when the run may write `file`; otherwise where it lies outside of,
    // for a message ("outside the project's repository /work/billing").
    std::string OutsideOf(const std::filesystem::path& file) const;

private:
    struct Root {
        std::filesystem::path folder; // canonical
        bool repository;              // false: a project's own folder, which no repository holds
    };
    // Where writing `file` lands: through symbolic links, to their target.
    std::filesystem::path Target(const std::filesystem::path& file) const;
    // What OutsideOf tells, found afresh.
    std::string Verdict(const std::filesystem::path& file) const;

    std::vector<Root> m_roots;
    std::set<std::filesystem::path> m_named; // module files named, canonical
    // A project's modules mostly share a folder, made canonical once.
    mutable std::map<std::filesystem::path, std::filesystem::path> m_folders;
    mutable std::map<std::filesystem::path, std::string> m_verdicts; // by the file as asked
};

} // namespace cli

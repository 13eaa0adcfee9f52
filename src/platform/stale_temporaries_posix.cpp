#include "platform/stale_temporaries.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "platform/temporary_name.h"

namespace platform {
namespace {

constexpr std::string_view kTempMark = kTemporaryMark<char>;

// The longest name a file in `folder` may have.
size_t NameLimit(const std::filesystem::path& folder) {
    const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<size_t>(limit) : NAME_MAX;
}

// A folder's entries as one listing tells them, without a stat per entry.
struct Listing {
    std::set<std::string> symlinks;
    std::vector<std::filesystem::path> temporaries; // named as a writer names its temporary
};

Listing ListFolder(const std::filesystem::path& folder) {
    Listing listing;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (it->is_symlink(typeError)) listing.symlinks.insert(name);
        if (!name.empty() && name[0] == '.' && name.find(kTempMark) != std::string::npos)
            listing.temporaries.push_back(it->path());
    }
    return listing;
}

} // namespace

std::vector<std::filesystem::path> RemoveStaleTemporaries(const std::vector<std::filesystem::path>& paths) {
    std::vector<std::filesystem::path> removed;
    std::map<std::filesystem::path, Listing> listings;
    auto listing = [&](const std::filesystem::path& folder) -> const Listing& {
        auto it = listings.find(folder);
        if (it == listings.end()) it = listings.emplace(folder, ListFolder(folder)).first;
        return it->second;
    };
    // The stems of the temporaries wanted in each folder, each with its target, whose owner
    // (whom a writer running as root gives the file) is asked only of a temporary found;
    // a symlink's beside its target.
    std::map<std::filesystem::path, std::map<std::string, std::filesystem::path>> byFolder;
    std::map<std::filesystem::path, size_t> nameLimits;
    auto nameLimit = [&](const std::filesystem::path& folder) {
        auto it = nameLimits.find(folder);
        if (it == nameLimits.end()) it = nameLimits.emplace(folder, NameLimit(folder)).first;
        return it->second;
    };
    for (const auto& path : paths) {
        std::filesystem::path target = path;
        if (listing(path.parent_path()).symlinks.count(path.filename().string())) {
            std::error_code ec;
            target = std::filesystem::canonical(path, ec);
            if (ec) continue;
        }
        byFolder[target.parent_path()].emplace(
            TemporaryStem(target.filename().string(), nameLimit(target.parent_path())), target);
    }
    const uid_t us = ::geteuid();
    for (const auto& [folder, stems] : byFolder) {
        for (const std::filesystem::path& temporary : listing(folder).temporaries) {
            const std::string name = temporary.filename().string();
            const size_t mark = name.rfind(kTempMark);
            const auto stem = stems.find(name.substr(0, mark + kTempMark.size()));
            if (stem == stems.end()) continue;
            const std::optional<unsigned long> pid = TemporaryWriter(name, stem->first);
            // A writer that still runs (or that we may not signal) keeps its file.
            if (!pid || *pid > static_cast<unsigned long>(std::numeric_limits<pid_t>::max()) ||
                ::kill(static_cast<pid_t>(*pid), 0) == 0 || errno != ESRCH)
                continue;
            // Only a file a writer makes: a regular one of ours, never a link (whose target is not
            // ours to judge; unlinking the name would not touch it, but the name is not ours either).
            struct stat st {};
            if (::lstat(temporary.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            struct stat target {};
            if (st.st_uid != us && (::stat(stem->second.c_str(), &target) != 0 || st.st_uid != target.st_uid))
                continue;
            if (::unlink(temporary.c_str()) == 0) removed.push_back(temporary);
        }
    }
    return removed;
}


} // namespace platform

/*
 * Judges a file by the owner and permission bits of the file and of the folders it is reached
 * through. CurrentUser supplies the identity, Problem applies the same test to every status, and
 * WhyUntrusted returns the first objection as text.
 */
#include "platform/file_trust.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace platform {
namespace {

// What is wrong with a file or folder of that status; "" when nothing is.
std::string Problem(const struct stat& status, const TrustingUser& user) {
    if (status.st_uid != 0 && static_cast<int64_t>(status.st_uid) != user.uid)
        return "is owned by another user (uid " + std::to_string(status.st_uid) + ")";
    if (status.st_mode & S_IWOTH) return "is writable by every user";
    // An empty privateGroup equals no gid, so any group write permission is then refused. With
    // mode 0664 and gid 1000, the file passes only if privateGroup is 1000.
    if ((status.st_mode & S_IWGRP) && static_cast<int64_t>(status.st_gid) != user.privateGroup)
        return "is writable by its group (gid " + std::to_string(status.st_gid) + ")";
    return {};
}

} // namespace

TrustingUser CurrentUser() {
    TrustingUser user;
    user.uid = static_cast<int64_t>(::geteuid());
    const gid_t gid = ::getegid();
    const struct passwd* account = ::getpwuid(::geteuid());
    const struct group* group = ::getgrgid(gid);
    // The group must bear the account's name and list either no members or just that account; a
    // second listed member leaves privateGroup empty.
    if (account && group && std::strcmp(account->pw_name, group->gr_name) == 0 &&
        (!group->gr_mem || !group->gr_mem[0] || (std::strcmp(group->gr_mem[0], account->pw_name) == 0 &&
                                                  !group->gr_mem[1])))
        user.privateGroup = static_cast<int64_t>(gid);
    return user;
}

std::string WhyUntrusted(const std::filesystem::path& file, const TrustingUser& user) {
    struct stat status {};
    // stat follows symbolic links, so owner and mode are those of the file finally reached.
    if (::stat(file.c_str(), &status) != 0) return "cannot be looked at (" + std::string(std::strerror(errno)) + ")";
    if (std::string problem = Problem(status, user); !problem.empty()) return "it " + problem;
    // The folder it was found in, and the folder of what a symbolic link leads to.
    std::vector<std::filesystem::path> folders{file.parent_path()};
    std::error_code ec;
    // For a link /a/x leading to /b/y, both /a and /b are examined.
    if (std::filesystem::is_symlink(file, ec))
        if (auto target = std::filesystem::canonical(file, ec); !ec) folders.push_back(target.parent_path());
    for (std::filesystem::path& folder : folders) {
        // A bare file name has an empty parent path, which stat would reject.
        if (folder.empty()) folder = ".";
        if (::stat(folder.c_str(), &status) != 0)
            return "its folder cannot be looked at (" + std::string(std::strerror(errno)) + ")";
        if (std::string problem = Problem(status, user); !problem.empty())
            return "its folder " + folder.string() + " " + problem;
    }
    return {};
}

} // namespace platform

/*
 * Answers each request from the C library at the moment of the call and caches nothing, so a
 * changed clock or file mode shows at once. Failures surface in three ways: a missing user name as
 * nullopt, an unreadable file as an exception, a failed write or open as false.
 */
#include "platform/posix_services.h"

#include <ctime>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

#include "platform/profile_file.h"

extern char** environ;

namespace platform {

DateTime PosixSystem::Now() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0: 126 and 11 become 2026 and 12.
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::optional<std::string> PosixSystem::UserName() {
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buf[4096];
    // The name points into buf, so it is copied out before returning; a user without an entry
    // falls through to USER.
    if (::getpwuid_r(::geteuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_name)
        return std::string(found->pw_name);
    if (const char* user = std::getenv("USER"); user && *user) return std::string(user);
    return std::nullopt;
}

int32_t PosixSystem::FileAttributes(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw std::filesystem::filesystem_error("cannot read attributes", path,
                                                std::error_code(errno, std::generic_category()));
    // Read-only when the owner may not write, whoever runs the process (root too).
    int32_t attributes = (st.st_mode & S_IWUSR) ? 0 : AttrReadOnly;
    // Added to the read-only bit: a folder its owner may not write gives 17.
    if (S_ISDIR(st.st_mode)) attributes |= 16;
    return attributes;
}

bool PosixSystem::WritePrivateProfileString(std::string_view section, std::string_view key,
                                            std::string_view value, std::string_view fileName) {
    std::filesystem::path path(fileName);
    // A bare "x.ini" lands in m_profileFolder; "sub/x.ini" stays as given.
    if (!path.has_parent_path()) path = m_profileFolder / path;
    return WriteProfileEntry(path, section, key, value);
}

bool PosixSystem::ShellOpen(std::string_view address) {
    // The address goes to the opener as one argument, never through a shell.
    std::string arg(address);
    // argv wants writable strings, hence an array.
    char opener[] = "xdg-open";
    char* argv[] = {opener, arg.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace platform

#pragma once
// Whether a file found on the way to a project (rather than named by the
// user) may steer what the program writes: only one that nobody but the user
// (or the system's administrator) could have put there. A file owned by
// another user, or standing in a folder that another user owns or that others
// may write into (a shared temporary folder), might have been planted.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The user the check is made for: who the program runs as.
struct TrustingUser {
    int64_t uid = 0;
    // The user's own private group (named after the user, with no other
    // members), whose write permission is the user's alone; nullopt when the
    // user has none.
    std::optional<int64_t> privateGroup;
};

// The user running the program.
TrustingUser CurrentUser();

// Why `file` is not to be trusted by `user` ("its folder /tmp is writable by
// every user"); "" when it is. The file itself, then the folder it stands
// in, must be owned by the user or by the administrator (uid 0), and neither
// writable by others, nor by a group other than the user's private one.
// Windows keeps no such owner and mode bits: there every file is trusted.
std::string WhyUntrusted(const std::filesystem::path& file, const TrustingUser& user);

} // namespace platform

#pragma once
// The POSIX sides of the profile lock and the atomic writes fail alike: with
// the errno of the call, naming the file.
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace platform {

[[noreturn]] inline void ThrowErrno(const std::filesystem::path& path) {
    throw std::filesystem::filesystem_error("cannot write", path, std::error_code(errno, std::generic_category()));
}

} // namespace platform

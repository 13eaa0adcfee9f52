#pragma once
// Telling two paths of one file from two files: projects name a shared module
// by different relative paths, and on Windows in different letter case.
#include <filesystem>
#include <system_error>

namespace cli {

// The canonical path, its letter case folded where file names ignore it
// (Windows); `ec` tells when it cannot be made.
std::filesystem::path FileKey(const std::filesystem::path& path, std::error_code& ec);

} // namespace cli

#pragma once
#include <filesystem>
#include <string_view>

namespace platform {

// $XDG_CONFIG_HOME, or ~/.config (on Windows %APPDATA%): where the add-in list lives.
std::filesystem::path ConfigHome();
// The folder of an application's per-user store: <ConfigHome>/<app>.
std::filesystem::path ConfigFolder(std::string_view app);

} // namespace platform

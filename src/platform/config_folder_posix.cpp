/*
 * Derives per-user configuration paths from the environment without touching the disk; a variable
 * that is set but empty counts as unset.
 */
#include "platform/config_folder.h"

#include <cstdlib>
#include <string>

namespace platform {

std::filesystem::path ConfigHome() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return xdg;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config";
}

std::filesystem::path ConfigFolder(std::string_view app) { return ConfigHome() / std::string(app); }

} // namespace platform

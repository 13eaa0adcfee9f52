#pragma once
// The services of the platform being built for, under one set of names.
#include <string>
#include <string_view>

#if defined(_WIN32)
#include "platform/windows_services.h"
#else
#include "platform/posix_services.h"
#endif

namespace platform {

#if defined(_WIN32)
using NativeSettingsStore = RegistrySettingsStore;
using NativeSystem = WindowsSystem;
// Where the settings store keeps an application's settings, as messages name it.
inline std::string SettingsLocation(std::string_view app) { return RegistrySettingsStore::KeyOf(app); }
#else
using NativeSettingsStore = FileSettingsStore;
using NativeSystem = PosixSystem;
inline std::string SettingsLocation(std::string_view app) { return FileSettingsStore::FileOf(app).string(); }
#endif

} // namespace platform

/*
 * Keeps settings as registry strings below HKEY_CURRENT_USER: a key for the application, a subkey
 * for the section, a named value for the setting. Each operation builds its path through KeyPath
 * and closes what it opened before it returns. Reading gives nullopt on failure, so that a caller
 * can fall back to a default, while saving and deleting throw. A deletion with no target raises
 * no_such_file_or_directory, other refusals a runtime_error naming the key.
 */
#include "platform/windows_services.h"

#include "platform/win32_api.h"

#include <system_error>

#include "platform/wide.h"

namespace platform {
namespace {

constexpr std::wstring_view kRoot = L"Software\\VB and VBA Program Settings";

// The key below HKEY_CURRENT_USER that holds the applications' keys.
const std::wstring& Root() {
    // Worked out at the first use and then kept, so changing the environment variable later in the
    // process has no effect.
    static const std::wstring root = [] {
        // TEST HOOK: the end-to-end tests give each test a key of its own, so
        // that the tests of one Windows user need not empty the store between them.
        wchar_t hook[512];
        // 0 means unset or empty, and 512 or more that the text did not fit the buffer; both fall
        // back to kRoot.
        const DWORD length = ::GetEnvironmentVariableW(L"QZADDIN_TEST_REGISTRY_KEY", hook, 512);
        return (length > 0 && length < 512 ? std::wstring(hook, length) : std::wstring(kRoot)) + L"\\";
    }();
    return root;
}

// An empty section gives the application's own key with no trailing backslash, which KeyOf relies
// on.
std::wstring KeyPath(std::string_view app, std::string_view section) {
    std::wstring path = Root();
    path += Widen(app, kCodePageWindows1252);
    if (!section.empty()) path += L"\\" + Widen(section, kCodePageWindows1252);
    return path;
}

[[noreturn]] void NotThere() { throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory)); }

[[noreturn]] void Refused(LSTATUS status, const std::wstring& key) {
    throw std::runtime_error("HKEY_CURRENT_USER\\" + Narrow(key) + ": " + SystemMessage(static_cast<DWORD>(status)));
}

// Owns one registry handle and closes it on every way out, exceptions included. Copying is barred
// because two owners would close the same handle twice.
class Key {
public:
    Key() = default;
    ~Key() {
        if (m_key) ::RegCloseKey(m_key);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    // For an empty Key only: a handle already held would be overwritten without being closed.
    HKEY* Out() { return &m_key; }
    HKEY Get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

} // namespace

std::string RegistrySettingsStore::KeyOf(std::string_view app) {
    return "HKEY_CURRENT_USER\\" + Narrow(KeyPath(app, {}));
}

std::optional<std::string> RegistrySettingsStore::Get(std::string_view app, std::string_view section,
                                                      std::string_view key) {
    Key handle;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, KeyPath(app, section).c_str(), 0, KEY_QUERY_VALUE, handle.Out()) !=
        ERROR_SUCCESS)
        return std::nullopt;
    const std::wstring name = Widen(key, kCodePageWindows1252);
    DWORD type = 0, size = 0;
    // Without a buffer this call fetches just the type and the size in bytes.
    if (::RegQueryValueExW(handle.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ) {
        // Only the first value of a wrong type is reported; later ones give nullopt silently.
        if (warn && !m_warned)
            warn("the settings store is damaged (" + KeyOf(app) + "\\" + std::string(section) + ", value " +
                 std::string(key) + " is not a string); using the default");
        m_warned = true;
        return std::nullopt;
    }
    // "abc" stored with its null has size 8, which gives 4 characters and a spare one. Registry
    // strings may come with or without a terminator, so trailing nulls are stripped after reading.
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    DWORD got = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (::RegQueryValueExW(handle.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                           &got) != ERROR_SUCCESS)
        return std::nullopt;
    value.resize(got / sizeof(wchar_t));
    while (!value.empty() && value.back() == L'\0') value.pop_back();
    return Narrow(value, kCodePageWindows1252);
}

void RegistrySettingsStore::Save(std::string_view app, std::string_view section, std::string_view key,
                                 std::string_view value) {
    const std::wstring path = KeyPath(app, section);
    Key handle;
    // Opens the key, or creates it together with any missing parents.
    LSTATUS status = ::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_SET_VALUE, nullptr, handle.Out(), nullptr);
    if (status != ERROR_SUCCESS) Refused(status, path);
    const std::wstring text = Widen(value, kCodePageWindows1252);
    // The size is in bytes and takes in the terminating null: "abc" is written as 8.
    status = ::RegSetValueExW(handle.Get(), Widen(key, kCodePageWindows1252).c_str(), 0, REG_SZ,
                              reinterpret_cast<const BYTE*>(text.c_str()),
                              static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS) Refused(status, path);
}

void RegistrySettingsStore::DeleteKey(std::string_view app, std::string_view section, std::string_view key) {
    const std::wstring path = KeyPath(app, section);
    const LSTATUS status = ::RegDeleteKeyValueW(HKEY_CURRENT_USER, path.c_str(), Widen(key, kCodePageWindows1252).c_str());
    if (status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND) NotThere();
    if (status != ERROR_SUCCESS) Refused(status, path);
}

void RegistrySettingsStore::DeleteSection(std::string_view app, std::string_view section) {
    const std::wstring path = KeyPath(app, section);
    // Takes the key with its values and everything below it.
    const LSTATUS status = ::RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
    if (status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND) NotThere();
    if (status != ERROR_SUCCESS) Refused(status, path);
}

} // namespace platform

/*
 * Builds comparable path keys: weakly_canonical comes first, so a path whose tail does not exist
 * still gets one, then Windows case folding.
 */
#include "file_key.h"

#if defined(_WIN32)
#include "platform/win32_api.h"
#endif

namespace cli {

std::filesystem::path FileKey(const std::filesystem::path& path, std::error_code& ec) {
    std::filesystem::path key = std::filesystem::weakly_canonical(path, ec);
#if defined(_WIN32)
    std::wstring folded = key.native();
    if (!folded.empty()) ::CharLowerBuffW(folded.data(), static_cast<DWORD>(folded.size()));
    key = std::move(folded);
#endif
    return key;
}

} // namespace cli

/*
 * No file is examined here: the reason returned is always empty.
 */
#include "platform/file_trust.h"

namespace platform {

TrustingUser CurrentUser() {
    return {};
}

std::string WhyUntrusted(const std::filesystem::path&, const TrustingUser&) {
    return {};
}

} // namespace platform

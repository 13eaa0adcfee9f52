/*
 * Converts between ANSI strings and BSTRs and manages the ownership of a BSTR.
 */
#include "text.h"

#include <utility>

#include "platform/wide.h"

namespace com {

// Converted straight into the BSTR: a module's text crosses here line by line.
Bstr::Bstr(std::string_view text) {
    const int size = static_cast<int>(text.size());
    // The first call only measures. Empty text skips it because MultiByteToWideChar treats a zero
    // size as an error.
    const int length = size == 0 ? 0 : ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    m_value = ::SysAllocStringLen(nullptr, static_cast<UINT>(length));
    if (m_value && length > 0) ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, m_value, length);
}

Bstr& Bstr::operator=(Bstr&& other) noexcept {
    if (this != &other) {
        ::SysFreeString(m_value);
        m_value = other.Detach();
    }
    return *this;
}

// Frees the old string first, since the callee overwrites the pointer without looking at it.
BSTR* Bstr::Put() {
    ::SysFreeString(std::exchange(m_value, nullptr));
    return &m_value;
}

std::string FromBstr(BSTR value) {
    if (!value) return {};
    // Taking the stored length keeps text beyond an embedded null character.
    return platform::Narrow(std::wstring_view(value, ::SysStringLen(value)), CP_ACP);
}

std::wstring Wide(std::string_view text) {
    return platform::Widen(text, CP_ACP);
}

} // namespace com

#include "text.h"

#include <utility>

#include "platform/wide.h"

namespace com {

Bstr::Bstr(std::string_view text) {
    const std::wstring wide = Wide(text);
    m_value = ::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

Bstr& Bstr::operator=(Bstr&& other) noexcept {
    if (this != &other) {
        ::SysFreeString(m_value);
        m_value = other.Detach();
    }
    return *this;
}

BSTR* Bstr::Put() {
    ::SysFreeString(std::exchange(m_value, nullptr));
    return &m_value;
}

std::string FromBstr(BSTR value) {
    if (!value) return {};
    return platform::Narrow(std::wstring_view(value, ::SysStringLen(value)), CP_ACP);
}

std::wstring Wide(std::string_view text) {
    return platform::Widen(text, CP_ACP);
}

} // namespace com

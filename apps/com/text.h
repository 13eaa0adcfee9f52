#pragma once
// Text across the COM boundary: BSTRs (UTF-16) on the wire, the add-in's texts
// in the ANSI code page, as the VB6 IDE keeps its code.
#include "com_api.h"

#include <string>
#include <string_view>

namespace com {

// An owned BSTR.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::string_view text);
    static Bstr Adopt(BSTR value) {
        Bstr b;
        b.m_value = value;
        return b;
    }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    Bstr(Bstr&& other) noexcept : m_value(other.Detach()) {}
    Bstr& operator=(Bstr&& other) noexcept;
    ~Bstr() { ::SysFreeString(m_value); }

    BSTR Get() const { return m_value; }
    BSTR* Put();
    BSTR Detach() {
        BSTR value = m_value;
        m_value = nullptr;
        return value;
    }

private:
    BSTR m_value = nullptr;
};

// The ANSI code page's bytes of a BSTR (a null BSTR is "").
std::string FromBstr(BSTR value);
std::wstring Wide(std::string_view text);

} // namespace com
